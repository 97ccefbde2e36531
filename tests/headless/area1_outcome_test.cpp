// Whole runs of area 1 through the headless player: the autopilot clears it and plays on into area
// 2 through the result panel's next button; a balloon held in harm's way loses it; and a run is a
// function of its seed and input.
#include "HeadlessProgram.h"

#include <algorithm>

namespace headless::test {
namespace {

// The frame of the first trace line that ends with `event`, or -1.
long firstFrame(const std::vector<std::string>& trace, const std::string& event) {
    for (const std::string& l : trace)
        if (l.size() > event.size() && l.compare(l.size() - event.size(), event.size(), event) == 0)
            return std::stol(l.substr(0, l.find(' ')));
    return -1;
}

TEST_F(HeadlessProgramTest, TheAutopilotClearsArea1AndTapsOnIntoArea2) {
    // A first run on a fresh store: the tutorial pages come and are closed, five lives, no stock.
    const Result r = run("--quiet --area 1 --autopilot --seed 11 --frames 16000 --trace " + arg("win.txt") +
                         " --dump-store");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto trace = traceLines("win.txt");
    const long cleared = firstFrame(trace, "store-set DHResult string \"ac\"");
    const long unlocked = firstFrame(trace, "store-set DHArea2Unlock bool true");
    ASSERT_GT(cleared, 0) << "the boss was not destroyed";
    ASSERT_GT(unlocked, cleared) << "no result panel after the win";
    EXPECT_EQ(firstFrame(trace, "store-set DHResult string \"go\""), -1);
    // The result panel's next button leads through the loading screen into area 2.
    const long next = firstFrame(trace, "store-set DHAreaPlayed int 2");
    EXPECT_GT(next, unlocked);
    EXPECT_GT(firstFrame(trace, "scene-enter Area2Scene"), next);
    EXPECT_NE(r.out.find("DHArea2Unlock bool true\n"), std::string::npos);
    EXPECT_NE(r.out.find("DHQcoinTutorial bool true\n"), std::string::npos);
}

TEST_F(HeadlessProgramTest, ABalloonHeldInHarmsWayLosesArea1) {
    // Held low in the middle, where the centre lane's obstacles pass, with a single life.
    write("still.txt", "0 tilt 0 1\n");
    const Result r = run("--area 1 --script " + arg("still.txt") +
                         " --set DHBalloonLife int 1 --set DHQcoinTutorial bool true --until-result --frames 20000"
                         " --dump-store --trace " +
                         arg("lose.txt"));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto trace = traceLines("lose.txt");
    const long lost = firstFrame(trace, "store-set DHResult string \"go\"");
    ASSERT_GT(lost, 0) << "the run was not lost";
    EXPECT_EQ(firstFrame(trace, "sfx \"balloon_explosion.mp3\""), lost);
    EXPECT_EQ(firstFrame(trace, "music-play \"LoseBGMusic.mp3\" loop"), lost);
    // The result panel 0.35 s later (counted from the next frame): effects off, the coins banked,
    // no unlock; the run ends once the panel has come to rest, long before its length.
    const long result = firstFrame(trace, "store-set DHQcoins int 0");
    EXPECT_EQ(result, lost + 1 + 21);
    EXPECT_NE(std::find(trace.begin(), trace.end(), std::to_string(result) + " sfx-volume 0"), trace.end());
    EXPECT_EQ(firstFrame(trace, "store-set DHArea2Unlock bool true"), -1);
    EXPECT_LT(frameOf(trace.back()), result + 200);
    EXPECT_NE(r.out.find("DHResult string \"go\"\n"), std::string::npos);

    // Said in plain words: the area's line and the closing one come before the store, and the last
    // progress line tells the loss.
    const auto out = lines(r.out);
    ASSERT_GE(out.size(), 2u);
    const long played = result - firstFrame(trace, "scene-enter Area1Scene");
    ASSERT_LT(played, 3600) << "under a minute of game time";
    const std::string seconds = (played < 600 ? "0" : "") + std::to_string(played / 60);
    EXPECT_EQ(out[0], "area 1, City Outpost: lost, score 0, 0 coins, " + std::to_string(played) + " frames (0:" +
                          seconds + " of game time)");
    EXPECT_EQ(out[1].rfind("total: 0 areas won, 1 lost, score 0, 0 coins, " + std::to_string(frameOf(trace.back())) +
                               " frames (0:",
                           0),
              0u)
        << out[1];
    const auto err = lines(r.err);
    ASSERT_FALSE(err.empty());
    EXPECT_NE(err.back().find("Area1Scene  score 0  lives 0  spawns "), std::string::npos) << err.back();
    EXPECT_EQ(err.back().substr(err.back().size() - 6), "  lost") << err.back();
}

TEST_F(HeadlessProgramTest, TheSeedDecidesTheRun) {
    // The same seed and input twice give the same run; another seed another run.
    const std::string args = "--quiet --area 1 --autopilot --frames 3000 --set DHQcoinTutorial bool true --trace ";
    ASSERT_EQ(run(args + arg("a.txt") + " --seed 31").status, 0);
    ASSERT_EQ(run(args + arg("b.txt") + " --seed 31").status, 0);
    ASSERT_EQ(run(args + arg("c.txt") + " --seed 32").status, 0);
    EXPECT_EQ(read(file("a.txt")), read(file("b.txt")));
    EXPECT_NE(read(file("a.txt")), read(file("c.txt")));
}

} // namespace
} // namespace headless::test
