/*
 * Builds three balloon sprites and hands them back with any looping actions already running. The
 * first two carry a flickering flame as a child, so it travels with the balloon wherever the
 * caller moves it, and the second also has a pulsing glow. The third is a bare sprite. Position,
 * flight and removal are left to the caller.
 */
#include "Classes/MenuBalloon.h"

#include "engine/actions/Composites.h"
#include "engine/actions/Intervals.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Animation.h"

#include <cstdio>

namespace {

// A burner flame flickering between its two frames for ever.
ae::Sprite* flame(ae::Vec2 at, float scale) {
    std::vector<std::string> names;
    for (int i = 1; i <= 2; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "e%d.png", i);
        names.emplace_back(name);
    }
    ae::Sprite* f = ae::Sprite::createWithSpriteFrameName(names.front());
    f->setPosition(at);
    f->setScale(scale);
    // Two frames at 0.05 s each make a flicker cycle of 0.1 s.
    f->runAction(ae::RepeatForever::create(ae::Animate::create(ae::Animation::create(ae::framesNamed(names), 0.05f))));
    return f;
}

} // namespace

ae::Sprite* MenuBalloon1::menuBalloon1() {
    ae::Sprite* base = ae::Sprite::createWithSpriteFrameName("s1.png");
    const ae::Size s = base->contentSize();
    // Offsets start from the middle of the base, so they are tied to this picture's size.
    base->addChild(flame({s.width / 2 - 2, s.height / 2 + 10}, 1.0f), 1);
    return base;
}

ae::Sprite* MenuBalloon2::menuBalloon2() {
    ae::Sprite* base = ae::Sprite::createWithSpriteFrameName("s2.png");
    const ae::Size s = base->contentSize();
    base->addChild(flame({s.width / 2 - 14, s.height / 2 + 8}, 0.6f), 1);

    ae::Sprite* glow = ae::Sprite::createWithSpriteFrameName("e3.png");
    glow->setPosition(s.width / 2 + 5, s.height / 2 - 10);
    // The glow squashes to half height and back in 0.8 s while its width stays the same.
    glow->runAction(ae::RepeatForever::create(
        ae::Sequence::create({ae::ScaleTo::create(0.4, 1.0f, 0.5f), ae::ScaleTo::create(0.4, 1.0f, 1.0f)})));
    base->addChild(glow, 1);
    return base;
}

ae::Sprite* MenuBalloon3::menuBalloon3() { return ae::Sprite::createWithSpriteFrameName("s3.png"); }
