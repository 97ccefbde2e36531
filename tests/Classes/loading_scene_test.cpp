// The loading screen: its two ways (into an area, back to the area selection), its four steps on the
// frame clock, what it loads and unloads against the exit handler of the scene it replaces, and the
// captions, music and volume while it shows.
#include "Classes/Area1Scene.h"
#include "Classes/Area2Scene.h"
#include "Classes/Keys.h"
#include "Classes/LoadingScene.h"
#include "tests/Classes/support/AreaTest.h"

namespace game::test {
namespace {

// Runs the loading screen on the headless frame clock and checks it mostly through the engine
// trace, whose line order shows which scene loaded or unloaded a sheet and when. The first tests
// put a step time and an area in the store, show the screen directly and count frames through its
// steps. Later ones start from a running area and leave it by exit, next or replay, where the old
// scene is still fading out as the new one enters. The helpers cut the trace at a chosen line and
// filter it by prefix, so each test compares only the lines it is about.
class LoadingSceneTest : public AreaTest {
protected:
    // With the tutorial marked done, the tutorial sheet stays out of the expected load lists.
    // Tests that need it pending write false after this.
    void SetUp() override {
        AreaTest::SetUp();
        store().setBool(keys::QcoinTutorial, true);
    }

    // Shows a new loading screen at once, as the launch shows its first scene.
    static LoadingScene* show(float stepDelay, int area) {
        // Both keys are written before the scene is created, because the screen takes its step
        // time and area from the store.
        store().setFloat(keys::Loading, stepDelay);
        store().setInt(keys::AreaPlayed, area);
        ae::Scene* scene = LoadingScene::scene();
        ae::Director::instance().runWithScene(scene);
        // The cast is unchecked and relies on the loading layer being the scene's first child.
        return static_cast<LoadingScene*>(scene->children().at(0));
    }

    static std::string runningLayer() { return ae::Director::instance().runningScene()->layerName(); }

    // The trace without frame numbers, up to the first line that begins with `last`.
    static std::vector<std::string> eventsUpTo(const std::string& last) {
        // The matching line is included. If nothing matches, the whole trace comes back, so a
        // scene change that did not happen shows up as a mismatch in the caller's comparison.
        std::vector<std::string> out;
        for (const std::string& e : events()) {
            out.push_back(e);
            if (e.rfind(last, 0) == 0) break;
        }
        return out;
    }
    static std::vector<std::string> only(const std::vector<std::string>& lines, const std::string& kind) {
        std::vector<std::string> out;
        for (const std::string& e : lines)
            if (e.rfind(kind, 0) == 0) out.push_back(e);
        return out;
    }

    // The trace lines about sheets and scene changes up to the first line that begins with `last`.
    static std::vector<std::string> sheetsAndScenes(const std::string& last) {
        std::vector<std::string> out;
        for (const std::string& e : eventsUpTo(last)) {
            // None of these prefixes begins another, so a line is added at most once and the trace
            // order is kept.
            for (const char* kind : {"sheet-load ", "sheet-unload ", "frames-drop-unused", "scene-enter ",
                                     "scene-exit ", "scene-replace "})
                if (e.rfind(kind, 0) == 0) out.push_back(e);
        }
        return out;
    }
};

TEST_F(LoadingSceneTest, ScreenBeforeTheFirstStep) {
    // Music is started first, so finding it silent afterwards shows that the screen stopped it.
    ae::AudioEngine::instance().playBackgroundMusic("GamePlayBGMusic.mp3", true);
    LoadingScene* l = show(1.5f, 4);
    EXPECT_FLOAT_EQ(ae::AudioEngine::instance().effectsVolume(), 0);
    EXPECT_FALSE(ae::AudioEngine::instance().isMusicPlaying());
    EXPECT_FLOAT_EQ(l->stepDelay, 1.5f);
    EXPECT_EQ(l->loadArea, 4);
    EXPECT_EQ(l->loadPilot, 1);
    EXPECT_EQ(l->areaName, "Fortress Assault");
    // No input of any kind.
    EXPECT_FALSE(l->isTouchEnabled());
    EXPECT_FALSE(l->isKeypadEnabled());
    EXPECT_FALSE(l->isAccelerometerEnabled());

    auto* white = dynamic_cast<ae::LayerColor*>(l->children().at(0));
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->color(), ae::colors::white);
    EXPECT_EQ(white->opacity(), 255);
    EXPECT_EQ(white->contentSize(), ae::Size(480, 320));
    EXPECT_EQ(white->zOrder(), 0);

    const ae::Color3B gold{165, 133, 82};
    // Each shadow sits 2 units left of and below its label, for example (154, 44) under (156, 46),
    // with the same text, size and box.
    const struct {
        const char* name;
        ae::LabelTTF* label;
        const char* text;
        float size;
        ae::Size box;
        ae::TextAlign align;
        ae::Color3B colour;
        ae::Vec2 at;
    } labels[] = {
        {"loadingShadow", l->loadingShadow, "Loading", 40, {240, 50}, ae::TextAlign::Left, ae::colors::black, {154, 44}},
        {"loadingLabel", l->loadingLabel, "Loading", 40, {240, 50}, ae::TextAlign::Left, gold, {156, 46}},
        {"areaNameShadow", l->areaNameShadow, "Fortress Assault", 45, {480, 50}, ae::TextAlign::Center,
         ae::colors::black, {239, 174}},
        {"areaNameLabel", l->areaNameLabel, "Fortress Assault", 45, {480, 50}, ae::TextAlign::Center, gold, {241, 176}},
    };
    for (const auto& e : labels) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.label, nullptr);
        EXPECT_EQ(e.label->parent(), l);
        EXPECT_EQ(e.label->string(), e.text);
        EXPECT_EQ(e.label->fontName(), "CarnevaleeFreakshow.ttf");
        EXPECT_FLOAT_EQ(e.label->fontSize(), e.size);
        EXPECT_EQ(e.label->dimensions(), e.box);
        EXPECT_EQ(e.label->horizontalAlignment(), e.align);
        EXPECT_EQ(e.label->color(), e.colour);
        EXPECT_EQ(e.label->position(), e.at);
        EXPECT_EQ(e.label->zOrder(), 5);
    }
}

TEST_F(LoadingSceneTest, WayByStepTimeAndArea) {
    // A step time of exactly 0.75 means the way back, even with a valid area: 0.74999 with area 1
    // still leads to the area. 0.75 has an exact binary form, so comparing it as a float is
    // reliable here.
    const struct {
        float stepDelay;
        int area;
        const char* leadsTo; // the scene that start fades to
        const char* name;
    } cases[] = {
        {0.75f, 3, "SelectionScene", ""},
        {0.75f, 1, "SelectionScene", ""},
        {0.7f, 2, "Area2Scene", "Desert Dunes"},
        {0.8f, 3, "Area3Scene", "Ocean Discord"},
        {0.74999f, 1, "Area1Scene", "City Outpost"},
        {1.5f, 5, "Area5Scene", "Jungle Barrage"},
        {1.5f, 4, "Area4Scene", "Fortress Assault"},
        // An area that is none of the five: back to the selection, whatever the step time.
        {1.5f, 0, "SelectionScene", ""},
        {1.5f, 6, "SelectionScene", ""},
        {0.75f, -3, "SelectionScene", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stepDelay) + " area " + std::to_string(c.area));
        restartEngine();
        ae::Trace::instance().clear();
        LoadingScene* l = show(c.stepDelay, c.area);
        const bool back = std::string(c.leadsTo) == "SelectionScene";
        EXPECT_EQ(l->backToSelection(), back);
        EXPECT_EQ(l->areaName, c.name);
        EXPECT_EQ(l->areaNameLabel->string(), c.name);
        EXPECT_EQ(l->areaNameShadow->string(), c.name);

        // The slowest case takes four steps of 91 frames, 364 in all, which fits in the limit of
        // 480.
        ASSERT_TRUE(ae::Headless::until([] { return !traced("scene-replace").empty(); }, 60 * 8));
        EXPECT_EQ(traced("scene-replace"),
                  std::vector<std::string>{"scene-replace " + std::string(c.leadsTo) + " 0.5 255 255 255"});
        // What the screen did itself, before the next scene entered.
        const std::vector<std::string> own = eventsUpTo("scene-replace");
        const std::string area = std::to_string(c.area);
        const std::vector<std::string> loads =
            back ? std::vector<std::string>{}
                 : std::vector<std::string>{"sheet-load \"Area" + area + "Elems.plist\"",
                                            "sheet-load \"EffectElems.plist\"",
                                            "sheet-load \"Obstacle" + area + "Elems.plist\"",
                                            "sheet-load \"Balloon1Elems.plist\""};
        EXPECT_EQ(only(own, "sheet-load"), loads);
        // The menu music only on the way back.
        EXPECT_EQ(only(own, "music-play"),
                  back ? std::vector<std::string>{"music-play \"MainMenuBGMusic.mp3\" loop"} : std::vector<std::string>{});
        // Half a second is the length of the fade, after which the target scene must be the
        // running one.
        ae::Headless::seconds(0.5);
        EXPECT_EQ(runningLayer(), c.leadsTo);
    }
}

TEST_F(LoadingSceneTest, FourStepsOneStepTimeAndAFrameApart) {
    for (float stepDelay : {1.5f, 0.75f}) {
        SCOPED_TRACE(stepDelay);
        restartEngine();
        LoadingScene* l = show(stepDelay, 1);
        // Each step's delay takes its first step in the frame after the step before it ran.
        const long step = static_cast<long>(stepDelay * 60) + 1;
        const char* captions[] = {"Loading", "Loading.", "Loading..", "Loading..."};
        for (int k = 1; k <= 3; ++k) {
            // Stopping one frame short and then running one more pins the change to an exact
            // frame: at 1.5 seconds the caption still holds after 90 frames and gains its dot on
            // the 91st.
            frames(step - 1);
            EXPECT_EQ(l->loadingLabel->string(), captions[k - 1]) << "before step " << k;
            frames(1);
            EXPECT_EQ(l->loadingLabel->string(), captions[k]) << "step " << k;
            EXPECT_EQ(l->loadingShadow->string(), captions[k]);
        }
        ae::Trace::instance().clear();
        frames(step - 1);
        EXPECT_TRUE(traced("scene-replace").empty());
        frames(1);
        EXPECT_EQ(traced("scene-replace").size(), 1u) << "start at four steps";
        // The running scene already reports the new layer in the frame of the replacement, though
        // the loading screen has yet to exit.
        EXPECT_EQ(runningLayer(), stepDelay == 0.75f ? "SelectionScene" : "Area1Scene");
        // The fade of 0.5 seconds is 30 frames, so the exit is absent after 29 and present after
        // one more.
        frames(29);
        EXPECT_TRUE(traced("scene-exit").empty());
        frames(1);
        EXPECT_EQ(traced("scene-exit"), std::vector<std::string>{"scene-exit LoadingScene"});
    }
}

TEST_F(LoadingSceneTest, TutorialPagesLoadWhileTheTutorialIsPending) {
    for (bool done : {false, true}) {
        for (int area : {1, 3}) {
            SCOPED_TRACE(std::string(done ? "done" : "pending") + " area " + std::to_string(area));
            restartEngine();
            // Set after the engine restart and before the screen is shown, so the screen sees this
            // value.
            store().setBool(keys::QcoinTutorial, done);
            ae::Trace::instance().clear();
            show(1.5f, area);
            // Three steps of 91 frames: the sheets are loaded by then, and the fourth step, which
            // would bring in the area with loads of its own, has not run.
            frames(3 * 91);
            const std::vector<std::string> loads = traced("sheet-load");
            ASSERT_FALSE(loads.empty());
            // The tutorial sheet comes last when it is loaded at all, so looking at the last load
            // settles both cases.
            EXPECT_EQ(loads.back() == "sheet-load \"HowtoElems.plist\"", !done);
        }
    }
}

TEST_F(LoadingSceneTest, ExitUnloadsTheAreaWhileItStillFadesOut) {
    // Pilot 2 makes the balloon sheet in the expected list Balloon2Elems.plist, which shows that
    // the name follows the stored pilot.
    store().setInt(keys::PilotPlayed, 2);
    store().setInt(keys::AreaPlayed, 1);
    Area1Scene* a = enter(false);
    frames(10);
    a->gameStatus = "go";
    a->getResult();
    frames(100);
    ae::Trace::instance().clear();
    a->exit();
    ae::Headless::until([] { return !traced("scene-replace SelectionScene").empty(); }, 60 * 5);
    // The four sheets are unloaded twice, first by the entering loading screen and then by the
    // area's exit handler, so unloading a sheet that is already gone has to be harmless. The
    // unused frames are dropped before the first round and after the second.
    const std::vector<std::string> expected = {
        "scene-replace LoadingScene 0.5 255 255 255",
        "scene-enter LoadingScene",
        "frames-drop-unused",
        "sheet-unload \"Area1Elems.plist\"",
        "sheet-unload \"Obstacle1Elems.plist\"",
        "sheet-unload \"Balloon2Elems.plist\"",
        "sheet-unload \"EffectElems.plist\"",
        // The area's own exit handler finds its sheets gone.
        "scene-exit Area1Scene",
        "sheet-unload \"Area1Elems.plist\"",
        "sheet-unload \"Obstacle1Elems.plist\"",
        "sheet-unload \"Balloon2Elems.plist\"",
        "sheet-unload \"EffectElems.plist\"",
        "frames-drop-unused",
        "scene-replace SelectionScene 0.5 255 255 255",
    };
    EXPECT_EQ(sheetsAndScenes("scene-replace SelectionScene"), expected);
    EXPECT_EQ(only(eventsUpTo("scene-replace SelectionScene"), "music-play"),
              std::vector<std::string>{"music-play \"MainMenuBGMusic.mp3\" loop"});
    ae::Headless::seconds(0.5);
    EXPECT_EQ(runningLayer(), "SelectionScene");
}

TEST_F(LoadingSceneTest, NextLoadsTheFollowingAreaAfterTheOldOneHasUnloadedItsOwn) {
    store().setBool(keys::QcoinTutorial, false);
    Area1Scene* a = enter(true);
    frames(10);
    a->gameStatus = "ac";
    a->getResult();
    frames(100);
    ae::Trace::instance().clear();
    a->next();
    // Waits past the replacement until the loading screen has left, so area 2 has entered by the
    // time its layer and the volume are checked.
    ae::Headless::until([] { return !traced("scene-exit LoadingScene").empty(); }, 60 * 8);
    // On the way into an area the screen unloads the menu sheets and leaves the old area's to that
    // area's exit handler. EffectElems.plist and Balloon1Elems.plist are used by both areas, so
    // loading must wait for that exit. Loaded any earlier, they would be unloaded again before
    // area 2 could use them.
    const std::vector<std::string> expected = {
        "scene-replace LoadingScene 0.5 255 255 255",
        "scene-enter LoadingScene",
        "frames-drop-unused",
        "sheet-unload \"StoreElems.plist\"",
        "sheet-unload \"SelectionMenuElems.plist\"",
        "sheet-unload \"MainMenuElems.plist\"",
        "scene-exit Area1Scene",
        "sheet-unload \"Area1Elems.plist\"",
        "sheet-unload \"Obstacle1Elems.plist\"",
        "sheet-unload \"Balloon1Elems.plist\"",
        "sheet-unload \"EffectElems.plist\"",
        "frames-drop-unused",
        "sheet-load \"Area2Elems.plist\"",
        "sheet-load \"EffectElems.plist\"",
        "sheet-load \"Obstacle2Elems.plist\"",
        "sheet-load \"Balloon1Elems.plist\"",
        // Leaving area 1 ended the tutorial: no pages for area 2.
        "scene-replace Area2Scene 0.5 255 255 255",
    };
    EXPECT_EQ(sheetsAndScenes("scene-replace Area2Scene"), expected);
    EXPECT_EQ(runningLayer(), "Area2Scene");
    EXPECT_FLOAT_EQ(ae::AudioEngine::instance().effectsVolume(), 1) << "the area sets it back on entry";
}

TEST_F(LoadingSceneTest, ReplayKeepsTheSheetsAndSkipsTheLoadingScreen) {
    Area1Scene* a = enter(false);
    frames(10);
    a->pause();
    frames(100);
    ae::Trace::instance().clear();
    a->replay();
    // Ten frames more than the 30 of the fade, so the old scene has exited by then.
    frames(40);
    // The new scene enters before the old one exits, and both use the same sheets. An unload line
    // here would mean the old scene took them from the new one.
    const std::vector<std::string> expected = {
        "scene-replace Area1Scene 0.5 255 255 255",
        "scene-enter Area1Scene",
        "scene-exit Area1Scene",
    };
    EXPECT_EQ(sheetsAndScenes("scene-exit"), expected);
    EXPECT_EQ(runningLayer(), "Area1Scene");
}

TEST_F(LoadingSceneTest, PilotOutsideTheTableUnloadsPilotOnesBalloon) {
    // Pilot 9 has no entry, so the screen falls back to pilot 1 for the balloon sheet.
    store().setInt(keys::PilotPlayed, 9);
    ae::Trace::instance().clear();
    LoadingScene* l = show(0.75f, 2);
    EXPECT_EQ(l->loadPilot, 1);
    // No frame has run since the screen was shown, so the unloading belongs to showing it and not
    // to one of its timed steps.
    EXPECT_EQ(traced("sheet-unload"),
              (std::vector<std::string>{"sheet-unload \"Area2Elems.plist\"", "sheet-unload \"Obstacle2Elems.plist\"",
                                        "sheet-unload \"Balloon1Elems.plist\"", "sheet-unload \"EffectElems.plist\""}));
}

} // namespace
} // namespace game::test
