// What only the phone library has, next to the natives it shares with the players: its load
// entry, which keeps the VM and puts the GL ES renderer behind the frames.
#include "platform/library/GlPainter.h"

#include "engine/platform/GLRestore.h"

#include <jni.h>

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    ae::JniBridge::setJavaVM(vm);
    // One for the process: the library is never unloaded while the VM runs.
    static native::GlPainter painter;
    native::setPainter(&painter);
    return JNI_VERSION_1_4;
}

} // extern "C"
