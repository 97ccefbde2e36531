// Lets the Java shell test see inside the game it drives: the engine trace into a file, the frame,
// the running scene and the player's balloon.  Linked only into the test's copy of the library,
// next to the library's own objects; called on the shell's render thread, between or inside
// frames, like the engine's other natives.
#include "Classes/AreaScene.h"
#include "engine/base/Trace.h"
#include "engine/scene/Director.h"
#include "platform/JavaStrings.h"

#include <jni.h>

namespace {

AreaScene* runningArea() {
    ae::Scene* scene = ae::Director::instance().runningScene();
    if (!scene || scene->children().empty()) return nullptr;
    return dynamic_cast<AreaScene*>(scene->children().front());
}

} // namespace

extern "C" {

// Writes the trace to the file from now on; an empty path closes it.
JNIEXPORT void JNICALL Java_org_aerostat_game_ShellProbe_traceTo(JNIEnv* env, jclass, jstring path) {
    const std::string file = native::fromJava(env, path);
    if (file.empty())
        ae::Trace::instance().closeFile();
    else
        ae::Trace::instance().openFile(file);
}

JNIEXPORT jlong JNICALL Java_org_aerostat_game_ShellProbe_frame(JNIEnv*, jclass) {
    return ae::Director::instance().frame();
}

JNIEXPORT jboolean JNICALL Java_org_aerostat_game_ShellProbe_ended(JNIEnv*, jclass) {
    return ae::Director::instance().hasEnded() ? JNI_TRUE : JNI_FALSE;
}

// The running scene's layer ("" while none runs or a fade is under way).
JNIEXPORT jstring JNICALL Java_org_aerostat_game_ShellProbe_scene(JNIEnv* env, jclass) {
    const auto& director = ae::Director::instance();
    ae::Scene* scene = director.runningScene();
    return native::toJava(env, scene && !director.transitionRunning() ? scene->layerName() : "");
}

// The player's balloon {x, y} in design points, or null outside an area.
JNIEXPORT jfloatArray JNICALL Java_org_aerostat_game_ShellProbe_balloon(JNIEnv* env, jclass) {
    AreaScene* area = runningArea();
    if (!area || !area->playerBalloon) return nullptr;
    const jfloat at[2] = {area->playerBalloon->x(), area->playerBalloon->y()};
    jfloatArray out = env->NewFloatArray(2);
    if (out) env->SetFloatArrayRegion(out, 0, 2, at);
    return out;
}

} // extern "C"
