#pragma once
// An area that is not built yet, standing on the frame with its own sheets, keys and way onwards
// but with nothing to fight: the loading screen starts it, and pause, replay, exit and next lead
// out of it as from any area.  Each area's own scene replaces it when it is built.
#include "Classes/AreaScene.h"

class AreaStandIn : public AreaScene {
public:
    void addTrees(float) override {}
    void addMiniBoss() override {}
    void addBoss() override {}
    void obstacleDamage(ae::Node*) override {}
    void bossDamage(ae::Node*) override {}

    // The frame's data for area 3-5: the area's sheets, result keys and next area.
    static const AreaContent& standInContent(int area);

protected:
    explicit AreaStandIn(int area) : AreaScene(standInContent(area)) {}
    void queueDecoration() override {}
    void scheduleDecoration() override {}
};
