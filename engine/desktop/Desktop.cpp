/*
 * Runs the game in an SDL window: open() sets up the window, renderer, texture loader, audio and
 * draw hook, run() loops until the game ends, and the destructor takes the hooks out again. Each
 * turn of the loop turns window events into touches, tilt, back keys or message box answers, asks
 * the clock how many frames are due, and steps the director that often. The picture is drawn by
 * the hook inside the last of those frames and presented afterwards. What the player does is also
 * reported to the listener, with the director's frame number.
 */
#include "engine/desktop/Desktop.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/desktop/MixerAudio.h"
#include "engine/platform/MessageBox.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ae::desktop {

Acceleration KeyTilt::reading() const {
    Acceleration a;
    // Opposite keys held together cancel out.
    a.x = kReach * ((right ? 1 : 0) - (left ? 1 : 0));
    // Raising the top edge towards the player reads more negative y and lifts the balloon.
    a.y = kRestY + kReach * ((down ? 1 : 0) - (up ? 1 : 0));
    // Completes a vector of length 1 pointing to negative z: x = 0.6 and y = 0 give z = -0.8. The
    // max keeps the root from a negative number when x and y alone already exceed that length.
    a.z = -std::sqrt(std::max(0.0, 1.0 - a.x * a.x - a.y * a.y));
    return a;
}

Desktop::~Desktop() {
    // The hook and the loader hold this object and use its renderer, so they go first; then the
    // Renderer, which draws through the SDL renderer, then that one, and the window last.
    Director::instance().setDrawHook({});
    if (renderer_) TextureCache::instance().setLoader({});
    if (audioInstalled_) AudioEngine::instance().setBackend(nullptr);
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Returns false at the first step that fails, with SDL's reason in error when the caller passed
// one.
bool Desktop::open(const DesktopOptions& options, std::string* error) {
    options_ = options;
    // The wanted frame is reached as fast as the machine allows.
    if (options_.screenshotFrame >= 0) options_.unthrottled = true;
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start the video");
    // Without a display nobody watches: no reason to wait for real time.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string(driver) == "dummy")
        options_.unthrottled = true;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail("cannot open the window");
    // Vsync would make each present wait for the display, so an unthrottled run leaves this
    // renderer out. The software renderer below then serves both that case and a failed
    // accelerated one.
    if (!options_.unthrottled)
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) return fail("cannot draw in the window");
    renderer_ = std::make_unique<Renderer>(sdlRenderer_);
    // Pictures are read as the game loads them (and again on the GL-restore path).
    TextureCache::instance().setLoader(
        [this](Texture& t, const std::string& path) { renderer_->loadTexture(t, path); });

    if (options_.audio) {
        AudioEngine::instance().setBackend(std::make_unique<MixerAudio>());
        audioInstalled_ = true;
    }
    // Gives the game a tilt with no key held before its first frame; the listener hears of it in
    // run().
    if (options_.restTilt) Input::instance().setTilt(keys_.reading());

    // The picture is drawn in step (6) of the last frame before a present, as the clock asks.
    Director::instance().setDrawHook([this] {
        const long frame = Director::instance().frame();
        const bool shot = !screenshotDone_ && frame == options_.screenshotFrame;
        // When several frames are due at once, the earlier ones pass here without a drawing.
        if (!drawInFrame_ && !shot) return;
        drawPicture();
        if (shot) {
            // Set even when saving fails, so that the run ends; the failure shows in the result of
            // run().
            screenshotDone_ = true;
            screenshotFailed_ = !savePicture(options_.screenshotFile);
        }
    });
    return true;
}

// Scales to the design size and turns y round, since the window counts from the top. In a 960 x
// 640 window the point (480, 160) becomes (240, 240). Mouse events come in window units, not
// pixels, hence the window size; the max avoids a division by zero.
Vec2 Desktop::windowToDesign(float x, float y) const {
    int w = options_.width, h = options_.height;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    const Size d = Director::designSize();
    return {x * d.width / static_cast<float>(std::max(w, 1)),
            d.height - y * d.height / static_cast<float>(std::max(h, 1))};
}

void Desktop::drawPicture() {
    if (!renderer_) return;
    renderer_->drawDirector();
    auto& boxes = MessageBoxService::instance();
    // Drawn after the director so that the box lies on top.
    if (boxes.showing()) drawMessageBox(*renderer_, boxes.current(), pressed_);
}

// Called from the draw hook, before any present, because SDL does not promise the contents of the
// back buffer afterwards.
bool Desktop::savePicture(const std::string& path) {
    int w = 0, h = 0;
    // The size in pixels, which on a high-density display can exceed the window size.
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    // The file is written only when the pixels could be read; the surface is freed either way.
    bool ok = SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) logLine("desktop: cannot write the screenshot " + path + ": " + SDL_GetError());
    return ok;
}

void Desktop::note(WindowInput::Kind kind, double x, double y) {
    if (listener_) listener_(Director::instance().frame(), WindowInput{kind, x, y});
}

// Sends the whole reading of all four keys, not just the change. The listener gets x and y but not
// z.
void Desktop::setTilt() {
    const Acceleration a = keys_.reading();
    Input::instance().setTilt(a);
    note(WindowInput::Kind::Tilt, a.x, a.y);
}

void Desktop::enterBackground() {
    // Minimizing can bring both a minimized and a focus-lost event; only the first one counts.
    if (background_) return;
    background_ = true;
    // The window may not see the keys come up while it is away, so they are let go here. A new
    // tilt is sent only if one was held.
    const bool keysHeld = keys_.left || keys_.right || keys_.up || keys_.down;
    keys_ = KeyTilt{};
    if (keysHeld) setTilt();
    // Forgets the touch without queueing its end; a later release of the button is then ignored.
    mouseDown_ = false;
    pressed_ = BoxButton::None;
    note(WindowInput::Kind::Background);
    Application::enterBackground();
}

void Desktop::enterForeground() {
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
    // Leaves without a tilt, so keys that do not steer send nothing.
    default: return;
    }
    setTilt();
}

// A press belongs either to the message box or to the game, and pressed_ and mouseDown_ remember
// which until the button comes up.
void Desktop::onMouse(const SDL_Event& e) {
    auto& boxes = MessageBoxService::instance();
    if (e.type == SDL_MOUSEMOTION) {
        // Moving the mouse without a press is no touch.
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
            // With a box up the game gets no touch, even when the press misses both buttons and
            // pressed_ becomes None.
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
        // Cleared before the answer is given, so a box opened by that answer starts with no button
        // pressed.
        pressed_ = BoxButton::None;
        // The answer counts only if the release is on the button that was pressed; sliding off
        // cancels it. The box may also have been answered by key in the meantime, hence the second
        // look at showing().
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
    // Also reached when a box came up after the press, so the game still gets the end of its
    // touch.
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
        // Repeats of a held key are skipped, so holding Escape goes back once.
        if (down && !e.key.repeat) {
            if (boxes.showing()) {
                if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
                    // The listener hears of the answer before the box acts on it. The break then
                    // keeps the key from also going to the game as a back key.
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
            if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
                Input::instance().queueBackKey();
                note(WindowInput::Kind::Back);
                break;
            }
        }
        // The steering keys come through here on press and release, also while a box is showing.
        if (!e.key.repeat) setKey(key, down);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: onMouse(e); break;
    default: break;
    }
}

// Runs up to n frames and returns false when the run should stop: the director has ended, the
// frame limit is reached, or the screenshot has been taken.
bool Desktop::stepFrames(int n) {
    Director& d = Director::instance();
    for (int i = 0; i < n; ++i) {
        if (d.hasEnded()) return false;
        // Checked before each frame, so a batch of due frames cannot overrun the limit.
        if (options_.frameLimit >= 0 && framesRun_ >= options_.frameLimit) return false;
        // A screenshot run draws only its frame: nobody watches the others.
        drawInFrame_ = i == n - 1 && options_.screenshotFrame < 0;
        if (beforeFrame_) beforeFrame_(d.frame());
        d.stepFrame();
        ++framesRun_;
        if (screenshotDone_) return false;
    }
    return true;
}

// Returns 0, or 1 when a requested screenshot was not reached or could not be written.
int Desktop::run() {
    Director& d = Director::instance();
    if (options_.restTilt) note(WindowInput::Kind::Tilt, keys_.reading().x, keys_.reading().y);
    // The time spent between opening the window and getting here is not owed as frames.
    clock_.restart(FrameClock::nowNs());
    while (!quit_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
        // The event loop above may have set quit_, and then no further frame is run here.
        if (quit_ || d.hasEnded()) break;
        if (options_.frameLimit >= 0 && framesRun_ >= options_.frameLimit) break;

        if (background_) {
            // Nothing runs in the background; keep the last picture up and wait for the window.
            drawPicture();
            SDL_RenderPresent(sdlRenderer_);
            // With a null event SDL leaves what arrived in the queue for the poll above. The wait
            // lasts at most 100 ms, then the picture is shown again.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        // An unthrottled run takes one frame per turn and never asks the clock.
        int n = 1;
        if (!options_.unthrottled) {
            n = clock_.advance(FrameClock::nowNs());
            if (n == 0) {
                // No frame is due yet; a short sleep keeps the loop from using a whole processor
                // core.
                SDL_Delay(1);
                continue;
            }
        }
        const bool goOn = stepFrames(n);
        // Comes before the check of goOn, so the last picture is still shown when the run stops.
        if (!screenshotDone_ && options_.screenshotFrame < 0) SDL_RenderPresent(sdlRenderer_);
        if (!goOn) break;
    }
    if (quit_ && !d.hasEnded()) {
        // Closing the window ends the game as the director's end does: the scene leaves.
        d.end();
        // Nothing will be presented any more, so this step asks for no picture.
        drawInFrame_ = false;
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
