#pragma once
// The shell's call-ups through JNI: static void methods of org.aerostat.game.GameActivity, called
// through the VM that JNI_OnLoad kept.  The class and the method ids are looked up once, from a
// call the shell made (so the lookup sees the shell's class loader); a method the class lacks is
// logged then, once, and its calls are skipped, so a shell without showMessageBox declines every
// box.  A thread the VM does not know is attached for its calls and detached when it ends.  A Java
// exception thrown by a call-up is logged (the first time for each method) and cleared, so it never
// reaches the shell's render loop.  Used from the engine thread.
#include "platform/Shell.h"

#include <jni.h>

#include <array>

namespace native {

class JniShell : public Shell {
public:
    static JniShell& instance();

    // The first call looks everything up with `env`; later calls do nothing.
    void bind(JNIEnv* env);
    bool bound() const { return bound_; }
    // Forgets the class and the methods (tests).
    void reset();

    void showMessageBox(const std::string& title, const std::string& message) override;
    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void preloadEffect(const std::string& path) override;
    void playEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;

    enum Method {
        ShowMessageBox,
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        PreloadEffect,
        PlayEffect,
        SetEffectsVolume,
        MethodCount
    };

private:
    class Call;
    // The method with these arguments (strings, booleans, floats), as its signature takes them.
    template <typename... Args>
    void call(Method m, const Args&... args);

    bool bound_ = false;
    jclass class_ = nullptr; // a global reference
    std::array<jmethodID, MethodCount> ids_{};
    std::array<bool, MethodCount> threwLogged_{};
};

} // namespace native
