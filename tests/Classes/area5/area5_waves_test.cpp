// Area 5's wave table, driven through every spawn count: each of its twelve steps fires once, in
// order, as soon as the count has reached it while armed, also when spawns come two at a time;
// the mortars alone from 64 on, the mini-boss 6 s after the last step; and who counts a spawn.
#include "tests/Classes/area5/Area5Test.h"
#include "tests/Classes/support/WaveDrive.h"

namespace game::test {
namespace {

class Area5Waves : public Area5Test {
protected:
    Area5Scene* quiet() {
        enterQuiet();
        a->balloonPose = 6;
        // The roadside spawner, as the first intro cover starts it.
        a->schedule("addTrees", [this](float dt) { a->addTrees(dt); }, 2.0f);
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
        next({{"addObstacle", 2.0f}}); // 4: the trees end
        next({{"addObstacle", 1.5f}}); // 8
        s.obstaclePool = 5;
        next({{"addObstacle", 2.0f}, {"addBalloonObstacle1", 1.5f}});  // 12
        next({{"addObstacle", 2.0f}, {"addBalloonObstacle1", 1.25f}}); // 19
        next({{"addObstacle", 1.8f}, {"addBalloonObstacle2", 1.5f}});  // 26
        next({{"addObstacle", 1.8f}, {"addBalloonObstacle2", 1.25f}}); // 33
        s.obstaclePool = 7;
        next({{"addObstacle", 1.6f}, {"addBalloonObstacle3", 2.0f}});  // 40
        next({{"addObstacle", 1.6f}, {"addBalloonObstacle3", 1.75f}}); // 47
        s.obstaclePool = 9;
        next({{"addObstacle", 1.4f}, {"addBalloonObstacle4", 3.0f}}); // 54
        next({{"addObstacle", 1.4f}, {"addBalloonObstacle4", 2.0f}}); // 61
        next({{"addObstacle2", 1.4f}});                               // 64: the mortars alone
        s.delayedCalls += 1;                                          // the mini-boss, 6 s later
        next({});                                                     // 70
        return out;
    }

    static std::vector<std::pair<int, WaveState>> expect(const std::vector<int>& at) {
        return expectWaves(steps(), at);
    }
    std::vector<std::pair<int, WaveState>> drive(const std::vector<int>& counts) { return driveWaves(a, counts); }

    int miniBosses() const {
        int n = 0;
        for (ae::Node* c : a->children()) n += kindOf(c) == "MiniBoss5";
        return n;
    }
};

TEST_F(Area5Waves, EveryStepFiresOnceInOrderAsSoonAsItsCountIsReached) {
    std::vector<int> one, two;
    for (int c = 0; c <= 80; ++c) one.push_back(c);
    for (int c = 0; c <= 80; c += 2) two.push_back(c);

    // One spawn at a time: every step at its own count.
    quiet();
    EXPECT_EQ(drive(one), expect({4, 8, 12, 19, 26, 33, 40, 47, 54, 61, 64, 70}));
    EXPECT_FALSE(a->waveArmed) << "nothing re-arms after the last step";

    // Two at a time: the odd counts are passed over, yet every step fires at the first count that
    // reaches it, and a re-arm count passed over still re-arms.
    restartEngine();
    quiet();
    EXPECT_EQ(drive(two), expect({4, 8, 12, 20, 26, 34, 40, 48, 54, 62, 64, 70}));

    // A big jump fires one step a frame, in order, each once.
    restartEngine();
    quiet();
    EXPECT_EQ(drive({3, 75, 75, 75, 75}), expect({75, 75, 75, 75}));
    EXPECT_EQ(a->waveStepsFired, 4u);
}

TEST_F(Area5Waves, TheMiniBossComesSixSecondsAfterTheLastStep) {
    quiet();
    std::vector<int> all;
    for (int c = 0; c <= 70; ++c) all.push_back(c);
    drive(all);
    frames(stepOf(6.0) - 1);
    EXPECT_EQ(miniBosses(), 0);
    frames(1);
    EXPECT_EQ(miniBosses(), 1);
    frames(stepOf(30.0));
    EXPECT_EQ(miniBosses(), 1) << "only one";
}

TEST_F(Area5Waves, TreesAndGroundObstaclesCountUpTo20BalloonsAndMortarsAlways) {
    quiet();
    a->unscheduleAllCallbacks();
    a->waveCount = 19;
    a->addTrees(0);
    EXPECT_EQ(a->waveCount, 20);
    a->addTrees(0);
    a->addObstacle(0);
    EXPECT_EQ(a->waveCount, 20) << "trees and ground obstacles stop counting at 20";
    a->addObstacle2(0);
    EXPECT_EQ(a->waveCount, 21);
    a->addBalloonObstacle1(0);
    a->addBalloonObstacle2(0);
    a->addBalloonObstacle3(0);
    a->addBalloonObstacle4(0);
    EXPECT_EQ(a->waveCount, 25);
    a->waveCount = 69;
    a->addObstacle2(0);
    EXPECT_EQ(a->waveCount, 70);
}

} // namespace
} // namespace game::test
