#pragma once
// An area-2 scene on the pack's sheets with a store of its own.
#include "Classes/Area2Scene.h"
#include "tests/Classes/support/AreaPlayTest.h"

namespace game::test {

class Area2Test : public AreaPlayTest<Area2Scene> {
protected:
    int areaNumber() const override { return 2; }

    // An object of a kind placed in the scene (or on the ground) at a position and scale.
    Obstacles* place(const std::string& kind, ae::Vec2 at, float scale, bool onGround, int hitPoints = 1) {
        Obstacles* o = object(kind, hitPoints);
        o->setPosition(at);
        o->setScale(scale);
        if (onGround)
            a->groundLayer->addChild(o, -4, tagLive);
        else
            a->addChild(o, 0, tagLive);
        return o;
    }
};

} // namespace game::test
