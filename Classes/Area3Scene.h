#pragma once
// Area 3 until it is built: the frame with the area's sheets and keys and nothing in it to fight.
#include "Classes/AreaStandIn.h"

class Area3Scene : public AreaStandIn {
public:
    static Area3Scene* create();
    static ae::Scene* scene();
    const char* className() const override { return "Area3Scene"; }

protected:
    Area3Scene() : AreaStandIn(3) {}
    ae::Scene* freshScene() const override { return scene(); }
};
