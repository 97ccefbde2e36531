// Area 1 as the window draws it: the HUD once the intro clouds have gone, the pause panel once it
// has dropped, the result panel of a lost run.  The game runs in-process from its launch; for each picture everything but the
// nodes it is about is hidden, so the scenery and the objects flying behind them do not count.
#include "gl/GlTest.h"
#include "gl/Golden.h"

#include "Classes/AreaScene.h"
#include "engine/store/KeyValueStore.h"
#include "tools/common/GameLaunch.h"

#include <algorithm>

namespace ae::test {
namespace {

class Area1GoldenTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetEngine();
        FileUtils::setAssetRoot(AEROSTAT_DEFAULT_ASSETS);
        KeyValueStore::shared().open(dir_.path("store.sqlite"));
        Random::game().seed(1);
        // A player with 7 lives, some power-ups and the tutorial done, holding the phone at rest.
        aerostat::tools::PlayerOptions o;
        o.area = 1;
        using T = aerostat::tools::StoreSetting::Type;
        o.sets = {{"DHQcoinTutorial", T::Bool, "true"},
                  {"DHBalloonLife", T::Int, "7"},
                  {"DHPowerShield", T::Int, "2"},
                  {"DHPowerMissile", T::Int, "1"},
                  {"DHPowerBlast", T::Int, "3"}};
        aerostat::tools::launchGame(o, 960, 640);
        Acceleration rest;
        rest.y = -0.5;
        Input::instance().setTilt(rest);
    }
    void TearDown() override {
        canvas_.reset();
        resetEngine();
        delete Application::shared();
        KeyValueStore::shared().close();
        FileUtils::setAssetRoot("");
    }
    // Runs until the frame numbered `frame` has run (the area enters at frame 361).
    static void runTo(long frame) {
        while (Director::instance().frame() <= frame) Director::instance().stepFrame();
    }
    AreaScene* area() {
        Scene* s = Director::instance().runningScene();
        return s && !s->children().empty() ? dynamic_cast<AreaScene*>(s->children().front()) : nullptr;
    }
    // Draws the running scene with only `keep` of the area layer's children shown.
    const gl::Image& draw(const std::vector<Node*>& keep) {
        for (Node* c : area()->children()) c->setVisible(std::find(keep.begin(), keep.end(), c) != keep.end());
        canvas_ = std::make_unique<GlCanvas>(960, 640);
        // A plain middle grey behind, so that the labels' black copies show.
        return canvas_->paint([](gl::Renderer& r) { r.drawDirector(); }, {110, 120, 130});
    }
    ScratchFolder dir_;
    std::unique_ptr<GlCanvas> canvas_;
};

TEST_F(Area1GoldenTest, HudAtEntry) {
    runTo(560);
    AreaScene* a = area();
    ASSERT_NE(a, nullptr) << "area 1 is not running";
    // Lives, coins, score, the three power-up buttons with their counts, the pause button.
    EXPECT_TRUE(matchesGolden(draw(a->hudNodes()), "area1_hud_entry"));
}

TEST_F(Area1GoldenTest, PausePanelDropped) {
    runTo(599);
    Input::instance().queueTouchDown({455, 25}); // the pause button
    Input::instance().queueTouchUp({455, 25});
    runTo(700); // the three pieces have dropped 1.4 s after the tap
    AreaScene* a = area();
    ASSERT_NE(a, nullptr);
    std::vector<Node*> keep = a->hudNodes(); // faded out by now
    keep.push_back(a->pausePanel1);
    keep.push_back(a->dimLayer);
    EXPECT_TRUE(matchesGolden(draw(keep), "area1_pause_dropped"));
}

TEST_F(Area1GoldenTest, ResultPanelOfALostRun) {
    runTo(600);
    AreaScene* a = area();
    ASSERT_NE(a, nullptr);
    // The run is lost as the game's own rules end it: "go" in the scene and the store, then the
    // result.
    a->score = 1200;
    a->coinsCollected = 7;
    a->gameStatus = "go";
    KeyValueStore::shared().setString("DHResult", "go");
    a->getResult();
    runTo(700); // the panel has dropped
    std::vector<Node*> keep = a->hudNodes();
    keep.push_back(a->resultPanel1);
    keep.push_back(a->dimLayer);
    EXPECT_TRUE(matchesGolden(draw(keep), "area1_result_lost"));
}

} // namespace
} // namespace ae::test
