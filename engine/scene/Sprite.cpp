/*
 * Gives a node a picture, holding one reference on the shown frame until another replaces it or
 * the sprite is destroyed.
 */
#include "engine/scene/Sprite.h"

namespace ae {

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

Sprite::~Sprite() {
    if (frame_) frame_->release();
}

Sprite* Sprite::create() { return createWithSpriteFrame(nullptr); }

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    if (!s->initWithSpriteFrame(frame)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!Node::init()) return false;
    setDisplayFrame(frame);
    return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    // Retaining before releasing matters when the same frame is set again and the sprite holds its
    // last reference.
    if (frame) frame->retain();
    if (frame_) frame_->release();
    frame_ = frame;
    setContentSize(frame ? frame->originalSize() : Size());
}

} // namespace ae
