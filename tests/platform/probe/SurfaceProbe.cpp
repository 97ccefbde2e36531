// The test's stand-in for the phone's GL view: an EGL context of its own on the calling thread
// (the shell's render thread), the picture last drawn into it written to a PNG file, and two such
// files held against each other as the goldens are.
#include "engine/gl/Egl.h"
#include "platform/JavaStrings.h"
#include "tests/gl/PictureDifference.h"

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

// "" when the pictures of the two PNG files match within the goldens' tolerance, else what differs.
JNIEXPORT jstring JNICALL Java_org_aerostat_game_ShellProbe_pictureDifference(JNIEnv* env, jclass, jstring actual,
                                                                             jstring expected) {
    ae::Image a, b;
    std::string error;
    if (!ae::readPng(native::fromJava(env, actual), a, &error) || !ae::readPng(native::fromJava(env, expected), b, &error))
        return native::toJava(env, "unreadable: " + error);
    return native::toJava(env, ae::test::pictureDifference(a, b));
}

} // extern "C"
