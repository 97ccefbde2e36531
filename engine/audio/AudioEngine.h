#pragma once
// Effects and background music by file name.  Every call is traced; a backend (the desktop's
// mixer) may play the files.  Music: play stops the current track and starts the new one from its
// beginning; stop, pause and resume do nothing when there is nothing to act on.  The effects
// volume applies to effects played later.
#include <memory>
#include <string>
#include <vector>

namespace ae {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preload(const std::string& fullPath, bool music) = 0;
    virtual void playEffect(const std::string& file, float volume) = 0;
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
    const std::string& currentMusic() const { return music_; }

    void setBackend(std::unique_ptr<AudioBackend> b);
    void reset();

private:
    enum class MusicState { None, Playing, Paused };
    float effectsVolume_ = 1.0f;
    MusicState musicState_ = MusicState::None;
    std::string music_;
    unsigned nextEffect_ = 1;
    std::unique_ptr<AudioBackend> backend_;
};

} // namespace ae
