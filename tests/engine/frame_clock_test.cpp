/*
 * Checks how FrameClock turns wake-up times in nanoseconds into a number of 60 Hz frames to step.
 * A first advance() only sets the starting point; each later one returns the frames owed since
 * then. The tests feed it made-up times, so no real clock is involved and results are exact.
 */
#include "engine/platform/FrameClock.h"

#include <gtest/gtest.h>

#include <cstdint>

using ae::FrameClock;

namespace {

constexpr std::int64_t kSecond = 1'000'000'000;
constexpr std::int64_t at(double seconds) { return static_cast<std::int64_t>(seconds * kSecond); }

// Frames stepped over one second of game time when the driver is woken `hz` times a second.
std::int64_t framesInOneSecond(int hz) {
    FrameClock clock;
    // A start other than zero shows that only time differences matter.
    const std::int64_t t0 = 5 * kSecond;
    clock.advance(t0);
    std::int64_t total = 0;
    // Each time is computed from t0 with the multiplication first, so integer rounding does not
    // pile up and the last wake-up lands on exactly one second.
    for (int k = 1; k <= hz; ++k) total += clock.advance(t0 + k * kSecond / hz);
    return total;
}

} // namespace

TEST(FrameClock, GameSpeedDoesNotDependOnTheDisplayRate) {
    // Rates that do not divide evenly have to average out: at 24 Hz a wake-up owes 2.5 frames, so
    // calls return 2 or 3, and at 240 Hz three calls in four return 0.
    for (int hz : {24, 30, 50, 59, 60, 61, 75, 120, 144, 240}) {
        EXPECT_EQ(framesInOneSecond(hz), 60) << hz << " Hz";
    }
}

TEST(FrameClock, SteadyDisplayStepsEvenly) {
    struct Case {
        int hz;
        int perCall;
    } cases[] = {{60, 1}, {30, 2}, {20, 3}, {15, 4}};
    for (auto c : cases) {
        FrameClock clock;
        clock.advance(0);
        for (int k = 1; k <= c.hz * 3; ++k) {
            ASSERT_EQ(clock.advance(k * kSecond / c.hz), c.perCall) << c.hz << " Hz, call " << k;
        }
        // 15 Hz owes four frames a call, which is just within the limit of one call, so nothing is
        // dropped.
        EXPECT_EQ(clock.droppedFrames(), 0);
    }
}

TEST(FrameClock, FractionsOfAFrameAddUpWithoutDrift) {
    FrameClock clock;
    EXPECT_EQ(clock.advance(at(1.0)), 0) << "the first call only starts the clock";
    EXPECT_EQ(clock.advance(at(1.0) + kSecond / 120), 0);
    // One nanosecond too early for the slack, so no frame yet. The next call, two nanoseconds
    // later, is inside it.
    EXPECT_EQ(clock.advance(at(1.0) + kSecond / 60 - FrameClock::kSlackNs - 1), 0);
    EXPECT_EQ(clock.advance(at(1.0) + kSecond / 60 - FrameClock::kSlackNs + 1), 1) << "a wake-up just early counts";
    EXPECT_EQ(clock.advance(at(1.0) + kSecond / 60 + 1), 0) << "and the frame is not owed again";
    // Ten minutes of calls at a rate that never lines up with the frame.
    std::int64_t total = 1;
    // 97 wake-ups a second for 600 s should give 36,000 frames. `total` starts at 1 for the frame
    // already counted above.
    for (std::int64_t k = 1; k <= 10 * 60 * 97; ++k) total += clock.advance(at(1.0) + k * kSecond / 97);
    EXPECT_EQ(total, 10 * 60 * 60);
}

TEST(FrameClock, LargerBacklogIsDroppedNotCaughtUp) {
    FrameClock clock;
    clock.advance(0);
    EXPECT_EQ(clock.advance(4 * kSecond / 60), 4) << "four owed frames all run";
    // From frame 4 to frame 14 ten are owed. The excess is forgotten for good, which is why the
    // call at 15/60 s returns 1 and not 4.
    EXPECT_EQ(clock.advance(14 * kSecond / 60), 4) << "ten owed: four run, six are dropped";
    EXPECT_EQ(clock.droppedFrames(), 6);
    EXPECT_EQ(clock.advance(15 * kSecond / 60), 1) << "the dropped frames are not owed later";
    EXPECT_EQ(clock.advance(15 * kSecond / 60), 0) << "a second call in the same frame owes nothing";
}

TEST(FrameClock, RestartForgetsTheTimeAway) {
    FrameClock clock;
    clock.advance(0);
    EXPECT_EQ(clock.advance(kSecond / 60), 1);
    // Moves the starting point to the new time. Without it the next call would see almost 100 s of
    // backlog, run four frames and count the rest as dropped.
    clock.restart(100 * kSecond); // back from the background after 100 s
    EXPECT_EQ(clock.advance(100 * kSecond), 0);
    EXPECT_EQ(clock.advance(100 * kSecond + kSecond / 60), 1);
    EXPECT_EQ(clock.droppedFrames(), 0);
}

TEST(FrameClock, JitterAroundTheFrameTimeStillStepsOneFrameACall) {
    FrameClock clock;
    clock.advance(0);
    // Each offset is applied to the ideal time k/60 s, so errors do not add up. The earliest
    // wake-up is 1.9 ms ahead of its frame; with a slack smaller than that, some call would return
    // 0 and a later one 2.
    const std::int64_t jitter[] = {-1'500'000, 900'000, -200'000, 1'400'000, -1'900'000, 0};
    for (int k = 1; k <= 600; ++k) {
        ASSERT_EQ(clock.advance(k * kSecond / 60 + jitter[k % 6]), 1) << "call " << k;
    }
}

TEST(FrameClock, ClockGoingBackwardsOwesNothing) {
    FrameClock clock;
    clock.advance(10 * kSecond);
    EXPECT_EQ(clock.advance(9 * kSecond), 0);
    // The earlier time became the new starting point. Otherwise the game would stand still until
    // the clock passed 10 s again.
    EXPECT_EQ(clock.advance(9 * kSecond + kSecond / 60), 1);
}
