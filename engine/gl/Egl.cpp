/*
 * Reaches GL through EGL in two ways: small queries on the context current on the thread, and
 * off-screen surfaces that each own a context and draw into a texture behind a framebuffer.
 * Creating and rebuilding a surface share build, which binds the API, makes the context current,
 * loads the GL calls and only then makes GL objects. When a step fails, destroy takes down as much
 * as was made. The surfaces share one display, started on first use.
 */
#include "engine/gl/Egl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <mutex>

namespace ae::gl {
namespace {

// One display for the whole process, never terminated: the driver stays loaded for the next
// context, and what it keeps stays reachable.
EGLDisplay surfacelessDisplay(std::string* error) {
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    static std::once_flag once;
    // The first attempt decides for the whole process: a failure is not tried again, and later
    // callers get the same reason.
    std::call_once(once, [] {
        // Asked without a display, EGL lists its client extensions, or gives null where it cannot;
        // null becomes an empty list and so ends in the failure below.
        const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        const std::string ext = extensions ? extensions : "";
        if (ext.find("EGL_MESA_platform_surfaceless") == std::string::npos) {
            failure = "EGL has no surfaceless platform";
            return;
        }
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay d = getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                                          : EGL_NO_DISPLAY;
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            failure = "EGL's surfaceless display does not start";
            return;
        }
        // Stored only once eglInitialize has succeeded, so a display handed out is a started one.
        display = d;
    });
    if (display == EGL_NO_DISPLAY && error) *error = failure;
    return display;
}

} // namespace

GlApi::Loader eglLoader() {
    return [](const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); };
}

bool hasCurrentContext() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

void releaseCurrentContext() {
    if (const EGLDisplay d = eglGetCurrentDisplay(); d != EGL_NO_DISPLAY)
        eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool currentSurfaceSize(int& width, int& height) {
    const EGLDisplay d = eglGetCurrentDisplay();
    const EGLSurface s = eglGetCurrentSurface(EGL_DRAW);
    if (d == EGL_NO_DISPLAY || s == EGL_NO_SURFACE) return false;
    EGLint w = 0, h = 0;
    // Both queries must succeed before either output is written, so a caller's fallback size
    // survives a failed query. A context current without a surface, as the off-screen ones are,
    // has already returned false above.
    if (!eglQuerySurface(d, s, EGL_WIDTH, &w) || !eglQuerySurface(d, s, EGL_HEIGHT, &h)) return false;
    width = w;
    height = h;
    return w > 0 && h > 0;
}

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(int width, int height, std::string* error,
                                                           Flavour flavour) {
    std::unique_ptr<OffscreenSurface> s(new OffscreenSurface());
    s->flavour_ = flavour;
    // Sizes are raised to at least 1, so 0 x -5 becomes 1 x 1 and the texture has storage to draw
    // into.
    s->width_ = std::max(width, 1);
    s->height_ = std::max(height, 1);
    if (!s->build(error)) return nullptr;
    return s;
}

OffscreenSurface::~OffscreenSurface() { destroy(); }

bool OffscreenSurface::build(std::string* error) {
    const EGLDisplay d = surfacelessDisplay(error);
    if (d == EGL_NO_DISPLAY) return false;
    // Usable from any step: destroy returns at once while there is no context, and otherwise
    // releases what exists.
    auto fail = [&](const char* what) {
        if (error) *error = what;
        destroy();
        return false;
    };
    const bool es = flavour_ == Flavour::GlEs2;
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) return fail(es ? "EGL has no GL ES" : "EGL has no desktop GL");
    // A surface type of 0 asks for no kind of surface. Left out, EGL's default would demand window
    // support, which a context without surfaces does not need.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, es ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, with a count of 0, so the count is
    // checked too.
    if (!eglChooseConfig(d, configAttributes, &config, 1, &count) || count < 1) return fail("EGL has no such configuration");
    const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_NONE};
    const EGLint glAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
    context_ = eglCreateContext(d, config, EGL_NO_CONTEXT, es ? esAttributes : glAttributes);
    if (context_ == EGL_NO_CONTEXT) {
        context_ = nullptr;
        return fail(es ? "EGL gives no GL ES 2.0 context" : "EGL gives no desktop GL 2.1 context");
    }
    if (!eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_)))
        return fail("the off-screen context cannot be made current");
    std::string missing;
    if (!api_.load(eglLoader(), &missing)) {
        if (error) *error = "the off-screen context lacks " + missing;
        destroy();
        return false;
    }
    // Drawn into a texture, which every GL ES 2.0 (and every GL 2.1 with framebuffer objects) can
    // draw to in RGBA.
    api_.GenTextures(1, &colour_);
    api_.BindTexture(GL_TEXTURE_2D, colour_);
    // The texture has only level 0; GL's default minifying filter expects mipmaps and would leave
    // it incomplete for sampling.
    api_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    api_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    api_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    api_.GenFramebuffers(1, &framebuffer_);
    api_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    api_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    api_.BindTexture(GL_TEXTURE_2D, 0);
    if (api_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return fail("the off-screen framebuffer is incomplete");
    return true;
}

// The order matters: GL objects are deleted while their context is current, then the context is
// released, then destroyed, since EGL puts off destroying a context that is still current.
// Clearing context_ makes a second call return early, as when the destructor runs after a failed
// build.
void OffscreenSurface::destroy() {
    const EGLDisplay d = surfacelessDisplay(nullptr);
    if (!context_ || d == EGL_NO_DISPLAY) return;
    eglBindAPI(flavour_ == Flavour::GlEs2 ? EGL_OPENGL_ES_API : EGL_OPENGL_API);
    if (eglGetCurrentContext() == static_cast<EGLContext>(context_) || eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_))) {
        // The names are still 0 when build stopped before making them.
        if (framebuffer_ && api_.DeleteFramebuffers) api_.DeleteFramebuffers(1, &framebuffer_);
        if (colour_ && api_.DeleteTextures) api_.DeleteTextures(1, &colour_);
    }
    framebuffer_ = colour_ = 0;
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(d, static_cast<EGLContext>(context_));
    context_ = nullptr;
    // GL ES is the thread's API again, as the phone's is.
    eglBindAPI(EGL_OPENGL_ES_API);
}

bool OffscreenSurface::makeCurrent() {
    const EGLDisplay d = surfacelessDisplay(nullptr);
    // The current context EGL tells is the one of the API bound on the thread.
    eglBindAPI(flavour_ == Flavour::GlEs2 ? EGL_OPENGL_ES_API : EGL_OPENGL_API);
    if (!context_ || !eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_))) return false;
    api_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

// Leaves this context current with the framebuffer bound. If the context cannot be made current,
// the old size stays.
void OffscreenSurface::resize(int width, int height) {
    if (!makeCurrent()) return;
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    api_.BindTexture(GL_TEXTURE_2D, colour_);
    // New storage under the same texture name stays attached to the framebuffer, so nothing is
    // attached again.
    api_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    api_.BindTexture(GL_TEXTURE_2D, 0);
}

// Size and flavour are kept from before. After a failure the object has no context, and
// makeCurrent returns false until a later rebuild succeeds.
bool OffscreenSurface::rebuild(std::string* error) {
    destroy();
    return build(error);
}

} // namespace ae::gl
