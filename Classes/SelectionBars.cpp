/*
 * Assembles the two bars as self-contained sprite trees: gears, plates and text are children of a
 * root sprite, so the scene animates a bar by moving its root alone. Child positions are measured
 * from the root's own size or corner, and the z values decide what the plates cover.
 */
#include "Classes/SelectionBars.h"

#include "engine/actions/Composites.h"
#include "engine/actions/Intervals.h"
#include "engine/widgets/Label.h"

namespace {

// Every call builds a new action, because each gear needs a running rotation of its own.
ae::Action* turning(float degreesPerSecond) {
    return ae::RepeatForever::create(ae::Sequence::create(
        {ae::RotateBy::create(1.0, degreesPerSecond), ae::RotateBy::create(1.0, degreesPerSecond)}));
}

ae::Sprite* frameAt(ae::Sprite* root, const char* frame, ae::Vec2 at, int z) {
    ae::Sprite* s = ae::Sprite::createWithSpriteFrameName(frame);
    s->setPosition(at);
    root->addChild(s, z);
    return s;
}

// The z of 3 puts the gear above the bottom bar's root and beneath its plate at z 4.
void gear(ae::Sprite* root, const char* frame, ae::Vec2 at, float scale, float degreesPerSecond) {
    ae::Sprite* g = frameAt(root, frame, at, 3);
    g->setScale(scale);
    g->runAction(turning(degreesPerSecond));
}

} // namespace

ae::Sprite* TopBar::topBar() {
    ae::Sprite* root = ae::Sprite::createWithSpriteFrameName("selection_tbar1.png");
    const ae::Size s = root->contentSize();
    const float w = s.width, h = s.height;

    frameAt(root, "selection_tbar2.png", {w / 2, h / 2}, 2);
    struct Gear {
        ae::Vec2 at;
        float scale, degrees;
    };
    // Position, scale and degrees per second; the sign alternates, so neighbouring gears turn
    // opposite ways.
    const Gear gears[] = {
        {{40.75f, 72}, 1, -180}, {{56, 46}, 0.65f, 180}, {{439, 68}, 0.84f, -180}, {{412.75f, 38.75f}, 0.62f, 180}};
    for (const Gear& g : gears) {
        ae::Sprite* s4 = frameAt(root, "gear4.png", g.at, 1);
        s4->setScale(g.scale);
        s4->runAction(turning(g.degrees));
    }

    ae::LabelTTF* title = ae::LabelTTF::create("Area Select", "CarnevaleeFreakshow.ttf", 35);
    title->setColor({81, 64, 40});
    title->setPosition(w / 2, h / 2 + 10);
    root->addChild(title, 4);
    // The black copy stands one point right and one point down at z 3, beneath the coloured title
    // at z 4, and so reads as its shadow.
    ae::LabelTTF* shadow = ae::LabelTTF::create("Area Select", "CarnevaleeFreakshow.ttf", 35);
    shadow->setColor(ae::colors::black);
    shadow->setPosition(w / 2 + 1, h / 2 + 9);
    root->addChild(shadow, 3);
    return root;
}

ae::Sprite* BottomBar::bottomBar() {
    ae::Sprite* root = ae::Sprite::createWithSpriteFrameName("selection_bbar1.png");
    const ae::Size s = root->contentSize();
    const float w = s.width, h = s.height;

    // With the bar in place these stand at the panel's left and right edges.
    frameAt(root, "frame.png", {w / 2 - 198, h / 2 + 160}, -1);
    // The same picture mirrored; z -1 puts both frames behind the bar itself.
    frameAt(root, "frame.png", {w / 2 + 198, h / 2 + 160}, -1)->setFlipX(true);
    frameAt(root, "selection_bbar2.png", {w / 2, h / 2}, 4);
    gear(root, "gear4.png", {82, 62.75f}, 0.92f, 180);
    gear(root, "gear5.png", {112.75f, 74}, 0.7f, 180);
    gear(root, "gear5.png", {405.25f, 66}, 1, -180);
    gear(root, "gear4.png", {173, 69}, 1, -180);
    gear(root, "gear4.png", {338, 64}, 0.8f, 180);
    return root;
}
