#pragma once
// Area 4 until it is built: the frame with the area's sheets and keys and nothing in it to fight.
#include "Classes/AreaStandIn.h"

class Area4Scene : public AreaStandIn {
public:
    static Area4Scene* create();
    static ae::Scene* scene();
    const char* className() const override { return "Area4Scene"; }

protected:
    Area4Scene() : AreaStandIn(4) {}
    ae::Scene* freshScene() const override { return scene(); }
};
