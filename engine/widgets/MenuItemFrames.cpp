// Kept apart from Menu.cpp: only code that makes items from frame names needs the frame cache.
#include "engine/widgets/Menu.h"

namespace ae {

MenuItemSprite* MenuItemSprite::createWithFrames(const std::string& normal, const std::string& selected,
                                                 Callback cb) {
    Sprite* n = Sprite::createWithSpriteFrameName(normal);
    Sprite* s = normal == selected ? n : Sprite::createWithSpriteFrameName(selected);
    return create(n, s, nullptr, std::move(cb));
}

} // namespace ae
