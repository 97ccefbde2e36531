/*
 * Builds a background sprite whose gears turn by themselves once it is on stage. Each gear gets
 * its own endless rotation, so callers only have to position the returned root.
 */
#include "Classes/SelectionBG.h"

#include "engine/actions/Composites.h"
#include "engine/actions/Intervals.h"

namespace {

// Two 1 s turns in a row, for ever (positive degrees turn clockwise).
ae::Action* turning(float degreesPerSecond) {
    // At 180 degrees per step, the pair makes one full turn every 2 s.
    return ae::RepeatForever::create(ae::Sequence::create(
        {ae::RotateBy::create(1.0, degreesPerSecond), ae::RotateBy::create(1.0, degreesPerSecond)}));
}

ae::Sprite* gear(ae::Sprite* root, const char* image, ae::Vec2 at, float degreesPerSecond) {
    ae::Sprite* g = ae::Sprite::create(image);
    g->setPosition(at);
    g->runAction(turning(degreesPerSecond));
    root->addChild(g, 0);
    return g;
}

} // namespace

ae::Sprite* SelectionBG::selectionBG() {
    ae::Sprite* root = ae::Sprite::create("sm_bg1.png");
    const ae::Size s = root->contentSize();

    gear(root, "gear1.png", {70, 280}, -180);
    ae::Sprite* faint = gear(root, "gear1.png", {255, 330}, 180);
    faint->setScale(0.7f);
    faint->setOpacity(180);
    // Two gears on one point, turning opposite ways.
    gear(root, "gear2.png", {470, 62}, -180);
    gear(root, "gear1.png", {470, 62}, 180);

    // Added last at the same z as the gears, which keeps it drawn above them.
    ae::Sprite* overlay = ae::Sprite::create("sm_bg2.png");
    overlay->setPosition(s.width / 2, s.height / 2);
    root->addChild(overlay, 0);
    return root;
}
