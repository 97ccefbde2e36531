#pragma once
// A node that shows a sprite frame, placed by its centre.  Its content size is the frame's
// original size; showing another frame changes it.
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

#include <string>
#include <string_view>

namespace ae {

class Sprite : public Node {
public:
    // An empty picture.
    static Sprite* create();
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // From the shared sprite-frame cache (a missing name gives an empty picture and one log line).
    static Sprite* createWithSpriteFrameName(std::string_view name);
    // From an image file through the texture cache.
    static Sprite* create(const std::string& imageFile);
    ~Sprite() override;

    bool initWithSpriteFrame(SpriteFrame* frame);
    void setDisplayFrame(SpriteFrame* frame);
    SpriteFrame* displayFrame() const { return frame_; }
    // Flips the sprite's own picture; children keep their places.
    void setFlipX(bool f) { flipX_ = f; }
    bool isFlipX() const { return flipX_; }
    void setFlipY(bool f) { flipY_ = f; }
    bool isFlipY() const { return flipY_; }
    const char* className() const override { return "Sprite"; }

protected:
    Sprite();

private:
    SpriteFrame* frame_ = nullptr;
    bool flipX_ = false;
    bool flipY_ = false;
};

} // namespace ae
