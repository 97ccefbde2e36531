/*
 * Drives the audio engine singleton with a fake backend and compares two records: the engine's own
 * list of requests, and the shared log of what it passed on to the backend. The fixture and the
 * backend hold the same vector, so a test can read the log although the engine owns the backend.
 * The backend goes in after the base set-up and comes out before the base tear-down.
 */
#include "../support/EngineTest.h"

#include <memory>
#include <vector>

using namespace ae;
using ae::test::EngineTest;

namespace {

// Writes what the engine asks of a backend into a shared log.
class LogBackend : public AudioBackend {
public:
    // Takes a share of the log, because the engine receives this object as a unique_ptr and the
    // test keeps no handle on it.
    explicit LogBackend(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
    void preload(const std::string& p, bool music) override { log_->push_back((music ? "preload music " : "preload sfx ") + p); }
    // The volume comes with the effect, so the entry shows the level in force at that moment, as
    // in "effect tap.wav 0.3".
    void playEffect(const std::string& f, float v) override { log_->push_back("effect " + f + " " + Trace::floatText(v)); }
    void playMusic(const std::string& f, bool loop) override { log_->push_back("music " + f + (loop ? " loop" : " once")); }
    void stopMusic() override { log_->push_back("stop"); }
    void pauseMusic() override { log_->push_back("pause"); }
    void resumeMusic() override { log_->push_back("resume"); }

private:
    std::shared_ptr<std::vector<std::string>> log_;
};

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioEngine::instance().setBackend(std::make_unique<LogBackend>(backend_));
    }
    void TearDown() override {
        // The engine is a singleton that outlives the fixture, so the backend set for this test is
        // taken off it here.
        AudioEngine::instance().setBackend(nullptr);
        EngineTest::TearDown();
    }
    AudioEngine& audio() { return AudioEngine::instance(); }
    std::shared_ptr<std::vector<std::string>> backend_ = std::make_shared<std::vector<std::string>>();
};

} // namespace

// Eleven requests go in and five come out at the backend: a stop, pause or resume that finds no
// music in the matching state is recorded but not forwarded.
TEST_F(AudioTest, EveryCallIsRecordedAndOnlyTheOnesWithSomethingToActOnReachTheBackend) {
    audio().stopBackgroundMusic(); // nothing plays
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().playBackgroundMusic("a.mp3", true);
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().resumeBackgroundMusic(); // not paused
    audio().pauseBackgroundMusic();
    audio().pauseBackgroundMusic(); // already paused
    EXPECT_TRUE(audio().isMusicPaused());
    EXPECT_EQ(audio().currentMusic(), "a.mp3");
    audio().resumeBackgroundMusic();
    // The backend log goes from "resume" straight to "music b.mp3 once": replacing a track sends
    // no separate stop.
    audio().playBackgroundMusic("b.mp3", false); // replaces a from its beginning
    EXPECT_EQ(audio().currentMusic(), "b.mp3");
    EXPECT_FALSE(audio().isMusicLooping());
    audio().stopBackgroundMusic();
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(audio().currentMusic(), "");

    EXPECT_EQ(audio().calls(),
              (std::vector<std::string>{"music-stop", "music-pause", "music-resume", "music-play \"a.mp3\" loop",
                                        "music-resume", "music-pause", "music-pause", "music-resume",
                                        "music-play \"b.mp3\" once", "music-stop", "music-stop"}));
    EXPECT_EQ(*backend_, (std::vector<std::string>{"music a.mp3 loop", "pause", "resume", "music b.mp3 once", "stop"}));
}

TEST_F(AudioTest, EffectsVolumeAppliesToEffectsPlayedLater) {
    audio().preloadEffect("/p/tap.wav");
    audio().preloadBackgroundMusic("/p/bg.mp3");
    const unsigned first = audio().playEffect("tap.wav");
    audio().setEffectsVolume(0.3f);
    const unsigned second = audio().playEffect("tap.wav");
    EXPECT_NE(first, second);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.3f);
    // The first effect went out at 1 and the second at 0.3. The volume change adds no backend
    // entry of its own, though the engine's list has it as "sfx-volume 0.3".
    EXPECT_EQ(*backend_, (std::vector<std::string>{"preload sfx /p/tap.wav", "preload music /p/bg.mp3",
                                                   "effect tap.wav 1", "effect tap.wav 0.3"}));
    EXPECT_EQ(audio().calls(), (std::vector<std::string>{"preload-sfx \"/p/tap.wav\"", "preload-music \"/p/bg.mp3\"",
                                                         "sfx \"tap.wav\"", "sfx-volume 0.3", "sfx \"tap.wav\""}));
}

TEST_F(AudioTest, ATrackPlayedOnceEndsByItselfALoopDoesNot) {
    audio().playBackgroundMusic("loop.mp3", true);
    // Reports the end of the track to the engine, which ignores it for a looping track and goes to
    // not playing for one started with loop false.
    audio().musicFinished();
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().playBackgroundMusic("once.mp3", false);
    audio().musicFinished();
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().resumeBackgroundMusic(); // nothing left to resume
    EXPECT_FALSE(audio().isMusicPlaying());
}

TEST_F(AudioTest, ResetSilencesAndForgets) {
    audio().setEffectsVolume(0.2f);
    audio().playBackgroundMusic("a.mp3", true);
    resetEngine();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1.0f);
    EXPECT_TRUE(audio().calls().empty());
    // The last backend entry proves that the reset stopped the running track and did not merely
    // forget it.
    EXPECT_EQ(backend_->back(), "stop");
}

TEST_F(AudioTest, WithoutARecordNothingIsKeptAndEveryCallIsStillTraced) {
    Trace& trace = Trace::instance();
    trace.clear();
    trace.setCapture(true);
    audio().keepCalls(false);
    for (int i = 0; i < 1000; ++i) audio().playEffect("tap.wav");
    audio().playBackgroundMusic("a.mp3", true);
    trace.setCapture(false);
    EXPECT_TRUE(audio().calls().empty());
    // 1000 effects and one music start give 1001 lines, so tracing does not depend on the call
    // list being kept.
    ASSERT_EQ(trace.lines().size(), 1001u);
    EXPECT_EQ(trace.lines().back(), "0 music-play \"a.mp3\" loop");
    EXPECT_EQ(backend_->size(), 1001u) << "the backend still plays everything";
    trace.clear();

    audio().keepCalls(true);
    audio().stopBackgroundMusic();
    // Recording starts afresh from here: the 1001 calls made while it was off do not turn up
    // later.
    EXPECT_EQ(audio().calls(), std::vector<std::string>{"music-stop"});
}
