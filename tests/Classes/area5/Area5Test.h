#pragma once
// An area-5 scene on the pack's sheets with a store of its own; the store names area 5 as the one
// played, as the loading screen leaves it, so the enemy balloons take their jungle form.
#include "Classes/Area5Scene.h"
#include "tests/Classes/support/AreaPlayTest.h"

namespace game::test {

class Area5Test : public AreaPlayTest<Area5Scene> {
protected:
    int areaNumber() const override { return 5; }

    void SetUp() override {
        AreaPlayTest<Area5Scene>::SetUp();
        store().setInt(keys::AreaPlayed, 5);
    }

    // The nodes of the scene showing a frame.
    std::vector<ae::Node*> showing(const std::string& frame) const {
        std::vector<ae::Node*> out;
        for (ae::Node* n : a->children())
            if (frameOf(n) == frame) out.push_back(n);
        return out;
    }
};

} // namespace game::test
