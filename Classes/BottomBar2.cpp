/*
 * Assembles the bar as one sprite with frames, plate and gears as children, each placed from the
 * bar's own centre. The z values layer them: the frames at -1 behind the bar, the gears at 0 on it
 * and the plate at 4 on top.
 */
#include "Classes/BottomBar2.h"

#include "Classes/GearTurn.h"

namespace {
void addGear(ae::Sprite* root, const char* frame, ae::Vec2 at, float scale, float turn) {
    ae::Sprite* gear = ae::Sprite::createWithSpriteFrameName(frame);
    gear->setPosition(at);
    gear->setScale(scale);
    gear->runAction(gearTurn(turn));
    root->addChild(gear, 0);
}
} // namespace

ae::Sprite* BottomBar2::bottomBar() {
    ae::Sprite* root = ae::Sprite::createWithSpriteFrameName("bbar1.png");
    const ae::Size s = root->contentSize();
    const float w = s.width, h = s.height;

    ae::Sprite* left = ae::Sprite::createWithSpriteFrameName("frame.png");
    left->setPosition(w / 2 - 120, h / 2 + 160);
    root->addChild(left, -1);
    ae::Sprite* right = ae::Sprite::createWithSpriteFrameName("frame.png");
    right->setFlipX(true);
    right->setPosition(w / 2 + 120, h / 2 + 160);
    root->addChild(right, -1);

    ae::Sprite* plate = ae::Sprite::createWithSpriteFrameName("bbar2.png");
    plate->setPosition(w / 2, h / 2);
    root->addChild(plate, 4);

    // At 180 degrees a second a gear makes a full turn in 2 s; the sign sets the direction, so the
    // first two turn opposite ways.
    addGear(root, "gear4.png", {w / 2 - 112.5f, h / 2 - 7}, 0.92f, -180);
    addGear(root, "gear5.png", {w / 2 - 81.5f, h / 2 + 4}, 0.7f, 180);
    addGear(root, "gear5.png", {w / 2 + 75.75f, h / 2}, 1.0f, -180);
    return root;
}
