/*
 * Drives the message box service through its public calls and checks what the rest of the engine
 * sees. A box blocks input from the moment messageBox is called until the last waiting box is
 * answered or the engine is reset, while actions and schedules keep running. Boxes queue in call
 * order, and confirm hands the handler stored for the box's title to the task queue instead of
 * calling it. The tests therefore run frames between an answer and the check of its effect.
 */
#include "../support/EngineTest.h"

#include <vector>

using namespace ae;
using ae::test::EngineTest;

namespace {

// Counts what reaches it: touches, tilt samples and back keys.
class Listener : public Layer {
public:
    // The autorelease pool holds the new layer only for a while, so a test adds it to the stage
    // before it runs a frame.
    static Listener* create() {
        auto* l = new Listener();
        l->init();
        l->autorelease();
        return l;
    }
    bool touchBegan(Touch&) override {
        ++touches;
        return true;
    }
    void didAccelerate(const Acceleration&) override { ++tilts; }
    void keyBackClicked() override { ++backs; }
    int touches = 0, tilts = 0, backs = 0;
};

class MessageBoxTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared before capture starts, so exact comparisons of the trace begin from an empty
        // list.
        Trace::instance().clear();
        Trace::instance().setCapture(true);
    }
    void TearDown() override {
        Trace::instance().setCapture(false);
        Trace::instance().clear();
        EngineTest::TearDown();
    }
    MessageBoxService& boxes() { return MessageBoxService::instance(); }
};

} // namespace

TEST_F(MessageBoxTest, WhileABoxShowsNoInputReachesTheGameButFramesGoOn) {
    Listener* l = Listener::create();
    stage()->addChild(l);
    l->setTouchEnabled(true);
    l->setAccelerometerEnabled(true);
    l->setKeypadEnabled(true);
    Node* mover = Node::create();
    stage()->addChild(mover);
    mover->runAction(MoveBy::create(1.0, {60, 0}));
    int ticks = 0;
    mover->schedule("tick", [&](float) { ++ticks; });
    frames(1);
    // Later tilt checks are relative to this count, because the frame just run may already have
    // delivered a sample.
    const int tiltsBefore = l->tilts;

    messageBox("Leave the game?", "Exit");
    EXPECT_TRUE(Director::instance().inputBlocked());
    Input::instance().queueTouchDown({10, 10});
    Input::instance().queueTouchUp({10, 10});
    Input::instance().queueBackKey();
    frames(30);
    EXPECT_EQ(l->touches, 0);
    EXPECT_EQ(l->tilts, tiltsBefore);
    EXPECT_EQ(l->backs, 0);
    // Sixty units in one second is one unit a frame. 31 frames have run but x is 30, as the
    // action's first frame moves nothing.
    EXPECT_FLOAT_EQ(mover->x(), 30.0f);
    EXPECT_EQ(ticks, 31); // one before the box, then every frame

    boxes().decline();
    EXPECT_FALSE(Director::instance().inputBlocked());
    Input::instance().queueTouchDown({10, 10});
    Input::instance().queueTouchUp({10, 10});
    Input::instance().queueBackKey();
    frames(1);
    // One touch and one back key, not two of each: what was queued under the box was dropped, not
    // held until it closed.
    EXPECT_EQ(l->touches, 1);
    EXPECT_EQ(l->tilts, tiltsBefore + 1);
    EXPECT_EQ(l->backs, 1);
}

TEST_F(MessageBoxTest, ASecondBoxWaitsAndConfirmPostsTheTitlesHandlerExactlyOnce) {
    std::vector<std::string> calls;
    boxes().setConfirmHandler("Exit", [&] { calls.push_back("exit"); });
    boxes().setConfirmHandler("Buy Item", [&] { calls.push_back("buy"); });

    messageBox("Leave the game?", "Exit");
    messageBox("Buy it?", "Buy Item");
    messageBox("Hello", "Greeting");
    EXPECT_EQ(boxes().current().title, "Exit");
    EXPECT_EQ(boxes().waiting(), 2u);
    // A waiting box is not traced until it comes up, so only the first line exists yet.
    EXPECT_EQ(Trace::instance().lines(), std::vector<std::string>{"0 msgbox \"Exit\" \"Leave the game?\""});

    boxes().decline(); // posts nothing
    EXPECT_EQ(TaskQueue::instance().pending(), 0u);
    EXPECT_EQ(boxes().current().title, "Buy Item");

    // Moves the frame count to 2, which is the number on the trace line of the box that opens
    // next.
    frames(2);
    boxes().confirm(); // posted, runs at the start of the next frame
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(boxes().current().title, "Greeting");
    // More frames than the posted task needs, so a handler that ran twice would show as a second
    // "buy".
    frames(3);
    EXPECT_EQ(calls, std::vector<std::string>{"buy"});

    boxes().confirm(); // a title without a handler calls nothing
    EXPECT_EQ(TaskQueue::instance().pending(), 0u);
    EXPECT_FALSE(boxes().showing());
    boxes().confirm(); // no box: nothing
    boxes().decline();
    frames(2);
    EXPECT_EQ(calls, std::vector<std::string>{"buy"});

    EXPECT_EQ(Trace::instance().lines(),
              (std::vector<std::string>{"0 msgbox \"Exit\" \"Leave the game?\"", "0 msgbox \"Buy Item\" \"Buy it?\"",
                                        "2 msgbox \"Greeting\" \"Hello\""}));
}

TEST_F(MessageBoxTest, ResetClosesEveryBoxAndForgetsTheHandlers) {
    int exits = 0;
    boxes().setConfirmHandler("Exit", [&] { ++exits; });
    messageBox("a", "Exit");
    messageBox("b", "Exit");
    resetEngine();
    EXPECT_FALSE(boxes().showing());
    EXPECT_FALSE(Director::instance().inputBlocked());
    // A new box is needed here, since confirm without one does nothing and would not show that the
    // handler is gone.
    messageBox("c", "Exit");
    boxes().confirm();
    frames(1);
    EXPECT_EQ(exits, 0);
}
