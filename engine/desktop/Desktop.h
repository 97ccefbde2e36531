#pragma once
// The desktop window: runs the director's frames at 60 a second of real time (at most 4 per
// picture; a larger backlog and all time in the background are dropped), draws once after them,
// and turns the mouse, the keyboard and the window's focus into the phone's input:
// - the mouse is the finger (window points converted to the 480 x 320 design space);
// - arrow keys or WASD tilt the phone, back to rest when released;
// - Escape or Backspace is the back key;
// - losing focus or minimising is the background, coming back the foreground.
// Message boxes are drawn over the game: OK (or Enter) confirms, Cancel (or Escape) declines.
//
// The picture is drawn with OpenGL ES 2.0 (a desktop GL 2.1 context where GL ES is not offered) in
// the window.  Screenshots, and SDL's dummy video driver, draw off-screen through EGL instead,
// with no window system at all; a window that gets no GL context shows off-screen pictures copied
// into it.
#include "engine/base/Geometry.h"
#include "engine/desktop/MessageBoxView.h"
#include "engine/gl/Egl.h"
#include "engine/gl/Renderer.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameClock.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ae::desktop {

struct DesktopOptions {
    int width = 960, height = 640;
    std::string title = "aerostat";
    // One frame per picture as fast as the machine goes: what screenshots and CI need to be
    // repeatable.  Always so with a screenshot or on the dummy video driver.
    bool unthrottled = false;
    // Writes a PNG of the picture drawn at that frame, then the run stops; no other frame is drawn.
    // No window opens (the picture is drawn off-screen), so no display is needed.
    long screenshotFrame = -1;
    std::string screenshotFile;
    // Stops after this many frames (-1: until the director ends or the window closes).
    long frameLimit = -1;
    // Sets the resting tilt before the first frame (off when a script drives the tilt).
    bool restTilt = true;
    bool audio = true;
};

// Tilt of the keyboard, in g: the phone held tilted back (y -0.5) is the rest, where the balloon
// keeps its height; a key tilts it by kReach along its axis.
struct KeyTilt {
    static constexpr double kRestY = -0.5;
    static constexpr double kReach = 0.45;
    bool left = false, right = false, up = false, down = false;
    Acceleration reading() const;
};

// What the window turned into the phone's input (for recordings of a run).
struct WindowInput {
    enum class Kind { TouchDown, TouchMove, TouchUp, Tilt, Back, Background, Foreground, Confirm, Decline };
    Kind kind = Kind::Tilt;
    double x = 0, y = 0; // design point, or tilt in g
};

// Whether a window could show anywhere: an X or Wayland display, a video driver asked for by name
// (SDL_VIDEODRIVER, the dummy driver included), or a console with a GPU.  Told before SDL starts,
// so a machine without one hears so in one line.
bool displayAvailable();
inline constexpr const char* kNoDisplay = "no display to open a window on; --screenshot FRAME FILE draws without one";

class Desktop {
public:
    Desktop() = default;
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Opens the window, its GL context and renderer, and the mixer (installed as the audio
    // engine's backend).  Fails, saying why in one line, where there is no display (and no
    // screenshot asked for) or nothing to draw with.
    bool open(const DesktopOptions& options, std::string* error);
    // Called before every frame with the frame's number (scripted input).
    void setBeforeFrame(std::function<void(long)> fn) { beforeFrame_ = std::move(fn); }
    // Told of every input the window makes, with the number of the frame that receives it.
    void setInputListener(std::function<void(long, const WindowInput&)> fn) { listener_ = std::move(fn); }
    // Runs until the director ends, the window closes, the frame limit is reached or the screenshot
    // is written; returns the exit status.
    int run();

    // The loop's handling of one event (tests feed their own).
    void handleEvent(const SDL_Event& e);
    // Draws what the window shows now: the director's picture and the message box over it.
    void drawPicture();
    // Puts the picture drawn last on the screen.
    void present();
    // The picture drawn last.
    Image picture();
    bool savePicture(const std::string& path);
    // Replaces the GL context by a new one, as when the phone loses its own: every GL object is
    // gone until the restore steps (or the next picture) make them again.
    void rebuildContext();
    // Where the pictures go.
    enum class Output { None, Window, WindowSurface, Offscreen };
    Output output() const { return output_; }
    SDL_Window* window() const { return window_; }
    Vec2 windowToDesign(float x, float y) const;
    bool inBackground() const { return background_; }
    bool quitRequested() const { return quit_; }
    long framesRun() const { return framesRun_; }
    gl::Renderer* renderer() { return renderer_.get(); }

private:
    void enterBackground();
    void enterForeground();
    void setKey(SDL_Keycode key, bool down);
    void onMouse(const SDL_Event& e);
    void note(WindowInput::Kind kind, double x = 0, double y = 0);
    void setTilt();
    bool stepFrames(int n);

    DesktopOptions options_;
    bool openWindow(std::string* error);
    bool openGlContext();
    bool openOffscreen(std::string* error);
    bool makeCurrent();
    void pictureSize(int& w, int& h) const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext glContext_ = nullptr;
    bool videoStarted_ = false, eventsStarted_ = false;
    std::unique_ptr<gl::OffscreenSurface> offscreen_;
    gl::GlApi api_;
    std::unique_ptr<gl::Renderer> renderer_;
    Output output_ = Output::None;
    bool audioInstalled_ = false;
    std::function<void(long)> beforeFrame_;
    std::function<void(long, const WindowInput&)> listener_;
    FrameClock clock_;
    KeyTilt keys_;
    bool background_ = false;
    bool quit_ = false;
    bool mouseDown_ = false;
    BoxButton pressed_ = BoxButton::None;
    bool drawInFrame_ = false;
    bool screenshotDone_ = false;
    bool screenshotFailed_ = false;
    long framesRun_ = 0;
};

} // namespace ae::desktop
