/*
 * Assembles the bar as one node tree and returns its root sprite, with each child placed from the
 * root's centre. Overlap follows the z values and not the order of adding: gears at 0, the plate
 * at 2, the shadow at 3 and the title at 4.
 */
#include "Classes/TopBar2.h"

#include "Classes/GearTurn.h"
#include "engine/widgets/Label.h"

namespace {
void addGear(ae::Sprite* root, ae::Vec2 at, float scale, float turn) {
    ae::Sprite* gear = ae::Sprite::createWithSpriteFrameName("gear4.png");
    gear->setPosition(at);
    gear->setScale(scale);
    gear->runAction(gearTurn(turn));
    root->addChild(gear, 0);
}
} // namespace

ae::Sprite* TopBar2::topBar() {
    ae::Sprite* root = ae::Sprite::createWithSpriteFrameName("tbar1.png");
    const ae::Size s = root->contentSize();
    const float w = s.width, h = s.height;
    // Each larger gear and the smaller one beside it get turns of opposite sign.
    addGear(root, {w / 2 - 121, h / 2 + 31}, 1.0f, -180);
    addGear(root, {w / 2 - 105.75f, h / 2 + 4.5f}, 0.65f, 180);
    addGear(root, {w / 2 + 123, h / 2 + 30}, 0.82f, -180);
    addGear(root, {w / 2 + 101, h / 2 - 2}, 0.62f, 180);

    ae::LabelTTF* title = ae::LabelTTF::create("StorE", "CarnevaleeFreakshow.ttf", 35);
    title->setColor({81, 64, 40});
    title->setPosition(w / 2, h / 2 + 17);
    root->addChild(title, 4);
    // The shadow repeats the title's text, so change both strings together.
    ae::LabelTTF* shadow = ae::LabelTTF::create("StorE", "CarnevaleeFreakshow.ttf", 35);
    shadow->setColor({0, 0, 0});
    shadow->setPosition(w / 2 + 1, h / 2 + 16);
    root->addChild(shadow, 3);

    ae::Sprite* plate = ae::Sprite::createWithSpriteFrameName("tbar2.png");
    plate->setPosition(w / 2, h / 2);
    root->addChild(plate, 2);
    return root;
}
