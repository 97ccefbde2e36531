// The mixer backend on SDL's dummy audio driver: the pack's sounds play, missing ones are silent.
#include "gl/GlTest.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/desktop/MixerAudio.h"

#include <SDL_mixer.h>

namespace ae::test {
namespace {

class AudioTest : public GlTest {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        GlTest::SetUp();
        // The pack's sounds are WAV data, whatever their names say.
        FileUtils::setAssetRoot(AEROSTAT_DEFAULT_ASSETS);
        old_ = setLogSink([this](const std::string& l) { log_.push_back(l); });
    }
    void TearDown() override {
        setLogSink(std::move(old_));
        GlTest::TearDown();
    }
    std::vector<std::string> log_;
    std::function<void(const std::string&)> old_;
};

TEST_F(AudioTest, PackSoundsPlayAndMusicFollowsItsCalls) {
    desktop::MixerAudio mixer;
    ASSERT_TRUE(mixer.open());
    mixer.preload(FileUtils::pathFor("tap.wav"), false);
    mixer.playEffect("tap.wav", 0.5f);
    mixer.playEffect("cannon.mp3", 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 2);

    mixer.playMusic("GamePlayBGMusic.mp3", true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    mixer.pauseMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    mixer.resumeMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    mixer.playMusic("WinBGMusic.mp3", false); // replaces the track
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    mixer.stopMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    mixer.stopMusic(); // nothing to stop: nothing happens
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(AudioTest, MissingFilesAreSilentAndReportedOnce) {
    desktop::MixerAudio mixer;
    ASSERT_TRUE(mixer.open());
    mixer.playEffect("no_such_sound.mp3", 1.0f);
    mixer.playEffect("no_such_sound.mp3", 1.0f);
    mixer.playMusic("no_such_track.mp3", true);
    mixer.playMusic("no_such_track.mp3", true);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(log_.size(), 2u);

    // A file that is there but no sound.
    mixer.playEffect("EffectElems.plist", 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioTest, TheAudioEngineDrivesTheMixer) {
    auto& audio = AudioEngine::instance();
    audio.setBackend(std::make_unique<desktop::MixerAudio>());
    audio.playBackgroundMusic("StoryBGMusic.mp3", true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio.pauseBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.stopBackgroundMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio.playEffect("metal.wav");
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio.setBackend(nullptr);
}

} // namespace
} // namespace ae::test
