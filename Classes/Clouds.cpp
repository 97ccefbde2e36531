/*
 * Hangs eight clouds on a carrier with opacity 0; they have their own opacity, so they stay
 * visible.
 */
#include "Classes/Clouds.h"

#include "Classes/PieceActions.h"

namespace {

struct CloudPlace {
    ae::Vec2 at;
    float sign; // +1: sways clockwise first
};

constexpr CloudPlace kClouds[8] = {
    {{420, 70}, +1}, {{420, 250}, -1}, {{60, 250}, +1}, {{60, 70}, -1},
    {{480, 160}, +1}, {{240, 320}, -1}, {{0, 160}, +1}, {{240, 0}, -1},
};

} // namespace

ae::Sprite* Clouds::clouds() {
    // One sway angle per cover, shared by its eight clouds.
    const float a = static_cast<float>(20 + ae::arc4random() % 10);
    ae::Sprite* cover = pieces::frameSprite("game_bg1.png");
    cover->setOpacity(0);
    for (int i = 0; i < 8; ++i) {
        ae::Sprite* cloud = pieces::frameSprite("clouds.png");
        cloud->setPosition(kClouds[i].at);
        // With a = 24 the first cloud gets +24 then -24 and the second -24 then +24, so the signs
        // in the table keep the clouds from all swaying in step.
        cloud->runAction(pieces::swayForever(kClouds[i].sign * a, -kClouds[i].sign * a, 0.5f));
        cover->addChild(cloud, 1, i + 1);
    }
    return cover;
}
