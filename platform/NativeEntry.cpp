// The library entry, the paths and the surface initialisation that the phone shell calls.
#include "Classes/AppDelegate.h"
#include "platform/JavaStrings.h"
#include "platform/JniShell.h"
#include "platform/LaunchPaths.h"
#include "platform/Natives.h"
#include "platform/ShellAudio.h"
#include "platform/ShellInput.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/GLRestore.h"
#include "engine/platform/GLView.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Notification.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

#include <jni.h>

#include <memory>

namespace native {
namespace {
// The director keeps its end hooks for the process.
bool g_inputClosesAtEnd = false;
} // namespace

void connect(Shell& shell) {
    ae::AudioEngine::instance().setBackend(std::make_unique<ShellAudio>(shell));
    // The shell's dialog is modal and answers through the dialog natives.
    ae::MessageBoxService::instance().setPresenter(
        [&shell](const ae::MessageBoxRequest& box) { shell.showMessageBox(box.title, box.text); });
}

void init(int width, int height) {
    auto& director = ae::Director::instance();
    ShellInput::instance().setViewSize(width, height);
    // A new surface comes with a new GL context: the renderer settles in it before the launch
    // loads the first pictures, or before the restore steps make its objects again.
    if (Painter* p = painter()) p->contextReplaced();
    if (!director.hasView()) {
        LaunchPaths::instance().apply();
        ae::GLView::shared().setFrameSize(static_cast<float>(width), static_cast<float>(height));
        startFrameClock();
        // One application object per process; nothing deletes it.
        new AppDelegate();
        ae::Application::shared()->run();
        if (!g_inputClosesAtEnd) {
            g_inputClosesAtEnd = true;
            director.addEndHook([] { ShellInput::instance().close(); });
        }
        ShellInput::instance().open();
        return;
    }
    // The GL context was rebuilt: restore the engine's GL state (the renderer's buffers, shaders
    // and every cached picture), leave the game alone.
    ae::GLRestore::initPrimitives();
    ae::GLRestore::invalidateStateCache();
    ae::GLRestore::reloadDefaultShaders();
    ae::TextureCache::instance().reloadAllTextures();
    ae::NotificationCenter::instance().post("event_come_to_foreground");
    director.setGLDefaults();
}

} // namespace native

extern "C" {

JNIEXPORT void JNICALL Java_org_aerostat_game_GameActivity_nativeSetPaths(JNIEnv* env, jobject /*thiz*/,
                                                                          jstring assetsDir, jstring storeFile) {
    native::LaunchPaths::instance().set(native::fromJava(env, assetsDir), native::fromJava(env, storeFile));
}

JNIEXPORT void JNICALL Java_org_aerostat_game_GameActivity_nativeInit(JNIEnv* env, jobject /*thiz*/, jint width,
                                                                      jint height) {
    if (env && !ae::Director::instance().hasView()) {
        // The shell called in: its class loader finds GameActivity's call-ups.
        native::JniShell::instance().bind(env);
        native::connect(native::JniShell::instance());
    }
    native::init(width, height);
}

} // extern "C"
