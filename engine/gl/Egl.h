#pragma once
// GL contexts through EGL: the one current on this thread (the phone's view), and off-screen
// pictures in a context of their own on Mesa's surfaceless platform, which needs no display and
// no window (screenshots, tests, a window system that cannot give a context).
#include "engine/gl/GlApi.h"
#include "engine/render/Image.h"

#include <memory>
#include <string>

namespace ae::gl {

// The GL calls of the current context, looked up through EGL.
GlApi::Loader eglLoader();
bool hasCurrentContext();
// Leaves the thread with no EGL context current (another window system's context may follow).
void releaseCurrentContext();
// The pixel size of the surface the current context draws to; false without one.
bool currentSurfaceSize(int& width, int& height);

class OffscreenSurface {
public:
    // GL ES 2.0, or desktop GL 2.1 (what a window gets where GL ES is not offered).
    enum class Flavour { GlEs2, DesktopGl21 };
    // A context, current on return, and a framebuffer of `width` x `height` pixels bound in it;
    // null with the reason when the machine has no such thing.
    static std::unique_ptr<OffscreenSurface> create(int width, int height, std::string* error = nullptr,
                                                    Flavour flavour = Flavour::GlEs2);
    ~OffscreenSurface();
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    const GlApi& api() const { return api_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Makes the context current and binds the framebuffer.
    bool makeCurrent();
    // A framebuffer of another size (its picture is undefined until drawn).
    void resize(int width, int height);
    // Replaces the context by a new one (as when the phone's is lost): every GL object made in the
    // old one is gone.
    bool rebuild(std::string* error = nullptr);

private:
    OffscreenSurface() = default;
    bool build(std::string* error);
    void destroy();

    GlApi api_;
    Flavour flavour_ = Flavour::GlEs2;
    void* context_ = nullptr;
    GLuint framebuffer_ = 0, colour_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace ae::gl
