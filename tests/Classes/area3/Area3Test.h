#pragma once
// An area-3 scene on the pack's sheets with a store of its own; the enemy balloons take area 3's
// looks.
#include "Classes/Area3Scene.h"
#include "tests/Classes/support/AreaPlayTest.h"

namespace game::test {

class Area3Test : public AreaPlayTest<Area3Scene> {
  protected:
    int areaNumber() const override { return 3; }

    void SetUp() override {
        AreaPlayTest<Area3Scene>::SetUp();
        store().setInt(keys::AreaPlayed, 3);
    }
};

} // namespace game::test
