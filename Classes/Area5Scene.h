#pragma once
// Area 5 until it is built: the frame with the area's sheets and keys and nothing in it to fight.
#include "Classes/AreaStandIn.h"

class Area5Scene : public AreaStandIn {
public:
    static Area5Scene* create();
    static ae::Scene* scene();
    const char* className() const override { return "Area5Scene"; }

protected:
    Area5Scene() : AreaStandIn(5) {}
    ae::Scene* freshScene() const override { return scene(); }
};
