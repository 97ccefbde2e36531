#pragma once
// The audio engine's backend on SDL_mixer: effects as chunks, music as a stream, mixed in float
// and brought under full scale by a limiter.  Files that are missing or unreadable, and a machine
// without sound, stay silent: never an error.
#include "engine/audio/AudioEngine.h"
#include "engine/desktop/PeakLimiter.h"

#include <map>
#include <memory>
#include <set>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace ae::desktop {

class MixerAudio : public AudioBackend {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // False when no audio device could be opened (then every call does nothing).
    bool open() const { return open_; }

    void preload(const std::string& fullPath, bool music) override;
    void playEffect(const std::string& file, float volume) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;

private:
    // By the file's path (an asset name already resolved), loaded once.
    Mix_Chunk* chunk(const std::string& path);
    Mix_Music* music(const std::string& path);
    void noteMissing(const std::string& path);
    // The mixer's last effect on the whole mix (on its audio thread).
    static void limit(int channel, void* stream, int bytes, void* self);

    bool open_ = false;
    std::unique_ptr<PeakLimiter> limiter_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> tracks_;
    std::set<std::string> missing_;
};

} // namespace ae::desktop
