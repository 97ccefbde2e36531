// The `aerostat` program itself on the dummy drivers, as CI runs it.
#include "gl/GlTest.h"
#include "tests/tools/ProgramRun.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ae::test {
namespace {

class ProgramTest : public ::testing::Test {
protected:
    using Result = tooltest::ProgramResult;
    // Runs the program with these arguments (already quoted for the shell); the player's own store
    // is a file of the scratch folder unless `ownStore` names another.
    Result runProgram(const std::string& args, const std::string& ownStore = {}) {
        return tooltest::runProgram("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy AEROSTAT_STORE='" +
                                        (ownStore.empty() ? dir_.file("own.sqlite") : ownStore) + "'",
                                    AEROSTAT_DESKTOP_PROGRAM, args, dir_);
    }
    // Its exit status alone.
    int run(const std::string& args) { return runProgram(args).status; }
    static std::string read(const std::string& path) { return storetest::readBytes(path); }
    storetest::ScratchDir dir_;
};

TEST_F(ProgramTest, RunsAFixedNumberOfFramesAndWritesAScreenshot) {
    const std::string store = dir_.file("store.sqlite");
    EXPECT_EQ(run("--frames 120 --seed 3 --size 480x320 --store '" + store + "'"), 0);
    const std::string shot = dir_.file("shot.png");
    EXPECT_EQ(run("--screenshot 30 '" + shot + "' --store '" + store + "'"), 0);
    Image s;
    ASSERT_TRUE(readPng(shot, s)) << "no screenshot";
    EXPECT_EQ(s.width, 960);
    EXPECT_EQ(s.height, 640);
    EXPECT_EQ(run("--size 480x320 --screenshot 0 '" + shot + "' --store '" + store + "'"), 0);
    ASSERT_TRUE(readPng(shot, s));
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
        return read(trace);
    };
    const std::string first = traced("--seed 5 --script '" + script + "' --record '" + record + "'", "first");
    const std::string again = traced("--script '" + record + "'", "again");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(again, first);
    const std::string text = read(record);
    EXPECT_NE(text.find("seed 5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("31 touch up 10.25 10.5\n"), std::string::npos) << text;
}

TEST_F(ProgramTest, ARelativeAssetFolderFindsEverySound) {
    // The launch preloads the music and the effects by their full paths, which then hold the
    // relative folder already.
    const std::string relative = std::filesystem::relative(AEROSTAT_DEFAULT_ASSETS).string();
    ASSERT_NE(relative.front(), '/');
    const Result r = runProgram("--frames 30 --seed 1 --assets '" + relative + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST_F(ProgramTest, RejectsABadCommandLineAndSaysWhy) {
    const Result help = runProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.find("--autopilot"), std::string::npos) << "the headless player's, refused here";
    // Every option's help in one column, the program's own among the shared ones.
    std::istringstream lines(help.out);
    std::size_t column = 0;
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        ++options;
        const std::size_t text = line.find_first_not_of(' ', line.find("  ", 2));
        if (column == 0) column = text;
        EXPECT_EQ(text, column) << line;
    }
    EXPECT_GT(options, 10);
    for (const char* own : {"  --screenshot FRAME FILE  ", "  --size WxH  "})
        EXPECT_NE(help.out.find(own), std::string::npos) << own;

    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    std::ofstream(dir_.file("plain")) << "not a folder";
    std::ofstream(dir_.file("three.txt")) << "10 tap 1 2 3\n";
    std::filesystem::create_directories(dir_.file("folder"));
    const std::vector<Case> cases = {
        {"--frames", 2, "--frames needs N"},
        {"--screenshot x y.png", 2, "--screenshot needs a whole number of frames, not \"x\""},
        {"--size 10", 2, "--size needs WIDTHxHEIGHT, not \"10\""},
        {"--size 12x99999999999", 2, "--size needs WIDTHxHEIGHT, not \"12x99999999999\""},
        {"--seconds 1e300", 2, "--seconds 1e300 is beyond the longest run"},
        {"--set DHLoading float 1e39", 2, "--set DHLoading: \"1e39\" is beyond what a float holds"},
        {"--set DHQcoins int 1.5", 2, "--set DHQcoins: \"1.5\" is not an int"},
        {"--autopilot", 2, "--autopilot is the headless player's (aerostat-headless)"},
        {"--script '" + dir_.file("missing.txt") + "'", 2, "cannot read the script " + dir_.file("missing.txt")},
        {"--script '" + dir_.file("folder") + "'", 2, "cannot read the script " + dir_.file("folder") + ": it is a folder"},
        {"--script '" + dir_.file("three.txt") + "'", 2, dir_.file("three.txt") + ", line 1: tap: one value too many"},
        {"--frames 30 --trace /dev/full", 1, "cannot write the whole trace /dev/full"},
        {"--frames 30 --record /dev/full", 1, "cannot write the whole record /dev/full"},
        // A store that cannot be used is one line, as in the headless player, and the game plays.
        {"--frames 30 --store '" + dir_.file("plain") + "/store.sqlite'", 0,
         "store: cannot create " + dir_.file("plain") + "/store.sqlite"},
    };
    for (const Case& c : cases) {
        const Result r = runProgram("--seed 1 " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.err.rfind("aerostat: " + c.message, 0), 0u) << c.args << "\n" << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << "\n" << r.err;
    }
    // Without a seed it tells the one it drew, and how to keep the run.
    const Result unseeded = runProgram("--frames 1");
    EXPECT_EQ(unseeded.status, 0);
    EXPECT_NE(unseeded.err.find(" (--record FILE keeps a run, to play it again with --script FILE)"), std::string::npos)
        << unseeded.err;
}

TEST_F(ProgramTest, AHeadlessRecordPlaysTheSameRunInTheWindowWhateverStoreEachHasSeen) {
    auto headless = [&](const std::string& args) {
        const std::string cmd = "'" + std::string(AEROSTAT_HEADLESS_PROGRAM) + "' --quiet " + args + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << args;
    };
    // Two players' stores that have each seen a run of area 1, with a different pilot and coins.
    const std::string recorded = dir_.file("recorded.sqlite"), own = dir_.file("own.sqlite");
    headless("--area 1 --until-result --seed 3 --store '" + recorded + "'");
    headless("--area 1 --until-result --seed 4 --set DHPilotPlayed int 2 --store '" + own + "'");
    const std::string ownBefore = read(own);

    // Recorded from the launch on the first store: the intro, the menus (no tutorial now) and on
    // into area 1; played again in the window, whose own store is the second.
    const std::string record = dir_.file("record.txt");
    headless("--autopilot --seed 5 --frames 3000 --store '" + recorded + "' --record '" + record + "' --trace '" +
             dir_.file("played.txt") + "'");
    const Result replay =
        runProgram("--size 480x320 --frames 3000 --script '" + record + "' --trace '" + dir_.file("replayed.txt") + "'", own);
    ASSERT_EQ(replay.status, 0) << replay.err;
    const std::string played = read(dir_.file("played.txt"));
    EXPECT_NE(played.find(" scene-enter Area1Scene\n"), std::string::npos);
    EXPECT_EQ(read(dir_.file("replayed.txt")), played);
    EXPECT_EQ(read(own), ownBefore) << "the window's own store was left alone";
}

} // namespace
} // namespace ae::test
