#pragma once
// Effects and background music by file name.  Every call is traced, also the ones that find
// nothing to act on, and kept in a record of calls while a test asks for one (a long run keeps
// nothing); a backend (the desktop's mixer) may play the files.  Music: play
// stops the current track and starts the new one from its beginning; stop, pause and resume do
// nothing (beyond their trace line) when there is nothing to act on.  The effects volume applies
// to effects played later.
#include <memory>
#include <string>
#include <vector>

namespace ae {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preload(const std::string& fullPath, bool music) = 0;
    virtual void playEffect(const std::string& file, float volume) = 0;
    // For a backend that keeps the effects volume itself rather than taking it with each effect.
    virtual void setEffectsVolume(float) {}
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
};

class AudioEngine {
public:
    static AudioEngine& instance();

    void preloadBackgroundMusic(const std::string& fullPath);
    void preloadEffect(const std::string& fullPath);
    unsigned playEffect(const std::string& file);
    void setEffectsVolume(float v);
    float effectsVolume() const { return effectsVolume_; }
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isMusicPlaying() const { return musicState_ == MusicState::Playing; }
    bool isMusicPaused() const { return musicState_ == MusicState::Paused; }
    bool isMusicLooping() const { return loop_; }
    // The track playing or paused ("" when none).
    const std::string& currentMusic() const { return music_; }
    // The backend's word that a track played once has come to its end.
    void musicFinished();

    // Every call in order since the record was switched on or last reset, as its trace line reads
    // without the frame: sfx "tap.wav", music-stop, ...  Off unless switched on.
    const std::vector<std::string>& calls() const { return calls_; }
    void keepCalls(bool on) { keepCalls_ = on; }

    void setBackend(std::unique_ptr<AudioBackend> b);
    // Silence, volume 1, an empty record (the backend and whether calls are kept stay).
    void reset();

private:
    enum class MusicState { None, Playing, Paused };
    void record(const char* event, const std::string& fields = {});
    float effectsVolume_ = 1.0f;
    MusicState musicState_ = MusicState::None;
    std::string music_;
    bool loop_ = false;
    unsigned nextEffect_ = 1;
    std::vector<std::string> calls_;
    bool keepCalls_ = false;
    std::unique_ptr<AudioBackend> backend_;
};

} // namespace ae
