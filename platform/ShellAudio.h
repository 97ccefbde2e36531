#pragma once
// The audio engine's backend on the phone: the shell plays the sounds.  It gets the full path of
// every file, since it knows nothing of the asset folder.
#include "engine/audio/AudioEngine.h"
#include "platform/Shell.h"

namespace native {

class ShellAudio : public ae::AudioBackend {
public:
    explicit ShellAudio(Shell& shell) : shell_(shell) {}

    void preload(const std::string& fullPath, bool music) override;
    // The shell applies the effects volume it was last given, so the volume here is not passed on.
    void playEffect(const std::string& file, float volume) override;
    void setEffectsVolume(float volume) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;

private:
    Shell& shell_;
};

} // namespace native
