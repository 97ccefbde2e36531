// The dialog callbacks the shell calls when the player confirms a box.  The shell's thread only
// posts them; they run on the engine thread at the start of the next frame, so their store use
// never overlaps the game's (also while the director is paused).
#include "Classes/DialogCallbacks.h"

#include "engine/base/TaskQueue.h"

#include <jni.h>

extern "C" {

JNIEXPORT void JNICALL Java_org_aerostat_game_GameActivity_nativeExit(JNIEnv* /*env*/, jobject /*thiz*/) {
    ae::TaskQueue::instance().post(nativeExit);
}

JNIEXPORT void JNICALL Java_org_aerostat_game_GameActivity_nativeUnlockArea(JNIEnv* /*env*/, jobject /*thiz*/) {
    ae::TaskQueue::instance().post(nativeUnlockArea);
}

JNIEXPORT void JNICALL Java_org_aerostat_game_GameActivity_nativeUnlockPilot(JNIEnv* /*env*/, jobject /*thiz*/) {
    ae::TaskQueue::instance().post(nativeUnlockPilot);
}

JNIEXPORT void JNICALL Java_org_aerostat_game_GameActivity_nativeBuyItem(JNIEnv* /*env*/, jobject /*thiz*/) {
    ae::TaskQueue::instance().post(nativeBuyItem);
}

} // extern "C"
