#pragma once
// What the library asks of the phone shell: its own modal message box and its sound player.  The
// JNI side calls the shell's static methods; tests put a recorder in its place.
#include <string>

namespace native {

class Shell {
public:
    virtual ~Shell() = default;
    virtual void showMessageBox(const std::string& title, const std::string& message) = 0;
    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void playEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

} // namespace native
