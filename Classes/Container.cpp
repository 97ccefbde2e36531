/*
 * Builds the plate as one sprite with its gears attached, so the gears follow wherever the menu
 * moves it.
 */
#include "Classes/Container.h"

#include "Classes/GearTurn.h"

namespace {
void addGear(ae::Sprite* base, const char* frame, ae::Vec2 at, float scale, int z, float turn) {
    ae::Sprite* gear = ae::Sprite::createWithSpriteFrameName(frame);
    gear->setPosition(at);
    gear->setScale(scale);
    gear->runAction(gearTurn(turn));
    base->addChild(gear, z);
}
} // namespace

ae::Sprite* Container::container() {
    ae::Sprite* base = ae::Sprite::createWithSpriteFrameName("start_con.png");
    const ae::Size s = base->contentSize();
    // z -1 puts the two upper gears behind the plate; the third, at 0, is drawn on it and turns
    // the other way.
    addGear(base, "mgear1.png", {s.width / 2 - 58, s.height - 4}, 0.7f, -1, 180);
    addGear(base, "mgear1.png", {s.width / 2 + 58, s.height - 12}, 0.75f, -1, 180);
    addGear(base, "mgear2.png", {s.width / 2 + 35, s.height / 2 + 27}, 0.9f, 0, -180);
    return base;
}
