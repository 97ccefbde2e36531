/*
 * Builds textures and the frames that refer to a rectangle on them; a frame retains its texture
 * when built and releases it when destroyed.
 */
#include "engine/scene/SpriteFrame.h"

namespace ae {

Texture* Texture::create(const std::string& file, Size pixelSize) {
    auto* t = new Texture(file, pixelSize);
    t->autorelease();
    return t;
}

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize) {
    auto* f = createOwned(texture, rect, rotated, offset, originalSize);
    // Hands the first reference to the autorelease pool, so a caller that keeps the frame must
    // retain it.
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createOwned(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize) {
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    if (texture) texture->retain();
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    return f;
}

SpriteFrame* SpriteFrame::createEmpty() { return create(nullptr, Rect(), false, {}, Size()); }

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

} // namespace ae
