#include "platform/ShellAudio.h"

#include "engine/platform/FileUtils.h"

namespace native {

void ShellAudio::preload(const std::string& fullPath, bool music) {
    // Already the asset's path: resolving it again would put a relative asset folder in twice.
    if (music)
        shell_.preloadMusic(fullPath);
    else
        shell_.preloadEffect(fullPath);
}

void ShellAudio::playEffect(const std::string& file, float /*volume*/) { shell_.playEffect(ae::FileUtils::pathFor(file)); }

void ShellAudio::setEffectsVolume(float volume) { shell_.setEffectsVolume(volume); }

void ShellAudio::playMusic(const std::string& file, bool loop) { shell_.playMusic(ae::FileUtils::pathFor(file), loop); }

void ShellAudio::stopMusic() { shell_.stopMusic(); }
void ShellAudio::pauseMusic() { shell_.pauseMusic(); }
void ShellAudio::resumeMusic() { shell_.resumeMusic(); }

} // namespace native
