/*
 * Builds the logo with two gears at z -1 behind it, turning opposite ways; the picture is a file
 * of its own, while the gears are named frames that must be loaded first.
 */
#include "Classes/Logo.h"

#include "Classes/GearTurn.h"

ae::Sprite* Logo::logo() {
    ae::Sprite* base = ae::Sprite::create("game_logo.png");
    const ae::Size s = base->contentSize();

    ae::Sprite* right = ae::Sprite::createWithSpriteFrameName("mgear1.png");
    right->setPosition(s.width - 40, s.height / 2 - 75);
    right->runAction(gearTurn(-180));
    base->addChild(right, -1);

    ae::Sprite* left = ae::Sprite::createWithSpriteFrameName("mgear1.png");
    left->setPosition(s.width / 2 - 70, s.height / 2 - 75);
    left->setScale(0.9f);
    left->runAction(gearTurn(180));
    base->addChild(left, -1);
    return base;
}
