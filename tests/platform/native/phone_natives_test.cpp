// The library as a thin shell drives it: calls in a surprising order, touches scaled by the
// view's size, the paths the shell names, and the sound call-ups with their full paths.
#include "PhoneTest.h"

#include "Classes/Keys.h"
#include "engine/platform/GLView.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <filesystem>

namespace native::test {
namespace {

// Sees every touch before the game does and keeps it from the game.
class FirstTouches : public ae::TouchDelegate {
public:
    // Locations in the game's coordinates, one for each finger put down; moves and lifts aren't
    // kept.
    std::vector<ae::Vec2> began;
    // The low priority number puts it ahead of the game's own delegates.
    FirstTouches() { ae::TouchDispatcher::instance().add(this, -1000, true); }
    bool touchBegan(ae::Touch& t) override {
        // Claims the touch, which is what keeps it from the game.
        began.push_back(t.location);
        return true;
    }
};

// Reads the root at each call, so the result follows a setAssetRoot made in between.
std::string assetPath(const std::string& name) { return ae::FileUtils::assetRoot() + "/" + name; }

// The text between a trace line's quotes.
std::string quoted(const std::string& line) {
    // From the first quote to the last, so it suits lines with one quoted text: in preload-music
    // "a.mp3" the quotes are at 14 and 20, which gives 5 characters. A line with two texts would
    // come back with the quotes between them.
    const auto open = line.find('"');
    return line.substr(open + 1, line.rfind('"') - open - 1);
}

} // namespace

TEST_F(PhoneTest, CallsBeforeTheLaunchAndAfterTheEndDoNothing) {
    touch(ActionDown, 0, 10, 10);
    keyBack();
    accelerometer(0.5f, 0, 0);
    // Rendered directly and not through renderFrame, so the fixture's own clock is still unstarted
    // when the game begins.
    native::render(0);
    native::render(5 * kFrameNs);
    native::pause();
    native::resume(6 * kFrameNs);
    EXPECT_EQ(ae::TaskQueue::instance().pending(), 0u) << "nothing waits for the first frame";
    EXPECT_EQ(director().frame(), 0) << "no frame before the game";
    EXPECT_EQ(director().runningScene(), nullptr);

    nativeInit(800, 480);
    renderFrames(3);
    // The first renderFrame renders twice, once to start the clock, so three calls step exactly
    // three frames.
    EXPECT_EQ(director().frame(), 3);
    EXPECT_EQ(ae::Input::instance().tilt().x, 0) << "the reading from before the launch was dropped";

    Java_org_aerostat_game_GameActivity_nativeExit(nullptr, nullptr);
    // The end is looked for after one more frame; the count taken below is the one that must not
    // move again.
    renderFrame();
    ASSERT_TRUE(director().hasEnded());
    const long frame = director().frame();
    touch(ActionDown, 0, 10, 10);
    touch(ActionUp, 0, 10, 10);
    keyBack();
    accelerometer(0.5f, 0, 0);
    EXPECT_EQ(ae::TaskQueue::instance().pending(), 0u) << "nothing piles up after the end";
    renderFrames(3);
    native::pause();
    native::resume(now());
    renderFrames(3);
    EXPECT_EQ(director().frame(), frame);
}

TEST_F(PhoneTest, TouchesAreScaledByTheSizeTheLatestSurfaceInitialisationGave) {
    nativeInit(800, 480);
    FirstTouches touches;
    renderFrame();
    touch(ActionDown, 0, 400, 240);
    touch(ActionUp, 0, 400, 240);
    // Delivers the first tap before the size changes, so each tap belongs to one view size.
    renderFrame();
    nativeInit(1600, 960); // the surface came back at another size
    touch(ActionDown, 0, 400, 240);
    touch(ActionUp, 0, 400, 240);
    renderFrame();
    ASSERT_EQ(touches.began.size(), 2u);
    // The game's space is 480 x 320 with y upwards: 400 of 800 gives 240, and 240 of 480 down
    // gives 160.
    EXPECT_EQ(touches.began[0], ae::Vec2(240, 160));
    // The same pixel in the larger view: 400 * 480 / 1600 = 120, and 320 - 240 * 320 / 960 = 240.
    EXPECT_EQ(touches.began[1], ae::Vec2(120, 240));
    // So the touch scale can't be taken from the GL view, which would still give 240, 160 for the
    // second tap.
    EXPECT_EQ(ae::GLView::shared().frameSize(), ae::Size(800, 480)) << "the GL view keeps its first size";
}

TEST_F(PhoneTest, TheLaunchPreloadsThroughTheShellAndTheSplashMusicFollowsWithFullPaths) {
    RecordingShell shell;
    // Connected before the init, because the preloads go out during it, before any frame.
    connect(shell);
    nativeInit(800, 480);
    std::vector<std::string> preloads;
    for (const std::string& line : traced("preload-music")) preloads.push_back("preloadMusic " + quoted(line));
    for (const std::string& line : traced("preload-sfx")) preloads.push_back("preloadEffect " + quoted(line));
    // An assert, as front() below needs a non-empty list.
    ASSERT_EQ(preloads.size(), 21u);
    EXPECT_EQ(preloads.front(), "preloadMusic " + assetPath("QLoaderBGMusic.mp3"));
    // Order counts: all music first, then the effects, each with the path the trace shows.
    EXPECT_EQ(shell.calls, preloads);

    // The splash's jingle, once, 7.4 s in.
    shell.calls.clear();
    // 450 frames are 7.5 s at 60 a second, just past the jingle's frame 444.
    renderFrames(450);
    EXPECT_EQ(shell.calls, std::vector<std::string>{"playMusic " + assetPath("QLoaderBGMusic.mp3") + " once"});
}

TEST_F(PhoneTest, EveryAudioCallThatActsReachesTheShell) {
    RecordingShell shell;
    connect(shell);
    auto& audio = ae::AudioEngine::instance();
    struct Case {
        // The rows share one audio engine and build on each other: whether a pause, resume or stop
        // acts depends on the music state the rows above left. An empty list means the shell must
        // hear nothing.
        std::function<void()> call;
        std::vector<std::string> shellGets;
    } cases[] = {
        {[&] { audio.playEffect("tap.wav"); }, {"playEffect " + assetPath("tap.wav")}},
        {[&] { audio.playEffect("/elsewhere/boom.mp3"); }, {"playEffect /elsewhere/boom.mp3"}},
        {[&] { audio.setEffectsVolume(0.25f); }, {"setEffectsVolume 0.25"}},
        {[&] { audio.setEffectsVolume(0); }, {"setEffectsVolume 0"}},
        {[&] { audio.preloadEffect("/pack/a.wav"); }, {"preloadEffect /pack/a.wav"}},
        {[&] { audio.stopBackgroundMusic(); }, {}}, // nothing plays
        {[&] { audio.playBackgroundMusic("MainMenuBGMusic.mp3", true); },
         {"playMusic " + assetPath("MainMenuBGMusic.mp3") + " loop"}},
        {[&] { audio.resumeBackgroundMusic(); }, {}}, // not paused
        {[&] { audio.pauseBackgroundMusic(); }, {"pauseMusic"}},
        {[&] { audio.pauseBackgroundMusic(); }, {}},
        {[&] { audio.resumeBackgroundMusic(); }, {"resumeMusic"}},
        {[&] { audio.playBackgroundMusic("StoryBGMusic.mp3", false); },
         {"playMusic " + assetPath("StoryBGMusic.mp3") + " once"}},
        {[&] { audio.stopBackgroundMusic(); }, {"stopMusic"}},
    };
    int row = 0;
    for (const Case& c : cases) {
        // Cleared for each row, so a row is compared with its own call-ups only.
        shell.calls.clear();
        c.call();
        EXPECT_EQ(shell.calls, c.shellGets) << "row " << row;
        ++row;
    }
    EXPECT_EQ(traced("sfx").size(), 2u) << "the trace still has every call";
    // Both stops are traced, though only the one with music playing reached the shell.
    EXPECT_EQ(traced("music-stop").size(), 2u);
}

TEST_F(PhoneTest, APreloadsFullPathReachesTheShellAsItIsUnderARelativeAssetFolder) {
    RecordingShell shell;
    connect(shell);
    const std::string root = ae::FileUtils::assetRoot();
    ae::FileUtils::setAssetRoot("relative/pack");
    auto& audio = ae::AudioEngine::instance();
    // These paths already carry the root; resolving them again would give
    // relative/pack/relative/pack/tap.wav. The bare name played below gets the root once.
    audio.preloadEffect(ae::FileUtils::fullPathForFilename("tap.wav"));
    audio.preloadBackgroundMusic(ae::FileUtils::fullPathForFilename("StoryBGMusic.mp3"));
    audio.playEffect("tap.wav");
    // The root is shared by the whole process, so it is put back as soon as the calls are made.
    ae::FileUtils::setAssetRoot(root);
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"preloadEffect relative/pack/tap.wav",
                                                     "preloadMusic relative/pack/StoryBGMusic.mp3",
                                                     "playEffect relative/pack/tap.wav"}));
}

TEST_F(PhoneTest, TheShellShowsTheBoxAndTheEngineHoldsNone) {
    RecordingShell shell;
    connect(shell);
    nativeInit(800, 480);
    // Through the splash and the story to the main menu, and its fade in.
    for (int i = 0; i < 3000 && !(director().runningScene()->layerName() == "MainMenu" && !director().transitionRunning()); ++i)
        renderFrame();
    // The loop above gives up after 3000 frames, 50 s of game time; this tells arrival from giving
    // up.
    ASSERT_EQ(director().runningScene()->layerName(), "MainMenu");
    renderFrames(60);

    // The back key and, in the same frame, a tap on start: the box drops the rest of that frame.
    shell.calls.clear();
    // In the game's coordinates the tap is at about 242, 55: 403.33 * 0.6, and 320 - 397.5 * 2 /
    // 3.
    const auto tapStart = [] {
        touch(ActionDown, 0, 403.33334f, 397.5f);
        touch(ActionUp, 0, 403.33334f, 397.5f);
    };
    // The key has to come before the tap: input is delivered in call order, and only what follows
    // the box is dropped.
    keyBack();
    tapStart();
    renderFrame();
    EXPECT_EQ(shell.calls, std::vector<std::string>{"showMessageBox Exit|Do you really want to exit ?"});
    EXPECT_EQ(traced("msgbox"), std::vector<std::string>{"msgbox \"Exit\" \"Do you really want to exit ?\""});
    EXPECT_EQ(traced("scene-replace").back(), "scene-replace MainMenu 0.5 255 255 255") << "the tap was held";
    // With a shell connected the box is the shell's alone; an engine box left open would block the
    // tap that follows.
    EXPECT_FALSE(ae::MessageBoxService::instance().showing());
    EXPECT_FALSE(director().inputBlocked());

    // Declined (the shell calls nothing): the next frame's tap on start is the menu's.
    tapStart();
    renderFrame();
    EXPECT_EQ(traced("scene-replace").back(), "scene-replace SelectionScene 0.5 255 255 255");
}

TEST_F(PhoneTest, PathsTheShellNamesBeforeTheLaunchWinOverTheEnvironment) {
    storetest::ScratchDir dir;
    // Differs as text from the default root, so the comparisons below can tell which of the two
    // was taken.
    const std::string assets = ae::FileUtils::assetRoot() + "/../pack";
    const std::string storeFile = dir.file("files/new/store.sqlite");
    storetest::EnvVar envStore("AEROSTAT_STORE", dir.file("from-env.sqlite"));
    LaunchPaths::instance().set(assets, storeFile);
    nativeInit(800, 480);
    EXPECT_EQ(ae::FileUtils::assetRoot(), assets);
    // The very first preload has the new root, so the paths are applied before the launch loads
    // anything.
    EXPECT_EQ(traced("preload-music").front(), "preload-music \"" + assets + "/QLoaderBGMusic.mp3\"");
    EXPECT_TRUE(std::filesystem::is_regular_file(storeFile)) << "its folders made, the launch defaults written";
    EXPECT_FALSE(std::filesystem::exists(dir.file("from-env.sqlite")));
    renderFrames(10); // the splash finds its pictures there (a missing one fails the test)

    // Named again once the game runs: ignored, and said so.
    storetest::LogCapture log;
    LaunchPaths::instance().set("/nowhere", dir.file("other.sqlite"));
    EXPECT_EQ(log.lines, std::vector<std::string>{"phone: nativeSetPaths after the game started is ignored"});
    // A later init, as after a lost surface, must not pick up the refused paths either.
    nativeInit(800, 480);
    EXPECT_EQ(ae::FileUtils::assetRoot(), assets);
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.sqlite")));
}

TEST_F(PhoneTest, EmptyPathsKeepTheDefaults) {
    const std::string assets = ae::FileUtils::assetRoot();
    LaunchPaths::instance().set("", "");
    nativeInit(800, 480);
    EXPECT_EQ(ae::FileUtils::assetRoot(), assets);
    EXPECT_TRUE(std::filesystem::is_regular_file(storePath())) << "the store stays the one already open";
    // The fallback is false, so true can only come from the store itself.
    EXPECT_TRUE(store().getBool(keys::areaUnlock(1), false));
}

} // namespace native::test
