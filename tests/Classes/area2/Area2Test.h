#pragma once
// An area-2 scene on the pack's sheets with a store of its own.
#include "Classes/Area2Scene.h"
#include "tests/Classes/support/AreaPlayTest.h"

namespace game::test {

class Area2Test : public AreaPlayTest<Area2Scene> {
protected:
    int areaNumber() const override { return 2; }
};

} // namespace game::test
