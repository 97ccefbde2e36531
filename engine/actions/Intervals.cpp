/*
 * Works out a property's value at progress t and writes it to the target. start() captures what
 * the calculation needs, so it must come before apply(). Actions that recompute from a saved start
 * value overwrite changes made to the property meanwhile; MoveBy and BezierBy read the current
 * position again, so such changes survive. Time and the done flag are left to
 * IntervalAction::update().
 */
#include "engine/actions/Intervals.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace ae {

Delay* Delay::create(double d) { return autoreleased(new Delay(d)); }

// --- moves ---

MoveTo* MoveTo::create(double d, Vec2 to) { return autoreleased(new MoveTo(d, to)); }
void MoveTo::start(Node* t) {
    IntervalAction::start(t);
    start_ = t->position();
}
void MoveTo::apply(float t) { target_->setPosition(start_ + (end_ - start_) * t); }
Action* MoveTo::reverse() const { return create(duration_, start_); }

MoveBy* MoveBy::create(double d, Vec2 delta) { return autoreleased(new MoveBy(d, delta)); }
void MoveBy::start(Node* t) {
    IntervalAction::start(t);
    // Without this reset, a repeated cycle would begin by taking back the whole change of the
    // cycle before.
    applied_ = {};
}
void MoveBy::apply(float t) {
    // With delta (10, 0), going from t = 0.5 to 0.75 adds 7.5 - 5 = 2.5.
    Vec2 want = delta_ * t;
    target_->setPosition(target_->position() + (want - applied_));
    applied_ = want;
}

BezierBy* BezierBy::create(double d, Vec2 c1, Vec2 c2, Vec2 end) {
    return autoreleased(new BezierBy(d, c1, c2, end));
}
void BezierBy::start(Node* t) {
    IntervalAction::start(t);
    applied_ = {};
}
void BezierBy::apply(float t) {
    const float u = 1.0f - t;
    // Cubic Bézier weights; the one for the starting point is left out, as that point is (0, 0)
    // here. At t = 0.5 they are 0.375, 0.375 and 0.125.
    const float k1 = 3.0f * t * u * u, k2 = 3.0f * t * t * u, k3 = t * t * t;
    Vec2 want{k1 * c1_.x + k2 * c2_.x + k3 * end_.x, k1 * c1_.y + k2 * c2_.y + k3 * end_.y};
    target_->setPosition(target_->position() + (want - applied_));
    applied_ = want;
}
// Points are measured from the old end: (0, 10), (10, 10), (10, 0) become (0, 10), (-10, 10),
// (-10, 0).
Action* BezierBy::reverse() const { return create(duration_, c2_ - end_, c1_ - end_, -end_); }

// --- scale ---

ScaleTo* ScaleTo::create(double d, float sx, float sy) { return autoreleased(new ScaleTo(d, sx, sy)); }
void ScaleTo::start(Node* t) {
    IntervalAction::start(t);
    startX_ = t->scaleX();
    startY_ = t->scaleY();
}
void ScaleTo::apply(float t) {
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(double d, float sx, float sy) { return autoreleased(new ScaleBy(d, sx, sy)); }
void ScaleBy::start(Node* t) {
    IntervalAction::start(t);
    startX_ = t->scaleX();
    startY_ = t->scaleY();
}
void ScaleBy::apply(float t) {
    // The arguments are factors: a scale of 2 with factor 1.5 ends at 3 and passes 2.5 at t = 0.5.
    const float dx = startX_ * byX_ - startX_, dy = startY_ * byY_ - startY_;
    target_->setScale(startX_ + dx * t, startY_ + dy * t);
}

// --- rotation ---

RotateTo* RotateTo::create(double d, float a) { return autoreleased(new RotateTo(d, a)); }
void RotateTo::start(Node* t) {
    IntervalAction::start(t);
    start_ = t->rotation();
    // The remainder lies between -360 and 360, so one correction is enough. From 350 to 10, -340
    // becomes 20 and the node ends at 370, the same direction as 10.
    float diff = std::fmod(end_ - start_, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff <= -180.0f) diff += 360.0f;
    diff_ = diff;
}
void RotateTo::apply(float t) { target_->setRotation(start_ + diff_ * t); }

RotateBy* RotateBy::create(double d, float a) { return autoreleased(new RotateBy(d, a)); }
void RotateBy::start(Node* t) {
    IntervalAction::start(t);
    start_ = t->rotation();
}
void RotateBy::apply(float t) { target_->setRotation(start_ + angle_ * t); }

// --- opacity and colour ---

FadeTo* FadeTo::create(double d, std::uint8_t o) { return autoreleased(new FadeTo(d, o)); }
void FadeTo::start(Node* t) {
    IntervalAction::start(t);
    from_ = t->opacity();
}
void FadeTo::apply(float t) {
    const float v = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
    // Eased progress can leave 0..1, and converting a float outside the byte range is undefined,
    // hence the clamp. Fractions are cut off: 255 to 0 gives 127 at t = 0.5.
    target_->setOpacity(static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)));
}

FadeIn* FadeIn::create(double d) { return autoreleased(new FadeIn(d)); }
Action* FadeIn::reverse() const { return FadeOut::create(duration_); }
FadeOut* FadeOut::create(double d) { return autoreleased(new FadeOut(d)); }

TintTo* TintTo::create(double d, Color3B c) { return autoreleased(new TintTo(d, c)); }
void TintTo::start(Node* t) {
    IntervalAction::start(t);
    from_ = t->color();
}
void TintTo::apply(float t) {
    auto mix = [t](std::uint8_t a, std::uint8_t b) {
        const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
    };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

} // namespace ae
