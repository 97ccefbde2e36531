// The `aerostat` program itself on the dummy drivers, as CI runs it.
#include "DesktopTest.h"

#include <cstdlib>
#include <sys/wait.h>

namespace ae::test {
namespace {

class ProgramTest : public ::testing::Test {
protected:
    // Runs the program with these arguments; returns its exit status.
    static int run(const std::string& args) {
        const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + AEROSTAT_DESKTOP_PROGRAM +
                                "' " + args + " >/dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    ScratchFolder dir_;
};

TEST_F(ProgramTest, RunsAFixedNumberOfFramesAndWritesAScreenshot) {
    const std::string store = dir_.path("store.sqlite");
    EXPECT_EQ(run("--frames 300 --seed 3 --store '" + store + "'"), 0);
    const std::string shot = dir_.path("shot.png");
    EXPECT_EQ(run("--screenshot 30 '" + shot + "' --store '" + store + "'"), 0);
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr) << "no screenshot";
    EXPECT_EQ(s->w, 960);
    EXPECT_EQ(s->h, 640);
    SDL_FreeSurface(s);
    EXPECT_EQ(run("--size 480x320 --screenshot 0 '" + shot + "' --store '" + store + "'"), 0);
    s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 480);
    SDL_FreeSurface(s);
}

TEST_F(ProgramTest, RejectsABadCommandLine) {
    EXPECT_EQ(run("--frames"), 2);
    EXPECT_EQ(run("--screenshot x y.png"), 2);
    EXPECT_EQ(run("--size 10"), 2);
    EXPECT_EQ(run("--script '" + dir_.path("missing.txt") + "'"), 2);
    EXPECT_EQ(run("--help"), 0);
}

} // namespace
} // namespace ae::test
