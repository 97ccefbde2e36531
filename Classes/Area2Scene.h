#pragma once
// Area 2 until it is built: the frame with the area's sheets and keys and nothing in it to fight.
#include "Classes/AreaStandIn.h"

class Area2Scene : public AreaStandIn {
public:
    static Area2Scene* create();
    static ae::Scene* scene();
    const char* className() const override { return "Area2Scene"; }

protected:
    Area2Scene() : AreaStandIn(2) {}
    ae::Scene* freshScene() const override { return scene(); }
};
