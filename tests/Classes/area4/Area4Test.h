#pragma once
// An area-4 scene on the pack's sheets with a store of its own; the store names area 4 as the one
// played, so the enemy balloons take this area's look.
#include "Classes/Area4Scene.h"
#include "tests/Classes/support/AreaPlayTest.h"

namespace game::test {

class Area4Test : public AreaPlayTest<Area4Scene> {
protected:
    int areaNumber() const override { return 4; }

    void SetUp() override {
        AreaPlayTest<Area4Scene>::SetUp();
        store().setInt(keys::AreaPlayed, 4);
    }
};

} // namespace game::test
