// The shell's input: its fingers to the game's one touch, and the hand-over from the shell's
// thread to the next frame's input step.
#include "PhoneTest.h"

#include <cmath>
#include <thread>

namespace native::test {
namespace {

// Writes down what the game's input step delivers.
class InputRecorder : public ae::TouchDelegate, public ae::InputReceiver {
public:
    std::vector<std::string> events;

    InputRecorder() {
        ae::TouchDispatcher::instance().add(this, 0, true);
        ae::Input::instance().enableTilt(this, true);
        ae::Input::instance().enableBackKey(this, true);
    }
    bool touchBegan(ae::Touch& t) override { return note("began", t); }
    void touchMoved(ae::Touch& t) override { note("moved", t); }
    void touchEnded(ae::Touch& t) override { note("ended", t); }
    void touchCancelled(ae::Touch& t) override { note("cancelled", t); }
    void didAccelerate(const ae::Acceleration& a) override {
        events.push_back("tilt " + ae::Trace::floatText(static_cast<float>(a.x)) + " " +
                         ae::Trace::floatText(static_cast<float>(a.y)) + " " +
                         ae::Trace::floatText(static_cast<float>(a.z)));
    }
    void keyBackClicked() override { events.push_back("back"); }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

private:
    bool note(const char* what, const ae::Touch& t) {
        events.push_back(std::string(what) + " " + ae::Trace::floatText(t.location.x) + " " +
                         ae::Trace::floatText(t.location.y));
        return true;
    }
};

class ShellInputTest : public PhoneTest {
protected:
    void SetUp() override {
        PhoneTest::SetUp();
        input().open();
        input().setViewSize(800, 480);
    }
    static ShellInput& input() { return ShellInput::instance(); }
    static void stepFrame() { ae::Director::instance().stepFrame(); }
};

} // namespace

TEST(TouchFilter, OnlyTheFirstFingerDownIsTheGamesTouchUntilItLiftsOrIsCancelled) {
    using S = TouchFilter::Step;
    struct Step {
        int action, pointer;
        S expected;
    } steps[] = {
        {ActionCancel, 0, S::None},      // nothing to cancel
        {ActionMove, 0, S::None},        // nor to move
        {ActionDown, 4, S::Down},
        {ActionPointerDown, 5, S::None}, // a second finger
        {ActionMove, 5, S::None},
        {ActionMove, 4, S::Move},
        {ActionPointerUp, 5, S::None},
        {ActionUp, 4, S::Up},
        {ActionMove, 4, S::None},        // lifted
        // The first finger lifts before the second: the second never becomes the game's touch.
        {ActionDown, 0, S::Down},
        {ActionPointerDown, 1, S::None},
        {ActionPointerUp, 0, S::Up},
        {ActionMove, 1, S::None},
        {ActionPointerDown, 0, S::None},
        {ActionUp, 1, S::None},
        // A cancel ends it for good; a down whose up was lost starts afresh.
        {ActionDown, 2, S::Down},
        {ActionCancel, 2, S::Cancel},
        {ActionUp, 2, S::None},
        {ActionDown, 3, S::Down},
        {ActionDown, 6, S::Down},
        {ActionMove, 3, S::None},
        {ActionMove, 6, S::Move},
        {4, 6, S::None}, // outside, hover and the rest
        {7, 6, S::None},
        {-1, 6, S::None},
        {ActionUp, 6, S::Up},
    };
    TouchFilter filter;
    int row = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(filter.step(s.action, s.pointer), s.expected) << "row " << row;
        ++row;
    }
}

TEST_F(ShellInputTest, EventsFromTheShellsThreadReachTheNextFramesInputStepInCallOrder) {
    InputRecorder recorder;
    std::thread ui([] {
        input().touch(ActionDown, 7, 400, 240);
        input().accelerometer(0.1f, -0.5f, 0);
        input().touch(ActionMove, 7, 440, 240);
        input().keyBack();
        input().touch(ActionUp, 7, 440, 120);
        input().keyBack();
        for (int i = 1; i <= 50; ++i) input().accelerometer(0.01f * static_cast<float>(i), -0.6f, 0.8f);
    });
    ui.join();
    EXPECT_TRUE(recorder.events.empty()) << "nothing of the game runs on the shell's thread";
    EXPECT_EQ(ae::TaskQueue::instance().pending(), 1u) << "one delivery, however many readings";

    stepFrame();
    // Touches and keys as they came, the frame's one tilt sample (the latest reading) before the
    // first key.
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"began 240 160", "moved 264 160", "tilt 0.5 -0.6 0.8",
                                                         "back", "ended 264 240", "back"}));
    stepFrame();
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"tilt 0.5 -0.6 0.8"}) << "the reading repeats";

    // What comes in while a frame's tasks run waits for the next frame.
    ae::TaskQueue::instance().post([] { input().touch(ActionDown, 1, 0, 480); });
    stepFrame();
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"tilt 0.5 -0.6 0.8"});
    stepFrame();
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"began 0 0", "tilt 0.5 -0.6 0.8"}));
}

TEST_F(ShellInputTest, ACancelCancelsTheGamesTouchAndOtherFingersReachNothing) {
    InputRecorder recorder;
    input().touch(ActionDown, 0, 80, 48);
    input().touch(ActionPointerDown, 1, 400, 240);
    input().touch(ActionMove, 1, 420, 240);
    input().touch(ActionMove, 0, 160, 48);
    input().touch(ActionCancel, 0, 0, 0);
    input().touch(ActionPointerUp, 1, 420, 240);
    stepFrame();
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"began 48 288", "moved 96 288", "cancelled 96 288", "tilt 0 0 0"}));
}

TEST_F(ShellInputTest, NothingIsTakenWhileClosed) {
    InputRecorder recorder;
    input().close();
    input().touch(ActionDown, 0, 10, 10);
    input().keyBack();
    input().accelerometer(1, 0, 0);
    EXPECT_EQ(ae::TaskQueue::instance().pending(), 0u);
    input().open();
    stepFrame();
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"tilt 0 0 0"});

    // Closed with events waiting: they are dropped too.
    input().touch(ActionDown, 0, 10, 10);
    input().accelerometer(1, 0, 0);
    input().close();
    stepFrame();
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"tilt 0 0 0"});
}

} // namespace native::test
