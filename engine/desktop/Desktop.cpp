/*
 * Runs the game in an SDL window or off-screen. open chooses where pictures go, builds the
 * renderer for that target and hooks drawing into the director's frame. run then loops: it polls
 * events, turns them into tilt, touches and back keys, asks the clock how many frames are due,
 * steps them and presents the picture that the hook drew during the last one. Held keys, the mouse
 * button and the pressed box button are remembered between events. open has to succeed before run,
 * and teardown releases the renderer before its context and the context before its window.
 */
#include "engine/desktop/Desktop.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/desktop/MixerAudio.h"
#include "engine/platform/GLView.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace ae::desktop {

// Opposite keys held together cancel out. With no key down the result is x 0, y -0.5 and z about
// -0.866.
Acceleration KeyTilt::reading() const {
    Acceleration a;
    a.x = kReach * ((right ? 1 : 0) - (left ? 1 : 0));
    // Raising the top edge towards the player reads more negative y and lifts the balloon.
    a.y = kRestY + kReach * ((down ? 1 : 0) - (up ? 1 : 0));
    // Completes a vector of length 1. Right and up together give x 0.45 and y -0.95, whose squares
    // add up to 1.105, so the max is what keeps the square root from a negative argument; z is
    // then 0.
    a.z = -std::sqrt(std::max(0.0, 1.0 - a.x * a.x - a.y * a.y));
    return a;
}

// The draw hook captures this object, so it is removed before anything it uses goes away.
Desktop::~Desktop() {
    Director::instance().setDrawHook({});
    if (audioInstalled_) AudioEngine::instance().setBackend(nullptr);
    // The renderer lets go of its GL objects while their context is current.
    if (renderer_ && makeCurrent()) renderer_.reset();
    // Does nothing after the reset above; it matters when the context could not be made current,
    // since the renderer must still go before the surface and the context.
    renderer_.reset();
    offscreen_.reset();
    if (glContext_) SDL_GL_DeleteContext(glContext_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The members record what has been started, so a failure halfway needs no undoing here: the
// destructor releases just that much.
bool Desktop::open(const DesktopOptions& options, std::string* error) {
    options_ = options;
    if (options_.screenshotFrame >= 0) {
        // A screenshot needs no window: drawn off-screen, events only for the sake of the loop.
        options_.unthrottled = true;
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            if (error) *error = std::string("cannot start SDL's events: ") + SDL_GetError();
            return false;
        }
        eventsStarted_ = true;
        if (!openOffscreen(error)) return false;
    } else if (!openWindow(error)) {
        return false;
    }
    // The renderer is built from api_, which either opening path has filled by now.
    renderer_ = std::make_unique<gl::Renderer>(api_);

    if (options_.audio) {
        AudioEngine::instance().setBackend(std::make_unique<MixerAudio>());
        audioInstalled_ = true;
    }
    if (options_.restTilt) Input::instance().setTilt(keys_.reading());

    // The picture is drawn in step (6) of the last frame before a present, as the clock asks.
    Director::instance().setDrawHook([this] {
        const long frame = Director::instance().frame();
        // In a screenshot run drawInFrame_ stays false, so this test alone lets the wanted frame
        // be drawn.
        const bool shot = !screenshotDone_ && frame == options_.screenshotFrame;
        if (!drawInFrame_ && !shot) return;
        drawPicture();
        if (shot) {
            // Set even when the file cannot be written: the run stops either way, and the failure
            // shows in the exit status.
            screenshotDone_ = true;
            screenshotFailed_ = !savePicture(options_.screenshotFile);
        }
    });
    return true;
}

bool displayAvailable() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(v); value && *value) return true;
    if (const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER); hint && *hint) return true;
    std::error_code ec;
    // The error_code form answers false on trouble instead of throwing.
    return std::filesystem::exists("/dev/dri", ec);
}

namespace {

bool videoDriverRequested(const std::string& driver) {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* env = std::getenv("SDL_VIDEODRIVER");
    return (hint && driver == hint) || (env && driver == env);
}

} // namespace

// Ends in one of three ways: a window with its own GL context, a plain window that off-screen
// pictures are copied into, or, on a dummy driver, a plain window with off-screen pictures that
// are not copied.
bool Desktop::openWindow(std::string* error) {
    if (!displayAvailable() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = kNoDisplay;
        return false;
    }
    videoStarted_ = true;
    // SDL falls back on its off-screen driver by itself where no display answers; asked for by
    // name, it and the dummy driver are a window nobody watches: no reason to wait for real time,
    // and the picture is drawn off-screen.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool dummy = driver == "dummy" || driver == "offscreen";
    if (dummy && !videoDriverRequested(driver)) {
        if (error) *error = kNoDisplay;
        return false;
    }
    if (dummy) options_.unthrottled = true;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!dummy) {
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                                   options_.height, flags | SDL_WINDOW_OPENGL);
        if (window_ && openGlContext()) return true;
        // A window created for OpenGL is not reused for the copying path, as SDL does not allow a
        // window surface to be mixed with 3D on the same window; a plain one is created below.
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, flags);
    if (!window_) {
        if (error) *error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    if (!openOffscreen(error)) return false;
    if (!dummy) {
        // Has to follow openOffscreen, which sets the output to Offscreen.
        output_ = Output::WindowSurface;
        logLine("desktop: no GL context for the window; pictures are drawn off-screen and copied into it");
    }
    return true;
}

bool Desktop::openGlContext() {
    // GL ES 2.0 as on the phone; else desktop GL 2.1, which runs the same shaders.
    const int versions[][3] = {{SDL_GL_CONTEXT_PROFILE_ES, 2, 0}, {0, 2, 1}};
    for (const auto& v : versions) {
        // SDL applies these attributes to the next context created, so they are set again for the
        // second attempt.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, v[0]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, v[1]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, v[2]);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        glContext_ = SDL_GL_CreateContext(window_);
        if (!glContext_) continue;
        std::string missing;
        // Creating the context also made it current, which looking up GL functions relies on. A
        // context that lacks some of them is deleted and the next version is tried.
        if (api_.load([](const char* name) { return SDL_GL_GetProcAddress(name); }, &missing)) {
            SDL_GL_SetSwapInterval(options_.unthrottled ? 0 : 1);
            output_ = Output::Window;
            return true;
        }
        logLine("desktop: the window's GL context lacks " + missing);
        SDL_GL_DeleteContext(glContext_);
        glContext_ = nullptr;
    }
    return false;
}

bool Desktop::openOffscreen(std::string* error) {
    std::string why;
    offscreen_ = gl::OffscreenSurface::create(options_.width, options_.height, &why);
    if (!offscreen_) {
        if (error) *error = "cannot draw off-screen: " + why;
        return false;
    }
    api_ = offscreen_->api();
    output_ = Output::Offscreen;
    return true;
}

// The two kinds of context do not coexist: the off-screen one is created only after the window's
// has failed or was never tried.
bool Desktop::makeCurrent() {
    if (offscreen_) return offscreen_->makeCurrent();
    return glContext_ && SDL_GL_MakeCurrent(window_, glContext_) == 0;
}

void Desktop::pictureSize(int& w, int& h) const {
    w = options_.width;
    h = options_.height;
    // On a high-DPI screen the drawable has more pixels than the window has points: a 960 x 640
    // window may need a 1920 x 1280 picture.
    if (output_ == Output::Window) SDL_GL_GetDrawableSize(window_, &w, &h);
    if (offscreen_) {
        w = offscreen_->width();
        h = offscreen_->height();
    }
}

Vec2 Desktop::windowToDesign(float x, float y) const {
    int w = options_.width, h = options_.height;
    // Mouse events come in window points, so the window's size is used here and not the
    // drawable's.
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return viewToDesign(x, y, Size(static_cast<float>(w), static_cast<float>(h)));
}

void Desktop::drawPicture() {
    if (!renderer_) return;
    if (output_ == Output::WindowSurface) {
        // The copy goes to the window at the window's size.
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // A window with no area keeps the previous surface size, and an unchanged size costs no
        // resize.
        if (w > 0 && h > 0 && (w != offscreen_->width() || h != offscreen_->height())) offscreen_->resize(w, h);
    }
    if (!makeCurrent()) return;
    int w = 0, h = 0;
    pictureSize(w, h);
    renderer_->begin(w, h);
    renderer_->drawDirector();
    auto& boxes = MessageBoxService::instance();
    // Drawn after the director so that the box lies over the game, and with pressed_ so that a
    // held button looks held.
    if (boxes.showing()) drawMessageBox(*renderer_, boxes.current(), pressed_);
    renderer_->end();
}

void Desktop::present() {
    if (output_ == Output::Window) {
        SDL_GL_SwapWindow(window_);
        return;
    }
    if (output_ != Output::WindowSurface) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const Image p = picture();
    // The window may have been resized since the picture was drawn. Copying with the wrong size
    // could run past the end of a buffer, so this picture is skipped; the next drawPicture adapts
    // the surface.
    if (p.width != surface->w || p.height != surface->h) return;
    SDL_ConvertPixels(p.width, p.height, SDL_PIXELFORMAT_ABGR8888, p.rgba.data(), p.width * 4, surface->format->format,
                      surface->pixels, surface->pitch);
    SDL_UpdateWindowSurface(window_);
}

Image Desktop::picture() {
    if (!renderer_ || !makeCurrent()) return {};
    return renderer_->readPixels();
}

void Desktop::rebuildContext() {
    if (!renderer_) return;
    if (offscreen_) {
        std::string error;
        if (!offscreen_->rebuild(&error)) logLine("desktop: the off-screen context cannot be made again: " + error);
    } else if (glContext_) {
        SDL_GL_DeleteContext(glContext_);
        // SDL still holds the attributes of the attempt that succeeded in openGlContext, so the
        // same version is asked for again.
        glContext_ = SDL_GL_CreateContext(window_);
        if (!glContext_) logLine(std::string("desktop: the window's GL context cannot be made again: ") + SDL_GetError());
    }
    renderer_->contextLost();
}

bool Desktop::savePicture(const std::string& path) {
    const Image p = picture();
    // Stays as the reason when the picture is empty, because writePng is then not called.
    std::string error = "nothing drawn";
    const bool ok = !p.empty() && writePng(path, p, true, &error);
    if (!ok) logLine("desktop: cannot write the screenshot " + path + ": " + error);
    return ok;
}

void Desktop::note(WindowInput::Kind kind, double x, double y) {
    if (listener_) listener_(Director::instance().frame(), WindowInput{kind, x, y});
}

void Desktop::setTilt() {
    const Acceleration a = keys_.reading();
    Input::instance().setTilt(a);
    note(WindowInput::Kind::Tilt, a.x, a.y);
}

void Desktop::enterBackground() {
    // Losing focus and being minimised can both be reported for one departure; the second one
    // changes nothing.
    if (background_) return;
    background_ = true;
    // Read before the keys are cleared. The tilt is sent again only if a key was held, so a tilt
    // set by a script is not overwritten by the resting one.
    const bool keysHeld = keys_.left || keys_.right || keys_.up || keys_.down;
    keys_ = KeyTilt{};
    if (keysHeld) setTilt();
    mouseDown_ = false;
    pressed_ = BoxButton::None;
    note(WindowInput::Kind::Background);
    Application::enterBackground();
}

void Desktop::enterForeground() {
    // Focus gained when the window first opens ends here, as the game was not in the background.
    if (!background_) return;
    background_ = false;
    // Nothing is owed for the time away.
    clock_.restart(FrameClock::nowNs());
    note(WindowInput::Kind::Foreground);
    Application::enterForeground();
}

void Desktop::setKey(SDL_Keycode key, bool down) {
    switch (key) {
    case SDLK_LEFT: case SDLK_a: keys_.left = down; break;
    case SDLK_RIGHT: case SDLK_d: keys_.right = down; break;
    case SDLK_UP: case SDLK_w: keys_.up = down; break;
    case SDLK_DOWN: case SDLK_s: keys_.down = down; break;
    // Other keys leave without sending or noting a tilt.
    default: return;
    }
    setTilt();
}

void Desktop::onMouse(const SDL_Event& e) {
    auto& boxes = MessageBoxService::instance();
    if (e.type == SDL_MOUSEMOTION) {
        // A mouse moving with no button down has no counterpart on a touch screen.
        if (!mouseDown_) return;
        const Vec2 p = windowToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        Input::instance().queueTouchMove(p);
        note(WindowInput::Kind::TouchMove, p.x, p.y);
        return;
    }
    if (e.button.button != SDL_BUTTON_LEFT) return;
    const Vec2 p = windowToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (boxes.showing()) {
            // mouseDown_ stays false for a press over a box, so neither the dragging nor the
            // release that follows reaches the game as a touch.
            pressed_ = messageBoxButtonAt(p);
            return;
        }
        mouseDown_ = true;
        Input::instance().queueTouchDown(p);
        note(WindowInput::Kind::TouchDown, p.x, p.y);
        return;
    }
    // Button released.
    if (pressed_ != BoxButton::None) {
        const BoxButton was = pressed_;
        pressed_ = BoxButton::None;
        // The release counts only over the button that was pressed, so sliding off it cancels. The
        // box is checked again because a key may have closed it while the mouse button was held.
        if (boxes.showing() && messageBoxButtonAt(p) == was) {
            if (was == BoxButton::Confirm) {
                note(WindowInput::Kind::Confirm);
                boxes.confirm();
            } else {
                note(WindowInput::Kind::Decline);
                boxes.decline();
            }
        }
        return;
    }
    if (mouseDown_) {
        mouseDown_ = false;
        Input::instance().queueTouchUp(p);
        note(WindowInput::Kind::TouchUp, p.x, p.y);
    }
}

void Desktop::handleEvent(const SDL_Event& e) {
    auto& boxes = MessageBoxService::instance();
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
        // A screenshot shows the same frame whatever the window manager does.
        if (options_.screenshotFrame >= 0) break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: enterForeground(); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        const SDL_Keycode key = e.key.keysym.sym;
        // A held key repeats its down event; acting on the first one alone keeps a long Escape
        // from closing a box and then also going back in the game.
        if (down && !e.key.repeat) {
            if (boxes.showing()) {
                if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
                    note(WindowInput::Kind::Decline);
                    boxes.decline();
                    break;
                }
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                    note(WindowInput::Kind::Confirm);
                    boxes.confirm();
                    break;
                }
            }
            // Reached when no box took the key, so one press either declines a box or goes back,
            // not both.
            if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
                Input::instance().queueBackKey();
                note(WindowInput::Kind::Back);
                break;
            }
        }
        if (!e.key.repeat) setKey(key, down);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: onMouse(e); break;
    default: break;
    }
}

// Returns false when the run should stop. For n = 3, the frames with i 0 and 1 only advance the
// game and the one with i 2 draws.
bool Desktop::stepFrames(int n) {
    Director& d = Director::instance();
    for (int i = 0; i < n; ++i) {
        if (d.hasEnded()) return false;
        if (options_.frameLimit >= 0 && framesRun_ >= options_.frameLimit) return false;
        // A screenshot run draws only its frame: nobody watches the others.
        drawInFrame_ = i == n - 1 && options_.screenshotFrame < 0;
        // Comes before the step so that scripted input is there for the frame it is meant for.
        if (beforeFrame_) beforeFrame_(d.frame());
        d.stepFrame();
        ++framesRun_;
        if (screenshotDone_) return false;
    }
    return true;
}

int Desktop::run() {
    Director& d = Director::instance();
    // The resting tilt itself was set in open; noting it here lets a listener installed after open
    // hear of it.
    if (options_.restTilt) note(WindowInput::Kind::Tilt, keys_.reading().x, keys_.reading().y);
    // Time spent between opening and running is not owed as frames.
    clock_.restart(FrameClock::nowNs());
    while (!quit_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
        if (quit_ || d.hasEnded()) break;
        if (options_.frameLimit >= 0 && framesRun_ >= options_.frameLimit) break;

        if (background_) {
            // Nothing runs in the background; keep the last picture up and wait for the window.
            drawPicture();
            present();
            // Given no event to fill, SDL leaves the one it finds in the queue, so the poll at the
            // top of the loop handles it. The timeout redraws the picture about ten times a
            // second.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        int n = 1;
        if (!options_.unthrottled) {
            n = clock_.advance(FrameClock::nowNs());
            // No frame is due yet; the short sleep keeps the loop from using a whole processor
            // core.
            if (n == 0) {
                SDL_Delay(1);
                continue;
            }
        }
        const bool goOn = stepFrames(n);
        // Comes before the stop test, so the picture of a run's last batch still reaches the
        // screen.
        if (!screenshotDone_ && options_.screenshotFrame < 0) present();
        if (!goOn) break;
    }
    if (quit_ && !d.hasEnded()) {
        // Closing the window ends the game as the director's end does: the scene leaves.
        d.end();
        drawInFrame_ = false;
        // One more step lets the director act on end; with drawInFrame_ off it is not drawn for
        // the window.
        d.stepFrame();
    }
    if (options_.screenshotFrame >= 0 && !screenshotDone_) {
        logLine("desktop: the run stopped before frame " + std::to_string(options_.screenshotFrame) +
                "; no screenshot written");
        return 1;
    }
    return screenshotFailed_ ? 1 : 0;
}

} // namespace ae::desktop
