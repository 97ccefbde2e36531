#include "Classes/Pickups.h"

#include "Classes/PieceActions.h"

#include <optional>

namespace {

ae::Sprite* pickup(std::optional<ae::Color3B> tint, const char* icon) {
    ae::Sprite* root = pieces::frameSprite("powerup.png");
    if (tint) root->setColor(*tint);
    const ae::Size s = root->contentSize();
    pieces::addPart(root, icon, {s.width / 2, s.height / 2}, 1, 10);
    pieces::addPart(root, "powergear.png", {s.width / 2, s.height / 2 + 28}, 1, 10, +360, 1.0f);
    return root;
}

} // namespace

// The life pickup shows the weapon icon and the weapon pickup the life icon: that is their look.
ae::Sprite* LifeUp::lifeUp() { return pickup(ae::Color3B{0, 225, 0}, "weaponup.png"); }
ae::Sprite* WeaponUp::weaponUp() { return pickup(ae::Color3B{255, 227, 41}, "lifeup.png"); }
ae::Sprite* ShieldUp::shieldUp() { return pickup(ae::Color3B{0, 255, 255}, "shieldup.png"); }
ae::Sprite* QCoin::qCoin() { return pickup(std::nullopt, "qcoin.png"); }
