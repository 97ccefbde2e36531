// The window on SDL's dummy video driver: mouse, keys and focus turned into the phone's input,
// message boxes answered in the window, screenshots, the run's end.
#include "gl/GlTest.h"

#include "engine/desktop/Desktop.h"
#include "engine/desktop/MessageBoxView.h"
#include "engine/platform/MessageBox.h"
#include "tests/engine/support/InputRecorder.h"

#include <cmath>

namespace ae::test {
namespace {

using Recorder = InputRecorder;

// Stands in for the game's application and counts how often it is sent to the background and
// brought back. Tests declare one as a local and pass it to nothing, so constructing it is enough
// for the engine to call it.
class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0, foreground = 0;
};

class WindowTest : public GlTest {
protected:
    // SDL reads these variables when its subsystems start, so they are set before the base set-up
    // and before a window opens. The video driver is forced (overwrite 1); an audio driver already
    // chosen in the environment is kept (overwrite 0).
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        GlTest::SetUp();
    }

protected:
    // Opens the window and starts a scene whose recorder listens to touches, tilt and keys. The
    // options are taken by value, so turning audio off here does not change the caller's copy,
    // which some tests read again after the run.
    void open(desktop::DesktopOptions o = {}) {
        o.audio = false;
        std::string error;
        ASSERT_TRUE(window_.open(o, &error)) << error;
        Scene* s = Scene::create();
        rec_ = Recorder::create();
        s->addChild(rec_);
        rec_->setTouchEnabled(true);
        rec_->setAccelerometerEnabled(true);
        rec_->setKeypadEnabled(true);
        Director::instance().runWithScene(s);
    }
    // SDL_Event is a union: a motion event must fill `motion`, a press or release `button`. The
    // button argument has no effect for motion.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
        }
        return e;
    }
    // Sets the key code but no scancode, so keys are told apart by what they mean and not by their
    // place on the keyboard.
    static SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    // Hands the event straight to the window, past SDL's queue, so its effect can be checked on
    // the next line without running a frame.
    void feed(const SDL_Event& e) { window_.handleEvent(e); }
    // A design point as a window point of the 960 x 640 window.
    static std::pair<int, int> windowPoint(float x, float y) {
        // The window is twice the 480 x 320 design size and its y runs down, while design y runs
        // up. Design (240, 160) becomes (480, 320), and design (0, 0) becomes (0, 640), the bottom
        // left corner.
        return {static_cast<int>(std::lround(x * 2)), static_cast<int>(std::lround((320 - y) * 2))};
    }
    void click(float x, float y) {
        auto [wx, wy] = windowPoint(x, y);
        feed(mouse(SDL_MOUSEBUTTONDOWN, wx, wy));
        feed(mouse(SDL_MOUSEBUTTONUP, wx, wy));
    }

    desktop::Desktop window_;
    // A bare pointer to a child of the scene that open() starts; read it while that scene is still
    // running.
    Recorder* rec_ = nullptr;
};

TEST_F(WindowTest, MouseIsTheFingerInDesignCoordinates) {
    open();
    feed(mouse(SDL_MOUSEMOTION, 10, 10)); // no button held: nothing
    // The window's centre is the design's centre, 240 160. The move to the top right corner gives
    // 480 320, and the release at the bottom left gives 0 0.
    feed(mouse(SDL_MOUSEBUTTONDOWN, 480, 320));
    feed(mouse(SDL_MOUSEMOTION, 960, 0));
    feed(mouse(SDL_MOUSEBUTTONUP, 0, 640));
    feed(mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT)); // only the left button is a finger
    EXPECT_TRUE(rec_->events.empty()) << "delivered in the next frame";
    Headless::frames(1);
    EXPECT_EQ(rec_->events, (std::vector<std::string>{"began 240 160", "moved 480 320", "ended 0 0"}));
}

TEST_F(WindowTest, KeysTiltThePhoneAndComeBackToRest) {
    open();
    struct Case {
        SDL_Keycode key;
        double x, y;
    };
    // Arrows and letters come in pairs with the same effect. Left and right put 0.45 on x; up and
    // down shift y by 0.45 from its rest of -0.5, to -0.95 or -0.05.
    const Case cases[] = {
        {SDLK_RIGHT, 0.45, -0.5}, {SDLK_d, 0.45, -0.5},  {SDLK_LEFT, -0.45, -0.5}, {SDLK_a, -0.45, -0.5},
        {SDLK_UP, 0, -0.95},      {SDLK_w, 0, -0.95},    {SDLK_DOWN, 0, -0.05},    {SDLK_s, 0, -0.05},
    };
    EXPECT_DOUBLE_EQ(Input::instance().tilt().x, 0);
    EXPECT_DOUBLE_EQ(Input::instance().tilt().y, -0.5) << "held tilted back at rest";
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        // The tilt follows the key event at once, with no frame in between. The release is checked
        // too, so that the next case starts from rest.
        feed(key(SDL_KEYDOWN, c.key));
        EXPECT_NEAR(Input::instance().tilt().x, c.x, 1e-9);
        EXPECT_NEAR(Input::instance().tilt().y, c.y, 1e-9);
        feed(key(SDL_KEYUP, c.key));
        EXPECT_NEAR(Input::instance().tilt().x, 0, 1e-9);
        EXPECT_NEAR(Input::instance().tilt().y, -0.5, 1e-9);
    }
    // Two keys at once: both axes; releasing one leaves the other.
    feed(key(SDL_KEYDOWN, SDLK_RIGHT));
    feed(key(SDL_KEYDOWN, SDLK_UP));
    EXPECT_NEAR(Input::instance().tilt().x, 0.45, 1e-9);
    EXPECT_NEAR(Input::instance().tilt().y, -0.95, 1e-9);
    feed(key(SDL_KEYUP, SDLK_RIGHT));
    EXPECT_NEAR(Input::instance().tilt().x, 0, 1e-9);
    EXPECT_NEAR(Input::instance().tilt().y, -0.95, 1e-9);
    // The game gets the reading once a frame.
    Headless::frames(2);
    // Two frames give two samples, however many key events came before them.
    ASSERT_EQ(rec_->tilts.size(), 2u);
    EXPECT_NEAR(rec_->tilts[1].y, -0.95, 1e-9);
}

TEST_F(WindowTest, EscapeAndBackspaceAreTheBackKey) {
    open();
    feed(key(SDL_KEYDOWN, SDLK_ESCAPE));
    // The release of the key adds nothing: three key-downs, one of them a repeat, and one key-up
    // make two presses.
    feed(key(SDL_KEYUP, SDLK_ESCAPE));
    feed(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    feed(key(SDL_KEYDOWN, SDLK_BACKSPACE, true)); // auto-repeat is not another press
    Headless::frames(1);
    EXPECT_EQ(rec_->events, (std::vector<std::string>{"back", "back"}));
}

TEST_F(WindowTest, FocusLossAndMinimisingAreTheBackgroundOnce) {
    CountingApp app;
    open();
    feed(mouse(SDL_MOUSEBUTTONDOWN, 480, 320));
    // The frame delivers "began" before the focus goes, so there is a touch under way to cancel.
    // The "cancelled" below arrives without a further frame.
    Headless::frames(1);
    feed(key(SDL_KEYDOWN, SDLK_LEFT));
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // Minimising a window usually brings both events. The second finds the window already in the
    // background and must not count again; the same holds for the two events of the way back.
    feed(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(window_.inBackground());
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(rec_->events, (std::vector<std::string>{"began 240 160", "cancelled"}));
    EXPECT_NEAR(Input::instance().tilt().x, 0, 1e-9) << "keys held when the window went away are let go";

    feed(windowEvent(SDL_WINDOWEVENT_RESTORED));
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(window_.inBackground());
    EXPECT_EQ(app.foreground, 1);
    EXPECT_EQ(app.background, 1);

    // The release of the press that the background cancelled is no touch.
    feed(mouse(SDL_MOUSEBUTTONUP, 480, 320));
    Headless::frames(1);
    EXPECT_EQ(rec_->events.size(), 2u);
}

TEST_F(WindowTest, ScreenshotRunsIgnoreTheWindowsFocus) {
    CountingApp app;
    desktop::DesktopOptions o;
    // Asking for a screenshot is what makes the window ignore its focus. run() is not called here,
    // so frame 100 is not reached and no picture is written.
    o.screenshotFrame = 100;
    o.screenshotFile = assets_.file("later.png");
    open(o);
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(window_.inBackground());
    EXPECT_EQ(app.background, 0);
}

TEST_F(WindowTest, MessageBoxIsAnsweredInTheWindow) {
    open();
    int confirmed = 0;
    auto& boxes = MessageBoxService::instance();
    // The handler is tied to the title "Exit" and stays set for all the boxes of this test, so the
    // count adds up to the end.
    boxes.setConfirmHandler("Exit", [&] { ++confirmed; });
    // The layout is in design points, as click() expects.
    const desktop::MessageBoxLayout l = desktop::messageBoxLayout();

    // OK confirms: the handler runs at the start of the next frame, once.
    messageBox("Do you really want to exit ?", "Exit");
    click(l.panel.midX(), l.panel.midY()); // not a button: the box stays
    EXPECT_TRUE(boxes.showing());
    click(l.confirm.midX(), l.confirm.midY());
    EXPECT_FALSE(boxes.showing());
    EXPECT_EQ(confirmed, 0);
    // The second frame would show a handler that ran twice.
    Headless::frames(2);
    EXPECT_EQ(confirmed, 1);

    // Cancel declines.
    messageBox("Do you really want to exit ?", "Exit");
    click(l.decline.midX(), l.decline.midY());
    EXPECT_FALSE(boxes.showing());

    // Pressed on OK, released elsewhere: no answer.
    messageBox("Do you really want to exit ?", "Exit");
    auto [cx, cy] = windowPoint(l.confirm.midX(), l.confirm.midY());
    feed(mouse(SDL_MOUSEBUTTONDOWN, cx, cy));
    // The box left open here is the one that Escape declines next.
    feed(mouse(SDL_MOUSEBUTTONUP, 10, 10));
    EXPECT_TRUE(boxes.showing());

    // Escape declines and is not the game's back key; Enter confirms.
    feed(key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_FALSE(boxes.showing());
    messageBox("Do you really want to exit ?", "Exit");
    feed(key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_FALSE(boxes.showing());
    Headless::frames(2);
    // One from the OK click and one from Enter. Had the Cancel click or Escape confirmed as well,
    // the count would be higher.
    EXPECT_EQ(confirmed, 2);
    EXPECT_TRUE(rec_->events.empty()) << "no click on a box is a touch, no key a back key";
}

TEST_F(WindowTest, EveryInputIsToldWithTheFrameThatGetsIt) {
    CountingApp app;
    open();
    std::vector<std::string> told;
    window_.setInputListener([&](long frame, const desktop::WindowInput& in) {
        // Indexed by the number of the input's kind, so the names must stay in the order of that
        // enumeration.
        static const char* names[] = {"down", "move", "up", "tilt", "back", "background", "foreground", "confirm",
                                      "decline"};
        // Coordinates are written as hundredths in whole numbers, which keeps the comparison free
        // of float text: 240 becomes 24000, a tilt of -0.95 becomes -95.
        told.push_back(std::to_string(frame) + " " + names[static_cast<int>(in.kind)] + " " +
                       std::to_string(static_cast<int>(std::lround(in.x * 100))) + " " +
                       std::to_string(static_cast<int>(std::lround(in.y * 100))));
    });
    // Fed before any frame has run, so it is told with frame 0. After two frames the number is 2,
    // and after one more it is 3.
    feed(mouse(SDL_MOUSEBUTTONDOWN, 480, 320));
    Headless::frames(2);
    feed(mouse(SDL_MOUSEMOTION, 482, 320));
    feed(mouse(SDL_MOUSEBUTTONUP, 482, 320));
    feed(key(SDL_KEYDOWN, SDLK_UP));
    feed(key(SDL_KEYDOWN, SDLK_ESCAPE));
    Headless::frames(1);
    // The Up key is still held, so losing the focus first lets it go: "tilt 0 -50" is told before
    // "background".
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    messageBox("?", "Exit");
    feed(key(SDL_KEYDOWN, SDLK_RETURN));
    // Window x 482 is design x 241, hence 24100. Escape is told as "back" because no box is open,
    // and Enter as "confirm" because one is.
    EXPECT_EQ(told, (std::vector<std::string>{"0 down 24000 16000", "2 move 24100 16000", "2 up 24100 16000",
                                              "2 tilt 0 -95", "2 back 0 0", "3 tilt 0 -50", "3 background 0 0",
                                              "3 foreground 0 0", "3 confirm 0 0"}));
}

TEST_F(WindowTest, ScreenshotIsThePictureOfThatFrame) {
    desktop::DesktopOptions o;
    o.screenshotFrame = 2;
    o.screenshotFile = assets_.file("shot.png");
    open(o);
    // The colour changes every frame; the shot must show frame 2's.
    auto* layer = LayerColor::create({0, 0, 0, 255});
    Director::instance().runningScene()->addChild(layer);
    // Red is 50 times the frame number: 50 in frame 1, 100 in frame 2, 150 in frame 3. A shot
    // taken one frame early or late would show in the colour.
    Director::instance().runningScene()->schedule("paint", [layer](float) {
        const long f = Director::instance().frame();
        layer->setColor({static_cast<std::uint8_t>(f * 50), 0, 0});
    });
    std::vector<long> before;
    window_.setBeforeFrame([&](long f) { before.push_back(f); });
    EXPECT_EQ(window_.run(), 0);
    // The run ends by itself after the frame of the shot, with no frame limit set here.
    EXPECT_EQ(before, (std::vector<long>{0, 1, 2}));
    Image shot;
    ASSERT_TRUE(readPng(o.screenshotFile, shot));
    EXPECT_EQ(shot.width, 960);
    EXPECT_EQ(shot.height, 640);
    EXPECT_EQ(rgbAt(shot, 480, 320), (Rgb{100, 0, 0}));
}

TEST_F(WindowTest, RunStopsAtTheFrameLimitOrWhenTheDirectorEnds) {
    desktop::DesktopOptions o;
    o.unthrottled = true;
    o.frameLimit = 7;
    open(o);
    EXPECT_EQ(window_.run(), 0);
    // Frames 0 to 6.
    EXPECT_EQ(window_.framesRun(), 7);

    // With -1 the limit does not end the run; the director's end has to. The engine is reset first
    // so that the second window starts again at frame 0.
    o.frameLimit = -1;
    resetEngine();
    desktop::Desktop other;
    std::string error;
    ASSERT_TRUE(other.open(o, &error)) << error;
    Scene* s = Scene::create();
    s->schedule("end", [](float) {
        if (Director::instance().frame() == 4) Director::instance().end();
    });
    Director::instance().runWithScene(s);
    EXPECT_EQ(other.run(), 0);
    // The frame in which end() is called still counts: frames 0 to 4 make five.
    EXPECT_EQ(other.framesRun(), 5);
    EXPECT_TRUE(Director::instance().hasEnded());
}

TEST_F(WindowTest, ClosingTheWindowEndsTheGame) {
    desktop::DesktopOptions o;
    o.unthrottled = true;
    open(o);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Goes through SDL's queue and not through feed(), so run() itself has to fetch the event. The
    // push copies it, and the local may go.
    SDL_PushEvent(&quit);
    EXPECT_EQ(window_.run(), 0);
    EXPECT_TRUE(Director::instance().hasEnded());
    EXPECT_EQ(Director::instance().runningScene(), nullptr) << "the scene has left";
}

TEST_F(WindowTest, ScreenshotOfAFrameNeverReachedFails) {
    desktop::DesktopOptions o;
    o.screenshotFrame = 50;
    o.screenshotFile = assets_.file("never.png");
    // The limit comes before frame 50, so the run stops without its picture and reports that with
    // exit code 1.
    o.frameLimit = 10;
    open(o);
    EXPECT_EQ(window_.run(), 1);
    EXPECT_FALSE(std::filesystem::exists(o.screenshotFile));
}

} // namespace
} // namespace ae::test
