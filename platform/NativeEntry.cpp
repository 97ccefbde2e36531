// The library entry and the surface initialisation that the phone shell calls.
#include "Classes/AppDelegate.h"
#include "platform/Natives.h"

#include "engine/platform/GLRestore.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Notification.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

#include <jni.h>

namespace native {

void init(int width, int height) {
    auto& director = ae::Director::instance();
    if (!director.hasView()) {
        ae::GLView::shared().setFrameSize(static_cast<float>(width), static_cast<float>(height));
        startFrameClock();
        // One application object per process; nothing deletes it.
        new AppDelegate();
        ae::Application::shared()->run();
        return;
    }
    // The GL context was rebuilt: restore the engine's GL state, leave the game alone.
    ae::GLRestore::initPrimitives();
    ae::GLRestore::invalidateStateCache();
    ae::GLRestore::reloadDefaultShaders();
    ae::TextureCache::instance().reloadAllTextures();
    ae::NotificationCenter::instance().post("event_come_to_foreground");
    director.setGLDefaults();
}

} // namespace native

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    ae::JniBridge::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_aerostat_game_GameActivity_nativeInit(JNIEnv* /*env*/, jobject /*thiz*/, jint width,
                                                                      jint height) {
    native::init(width, height);
}

} // extern "C"
