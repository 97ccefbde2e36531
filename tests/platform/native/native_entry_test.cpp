// The library's exports as the phone shell calls them: library load, the first and a later surface
// initialisation, the frame drive, the life-cycle events and the dialog callbacks.
#include "Classes/Keys.h"
#include "engine/Engine.h"
#include "engine/platform/GLView.h"
#include "platform/Natives.h"
#include "tests/Classes/support/GameTest.h"

#include <jni.h>

#include <thread>

extern "C" {
// Declared by hand because the Java side finds these functions by name: package, class and method
// are spelled out in it. They need C linkage, and a renamed Java class or method needs the same
// change here.
jint JNI_OnLoad(JavaVM* vm, void* reserved);
void Java_org_aerostat_game_GameActivity_nativeInit(JNIEnv*, jobject, jint, jint);
void Java_org_aerostat_game_GameActivity_nativeExit(JNIEnv*, jobject);
void Java_org_aerostat_game_GameActivity_nativeUnlockArea(JNIEnv*, jobject);
void Java_org_aerostat_game_GameActivity_nativeUnlockPilot(JNIEnv*, jobject);
void Java_org_aerostat_game_GameActivity_nativeBuyItem(JNIEnv*, jobject);
}

using game::test::GameTest;

namespace {

// 1'000'000'000 / 60 is cut to 16'666'666, a little less than a frame. With the 1 added, n of
// these steps are at least n/60 seconds, so no frame is lost to rounding: three make 50'000'001
// ns.
constexpr std::int64_t kFrameNs = 1'000'000'000 / 60 + 1;

// The tests call the exports with a null environment and object, so these exports have to work
// without touching either.
class NativeEntry : public GameTest {
protected:
    static void nativeInit(int w, int h) { Java_org_aerostat_game_GameActivity_nativeInit(nullptr, nullptr, w, h); }
    static ae::Director& director() { return ae::Director::instance(); }
};

} // namespace

TEST_F(NativeEntry, LibraryLoadHandsTheVmToTheBridgeAndDoesNothingElse) {
    // Only the address counts here. An int stands behind it, so the load may keep the pointer but
    // must not call through it.
    int fakeVm = 0;
    auto* vm = reinterpret_cast<JavaVM*>(&fakeVm);
    // The result tells the Java runtime which JNI version the library needs.
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), 0x00010004);
    EXPECT_EQ(ae::JniBridge::javaVM(), vm);
    EXPECT_EQ(ae::Application::shared(), nullptr);
    EXPECT_TRUE(ae::Trace::instance().lines().empty());
    EXPECT_FALSE(director().hasView());
}

TEST_F(NativeEntry, FirstInitSizesTheViewAndLaunchesTheGame) {
    nativeInit(800, 480);
    EXPECT_EQ(ae::GLView::shared().frameSize(), ae::Size(800, 480));
    ASSERT_NE(ae::Application::shared(), nullptr);
    EXPECT_TRUE(director().hasView());
    EXPECT_EQ(director().runningScene()->layerName(), "QLoader");
    EXPECT_EQ(traced("store-flush").size(), 1u);
    // The first initialisation has nothing to restore and nobody to notify, which is what sets it
    // apart from a later one.
    EXPECT_TRUE(ae::GLRestore::calls().empty());
    EXPECT_TRUE(ae::NotificationCenter::instance().posted().empty());
}

TEST_F(NativeEntry, LaterInitOnlyRestoresGlStateAndPostsComeToForeground) {
    nativeInit(800, 480);
    native::render(0);
    // This is exactly four frame lengths, 66'666'668 ns, the most that one call steps.
    native::render(20 * kFrameNs / 5); // a few frames into the splash
    ae::Application* app = ae::Application::shared();
    ae::Scene* scene = director().runningScene();
    // These are copies, taken before the second initialisation, so that the later comparisons do
    // not look at the same live lists twice.
    const auto requests = ae::FileUtils::requests();
    const auto audio = ae::AudioEngine::instance().calls();
    const long frame = director().frame();
    store().setInt(keys::AreaPlayed, 3); // as a menu would have
    // Cleared after the store write above, so that a line in the trace later on can only come from
    // the second initialisation.
    ae::Trace::instance().clear();

    // What was already restored when the notification went out.
    std::vector<std::string> restoredBeforePost;
    // -1 is no possible count, so it tells an observer that did not run from one that saw 0.
    int reloadsBeforePost = -1, glDefaultsBeforePost = -1;
    // The observer takes its picture while the notification is being posted, which is the only way
    // to see the order of the steps inside a single call.
    ae::NotificationCenter::instance().addObserver("event_come_to_foreground", [&] {
        restoredBeforePost = ae::GLRestore::calls();
        reloadsBeforePost = ae::TextureCache::instance().reloadCount();
        glDefaultsBeforePost = director().glDefaultsSetCount();
    });

    nativeInit(1280, 720);

    EXPECT_EQ(restoredBeforePost, (std::vector<std::string>{"primitives", "state-cache", "shaders"}));
    EXPECT_EQ(reloadsBeforePost, 1);
    EXPECT_EQ(glDefaultsBeforePost, 0);
    EXPECT_EQ(director().glDefaultsSetCount(), 1) << "the director's GL defaults come last";
    EXPECT_EQ(ae::NotificationCenter::instance().posted(), std::vector<std::string>{"event_come_to_foreground"});

    EXPECT_EQ(ae::Application::shared(), app) << "no second application object";
    EXPECT_EQ(director().runningScene(), scene);
    EXPECT_EQ(director().frame(), frame);
    EXPECT_TRUE(ae::Trace::instance().lines().empty()) << "no store write, no scene change";
    EXPECT_EQ(store().getInt(keys::AreaPlayed, 0), 3);
    EXPECT_EQ(ae::FileUtils::requests(), requests);
    EXPECT_EQ(ae::AudioEngine::instance().calls(), audio) << "nothing preloaded again";
    // The second size, 1280 x 720, is not taken over: the view keeps the one it was launched with.
    EXPECT_EQ(ae::GLView::shared().frameSize(), ae::Size(800, 480));
}

TEST_F(NativeEntry, RenderStepsTheFramesRealTimeAsksForAtMostFourACall) {
    nativeInit(800, 480);
    // The clock starts at an arbitrary value: the first render only sets the starting point and
    // steps nothing.
    const std::int64_t t0 = 7'000'000'000;
    struct Step {
        std::int64_t at; // frames of real time since the first render
        long frames;     // frames stepped so far
    } steps[] = {{0, 0}, {1, 1}, {1, 1}, {3, 3}, {4, 4}, {20, 8}, {21, 9}, {21, 9}, {25, 13}};
    for (auto s : steps) {
        native::render(t0 + s.at * kFrameNs);
        EXPECT_EQ(director().frame(), s.frames) << "at frame time " << s.at;
    }
}

TEST_F(NativeEntry, PauseAndResumeRunTheHandlersAndDropTheTimeAway) {
    nativeInit(800, 480);
    auto& audio = ae::AudioEngine::instance();
    // Past the moment the splash starts its jingle.
    for (std::int64_t f = 0; f <= 8 * 60; ++f) native::render(f * kFrameNs);
    ASSERT_TRUE(audio.isMusicPlaying());

    native::pause();
    EXPECT_TRUE(director().isPaused());
    EXPECT_TRUE(audio.isMusicPaused());

    // One hour in nanoseconds; the product does not fit 32 bits, hence the LL. resume() takes this
    // time as the new starting point, so the render one frame later owes a single frame.
    const std::int64_t back = 3600LL * 1'000'000'000;
    native::resume(back);
    EXPECT_FALSE(director().isPaused());
    EXPECT_TRUE(audio.isMusicPlaying());
    const long frame = director().frame();
    native::render(back + kFrameNs);
    EXPECT_EQ(director().frame(), frame + 1) << "an hour away owes no frames";
}

TEST_F(NativeEntry, DialogExportsOnlyPostAndTheCallbacksRunInTheNextFrame) {
    nativeInit(800, 480);
    native::render(0);
    store().setInt(keys::BuyItem, 2);
    store().setInt(keys::UnlockArea, 4);
    store().setInt(keys::UnlockPilot, 3);
    ae::Trace::instance().clear();

    // A second thread plays the shell. It is joined before the checks, so they read the queue and
    // the trace without a race.
    std::thread shell([] {
        Java_org_aerostat_game_GameActivity_nativeBuyItem(nullptr, nullptr);
        Java_org_aerostat_game_GameActivity_nativeBuyItem(nullptr, nullptr);
        Java_org_aerostat_game_GameActivity_nativeUnlockArea(nullptr, nullptr);
        Java_org_aerostat_game_GameActivity_nativeUnlockPilot(nullptr, nullptr);
    });
    shell.join();
    // Both purchases are queued: equal requests are not merged.
    EXPECT_EQ(ae::TaskQueue::instance().pending(), 4u);
    EXPECT_TRUE(traced("store-set").empty()) << "the shell's thread touches no key";

    native::render(kFrameNs);
    // The item was bought twice and the shield ends at 2. The four flushes below match the four
    // callbacks.
    EXPECT_EQ(store().getInt(keys::PowerShield, 0), 2);
    EXPECT_TRUE(store().getBool(keys::areaUnlock(4), false));
    EXPECT_TRUE(store().getBool(keys::pilotUnlock(3), false));
    EXPECT_EQ(traced("store-flush").size(), 4u);

    Java_org_aerostat_game_GameActivity_nativeExit(nullptr, nullptr);
    // Exit is only posted as well; the director ends in the next render.
    EXPECT_FALSE(director().hasEnded());
    native::render(2 * kFrameNs);
    EXPECT_TRUE(director().hasEnded());
    const long frame = director().frame();
    native::render(10 * kFrameNs);
    EXPECT_EQ(director().frame(), frame) << "no frame runs after the end";
}
