// The engine's own natives on the shell's class: the frame drive and the life-cycle events.
#include "platform/Natives.h"

#include "engine/platform/FrameClock.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"

#include <jni.h>

namespace native {
namespace {
ae::FrameClock g_clock;
Painter* g_painter = nullptr;

// The picture of the last frame stepped, into the GL context current on the calling thread.
void drawPicture() {
    if (!g_painter) return;
    const ae::Size view = ae::GLView::shared().frameSize();
    g_painter->draw(static_cast<int>(view.width), static_cast<int>(view.height));
}
} // namespace

void setPainter(Painter* painter) { g_painter = painter; }
Painter* painter() { return g_painter; }

void startFrameClock() { g_clock = ae::FrameClock(); }

void render(std::int64_t nowNs) {
    auto& director = ae::Director::instance();
    if (!director.hasView() || director.hasEnded()) return; // before the game or after it
    const int owed = g_clock.advance(nowNs);
    for (int i = 0; i < owed && !director.hasEnded(); ++i) director.stepFrame();
    drawPicture();
}

void pause() { ae::Application::enterBackground(); }

void resume(std::int64_t nowNs) {
    // Frames owed for the time away are dropped.
    g_clock.restart(nowNs);
    ae::Application::enterForeground();
}

} // namespace native

extern "C" {

JNIEXPORT void JNICALL Java_org_aerostat_game_GameActivity_nativeRender(JNIEnv* /*env*/, jobject /*thiz*/) {
    native::render(ae::FrameClock::nowNs());
}

JNIEXPORT void JNICALL Java_org_aerostat_game_GameActivity_nativeOnPause(JNIEnv* /*env*/, jobject /*thiz*/) {
    native::pause();
}

JNIEXPORT void JNICALL Java_org_aerostat_game_GameActivity_nativeOnResume(JNIEnv* /*env*/, jobject /*thiz*/) {
    native::resume(ae::FrameClock::nowNs());
}

} // extern "C"
