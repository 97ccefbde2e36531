/*
 * Holds one reference to a picture from creation to destruction and turns a clamped percentage
 * into the slice of it that shows; without a picture the slice is empty.
 */
#include "engine/widgets/ProgressTimer.h"

#include <algorithm>

namespace ae {

ProgressTimer* ProgressTimer::create(Sprite* picture) {
    auto* p = new ProgressTimer();
    p->anchor_ = {0.5f, 0.5f};
    p->sprite_ = picture;
    if (picture) {
        picture->retain();
        p->setContentSize(picture->contentSize());
    }
    p->autorelease();
    return p;
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

void ProgressTimer::setPercentage(float p) { percent_ = std::clamp(p, 0.0f, 100.0f); }

Rect ProgressTimer::visibleRect() const {
    const Size s = sprite_ ? sprite_->contentSize() : Size();
    const float shown = s.width * percent_ / 100.0f;
    // Anchored right, a 200-wide picture at 25 percent shows 50 from x = 150.
    const float left = anchorEnd_ == Anchor::Left ? 0.0f : s.width - shown;
    return Rect(left, 0, shown, s.height);
}

} // namespace ae
