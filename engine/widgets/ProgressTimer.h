#pragma once
// A bar progress timer over a sprite: horizontal, anchored at either end, showing a percentage of
// the picture.
#include "engine/scene/Sprite.h"

namespace ae {

class ProgressTimer : public Node {
public:
    enum class Anchor { Left, Right }; // the end the bar grows from
    static ProgressTimer* create(Sprite* picture);
    ~ProgressTimer() override;
    void setAnchor(Anchor a) { anchorEnd_ = a; }
    Anchor anchorEnd() const { return anchorEnd_; }
    void setPercentage(float p);
    float percentage() const { return percent_; }
    Sprite* sprite() const { return sprite_; }
    // The part of the picture that shows, in its own coordinates.
    Rect visibleRect() const;
    const char* className() const override { return "ProgressTimer"; }

private:
    ProgressTimer() = default;
    Sprite* sprite_ = nullptr;
    Anchor anchorEnd_ = Anchor::Left;
    float percent_ = 0;
};

} // namespace ae
