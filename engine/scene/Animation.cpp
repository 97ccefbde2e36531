/*
 * Plays a list of frames on a sprite over time. An Animation retains its frames and an Animate
 * retains its Animation; each update turns the elapsed time into a frame index, which reaches the
 * sprite only when it differs from the last one shown.
 */
#include "engine/scene/Animation.h"

#include "engine/scene/Sprite.h"

#include <cmath>

namespace ae {

Animation* Animation::create(std::vector<SpriteFrame*> frames, float delay) {
    auto* a = new Animation();
    // Must come before the retain loop, which calls through each pointer. Dropped entries also
    // shorten the duration.
    std::erase(frames, nullptr);
    for (SpriteFrame* f : frames) f->retain();
    a->frames_ = std::move(frames);
    a->delay_ = delay;
    a->autorelease();
    return a;
}

Animation::~Animation() {
    for (SpriteFrame* f : frames_) f->release();
}

Animate::Animate(Animation* a) : IntervalAction(a->duration()), animation_(a) { animation_->retain(); }

Animate* Animate::create(Animation* a) {
    if (!a) return nullptr;
    return autoreleased(new Animate(a));
}

Animate::~Animate() { animation_->release(); }

void Animate::start(Node* target) {
    IntervalAction::start(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // No frame has this index, so a restarted action sets its first frame again.
    shown_ = static_cast<std::size_t>(-1);
}

void Animate::show(std::size_t i) {
    const auto& frames = animation_->frames();
    if (frames.empty()) return;
    if (i >= frames.size()) i = frames.size() - 1;
    if (i == shown_) return;
    shown_ = i;
    if (sprite_) sprite_->setDisplayFrame(frames[i]);
}

void Animate::update(double elapsed) {
    const auto n = animation_->frames().size();
    if (duration_ <= 0 || reached(elapsed, duration_)) {
        done_ = true;
        show(n == 0 ? 0 : n - 1);
        return;
    }
    const double delay = animation_->delayPerFrame();
    // The small addition absorbs rounding just below a boundary: with a delay of 0.5, an elapsed
    // 0.9999995 gives frame 2, not 1.
    const double frames = (elapsed + 1e-6) / delay;
    // From zero up, the whole part is the truncation: no call to floor.
    show(static_cast<std::size_t>(frames >= 0 ? frames : std::floor(frames)));
}

void Animate::apply(float t) { update(static_cast<double>(t) * duration_); }

Action* Animate::reverse() const {
    std::vector<SpriteFrame*> rev(animation_->frames().rbegin(), animation_->frames().rend());
    return create(Animation::create(rev, animation_->delayPerFrame()));
}

} // namespace ae
