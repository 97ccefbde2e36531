/*
 * Gives each one-step action its factory and its effect on target_, the node the action runs on.
 * Factories return autoreleased objects, so a caller that keeps one past the frame's drain must
 * retain it.
 */
#include "engine/actions/Instants.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace ae {

Show* Show::create() { return autoreleased(new Show()); }
// Defined here and not in the class because Hide is still undeclared where the header declares
// Show.
Action* Show::reverse() const { return Hide::create(); }
void Show::execute() { target_->setVisible(true); }

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::execute() { target_->setVisible(false); }

FlipX* FlipX::create(bool f) { return autoreleased(new FlipX(f)); }
void FlipX::execute() {
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlipX(flip_);
}

Place* Place::create(Vec2 p) { return autoreleased(new Place(p)); }
void Place::execute() { target_->setPosition(pos_); }

Action* CallFunc::clone() const {
    auto* c = new CallFunc();
    c->fn_ = fn_;
    return autoreleased(c);
}

void CallFunc::execute() {
    if (fn_) fn_(target_);
}

RemoveSelf* RemoveSelf::create(bool c) { return autoreleased(new RemoveSelf(c)); }
void RemoveSelf::execute() { target_->removeFromParent(cleanup_); }

} // namespace ae
