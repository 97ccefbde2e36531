// The shell's input: called on its UI thread, handed to the engine thread for the next frame.
#include "platform/ShellInput.h"

#include <jni.h>

extern "C" {

JNIEXPORT void JNICALL Java_org_aerostat_game_GameActivity_nativeTouch(JNIEnv* /*env*/, jobject /*thiz*/, jint action,
                                                                       jint pointerId, jfloat x, jfloat y) {
    native::ShellInput::instance().touch(action, pointerId, x, y);
}

JNIEXPORT void JNICALL Java_org_aerostat_game_GameActivity_nativeKeyBack(JNIEnv* /*env*/, jobject /*thiz*/) {
    native::ShellInput::instance().keyBack();
}

JNIEXPORT void JNICALL Java_org_aerostat_game_GameActivity_nativeAccelerometer(JNIEnv* /*env*/, jobject /*thiz*/,
                                                                               jfloat x, jfloat y, jfloat z) {
    native::ShellInput::instance().accelerometer(x, y, z);
}

} // extern "C"
