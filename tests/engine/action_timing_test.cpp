/*
 * Pins down the frame in which actions step, end and call back, with frames of 1/60 s. Each test
 * puts nodes on the stage or starts actions before a node enters, runs a counted number of frames
 * and compares positions, frame numbers or a log. An action's first step counts zero time, so the
 * counts are mostly one more than the steps wanted: 31 frames are half a second of progress, 61 a
 * whole one. Actions step before the frame's scheduled callbacks, and several tests rest on that
 * order.
 */
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace ae;
using ae::test::EngineTest;

namespace {
// Collects lines in the order they are logged; callbacks hold it by reference, so it must outlive
// the frames that run them.
struct Log {
    std::vector<std::string> lines;
    void operator()(const std::string& s) { lines.push_back(s); }
};
} // namespace

class ActionTiming : public EngineTest {};

TEST_F(ActionTiming, FirstStepCountsZeroTimeAndTheEndIsExact) {
    Node* n = Node::create();
    stage()->addChild(n);
    n->runAction(MoveBy::create(1.0, {60, 0}));
    frames(1);
    EXPECT_FLOAT_EQ(n->x(), 0.0f); // first step: zero elapsed
    frames(1);
    EXPECT_FLOAT_EQ(n->x(), 1.0f);
    // 61 frames in all: one of zero time and 60 of one unit each. The action has then ended and
    // left the node.
    frames(59);
    EXPECT_FLOAT_EQ(n->x(), 60.0f);
    EXPECT_EQ(n->runningActionCount(), 0);
}

TEST_F(ActionTiming, CallbackRunInFrameNRunsAtTheStartOfFrameNPlusOneBeforeScheduledCallbacks) {
    Log log;
    Node* a = Node::create();
    Node* b = Node::create();
    stage()->addChild(a);
    stage()->addChild(b);
    long frameOfCall = -1;
    // The tick of frame 3 comes after that frame's action step, so the action it starts has to
    // wait for frame 4, where it runs ahead of "tick 4".
    a->schedule("tick", [&](float) {
        log("tick " + std::to_string(Director::instance().frame()));
        if (Director::instance().frame() == 3)
            b->runAction(CallFunc::create([&] {
                frameOfCall = Director::instance().frame();
                log("call");
            }));
    });
    frames(6);
    EXPECT_EQ(frameOfCall, 4);
    // Scheduled before the first frame, so it runs from frame 0.
    const std::vector<std::string> want = {"tick 0", "tick 1", "tick 2", "tick 3", "call", "tick 4", "tick 5"};
    EXPECT_EQ(log.lines, want);
}

TEST_F(ActionTiming, CallsQueuedOnTwoNodesRunInQueueOrder) {
    Log log;
    Node* a = Node::create();
    Node* b = Node::create();
    stage()->addChild(a);
    stage()->addChild(b);
    // Node a was added to the stage first and b has two calls, so neither tree order nor grouping
    // by node would give the expected b1, a1, b2.
    b->runAction(CallFunc::create([&] { log("b1"); }));
    a->runAction(CallFunc::create([&] { log("a1"); }));
    b->runAction(CallFunc::create([&] { log("b2"); }));
    frames(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"b1", "a1", "b2"}));
}

TEST_F(ActionTiming, SequenceRemovingItsNodeStillRunsItsDueInstantsAndNothingLater) {
    Log log;
    Node* n = Node::create();
    stage()->addChild(n);
    // The delay ends on the sixth step after the first. Both calls behind it are due in that same
    // step and run, though the first takes the node off the stage; the second delay has time to
    // pass, so it does not go on.
    n->runAction(Sequence::create({
        Delay::create(0.1),
        CallFunc::create([](Node* self) { self->removeFromParent(true); }),
        CallFunc::create([&] { log("same step"); }),
        Delay::create(0.1),
        CallFunc::create([&] { log("later"); }),
    }));
    // Long enough for "later" to show if the sequence had lived on: its two delays need 12 steps
    // after the first.
    frames(30);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"same step"}));
}

TEST_F(ActionTiming, RepeatOfCallThenWaitFiresEvery120Frames) {
    std::vector<long> at;
    Node* n = Node::create();
    stage()->addChild(n);
    n->runAction(RepeatForever::create(Sequence::create({
        CallFunc::create([&] { at.push_back(Director::instance().frame()); }),
        Delay::create(2.0),
    })));
    frames(400);
    // Two seconds are 120 steps, and starting a new round costs no extra frame. The 400 frames are
    // 0 to 399, so the call of frame 480 is not reached.
    EXPECT_EQ(at, (std::vector<long>{0, 120, 240, 360}));
}

TEST_F(ActionTiming, SequencePartsStartWhenThePreviousEndsWithoutAddingFrames) {
    // A delay of 0.8 s and a call: the call falls due on the 48th step after the first.
    Node* n = Node::create();
    stage()->addChild(n);
    long calledAt = -1;
    frames(5);
    // Frames 0 to 4 have run. The delay's 48 steps (0.8 x 60) are counted from frame 5, and the
    // call adds none.
    n->runAction(Sequence::create({Delay::create(0.8), CallFunc::create([&] { calledAt = Director::instance().frame(); })}));
    frames(100);
    EXPECT_EQ(calledAt, 5 + 48); // run between frames 4 and 5: first step in frame 5
}

TEST_F(ActionTiming, HandlesNeverReachAnotherAction) {
    Node* n = Node::create();
    stage()->addChild(n);
    ActionHandle done = n->runAction(Delay::create(0.05));
    frames(10);
    ActionHandle live = n->runAction(MoveBy::create(1.0, {60, 0}));
    // The delay ended after three steps, so its handle is stale. Neither it nor an empty handle
    // may stop the move that started later on the same node: 11 frames take it ten steps, to x =
    // 10.
    n->stopAction(done);
    n->stopAction(ActionHandle{});
    frames(11);
    EXPECT_FLOAT_EQ(n->x(), 10.0f);
    n->stopAction(live);
    frames(5);
    EXPECT_FLOAT_EQ(n->x(), 10.0f);
    n->stopAction(live); // twice: nothing
}

TEST_F(ActionTiming, RelativeMovesAddUpAndLaterAbsoluteActionShows) {
    Node* n = Node::create();
    stage()->addChild(n);
    n->runAction(MoveBy::create(1.0, {60, 0}));
    n->runAction(MoveBy::create(1.0, {0, 120}));
    frames(61);
    EXPECT_FLOAT_EQ(n->x(), 60.0f);
    EXPECT_FLOAT_EQ(n->y(), 120.0f);

    Node* m = Node::create();
    stage()->addChild(m);
    // Both moves write the whole position. At half time the first sets (50, 0), then the second
    // sets (0, 50), and the later one is what shows.
    m->runAction(MoveTo::create(1.0, {100, 0}));
    m->runAction(MoveTo::create(1.0, {0, 100}));
    frames(31);
    EXPECT_FLOAT_EQ(m->x(), 0.0f);
    EXPECT_FLOAT_EQ(m->y(), 50.0f);
}

TEST_F(ActionTiming, ValueSetDirectlyLastsOnlyUntilTheActionsNextStep) {
    Node* n = Node::create();
    stage()->addChild(n);
    n->runAction(ScaleTo::create(1.0, 2.0f));
    frames(31);
    EXPECT_FLOAT_EQ(n->scale(), 1.5f);
    // The next step works out the scale from the action's own start and progress, 1 + 31/60, and
    // does not build on the 7.
    n->setScale(7);
    frames(1);
    EXPECT_NEAR(n->scale(), 1.5f + 1.0f / 60.0f, 1e-5);
}

TEST_F(ActionTiming, ActionsOnANodeWaitUntilItEnters) {
    Node* n = Node::create();
    n->runAction(MoveBy::create(0.5, {30, 0}));
    // Time that passes before the node enters is not counted. The move then needs its full 31
    // frames: one of zero time and 30 steps for 0.5 s.
    frames(10);
    EXPECT_FLOAT_EQ(n->x(), 0.0f);
    stage()->addChild(n);
    frames(31);
    EXPECT_FLOAT_EQ(n->x(), 30.0f);
}

TEST_F(ActionTiming, RotateToTakesTheShorterWayAndExactly180Clockwise) {
    struct Case { float from, to, halfway; };
    // 0 to 270 goes back by 90, so halfway is -45. 350 to 10 goes on by 20 and passes 360 without
    // wrapping. From 180 to 0 both ways are equal, and the clockwise one leads through 270.
    const Case cases[] = {{0, 90, 45}, {0, 270, -45}, {350, 10, 360}, {0, 180, 90}, {180, 0, 270}};
    for (const auto& c : cases) {
        Node* n = Node::create();
        stage()->addChild(n);
        n->setRotation(c.from);
        n->runAction(RotateTo::create(1.0, c.to));
        frames(31);
        EXPECT_NEAR(n->rotation(), c.halfway, 1e-3) << c.from << " -> " << c.to;
        n->removeFromParent();
    }
}

// A call-back holds any callable, small ones inside the action and large ones on the heap; its
// clone calls the same, with the node it runs on when the callable takes one, and an empty
// std::function calls nothing.
TEST_F(ActionTiming, CallBacksOfEverySizeCallOnceAndTheirClonesCallTheSame) {
    Node* n = Node::create();
    stage()->addChild(n);
    std::vector<std::string> calls;
    const std::string big(64, 'x'); // too large to be kept inside the action
    CallFunc* small = CallFunc::create([&calls] { calls.push_back("small"); });
    CallFunc* large = CallFunc::create([&calls, big] { calls.push_back(big.substr(0, 5)); });
    CallFunc* withNode = CallFunc::create([&calls, n](Node* target) { calls.push_back(target == n ? "node" : "other"); });
    CallFunc* wrapped = CallFunc::create(std::function<void(Node*)>([&calls](Node*) { calls.push_back("wrapped"); }));
    CallFunc* empty = CallFunc::create(std::function<void()>());
    // Original and clone are queued one after the other, so their entries stand in pairs. Ten
    // actions run, and the two empty ones leave eight entries.
    for (CallFunc* c : {small, large, withNode, wrapped, empty}) {
        n->runAction(c);
        n->runAction(c->clone());
    }
    // The second frame would show a call that was made twice.
    frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"small", "small", "xxxxx", "xxxxx", "node", "node", "wrapped", "wrapped"}));
}
