/*
 * Builds the balloon as one root sprite with its parts attached, so the caller places and moves a
 * single node.
 */
#include "Classes/Balloon.h"

#include "Classes/PieceActions.h"
#include "Classes/Tags.h"

ae::Sprite* Balloon::balloon() {
    ae::Sprite* root = pieces::frameSprite("balloon_6_1.png");
    const ae::Size s = root->contentSize();
    const float w = s.width, h = s.height;
    const ae::Vec2 centre{w / 2, h / 2};

    pieces::addPart(root, "damage.png", centre, 1, 2)->setVisible(false);
    pieces::addPart(root, "damage_6.png", centre, 1, 3)->setVisible(false);
    pieces::addPart(root, "e.png", {w / 2, 10}, 0.52f, 5, +360, 0.2f);
    pieces::addPart(root, "weapon1_1_2.png", centre, 1, 2)->setTag(tagBalloonWeapon);

    const ae::Vec2 shieldAt{w / 2, h / 2 - 62};
    ae::Sprite* inner = pieces::addPart(root, "powershield1.png", shieldAt, 0, 10, +360, 2.0f);
    ae::Sprite* outer = pieces::addPart(root, "powershield2.png", shieldAt, 0, 10, -360, 2.0f);
    // The shields hide by opacity 0, not by the visible flag the damage overlays use, so raising
    // them means raising their opacity.
    for (ae::Sprite* shield : {inner, outer}) {
        shield->setTag(tagBalloonShield);
        shield->setOpacity(0);
    }
    return root;
}
