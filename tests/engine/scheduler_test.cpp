#include "support/EngineTest.h"

#include <algorithm>
#include <vector>

using namespace ae;
using ae::test::EngineTest;

class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, IntervalTimersFireAtMostOnceAFrameWithoutCatchingUp) {
    Node* n = Node::create();
    stage()->addChild(n);
    int fast = 0;
    std::vector<long> slow;
    // The interval is shorter than a frame: 100 frames hold about 166 of them, yet only 100 calls
    // are expected.
    n->schedule("fast", [&](float) { ++fast; }, 0.01f);
    // 0.24 s is 14.4 frames, so the timer is due in its 15th, frame 14. The overshoot is dropped:
    // carrying the extra 0.01 s over would bring the second call to frame 28 instead of 29.
    n->schedule("slow", [&](float) { slow.push_back(Director::instance().frame()); }, 0.24f);
    frames(100);
    // Scheduled before the first frame: frame 0 is its first.
    EXPECT_EQ(fast, 100);
    EXPECT_EQ(slow, (std::vector<long>{14, 29, 44, 59, 74, 89}));
}

TEST_F(SchedulerTest, ReschedulingKeepsElapsedTimeAndPlace) {
    Node* n = Node::create();
    stage()->addChild(n);
    std::vector<std::string> order;
    long firedAt = -1;
    n->schedule("a", [&](float) {
        order.push_back("a");
        if (firedAt < 0 && Director::instance().frame() >= 30) firedAt = Director::instance().frame();
    }, 1.0f);
    n->schedule("b", [&](float) { order.push_back("b"); });
    frames(30); // frames 0..29: "a" has 29 frames of its second
    // The new interval is 45 frames, of which 30 have passed. Had the elapsed time been reset, the
    // first call would come in frame 74, after this run ends, and firedAt would stay -1.
    n->schedule("a", [&](float) {
        order.push_back("a");
        if (firedAt < 0) firedAt = Director::instance().frame();
    }, 0.75f);
    frames(30);
    EXPECT_EQ(firedAt, 44); // 45 frames after it was first scheduled
    order.clear();
    frames(45); // frames 60..104; "a" fires again in frame 89
    auto it = std::find(order.begin(), order.end(), "a");
    ASSERT_NE(it, order.end());
    // If rescheduling had moved "a" behind "b", the index would be 30.
    EXPECT_EQ(it - order.begin(), 29); // frames 60..88 ran "b" alone; in frame 89 "a" comes first
}

TEST_F(SchedulerTest, UnscheduledThenScheduledAgainGoesLastAndSelfUnscheduleWorks) {
    Node* n = Node::create();
    stage()->addChild(n);
    std::vector<std::string> order;
    int onceRuns = 0;
    n->schedule("a", [&](float) { order.push_back("a"); });
    n->schedule("b", [&](float) { order.push_back("b"); });
    n->schedule("once", [&](float) {
        ++onceRuns;
        n->unschedule("once");
    });
    frames(2);
    n->unschedule("a");
    // Unlike rescheduling a live key, removing it first gives up its place.
    n->schedule("a", [&](float) { order.push_back("a"); });
    order.clear();
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(onceRuns, 1);
}

// A callback that schedules its own key anew keeps running as it was (its captures intact) and
// the new callback takes over from the next frame.
TEST_F(SchedulerTest, CallbackReplacedWhileItRunsFinishesAndTheNewOneRunsNext) {
    Node* n = Node::create();
    stage()->addChild(n);
    std::vector<std::string> ran;
    const std::string first(40, 'a'), second(40, 'b'); // captured by value: held on the heap
    n->schedule("k", [&, first](float) {
        n->schedule("k", [&, second](float) { ran.push_back(second); });
        ran.push_back(first); // after the replacement: still the first callback's own copy
    });
    frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{first, second, second}));
}

TEST_F(SchedulerTest, CallbackUnscheduledDuringTheStepDoesNotRunLaterInIt) {
    Node* n = Node::create();
    stage()->addChild(n);
    int bRuns = 0;
    // "a" registered first, so it removes "b" before its turn even in frame 0; in later frames the
    // key is already gone.
    n->schedule("a", [&](float) { n->unschedule("b"); });
    n->schedule("b", [&](float) { ++bRuns; });
    frames(3);
    EXPECT_EQ(bRuns, 0);
}

TEST_F(SchedulerTest, CallbackScheduledDuringTheStepWaitsForTheNextFrame) {
    Node* n = Node::create();
    stage()->addChild(n);
    std::vector<long> lateRuns;
    n->schedule("a", [&](float) {
        // The guard schedules "late" once, in frame 0; its first call is in frame 1.
        if (!n->isScheduled("late"))
            n->schedule("late", [&](float) { lateRuns.push_back(Director::instance().frame()); });
    });
    frames(4);
    EXPECT_EQ(lateRuns, (std::vector<long>{1, 2, 3}));
}

TEST_F(SchedulerTest, TargetsRunInTheOrderTheyFirstRegistered) {
    Node* a = Node::create();
    Node* b = Node::create();
    stage()->addChild(a);
    stage()->addChild(b);
    std::vector<std::string> order;
    b->schedule("x", [&](float) { order.push_back("b"); });
    a->schedule("x", [&](float) { order.push_back("a"); });
    // "y" is registered after a's callback but runs with b's others, since order goes by target
    // first.
    b->schedule("y", [&](float) { order.push_back("b2"); });
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "b2", "a"}));
}
