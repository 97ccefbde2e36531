// The test's stand-in for the phone's GL view: an EGL context of its own on the calling thread
// (the shell's render thread), and the picture last drawn into it written to a PNG file.
#include "engine/gl/Egl.h"
#include "platform/JavaStrings.h"

#include <jni.h>

#include <cstdio>

namespace {

// Made on the render thread and kept to the end of the process, as a shell keeps its view.
ae::gl::OffscreenSurface* g_surface = nullptr;

} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_aerostat_game_ShellProbe_makeSurface(JNIEnv*, jclass, jint width, jint height) {
    std::string error;
    auto made = ae::gl::OffscreenSurface::create(width, height, &error);
    if (!made) {
        std::fprintf(stderr, "probe: no GL ES context: %s\n", error.c_str());
        return JNI_FALSE;
    }
    g_surface = made.release();
    return JNI_TRUE;
}

JNIEXPORT jboolean JNICALL Java_org_aerostat_game_ShellProbe_savePicture(JNIEnv* env, jclass, jstring path) {
    if (!g_surface) return JNI_FALSE;
    const ae::Image picture = ae::gl::readFramebuffer(g_surface->api(), g_surface->width(), g_surface->height());
    return ae::writePng(native::fromJava(env, path), picture, true) ? JNI_TRUE : JNI_FALSE;
}

} // extern "C"
