// The sprite factories that go through the caches.
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace ae {

Sprite* Sprite::createWithSpriteFrameName(std::string_view name) {
    return createWithSpriteFrame(SpriteFrameCache::instance().frameOrEmpty(name));
}

Sprite* Sprite::create(const std::string& imageFile) {
    Texture* t = TextureCache::instance().addImage(imageFile);
    if (!t) {
        // The texture cache has logged it; an empty picture stands in, as for a missing frame.
        SpriteFrameCache::instance().reportMiss(imageFile);
        return create();
    }
    const Size s = t->size();
    SpriteFrame* f = SpriteFrame::create(t, Rect(0, 0, s.width, s.height), false, {}, s);
    f->setName(imageFile);
    return createWithSpriteFrame(f);
}

} // namespace ae
