#pragma once
// An area-1 scene on the pack's sheets with a store of its own, for the spawners, the fights and
// the hit effects.
#include "Classes/Area1Scene.h"
#include "tests/Classes/support/AreaPlayTest.h"

#include <set>

namespace game::test {

class Area1Test : public AreaPlayTest<Area1Scene> {
protected:
    int areaNumber() const override { return 1; }
};

} // namespace game::test
