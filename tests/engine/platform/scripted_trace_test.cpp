// A small scripted scene, start to end, against the exact trace it must write.
#include "../render/AssetFixture.h"
#include "../support/EngineTest.h"

#include <filesystem>
#include <fstream>

using namespace ae;
using ae::test::EngineTest;
using ae::test::frame2;
using ae::test::ScratchAssets;
using ae::test::sheetText;

namespace {

class NextLayer : public Layer {
public:
    static Scene* scene() {
        Scene* s = Scene::create();
        auto* l = new NextLayer();
        l->init();
        l->autorelease();
        s->addChild(l);
        return s;
    }
    // The scene is a plain Scene, so the name in a line such as "scene-enter NextLayer" comes from
    // this layer.
    const char* className() const override { return "NextLayer"; }
};

// Loads its sheet, starts the music, plays an effect, asks a question and leaves after 0.5 s.
class DemoLayer : public Layer {
public:
    static Scene* scene() {
        Scene* s = Scene::create();
        auto* l = new DemoLayer();
        l->init();
        l->autorelease();
        s->addChild(l);
        return s;
    }
    const char* className() const override { return "DemoLayer"; }
    // The work is done on entering and not in scene(), which runs before runWithScene. That is why
    // "scene-run" and "scene-enter" stand ahead of "sheet-load" in the trace. The order of the
    // calls below is also the order of the expected lines, so moving one changes the test's
    // result.
    void onEnter() override {
        Layer::onEnter();
        SpriteFrameCache::instance().addSpriteFramesWithFile("Demo.plist");
        Sprite* balloon = Sprite::createWithSpriteFrameName("balloon.png");
        balloon->setPosition(240, 160);
        addChild(balloon);
        balloon->runAction(MoveBy::create(0.5, {0, 30}));
        AudioEngine::instance().playBackgroundMusic("Tune.mp3", true);
        AudioEngine::instance().setEffectsVolume(0.5f);
        AudioEngine::instance().playEffect("pop.wav");
        messageBox("Leave the game?", "Exit");
        schedule("leave", [this](float) {
            // A schedule repeats at its interval, and this layer stays alive through the 0.5 s
            // fade. Without this line the callback could come due again and start a second
            // transition.
            unschedule("leave");
            Director::instance().replaceScene(TransitionFade::create(0.5, NextLayer::scene(), Color3B{10, 20, 30}));
        }, 0.5f);
    }
    // Undoes onEnter: callbacks and the balloon go first, then the sheet the balloon's frame came
    // from, then the music. The sheet and music calls leave their trace lines in this order.
    void onExit() override {
        unscheduleAllCallbacks();
        removeAllChildren();
        SpriteFrameCache::instance().removeSpriteFramesFromFile("Demo.plist");
        AudioEngine::instance().stopBackgroundMusic();
        Layer::onExit();
    }
};

class ScriptedTraceTest : public EngineTest {
protected:
    void TearDown() override {
        // Closes the file even if the test stopped early, and before assets_ is destroyed and
        // deletes the folder that holds it.
        Trace::instance().closeFile();
        EngineTest::TearDown();
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the asset folder
    // outlasts the engine's own clean-up.
    ScratchAssets assets_;
};

} // namespace

TEST_F(ScriptedTraceTest, TheTraceOfASmallSceneMatchesLineForLine) {
    assets_.png("Demo.png", 32, 32);
    // No sound files are written; the trace records the audio calls all the same.
    assets_.text("Demo.plist", sheetText(frame2("balloon.png", "{{0,0},{20,30}}", "{20,30}"), "Demo.png"));
    const std::string tracePath = assets_.path("run.trace");
    // Opened before the scene runs, or the lines of frame 0 would be lost.
    Trace::instance().openFile(tracePath);
    MessageBoxService::instance().setConfirmHandler("Exit", [] { AudioEngine::instance().playEffect("yes.wav"); });

    Director::instance().runWithScene(DemoLayer::scene());
    // Runs frames 0 to 9, so the confirm below is posted with the count at 10.
    Headless::frames(10);
    MessageBoxService::instance().confirm(); // the answer runs as a posted task in frame 10
    // Runs frames 10 to 69, enough for the scene change at 29 and the end of the fade at 59.
    Headless::frames(60);
    Director::instance().end();
    Headless::frames(5); // the end comes after the current frame; no frame runs after it
    // Called after the end, so a scene, layer, sprite or action still held would make the count
    // differ from 0.
    traceLiveObjects();
    Trace::instance().closeFile();

    std::ifstream in(tracePath);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Each line starts with its frame number. The 0.5 s schedule covers 30 frames, 0 to 29, so the
    // change comes in frame 29, and the fade takes 30 more, so the old scene leaves in frame 59.
    // The new scene enters when the fade starts, which puts its line ahead of the old one's exit.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "0 scene-run DemoLayer",
                         "0 scene-enter DemoLayer",
                         "0 sheet-load \"Demo.plist\"",
                         "0 music-play \"Tune.mp3\" loop",
                         "0 sfx-volume 0.5",
                         "0 sfx \"pop.wav\"",
                         "0 msgbox \"Exit\" \"Leave the game?\"",
                         "10 sfx \"yes.wav\"",
                         "29 scene-replace NextLayer 0.5 10 20 30",
                         "29 scene-enter NextLayer",
                         "59 scene-exit DemoLayer",
                         "59 sheet-unload \"Demo.plist\"",
                         "59 music-stop",
                         "70 director-end",
                         "70 scene-exit NextLayer",
                         "71 live-objects 0",
                     }));
    EXPECT_TRUE(Director::instance().hasEnded());
    // The end released the caches.
    EXPECT_EQ(SpriteFrameCache::instance().frameCount(), 0u);
    EXPECT_EQ(TextureCache::instance().count(), 0u);
}
