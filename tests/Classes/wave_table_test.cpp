// Area 1's wave table, driven through every spawn count: each step fires once, in order, as soon
// as the count has reached it while armed, also when spawns come two at a time.
#include "tests/Classes/support/AreaTest.h"

#include <algorithm>
#include <ostream>

namespace game::test {
namespace {

// What the wave table changes: the spawners that run with their intervals (in their frame order),
// the spawners' pools, the tutorial's page and the scene's delayed calls.
struct WaveState {
    std::vector<std::pair<std::string, float>> spawners;
    int obstaclePool = 3;
    int balloonMix = 1;
    int tutorialPage = 0;
    int delayedCalls = 0;
    bool operator==(const WaveState&) const = default;
};

void PrintTo(const WaveState& s, std::ostream* os) {
    *os << "{";
    for (const auto& [key, interval] : s.spawners) *os << key << " " << interval << "; ";
    *os << "pool " << s.obstaclePool << ", mix " << s.balloonMix << ", page " << s.tutorialPage << ", calls "
        << s.delayedCalls << "}";
}

class WaveTableTest : public AreaTest {
protected:
    Area1Scene* quiet(bool tutorialDone) {
        store().setBool(keys::QcoinTutorial, tutorialDone);
        Area1Scene* a = enter();
        a->stopAllActions();
        a->unscheduleAllCallbacks();
        a->setAccelerometerEnabled(false);
        a->balloonPose = 6;
        // The roadside spawner, as the first intro cover starts it.
        a->schedule("addTrees", [a](float dt) { a->addTrees(dt); }, 2.0f);
        return a;
    }

    static WaveState state(Area1Scene* a) {
        WaveState s;
        static const std::vector<std::string> spawners = {"addTrees", "addObstacle", "addBalloonObstacle1",
                                                          "addBalloonObstacle2", "addBalloonObstacle3"};
        for (const auto& entry : ae::Scheduler::instance().scheduled(a))
            if (std::find(spawners.begin(), spawners.end(), entry.first) != spawners.end()) s.spawners.push_back(entry);
        s.obstaclePool = a->obstaclePool;
        s.balloonMix = a->balloonMix;
        s.tutorialPage = a->tutorialPage;
        s.delayedCalls = a->runningActionCount();
        return s;
    }

    // Sets each count in turn, one frame's rules for each, and notes every count at which the
    // state changed.
    static std::vector<std::pair<int, WaveState>> drive(Area1Scene* a, const std::vector<int>& counts) {
        std::vector<std::pair<int, WaveState>> changes;
        WaveState last = state(a);
        for (int count : counts) {
            a->waveCount = count;
            a->update(0);
            WaveState now = state(a);
            if (!(now == last)) changes.emplace_back(count, now);
            last = now;
        }
        return changes;
    }

    // The state after each of the eleven steps, in order.
    static std::vector<WaveState> steps(bool tutorialDone) {
        std::vector<WaveState> out;
        WaveState s;
        auto next = [&](std::vector<std::pair<std::string, float>> spawners) {
            s.spawners = std::move(spawners);
            out.push_back(s);
        };
        if (!tutorialDone) {
            s.tutorialPage = 3;
            s.delayedCalls = 1; // the page, 4.5 s later
        }
        next({{"addObstacle", 1.8f}});                                        // 4: the roadside ends
        next({{"addObstacle", 1.6f}});                                        // 8
        s.obstaclePool = 5;
        next({{"addObstacle", 1.4f}, {"addBalloonObstacle1", 1.75f}});        // 12
        s.balloonMix = 2;
        next({{"addObstacle", 1.4f}, {"addBalloonObstacle1", 1.5f}});         // 19
        s.obstaclePool = 7;
        s.balloonMix = 3;
        next({{"addObstacle", 1.2f}, {"addBalloonObstacle1", 1.25f}});        // 26
        next({{"addObstacle", 1.2f}, {"addBalloonObstacle1", 1.0f}});         // 33
        s.obstaclePool = 9;
        next({{"addObstacle", 1.0f}, {"addBalloonObstacle2", 2.0f}});         // 40
        next({{"addObstacle", 1.0f}, {"addBalloonObstacle2", 1.75f}});        // 47
        s.obstaclePool = 11;
        next({{"addObstacle", 1.0f}, {"addBalloonObstacle3", 2.0f}});         // 54
        next({{"addObstacle", 1.0f}, {"addBalloonObstacle3", 1.75f}});        // 61
        s.delayedCalls += 1;                                                  // the mini-boss, 3 s later
        next({});                                                             // 68
        return out;
    }

    static std::vector<std::pair<int, WaveState>> expect(const std::vector<int>& at, bool tutorialDone) {
        const std::vector<WaveState> s = steps(tutorialDone);
        std::vector<std::pair<int, WaveState>> out;
        for (std::size_t i = 0; i < at.size(); ++i) out.emplace_back(at[i], s[i]);
        return out;
    }
};

TEST_F(WaveTableTest, EveryStepFiresOnceInOrderAsSoonAsItsCountIsReached) {
    std::vector<int> one, two;
    for (int c = 0; c <= 80; ++c) one.push_back(c);
    for (int c = 0; c <= 80; c += 2) two.push_back(c);

    // One spawn at a time: every step at its own count, the tutorial's page with the first.
    Area1Scene* a = quiet(false);
    EXPECT_EQ(drive(a, one), expect({4, 8, 12, 19, 26, 33, 40, 47, 54, 61, 68}, false));
    EXPECT_FALSE(a->waveArmed) << "nothing re-arms after the last step";

    // Two at a time: the odd counts are passed over, step and re-arm counts alike, yet every step
    // fires, at the first count that reaches it.
    restartEngine();
    a = quiet(true);
    EXPECT_EQ(drive(a, two), expect({4, 8, 12, 20, 26, 34, 40, 48, 54, 62, 68}, true));

    // A step is never fired twice, and the re-arm comes from the counts, not from time.
    restartEngine();
    a = quiet(true);
    EXPECT_EQ(drive(a, {3, 4, 4, 4, 5, 5, 7, 9, 9}), expect({4, 9}, true));
    EXPECT_TRUE(a->waveArmed) << "re-armed at 9 for the step at 12";

    // A jump past a step and its re-arm count in one frame fires that step; the next one waits
    // for the frame after, when it is armed.
    restartEngine();
    a = quiet(true);
    EXPECT_EQ(drive(a, {0, 14, 14, 14}), expect({14, 14, 14}, true));
}

} // namespace
} // namespace game::test
