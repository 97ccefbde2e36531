#pragma once
// A running area-1 scene on the pack's sheets, with five starting lives and pilot 1 unless a test
// stores others before it enters, and helpers to read the object lists.
#include "Classes/Area1Scene.h"
#include "Classes/Keys.h"
#include "Classes/Obstacles/Obstacles.h"
#include "tests/Classes/support/PieceTest.h"

#include <string>
#include <vector>

namespace game::test {

class AreaTest : public PieceTest {
protected:
    void SetUp() override {
        PieceTest::SetUp();
        store().setInt(keys::BalloonLife, 5);
        store().setInt(keys::PilotPlayed, 1);
    }

    // Runs a new area-1 scene; its enter handler runs at once, before the first frame.
    Area1Scene* enter(bool howtoSheet = true) {
        int pilot = store().getInt(keys::PilotPlayed, 0);
        if (pilot < 1 || pilot > 5) pilot = 1;
        loadAreaSheets(1, pilot, howtoSheet);
        ae::Scene* scene = Area1Scene::scene();
        ae::Director::instance().runWithScene(scene);
        return static_cast<Area1Scene*>(scene->children().at(0));
    }

    static std::vector<ae::Node*> members(const ae::Array* list) {
        std::vector<ae::Node*> out;
        for (ae::Ref* r : list->items()) out.push_back(static_cast<ae::Node*>(r));
        return out;
    }

    static Obstacles* object(const std::string& kind, int hitPoints = 1, int tag = 1) {
        Obstacles* o = Obstacles::create(ae::SpriteFrame::createEmpty());
        o->setKind(kind);
        o->hitPoints = hitPoints;
        o->setTag(tag);
        return o;
    }
};

} // namespace game::test
