// The `aerostat` program itself on the dummy drivers, as CI runs it.
#include "gl/GlTest.h"

#include <cstdlib>
#include <fstream>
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
    storetest::ScratchDir dir_;
};

TEST_F(ProgramTest, RunsAFixedNumberOfFramesAndWritesAScreenshot) {
    const std::string store = dir_.file("store.sqlite");
    EXPECT_EQ(run("--frames 120 --seed 3 --size 480x320 --store '" + store + "'"), 0);
    const std::string shot = dir_.file("shot.png");
    EXPECT_EQ(run("--screenshot 30 '" + shot + "' --store '" + store + "'"), 0);
    gl::Image s;
    ASSERT_TRUE(gl::readPng(shot, s)) << "no screenshot";
    EXPECT_EQ(s.width, 960);
    EXPECT_EQ(s.height, 640);
    EXPECT_EQ(run("--size 480x320 --screenshot 0 '" + shot + "' --store '" + store + "'"), 0);
    ASSERT_TRUE(gl::readPng(shot, s));
    EXPECT_EQ(s.width, 480);
}

TEST_F(ProgramTest, PlaysAFewHundredFramesOfArea1WithScriptedInput) {
    // Into area 1 through its loading screen, then steered, tapped, paused by the back key, sent to
    // the background and back.
    const std::string script = dir_.file("input.txt");
    std::ofstream(script) << "# steer and tap through area 1\n"
                             "0 tilt 0 -0.5\n"
                             "420 tilt 0.4 -0.9\n"
                             "500 tap 240 160\n"
                             "520 touch down 100 100\n530 touch move 140 120\n540 touch up 140 120\n"
                             "600 tilt -0.4 -0.1\n"
                             "650 back\n"
                             "700 background\n760 foreground\n"
                             "800 tap 455 25\n"
                             "850 back\n";
    const std::string trace = dir_.file("trace.txt");
    EXPECT_EQ(run("--area 1 --frames 900 --seed 11 --size 480x320 --script '" + script + "' --trace '" + trace +
                  "' --store '" + dir_.file("store.sqlite") + "'"),
              0);
    std::ifstream in(trace);
    std::string line;
    bool entered = false;
    long last = 0;
    while (std::getline(in, line)) {
        if (line.find("scene-enter Area1Scene") != std::string::npos) entered = true;
        last = std::stol(line.substr(0, line.find(' ')));
    }
    EXPECT_TRUE(entered) << "area 1 never started";
    EXPECT_GE(last, 400) << "the run stopped early";
}

TEST_F(ProgramTest, ARecordedRunPlaysBackTheSame) {
    const std::string script = dir_.file("input.txt");
    std::ofstream(script) << "10 tap 240 160\n20 tilt 0.3 -0.7\n30 touch down 10 10\n31 touch up 10.25 10.5\n"
                             "40 back\n50 background\n55 foreground\n";
    const std::string record = dir_.file("record.txt");
    auto traced = [&](const std::string& args, const std::string& name) {
        const std::string trace = dir_.file(name);
        EXPECT_EQ(run("--frames 90 --size 480x320 --trace '" + trace + "' --store '" + dir_.file(name + ".sqlite") +
                      "' " + args),
                  0);
        std::ifstream in(trace);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string first = traced("--seed 5 --script '" + script + "' --record '" + record + "'", "first");
    const std::string again = traced("--script '" + record + "'", "again");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(again, first);
    std::ifstream in(record);
    std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("seed 5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("31 touch up 10.25 10.5\n"), std::string::npos) << text;
}

TEST_F(ProgramTest, RejectsABadCommandLine) {
    EXPECT_EQ(run("--frames"), 2);
    EXPECT_EQ(run("--screenshot x y.png"), 2);
    EXPECT_EQ(run("--size 10"), 2);
    EXPECT_EQ(run("--script '" + dir_.file("missing.txt") + "'"), 2);
    EXPECT_EQ(run("--help"), 0);
}

} // namespace
} // namespace ae::test
