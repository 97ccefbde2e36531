// The window on a real X display (Xvfb, started here; the test is skipped where none can start)
// and on SDL's dummy driver: a GL ES context in the window drawing what the off-screen path draws,
// and the program itself through its first 3000 frames from the launch.
#include "gl/GlTest.h"
#include "gl/Golden.h"
#include "gl/Showcase.h"

#include "engine/desktop/Desktop.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ae::test {
namespace {

// An X server of its own on a free display number, for as long as it lives; without GL, its
// windows get no GL context.
class XServer {
public:
    explicit XServer(bool withGl = true) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            // The server goes with the test, however the test ends.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const std::string fd = std::to_string(fds[1]);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            std::vector<const char*> args = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                                             "-nolisten", "tcp"};
            if (!withGl) args.insert(args.end(), {"-extension", "GLX"});
            args.push_back(nullptr);
            ::execvp("Xvfb", const_cast<char* const*>(args.data()));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (pid_ > 0 && ::poll(&p, 1, 15000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

class DisplayTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        for (const char* v : {"DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY"})
            if (const char* value = std::getenv(v)) saved_.emplace_back(v, value);
    }
    void TearDown() override {
        for (const char* v : {"DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY"}) unsetenv(v);
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
        GlTest::TearDown();
    }
    // Runs the program in this environment; its exit status.
    static int program(const std::string& env, const std::string& args) {
        const std::string cmd = env + " SDL_AUDIODRIVER=dummy '" + AEROSTAT_DESKTOP_PROGRAM + "' " + args + " >/dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // Windows open on that server from now on.
    static void showOn(const XServer& x) {
        setenv("DISPLAY", x.display().c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("WAYLAND_DISPLAY");
    }
    // A window without sound that draws as fast as it is asked.
    static desktop::DesktopOptions quietWindow() {
        desktop::DesktopOptions o;
        o.audio = false;
        o.unthrottled = true;
        return o;
    }
    void needX() {
        if (x_.display().empty()) GTEST_SKIP() << "no X server starts here (Xvfb, from tools/setup/deps.sh)";
    }
    std::vector<std::pair<std::string, std::string>> saved_;
    XServer x_;
};

TEST_F(DisplayTest, AnXWindowDrawsWithGlEsWhatTheOffscreenPathDraws) {
    needX();
    showOn(x_);
    Scene* scene = showcase();
    Director::instance().runWithScene(scene);
    // Drawn off-screen first: that keeps the software GL driver loaded through the window's life,
    // so the sanitizer build's leak checker can still name what the driver keeps.
    canvas(960, 640);
    drawDirector();
    // The window's context is the thread's only one while it lives.
    gl::releaseCurrentContext();
    Image inWindow;
    {
        desktop::Desktop window;
        std::string error;
        ASSERT_TRUE(window.open(quietWindow(), &error)) << error;
        EXPECT_EQ(window.output(), desktop::Desktop::Output::Window) << "no GL context in the window";
        window.drawPicture();
        inWindow = window.picture();
        window.present();
        EXPECT_EQ(window.renderer()->glErrors(), 0);
    }
    ASSERT_EQ(inWindow.width, 960);
    ASSERT_EQ(inWindow.height, 640);
    int differing = 0;
    for (std::size_t i = 0; i < inWindow.rgba.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(inWindow.rgba[i + c] - output().rgba[i + c]) > 24) {
                ++differing;
                break;
            }
    EXPECT_LT(differing, 960 * 640 / 500) << "the window's picture is not the off-screen one";
}

TEST_F(DisplayTest, AWindowWithoutGlShowsTheOffscreenPicture) {
    XServer bare(false);
    if (bare.display().empty()) GTEST_SKIP() << "no X server starts here (Xvfb, from tools/setup/deps.sh)";
    showOn(bare);
    Director::instance().runWithScene(showcase());
    desktop::Desktop window;
    std::string error;
    ASSERT_TRUE(window.open(quietWindow(), &error)) << error;
    ASSERT_EQ(window.output(), desktop::Desktop::Output::WindowSurface);
    window.drawPicture();
    window.present();
    const Image drawn = window.picture();
    // The window's own pixels are the picture drawn off-screen.
    SDL_Surface* shown = SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(window.window()), SDL_PIXELFORMAT_ABGR8888, 0);
    ASSERT_NE(shown, nullptr) << SDL_GetError();
    ASSERT_EQ(shown->w, drawn.width);
    ASSERT_EQ(shown->h, drawn.height);
    int differing = 0;
    for (int y = 0; y < shown->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(shown->pixels) + static_cast<std::ptrdiff_t>(y) * shown->pitch;
        for (int x = 0; x < shown->w; ++x)
            if (!std::equal(row + x * 4, row + x * 4 + 3, drawn.at(x, y))) ++differing;
    }
    SDL_FreeSurface(shown);
    EXPECT_EQ(differing, 0);
    EXPECT_NE(drawn.at(100, 100)[2], drawn.at(900, 600)[2]) << "the showcase's gradient, not one flat colour";
}

TEST_F(DisplayTest, TheProgramRunsItsFirst3000FramesInAnXWindowAndOnTheDummyDriver) {
    const std::string store = " --seed 1 --frames 3000 --store '" + assets_.file("store.sqlite") + "'";
    EXPECT_EQ(program("SDL_VIDEODRIVER=dummy", store), 0) << "on the dummy driver";
    needX();
    // In real time, as a player sees it: 50 s.  The X server's GL driver unloads with the display
    // and leaves behind allocations that the sanitizer build's leak checker can no longer name;
    // the dummy driver's run above is the one that checks the program's own.
    EXPECT_EQ(program("ASAN_OPTIONS=detect_leaks=0 DISPLAY=" + x_.display(),
                      "--store '" + assets_.file("x.sqlite") + "' --seed 1 --frames 3000"),
              0)
        << "in an X window";
}

TEST_F(DisplayTest, WithoutAnyDisplayTheProgramSaysSoAndStops) {
    const std::string out = assets_.file("out.txt");
    const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '") + AEROSTAT_DESKTOP_PROGRAM +
                            "' --seed 1 --frames 10 --store '" + assets_.file("s.sqlite") + "' >'" + out + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "this machine has a GPU console to draw on";
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_NE(WEXITSTATUS(raw), 0);
    std::ifstream in(out);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all, std::string("aerostat: ") + desktop::kNoDisplay + "\n");

    // A screenshot needs none.
    const std::string shot = assets_.file("shot.png");
    EXPECT_EQ(program("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                      "--seed 1 --screenshot 20 '" + shot + "' --store '" + assets_.file("s.sqlite") + "'"),
              0);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

} // namespace
} // namespace ae::test
