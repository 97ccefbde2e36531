/*
 * Draws the director's picture into the GL context current on the thread, with one renderer kept
 * across context changes. Drawing goes through attach, which compares the current handle with the
 * stored one and then keeps the renderer, tells it that its objects are lost, or builds it.
 */
#include "engine/gl/ContextPainter.h"

#include "engine/base/Log.h"
#include "engine/gl/Egl.h"

#include <EGL/egl.h>

namespace ae::gl {

ContextPainter::~ContextPainter() {
    // Its GL objects can only be let go of in their own context; elsewhere they went with it.
    if (renderer_ && eglGetCurrentContext() != static_cast<EGLContext>(context_)) renderer_->contextLost();
}

bool ContextPainter::attach() {
    const EGLContext current = eglGetCurrentContext();
    if (current == EGL_NO_CONTEXT) return false;
    if (renderer_ && current == static_cast<EGLContext>(context_)) return true;
    if (renderer_) {
        renderer_->contextLost();
    } else {
        GlApi api;
        std::string missing;
        if (!api.load(eglLoader(), &missing)) {
            if (!reported_) logLine("gl: the current context lacks " + missing + "; nothing is drawn");
            reported_ = true;
            return false;
        }
        renderer_ = std::make_unique<Renderer>(api);
    }
    context_ = current;
    return true;
}

bool ContextPainter::contextReplaced() {
    // Clearing the handle makes attach's comparison fail, so an existing renderer is told of the
    // loss even when EGL reuses the handle.
    context_ = nullptr;
    return attach();
}

bool ContextPainter::draw(int width, int height) {
    if (!attach()) return false;
    currentSurfaceSize(width, height);
    renderer_->begin(width, height);
    renderer_->drawDirector();
    renderer_->end();
    return true;
}

} // namespace ae::gl
