#pragma once
// A fresh game per test as the phone library runs it, with the library's own state (paths, input,
// call-ups) forgotten afterwards; and a shell that writes down every call-up it gets.
#include "engine/Engine.h"
#include "platform/JniShell.h"
#include "platform/LaunchPaths.h"
#include "platform/Natives.h"
#include "platform/ShellInput.h"
#include "tests/Classes/support/GameTest.h"

#include <jni.h>

#include <string>
#include <vector>

extern "C" {
jint JNI_OnLoad(JavaVM* vm, void* reserved);
void Java_org_aerostat_game_GameActivity_nativeInit(JNIEnv*, jobject, jint, jint);
void Java_org_aerostat_game_GameActivity_nativeSetPaths(JNIEnv*, jobject, jstring, jstring);
void Java_org_aerostat_game_GameActivity_nativeTouch(JNIEnv*, jobject, jint, jint, jfloat, jfloat);
void Java_org_aerostat_game_GameActivity_nativeKeyBack(JNIEnv*, jobject);
void Java_org_aerostat_game_GameActivity_nativeAccelerometer(JNIEnv*, jobject, jfloat, jfloat, jfloat);
void Java_org_aerostat_game_GameActivity_nativeExit(JNIEnv*, jobject);
void Java_org_aerostat_game_GameActivity_nativeUnlockArea(JNIEnv*, jobject);
void Java_org_aerostat_game_GameActivity_nativeUnlockPilot(JNIEnv*, jobject);
void Java_org_aerostat_game_GameActivity_nativeBuyItem(JNIEnv*, jobject);
}

namespace native::test {

// A frame of real time and a little over, so each render steps one frame.
constexpr std::int64_t kFrameNs = 1'000'000'000 / 60 + 1;

// Every call-up as one line: "playMusic /pack/a.mp3 loop", "showMessageBox Exit|Do you ...".
class RecordingShell : public Shell {
public:
    std::vector<std::string> calls;

    void showMessageBox(const std::string& title, const std::string& message) override {
        calls.push_back("showMessageBox " + title + "|" + message);
    }
    void preloadMusic(const std::string& path) override { calls.push_back("preloadMusic " + path); }
    void playMusic(const std::string& path, bool loop) override {
        calls.push_back("playMusic " + path + (loop ? " loop" : " once"));
    }
    void stopMusic() override { calls.push_back("stopMusic"); }
    void pauseMusic() override { calls.push_back("pauseMusic"); }
    void resumeMusic() override { calls.push_back("resumeMusic"); }
    void preloadEffect(const std::string& path) override { calls.push_back("preloadEffect " + path); }
    void playEffect(const std::string& path) override { calls.push_back("playEffect " + path); }
    void setEffectsVolume(float volume) override { calls.push_back("setEffectsVolume " + ae::Trace::floatText(volume)); }
};

class PhoneTest : public game::test::GameTest {
protected:
    void TearDown() override {
        ae::AudioEngine::instance().setBackend(nullptr);
        game::test::GameTest::TearDown();
        LaunchPaths::instance().reset();
        ShellInput::instance().reset();
        JniShell::instance().reset();
        ae::FileUtils::setAssetRoot("");
    }

    static void nativeInit(int w, int h) { Java_org_aerostat_game_GameActivity_nativeInit(nullptr, nullptr, w, h); }
    static void touch(int action, int pointer, float x, float y) {
        Java_org_aerostat_game_GameActivity_nativeTouch(nullptr, nullptr, action, pointer, x, y);
    }
    static void keyBack() { Java_org_aerostat_game_GameActivity_nativeKeyBack(nullptr, nullptr); }
    static void accelerometer(float x, float y, float z) {
        Java_org_aerostat_game_GameActivity_nativeAccelerometer(nullptr, nullptr, x, y, z);
    }
    static ae::Director& director() { return ae::Director::instance(); }

    // Renders one frame of real time after the last one this fixture rendered (the first call
    // starts the library's clock first).
    void renderFrame() {
        if (!clockStarted_) native::render(nextNs_);
        clockStarted_ = true;
        native::render(nextNs_ += kFrameNs);
    }
    std::int64_t now() const { return nextNs_; }
    void renderFrames(long n) {
        for (long i = 0; i < n; ++i) renderFrame();
    }

private:
    std::int64_t nextNs_ = 0;
    bool clockStarted_ = false;
};

} // namespace native::test
