// The mixer backend on SDL's dummy audio driver: the pack's sounds play, missing ones are silent.
#include "gl/GlTest.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/desktop/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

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
    // Channel -1 asks about all channels. Both effects count, the preloaded one and the one loaded
    // on demand.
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
    // The message is built only when the check fails, so front() is not called on an empty log.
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
    // Four calls on two missing names leave one line each. This is checked before the next file is
    // tried, so whatever that one logs does not count.
    EXPECT_EQ(log_.size(), 2u);

    // A file that is there but no sound.
    mixer.playEffect("EffectElems.plist", 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// The loudest sample of a pack sound, of full scale 1.
float filePeak(const std::string& name) {
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(FileUtils::pathFor(name).c_str(), &format, &data, &bytes) || format.format != AUDIO_S16SYS) {
        ADD_FAILURE() << name << " is not 16-bit WAV data";
        return 0;
    }
    const auto* samples = reinterpret_cast<const std::int16_t*>(data);
    int peak = 0;
    for (Uint32 i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    SDL_FreeWAV(data);
    return static_cast<float>(peak) / 32768.0f;
}

// What the device gets, as SDL_mixer's own last hook sees it after everything of ours.
struct MixMeter {
    std::atomic<long> samples{0}, atFullScale{0};
    std::atomic<float> peak{0};
    static void measure(void* self, Uint8* stream, int bytes) {
        auto& m = *static_cast<MixMeter*>(self);
        const auto* f = reinterpret_cast<const float*>(stream);
        float peak = m.peak;
        long full = 0;
        for (int i = 0; i < bytes / 4; ++i) {
            peak = std::max(peak, std::fabs(f[i]));
            if (std::fabs(f[i]) >= 1.0f) ++full;
        }
        m.peak = peak;
        m.atFullScale += full;
        m.samples += bytes / 4;
    }
};

TEST_F(AudioTest, AreaMusicUnderADozenEffectsNeverReachesFullScale) {
    desktop::MixerAudio mixer;
    ASSERT_TRUE(mixer.open());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    ASSERT_EQ(format, AUDIO_F32SYS);

    // Area 1's busiest moments: its music under explosions and every gun at once, more than
    // enough to add up past full scale.
    const std::vector<std::string> effects = {
        "balloon_explosion.mp3", "obstacle_explosion.mp3", "boss_explosion.mp3", "boss_mine_explosion.mp3",
        "cannon.mp3",            "machinegun.mp3",         "spreader.mp3",       "laser.mp3",
        "missile.mp3",           "obs_cannon.mp3",         "flames.mp3",         "powercoin.mp3"};
    float sum = filePeak("GamePlayBGMusic.mp3");
    for (const std::string& e : effects) sum += filePeak(e);
    ASSERT_GT(sum, 4.0f);

    MixMeter meter;
    Mix_SetPostMix(&MixMeter::measure, &meter);
    mixer.playMusic("GamePlayBGMusic.mp3", true);
    for (const std::string& e : effects) mixer.playEffect(e, 1.0f);
    // Half a second of the mix, as the device takes it in real time.
    const long wanted = static_cast<long>(rate) * channels / 2;
    for (int waited = 0; meter.samples < wanted && waited < 10000; waited += 10) SDL_Delay(10);
    Mix_SetPostMix(nullptr, nullptr);
    ASSERT_GE(meter.samples, wanted) << "the mixer never ran";
    EXPECT_EQ(meter.atFullScale, 0);
    EXPECT_LE(meter.peak, desktop::PeakLimiter::kCeiling);
    // Held under the ceiling, not made faint.
    EXPECT_GT(meter.peak, 0.6f);
}

TEST_F(AudioTest, TheAudioEngineDrivesTheMixer) {
    auto& audio = AudioEngine::instance();
    // The engine takes ownership of the mixer, so the test watches it through SDL_mixer's own
    // state.
    audio.setBackend(std::make_unique<desktop::MixerAudio>());
    audio.playBackgroundMusic("StoryBGMusic.mp3", true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio.pauseBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.stopBackgroundMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio.playEffect("metal.wav");
    // Music does not occupy a mixer channel, so only the effect is counted.
    EXPECT_EQ(Mix_Playing(-1), 1);
    // The engine object is shared and outlives this test, so the mixer is taken out of it again.
    audio.setBackend(nullptr);
}

} // namespace
} // namespace ae::test
