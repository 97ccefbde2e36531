// Area 4's wave table driven through every spawn count: its twelve steps fire once each, in order,
// as soon as the count has reached them while armed, also when spawns come two at a time; from 64
// the cannons alone carry the count, six of them, to the mini-boss.
#include "tests/Classes/area4/Area4Test.h"
#include "tests/Classes/support/WaveDrive.h"

namespace game::test {
namespace {

class Area4Waves : public Area4Test {
protected:
    Area4Scene* quiet() {
        enterQuiet();
        a->balloonPose = 6;
        // The roadside spawner, as the first intro cover starts it.
        a->schedule("addTrees", [this](float dt) { a->addTrees(dt); }, 2.0f);
        return a;
    }

    std::vector<std::pair<int, WaveState>> drive(const std::vector<int>& counts) const { return driveWaves(a, counts); }

    // The state after each of the twelve steps, in order.
    static std::vector<WaveState> steps() {
        std::vector<WaveState> out;
        WaveState s;
        auto next = [&](std::vector<std::pair<std::string, float>> spawners) {
            s.spawners = std::move(spawners);
            out.push_back(s);
        };
        next({{"addObstacle", 2.0f}}); // 4: the roadside ends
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
        next({{"addObstacle2", 1.4f}});                               // 64: only the cannons
        s.delayedCalls += 1;                                          // the mini-boss, 3 s later
        next({});                                                     // 70
        return out;
    }

    static std::vector<int> counts(int to, int by) {
        std::vector<int> out;
        for (int c = 0; c <= to; c += by) out.push_back(c);
        return out;
    }
};

TEST_F(Area4Waves, EveryStepFiresOnceInOrderAsSoonAsItsCountIsReached) {
    // One spawn at a time: every step at its own count; nothing re-arms after the last.
    quiet();
    EXPECT_EQ(drive(counts(90, 1)),
              expectWaves(steps(), {4, 8, 12, 19, 26, 33, 40, 47, 54, 61, 64, 70}));
    EXPECT_FALSE(a->waveArmed);

    // Two at a time: the odd counts are passed over, yet every step fires at the first count that
    // reaches it.
    restartEngine();
    quiet();
    EXPECT_EQ(drive(counts(90, 2)),
              expectWaves(steps(), {4, 8, 12, 20, 26, 34, 40, 48, 54, 62, 64, 70}));

    // A step never fires twice; only its re-arm count arms the next one.
    restartEngine();
    quiet();
    EXPECT_EQ(drive({3, 4, 4, 4, 5, 5, 7, 9, 9}), expectWaves(steps(), {4, 9}));
    EXPECT_TRUE(a->waveArmed) << "re-armed at 9 for the step at 12";
}

TEST_F(Area4Waves, SixCannonsCarryTheCountToTheMiniBossThreeSecondsLater) {
    quiet();
    drive(counts(64, 1));
    ASSERT_TRUE(ae::Scheduler::instance().isScheduled(a, "addObstacle2"));
    // The rules and the cannons on the frame clock from here.
    a->schedule("update", [this](float dt) { a->update(dt); });
    int cannons = 0;
    long stepFired = -1;
    for (long n = 1; n <= 60 * 20 && stepFired < 0; ++n) {
        for (ae::Node* o : added(a->groundLayer, [] { frames(1); })) cannons += kindOf(o) == "LandObstacle6";
        if (!ae::Scheduler::instance().isScheduled(a, "addObstacle2")) stepFired = n;
    }
    ASSERT_GT(stepFired, 0);
    EXPECT_EQ(cannons, 6);
    EXPECT_EQ(a->waveCount, 70);

    const auto miniBosses = [&] {
        int n = 0;
        for (ae::Node* c : a->children()) n += kindOf(c) == "MiniBoss4";
        return n;
    };
    frames(stepOf(3.0) - 1);
    EXPECT_EQ(miniBosses(), 0);
    frames(1);
    EXPECT_EQ(miniBosses(), 1);
}

} // namespace
} // namespace game::test
