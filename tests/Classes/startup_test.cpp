// The launch: display set-up, launch defaults, audio preload, first scene; background and
// foreground; the loading screen on the launch defaults into area 1.
#include "Classes/AppDelegate.h"
#include "Classes/Keys.h"
#include "Classes/LoadingScene.h"
#include "engine/Engine.h"
#include "engine/platform/GLView.h"
#include "engine/render/TextureFormats.h"
#include "tests/Classes/support/GameTest.h"

#include <algorithm>
#include <functional>

using game::test::GameTest;

namespace {

// Fixture for tests that start the game through its application delegate. The helpers turn the
// engine's state and event trace into plain values, so a test can compare the order of events and
// name the running scene by its layer.
class Startup : public GameTest {
protected:
    static void launch() {
        // The new object is not deleted here. It is expected to be reachable as the shared
        // application, which is how the tests that launch more than once delete it before the next
        // launch.
        auto* app = new AppDelegate();
        EXPECT_EQ(ae::Application::shared(), app);
        EXPECT_TRUE(app->applicationDidFinishLaunching());
    }
    // The launch's first scene leads through the intro and the menus; a test of the launch
    // defaults goes straight on to the loading screen, before any menu has set its own values.
    static void toLoadingScreen() { ae::Director::instance().replaceScene(LoadingScene::scene()); }
    static std::string runningLayer() {
        // Without a running scene the result is an empty string, so a comparison with a layer name
        // fails normally instead of following a null pointer.
        auto* s = ae::Director::instance().runningScene();
        return s ? s->layerName() : "";
    }
    // Index of the first captured event starting with `prefix`, or -1.
    static long firstEvent(const std::string& prefix) {
        const auto ev = events();
        // rfind with start position 0 can match only at the very beginning, which makes it a
        // starts-with test that does not search the rest of the event.
        for (std::size_t i = 0; i < ev.size(); ++i)
            if (ev[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
        return -1;
    }
};

// One starting store and what the launch must make of it. The seed fills the store of the previous
// run, and the case then gives the exact writes expected on top of it.
struct DefaultsCase {
    const char* name;
    std::function<void(ae::KeyValueStore&)> seed;
    // The store writes of the launch, in order, as the trace reads them.
    std::vector<std::string> writes;
    // The values to be found on disk afterwards, whether the launch wrote them or left them alone.
    int pilot, lives;
};

// These six are written whatever the store held before. The chosen pilot and the lives are missing
// here because the launch writes them only when the store has no value for them.
const std::vector<std::string> kEveryLaunch = {
    "store-set DHArea1Unlock bool true", "store-set DHPilot1Unlock bool true", "store-set DHBGMusic bool false",
    "store-set DHAreaPlayed int 1",      "store-set DHLoading float 0.3",      "store-set DHPopUpYPos int 0",
};

std::vector<std::string> everyLaunchThen(std::vector<std::string> more) {
    // Works on a copy, so the shared list stays the same for the cases that follow.
    std::vector<std::string> all = kEveryLaunch;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

} // namespace

// Checks each case twice: the trace shows which writes the launch made and in what order, and a
// second store opened on the same file shows what reached the disk.
TEST_F(Startup, LaunchDefaultsOverStartingStores) {
    const DefaultsCase cases[] = {
        {"empty store", [](ae::KeyValueStore&) {},
         everyLaunchThen({"store-set DHPilotPlayed int 1", "store-set DHBalloonLife int 5"}), 1, 5},
        {"chosen pilot and bought lives are kept",
         [](ae::KeyValueStore& s) {
             // Both values differ from the defaults of 1 and 5, so a launch that overwrote them
             // would show up in the writes and on disk.
             s.setInt(keys::PilotPlayed, 3);
             s.setInt(keys::BalloonLife, 8);
         },
         kEveryLaunch, 3, 8},
        {"only the pilot chosen",
         [](ae::KeyValueStore& s) { s.setInt(keys::PilotPlayed, 2); },
         everyLaunchThen({"store-set DHBalloonLife int 5"}), 2, 5},
        {"the previous run's values are reset",
         [](ae::KeyValueStore& s) {
             // The first five values differ from what the launch writes (area 4 against 1, for
             // example), so each reset is visible. Pilot 5 and 10 lives belong to the player and
             // must survive.
             s.setBool(keys::BGMusic, true);
             s.setInt(keys::AreaPlayed, 4);
             s.setFloat(keys::Loading, 1.5f);
             s.setInt(keys::PopUpYPos, 7);
             s.setBool(keys::areaUnlock(1), false);
             s.setInt(keys::PilotPlayed, 5);
             s.setInt(keys::BalloonLife, 10);
         },
         kEveryLaunch, 5, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from nothing: engine reset, old application deleted, then the store
        // closed before its file is removed, so no value of the previous case reaches the next
        // one.
        ae::resetEngine();
        delete ae::Application::shared();
        store().close();
        std::filesystem::remove(storePath());
        {
            // The previous run, in a store of its own, flushed to the file.
            ae::KeyValueStore before;
            before.open(storePath());
            c.seed(before);
            before.flush();
        }
        // Opened only after the seeding store has flushed and gone out of scope, so the launch
        // finds the seeded values as a real second run would.
        store().open(storePath());
        // Cleared after seeding and opening, so that the list below holds the launch's own store
        // events and nothing earlier.
        ae::Trace::instance().clear();

        launch();

        std::vector<std::string> writes;
        for (const auto& e : events())
            if (e.rfind("store-", 0) == 0) writes.push_back(e);
        // The flush is part of the compared list, so one comparison covers the writes, their order
        // and the single flush at the end. For the empty store that is 6 + 2 writes and 1 flush,
        // nine events.
        std::vector<std::string> expected = c.writes;
        expected.push_back("store-flush");
        EXPECT_EQ(writes, expected) << "the launch writes in order and flushes once, after the last write";

        // What the next scene and the next launch read.
        ae::KeyValueStore disk;
        // A separate store reads the file itself, so a value that stayed in the running store's
        // memory without being flushed would be noticed.
        disk.open(storePath());
        // Here and below the fallback differs from the expected value, so a key missing from the
        // file fails the check instead of passing by default.
        EXPECT_TRUE(disk.getBool(keys::areaUnlock(1), false));
        EXPECT_TRUE(disk.getBool(keys::pilotUnlock(1), false));
        EXPECT_FALSE(disk.getBool(keys::BGMusic, true));
        EXPECT_EQ(disk.getInt(keys::AreaPlayed, 0), 1);
        EXPECT_EQ(disk.getFloat(keys::Loading, 0), 0.3f);
        EXPECT_EQ(disk.getInt(keys::PopUpYPos, -1), 0);
        EXPECT_EQ(disk.getInt(keys::PilotPlayed, 0), c.pilot);
        EXPECT_EQ(disk.getInt(keys::BalloonLife, 0), c.lives);
    }
}

TEST_F(Startup, LaunchSetsUpTheDisplayAndRunsTheSplashWithoutATransition) {
    launch();
    auto& director = ae::Director::instance();
    EXPECT_TRUE(director.hasView());
    EXPECT_EQ(ae::GLView::shared().designResolutionSize(), ae::Size(480, 320));
    EXPECT_EQ(ae::GLView::shared().resolutionPolicy(), ae::ResolutionPolicy::ExactFit);
    EXPECT_FALSE(director.displayStats());
    EXPECT_EQ(director.animationInterval(), 1.0 / 60);
    EXPECT_TRUE(ae::TextureFormats::pvrPremultipliedAlpha());

    EXPECT_EQ(runningLayer(), "QLoader");
    EXPECT_FALSE(director.transitionRunning());
    // Defaults flushed, then the preloads, then the first scene.
    const long flush = firstEvent("store-flush"), preload = firstEvent("preload-music"),
               run = firstEvent("scene-run QLoader");
    // A missing event has index -1, which would count as earlier than the preload, so the flush
    // must first be shown to exist. A missing preload or scene event fails the comparisons that
    // follow.
    EXPECT_GE(flush, 0);
    EXPECT_LT(flush, preload);
    EXPECT_LT(preload, run);

    // The interval setter leaves the fixed clock alone: one second is still 60 frames.
    ae::Headless::seconds(0.5);
    EXPECT_EQ(director.frame(), 30);
}

TEST_F(Startup, PreloadsTheSplashMusicAndTwentyEffectsInOrderByFullPath) {
    const std::vector<std::string> names = {
        "QLoaderBGMusic.mp3",    "balloon_explosion.mp3", "obstacle_explosion.mp3",  "cannon.mp3",
        "machinegun.mp3",        "spreader.mp3",          "tap.wav",                 "mainmenu_slide.mp3",
        "mainmenu_dropdown.mp3", "powerweapon.mp3",       "powershield.mp3",         "powerlife.mp3",
        "powercoin.mp3",         "obs_cannon.mp3",        "missile.mp3",             "flying.mp3",
        "flames.mp3",            "boss_mine_explosion.mp3", "laser.mp3",             "whip.mp3",
        "metal.wav",
    };
    launch();
    // The whole request list is compared, so a name looked up twice, out of order or in addition
    // to these 21 fails as well.
    EXPECT_EQ(ae::FileUtils::requests(), names);

    std::vector<std::string> preloads;
    for (const auto& call : ae::AudioEngine::instance().calls())
        if (call.rfind("preload-", 0) == 0) preloads.push_back(call);
    std::vector<std::string> expected;
    // Only the first name is preloaded as music; the other twenty go through the effects call. The
    // path is resolved and quoted as the trace does it, so the strings can be compared directly.
    for (std::size_t i = 0; i < names.size(); ++i)
        expected.push_back((i == 0 ? "preload-music " : "preload-sfx ") +
                           ae::Trace::quote(ae::FileUtils::pathFor(names[i])));
    EXPECT_EQ(preloads, expected);
    // The preloads were just shown to equal this list, so a name absent from the list was not
    // preloaded either.
    EXPECT_EQ(std::count(names.begin(), names.end(), "boss_explosion.mp3"), 0) << "loads on its first play";
}

TEST_F(Startup, BackgroundPausesTheSplashAndItsMusicAndForegroundResumesBoth) {
    // The frame in which the splash moves on, without a pause.
    launch();
    ASSERT_TRUE(ae::Headless::until([] { return !traced("scene-replace").empty(); }, 1200));
    // The frame count of an unbroken run is the yardstick for the second run, which therefore has
    // to start from a reset engine.
    const long undisturbed = ae::Director::instance().frame();

    ae::resetEngine();
    delete ae::Application::shared();
    // The first run's scene change must not remain in the trace, or the checks for one below would
    // find it.
    ae::Trace::instance().clear();
    launch();
    auto& audio = ae::AudioEngine::instance();
    auto& director = ae::Director::instance();
    // The jingle starts a few seconds into the splash.
    ASSERT_TRUE(ae::Headless::until([&audio] { return audio.isMusicPlaying(); }, 600));
    EXPECT_EQ(audio.currentMusic(), "QLoaderBGMusic.mp3");

    ae::Headless::frames(20);
    ae::Application::enterBackground();
    EXPECT_TRUE(director.isPaused());
    EXPECT_TRUE(audio.isMusicPaused());
    // The director goes on counting frames while paused, which is why exactly these 300 reappear
    // in the final comparison.
    ae::Headless::frames(300);
    EXPECT_EQ(runningLayer(), "QLoader");
    EXPECT_TRUE(traced("scene-replace").empty()) << "the splash's timeline stands still";
    EXPECT_TRUE(audio.isMusicPaused());

    ae::Application::enterForeground();
    EXPECT_FALSE(director.isPaused());
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "QLoaderBGMusic.mp3");
    ASSERT_TRUE(ae::Headless::until([] { return !traced("scene-replace").empty(); }, 1200));
    EXPECT_EQ(director.frame(), undisturbed + 300) << "the splash goes on where it stopped";
}

TEST_F(Startup, LaunchDefaultsTakeTheLoadingScreenIntoAreaOne) {
    struct Case {
        // Decides whether the how-to sheet is loaded as a fifth sheet after the four common ones.
        bool tutorialDone;
        std::vector<std::string> sheets;
    } cases[] = {
        {false,
         {"sheet-load \"Area1Elems.plist\"", "sheet-load \"EffectElems.plist\"", "sheet-load \"Obstacle1Elems.plist\"",
          "sheet-load \"Balloon3Elems.plist\"", "sheet-load \"HowtoElems.plist\""}},
        {true,
         {"sheet-load \"Area1Elems.plist\"", "sheet-load \"EffectElems.plist\"", "sheet-load \"Obstacle1Elems.plist\"",
          "sheet-load \"Balloon3Elems.plist\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tutorialDone ? "tutorial done" : "first run");
        ae::resetEngine();
        delete ae::Application::shared();
        // From here on a sprite frame that no loaded sheet provides fails the test, which shows
        // that the sheets listed above are enough for the scenes that run.
        ae::SpriteFrameCache::instance().setStrict(true, [](const std::string& name) {
            ADD_FAILURE() << "sprite frame or image \"" << name << "\" is not loaded";
        });
        // Stored before the launch, which keeps an existing choice; that is why the balloon sheet
        // expected above is number 3.
        store().setInt(keys::PilotPlayed, 3);
        store().setBool(keys::QcoinTutorial, c.tutorialDone);
        ae::Trace::instance().clear();
        launch();
        auto& director = ae::Director::instance();
        // Drops the launch's own events, so that the sheet and scene lists below start with the
        // loading screen.
        ae::Trace::instance().clear();
        toLoadingScreen();
        ASSERT_TRUE(ae::Headless::until([] { return runningLayer() == "LoadingScene"; }, 600));
        EXPECT_EQ(traced("scene-replace"), std::vector<std::string>{"scene-replace LoadingScene none"});
        EXPECT_FALSE(ae::AudioEngine::instance().isMusicPlaying()) << "the loading screen stops the music";
        EXPECT_EQ(ae::AudioEngine::instance().effectsVolume(), 0.0f);

        // Counted from the first frame in which the loading screen is seen running. At 60 frames a
        // second 0.3 s is 18 frames; with one more for each step the four steps take 76.
        const long entered = director.frame();
        // The first scene-replace led into the loading screen, so the second one is its move to
        // the area.
        ASSERT_TRUE(ae::Headless::until([] { return traced("scene-replace").size() == 2; }, 600));
        // Four steps of the launch's 0.3 s; each step starts the next one's delay, which takes its
        // first step in the following frame.
        EXPECT_EQ(director.frame() - entered, 4 * (18 + 1));
        EXPECT_EQ(traced("sheet-load"), c.sheets);
        EXPECT_EQ(traced("scene-replace").back(), "scene-replace Area1Scene 0.5 255 255 255");
        ae::Headless::seconds(0.5);
        EXPECT_EQ(runningLayer(), "Area1Scene");
        EXPECT_FALSE(director.transitionRunning());
        // Lets the area run on past its entrance, with missing sprite frames still reported, to
        // see that it stays the running scene.
        ae::Headless::seconds(2);
        EXPECT_EQ(runningLayer(), "Area1Scene");
    }
}

TEST_F(Startup, LoadingScreenTakesPilotOneForAStoredPilotOutOfRange) {
    // The values next to the range 1 to 5 on both sides, and a negative one.
    for (int pilot : {0, 6, -2}) {
        SCOPED_TRACE(pilot);
        ae::resetEngine();
        delete ae::Application::shared();
        launch();
        // Written after the launch, so the launch's own handling of the stored pilot plays no part
        // in the result.
        store().setInt(keys::PilotPlayed, pilot);
        ae::Trace::instance().clear();
        toLoadingScreen();
        // The balloon sheet is the fourth to load. Waiting for four entries, with an assertion,
        // also keeps the index below within the list.
        ASSERT_TRUE(ae::Headless::until([] { return traced("sheet-load").size() >= 4; }, 600));
        EXPECT_EQ(traced("sheet-load")[3], "sheet-load \"Balloon1Elems.plist\"");
    }
}
