// The game as the window draws it, whole pictures against goldens: the launch's splash and story,
// the main menu, the store's pilot rows and a pilot's detail, a locked area card, the loading
// screen, each area's entry, area 1's boss, the pause panel, and a won and a lost result panel.
// The game runs in this process from its launch on a fresh store and a fixed seed, with the phone
// held at rest; menus are answered by taps on their buttons.
#include "gl/GlTest.h"
#include "gl/Golden.h"

#include "Classes/AreaScene.h"
#include "Classes/MainMenu.h"
#include "Classes/StoreScene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/widgets/Menu.h"
#include "tools/common/GameLaunch.h"

namespace ae::test {
namespace {

class GameGoldenTest : public ::testing::Test {
protected:
    void TearDown() override {
        end();
        FileUtils::setAssetRoot("");
    }
    // The game and its picture go, as between two launches.
    void end() {
        if (canvas_ && canvas_->renderer) {
            EXPECT_EQ(canvas_->renderer->glErrors(), 0);
        }
        canvas_.reset();
        resetEngine();
        delete Application::shared();
        KeyValueStore::shared().close();
    }

    // The launch, from the intro or (with `area`) from that area's loading screen; an area is
    // played with 7 lives, some power-ups and the tutorial done.
    void launch(int area = 0) {
        resetEngine();
        FileUtils::setAssetRoot(AEROSTAT_DEFAULT_ASSETS);
        KeyValueStore::shared().open(dir_.file("store.sqlite"));
        Random::game().seed(1);
        aerostat::tools::PlayerOptions o;
        if (area) {
            o.area = area;
            using T = aerostat::tools::StoreSetting::Type;
            o.sets = {{"DHQcoinTutorial", T::Bool, "true"},
                      {"DHBalloonLife", T::Int, "7"},
                      {"DHPowerShield", T::Int, "2"},
                      {"DHPowerMissile", T::Int, "1"},
                      {"DHPowerBlast", T::Int, "3"}};
        }
        aerostat::tools::launchGame(o, 960, 640);
        Acceleration rest;
        rest.y = -0.5;
        Input::instance().setTilt(rest);
    }
    // Runs until the frame numbered `frame` has run (an area enters at frame 361).
    static void runTo(long frame) {
        while (Director::instance().frame() <= frame) Director::instance().stepFrame();
    }
    static void runFor(long frames) { runTo(Director::instance().frame() + frames - 1); }
    template <class Layer> static Layer* shown() {
        Scene* s = Director::instance().runningScene();
        return s && !s->children().empty() ? dynamic_cast<Layer*>(s->children().front()) : nullptr;
    }
    static void tap(Vec2 p) {
        Input::instance().queueTouchDown(p);
        Input::instance().queueTouchUp(p);
        runFor(1);
    }
    // A tap on the middle of a menu's first item.
    static void tap(const Menu* menu) {
        ASSERT_NE(menu, nullptr);
        ASSERT_FALSE(menu->items().empty());
        const Rect r = menu->items().front()->rect();
        tap(menu->convertToWorldSpace({r.midX(), r.midY()}));
    }
    static void swipe(Vec2 from, Vec2 to) {
        Input::instance().queueTouchDown(from);
        runFor(1);
        for (int i = 1; i <= 4; ++i) {
            Input::instance().queueTouchMove(from + (to - from) * (static_cast<float>(i) / 4.0f));
            runFor(1);
        }
        Input::instance().queueTouchUp(to);
        runFor(1);
    }
    // The picture of the frame just run, at the window's default size.
    const Image& picture() {
        if (!canvas_) canvas_ = std::make_unique<GlCanvas>(960, 640);
        EXPECT_NE(canvas_->surface, nullptr) << canvas_->error;
        return canvas_->paint([](gl::Renderer& r) { r.drawDirector(); });
    }
    AreaScene* enterArea(int area) {
        launch(area);
        runTo(560); // the intro clouds have gone
        AreaScene* a = shown<AreaScene>();
        EXPECT_NE(a, nullptr) << "area " << area << " is not running";
        return a;
    }
    void result(const std::string& status) {
        AreaScene* a = enterArea(1);
        ASSERT_NE(a, nullptr);
        runTo(600);
        // The run ends as the game's own rules end it: the status in the scene and the store,
        // then the result.
        a->score = 1200;
        a->coinsCollected = 7;
        a->gameStatus = status;
        KeyValueStore::shared().setString("DHResult", status);
        a->getResult();
        runTo(760); // the three panels have dropped
    }
    // From the main menu's start button to the area selection, its pages shown.
    void toSelection() {
        MainMenu* m = toMainMenu();
        ASSERT_NE(m, nullptr);
        tap(m->startMenu);
        runFor(240);
    }
    // From the launch to the main menu, its fades over.
    MainMenu* toMainMenu() {
        launch();
        runTo(2300);
        MainMenu* m = shown<MainMenu>();
        EXPECT_NE(m, nullptr) << "not at the main menu";
        return m;
    }

    storetest::ScratchDir dir_;
    std::unique_ptr<GlCanvas> canvas_;
};

TEST_F(GameGoldenTest, SplashAndStory) {
    launch();
    runTo(300);
    EXPECT_TRUE(matchesGolden(picture(), "splash"));
    runTo(1448);
    EXPECT_TRUE(matchesGolden(picture(), "story_1448"));
}

TEST_F(GameGoldenTest, MainMenu) {
    toMainMenu();
    EXPECT_TRUE(matchesGolden(picture(), "main_menu"));
}

TEST_F(GameGoldenTest, StorePilotRowsAndAPilotsDetail) {
    MainMenu* m = toMainMenu();
    ASSERT_NE(m, nullptr);
    tap(m->storeMenu);
    runFor(400);
    StoreScene* store = shown<StoreScene>();
    ASSERT_NE(store, nullptr) << "the store did not open";
    EXPECT_TRUE(matchesGolden(picture(), "store_pilots"));
    // The chosen pilot's row says "Selected", whole on one line.
    ASSERT_FALSE(store->pilotRows.empty());
    tap(store->pilotRows.back());
    runFor(200);
    EXPECT_TRUE(matchesGolden(picture(), "store_pilot_detail"));
}

TEST_F(GameGoldenTest, LockedAreaCard) {
    toSelection();
    // The next page: area 2, locked, its price "20000" whole on one line.
    swipe({400, 160}, {120, 160});
    runFor(120);
    EXPECT_TRUE(matchesGolden(picture(), "area2_locked_card"));
}

TEST_F(GameGoldenTest, LoadingScreen) {
    toSelection();
    tap(Vec2{363, 36}); // play area 1
    runFor(100);
    EXPECT_TRUE(matchesGolden(picture(), "loading_area1"));
}

TEST_F(GameGoldenTest, EachAreasEntry) {
    for (int area = 1; area <= 5; ++area) {
        SCOPED_TRACE("area " + std::to_string(area));
        ASSERT_NE(enterArea(area), nullptr);
        EXPECT_TRUE(matchesGolden(picture(), "area" + std::to_string(area) + "_entry"));
        end();
    }
}

TEST_F(GameGoldenTest, Area1sBoss) {
    AreaScene* a = enterArea(1);
    ASSERT_NE(a, nullptr);
    a->addBoss();
    runFor(11 * 60); // come down and fighting
    EXPECT_EQ(a->resultPanel1, nullptr) << "the run is over";
    EXPECT_TRUE(matchesGolden(picture(), "area1_boss"));
}

TEST_F(GameGoldenTest, PausePanel) {
    ASSERT_NE(enterArea(1), nullptr);
    runTo(599);
    tap(Vec2{455, 25}); // the pause button
    runTo(700);         // the three pieces have dropped 1.4 s after the tap
    EXPECT_TRUE(matchesGolden(picture(), "area1_pause"));
}

TEST_F(GameGoldenTest, WonAndLostResultPanels) {
    result("ac");
    EXPECT_TRUE(matchesGolden(picture(), "area1_result_won"));
    end();
    result("go");
    EXPECT_TRUE(matchesGolden(picture(), "area1_result_lost"));
}

} // namespace
} // namespace ae::test
