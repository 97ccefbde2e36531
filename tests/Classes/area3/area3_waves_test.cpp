// Area 3's wave table, driven through every spawn count: each of its twelve steps fires once, in
// order, as soon as the count has reached it while armed, also when spawns come two at a time.
#include "tests/Classes/area3/Area3Test.h"
#include "tests/Classes/support/WaveDrive.h"

namespace game::test {
namespace {

class Area3Waves : public Area3Test {
  protected:
    Area3Scene* quiet() {
        enterQuiet();
        a->balloonPose = 6;
        // The roadside spawner, as the first intro cover starts it.
        a->schedule(
            "addTrees", [this](float dt) { a->addTrees(dt); }, 2.0f);
        return a;
    }

    // The state after each of the twelve steps, in order.
    static std::vector<WaveState> steps() {
        std::vector<WaveState> out;
        WaveState s;
        auto next = [&](std::vector<std::pair<std::string, float>> spawners) {
            s.spawners = std::move(spawners);
            out.push_back(s);
        };
        next({{"addObstacle", 1.4f}}); // 4: the roadside ends
        next({{"addObstacle", 1.3f}}); // 8
        s.obstaclePool = 5;
        next({{"addObstacle", 1.2f}, {"addBalloonObstacle1", 1.75f}}); // 12
        next({{"addObstacle", 1.2f}, {"addBalloonObstacle1", 1.25f}}); // 19
        s.obstaclePool = 7;
        next({{"addObstacle", 1.1f}, {"addBalloonObstacle2", 1.75f}}); // 26
        next({{"addObstacle", 1.1f}, {"addBalloonObstacle2", 1.25f}}); // 33
        s.obstaclePool = 9;
        next({{"addObstacle", 1.0f}, {"addBalloonObstacle3", 2.0f}}); // 40
        next({{"addObstacle", 1.0f}, {"addBalloonObstacle3", 1.5f}}); // 47
        s.obstaclePool = 11;
        next({{"addObstacle", 0.9f}, {"addBalloonObstacle4", 3.5f}});  // 54
        next({{"addObstacle", 0.9f}, {"addBalloonObstacle4", 1.25f}}); // 56
        next({{"addObstacle", 0.9f}, {"addBalloonObstacle4", 1.0f}});  // 62
        s.delayedCalls += 1;                                           // the mini-boss, 3 s later
        next({});                                                      // 68
        return out;
    }

    static std::vector<std::pair<int, WaveState>> expect(const std::vector<int>& at) {
        return expectWaves(steps(), at);
    }
};

TEST_F(Area3Waves, EveryStepFiresOnceInOrderAsSoonAsItsCountIsReached) {
    std::vector<int> one, two;
    for (int c = 0; c <= 80; ++c)
        one.push_back(c);
    for (int c = 0; c <= 80; c += 2)
        two.push_back(c);

    // One spawn at a time: every step at its own count; 56 is armed by 55 and 62 by 57.
    quiet();
    EXPECT_EQ(driveWaves(a, one), expect({4, 8, 12, 19, 26, 33, 40, 47, 54, 56, 62, 68}));
    EXPECT_FALSE(a->waveArmed) << "nothing re-arms after the last step";

    // Two at a time: the odd counts are passed over, yet every step fires at the first count that
    // reaches it; 56 waits for the re-arm that 55 would have given.
    restartEngine();
    quiet();
    EXPECT_EQ(driveWaves(a, two), expect({4, 8, 12, 20, 26, 34, 40, 48, 54, 58, 62, 68}));

    // A step is never fired twice; the re-arm comes from the counts.
    restartEngine();
    quiet();
    EXPECT_EQ(driveWaves(a, {3, 4, 4, 4, 5, 5, 7, 9, 9}), expect({4, 9}));
    EXPECT_TRUE(a->waveArmed) << "re-armed at 9 for the step at 12";
}

TEST_F(Area3Waves, TheMiniBossComesThreeSecondsAfterTheLastStep) {
    quiet();
    std::vector<int> all;
    for (int c = 0; c <= 68; ++c)
        all.push_back(c);
    driveWaves(a, all);
    frames(stepOf(3.0) - 1);
    EXPECT_EQ(ofKind("MiniBoss3"), nullptr);
    frames(1);
    EXPECT_NE(ofKind("MiniBoss3"), nullptr);
}

} // namespace
} // namespace game::test
