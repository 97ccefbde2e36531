// The input step: touches and keys in the order they came, one tilt sample, and the rest of a
// frame's input dropped once an event opens a box, asks for a scene change or holds it back.
#include "support/EngineTest.h"

#include <functional>
#include <string>
#include <vector>

using namespace ae;
using ae::test::EngineTest;

namespace {

// Writes down what reaches it, and may act on the n-th event of a kind.
class Recorder : public Layer {
public:
    static Recorder* create() {
        auto* r = new Recorder();
        r->init();
        r->autorelease();
        return r;
    }
    bool touchBegan(Touch&) override {
        got("down");
        return true;
    }
    void touchMoved(Touch&) override { got("move"); }
    void touchEnded(Touch&) override { got("up"); }
    void didAccelerate(const Acceleration&) override { got("tilt"); }
    void keyBackClicked() override { got("back"); }

    std::vector<std::string> log;
    // Run when the event of this name and count (from 1) arrives.
    std::string actOn;
    int actOnCount = 0;
    std::function<void()> act;

private:
    void got(const std::string& what) {
        log.push_back(what);
        int seen = 0;
        for (const std::string& w : log) seen += w == what;
        if (act && what == actOn && seen == actOnCount) act();
    }
};

class InputDeliveryTest : public EngineTest {
protected:
    Recorder* listen() {
        Recorder* r = Recorder::create();
        stage()->addChild(r);
        r->setTouchEnabled(true);
        r->setAccelerometerEnabled(true);
        r->setKeypadEnabled(true);
        return r;
    }
    // Queues a frame's input: "tap" (down and up), "move", "back".
    static void queue(const std::vector<std::string>& events) {
        for (const std::string& e : events) {
            if (e == "tap") {
                Input::instance().queueTouchDown({10, 10});
                Input::instance().queueTouchUp({10, 10});
            } else if (e == "down") {
                Input::instance().queueTouchDown({10, 10});
            } else if (e == "move") {
                Input::instance().queueTouchMove({12, 10});
            } else if (e == "back") {
                Input::instance().queueBackKey();
            }
        }
    }
};

using Strings = std::vector<std::string>;

TEST_F(InputDeliveryTest, EventsInTheirOrderAndTheRestOfTheFrameDroppedOnceOneIsHeld) {
    struct Case {
        const char* what;
        Strings queued;
        std::string actOn;
        int actOnCount;
        std::function<void()> act;
        Strings delivered;
    };
    const auto box = [] { messageBox("Buy it?", "Buy Item"); };
    const auto change = [] { Director::instance().replaceScene(Scene::create()); };
    const auto hold = [] { Input::instance().holdRestOfFrame(); };
    const auto end = [] { Director::instance().end(); };
    const Case cases[] = {
        {"nothing held", {"tap", "tap", "back"}, "", 0, nullptr, {"down", "up", "down", "up", "tilt", "back"}},
        {"keys and touches in call order", {"back", "tap", "back"}, "", 0, nullptr, {"tilt", "back", "down", "up", "back"}},
        {"a box from a tap", {"tap", "tap", "back"}, "up", 1, box, {"down", "up"}},
        {"a box from the back key", {"back", "tap"}, "back", 1, box, {"tilt", "back"}},
        {"a scene change from a tap", {"tap", "back", "tap"}, "up", 1, change, {"down", "up"}},
        {"a scene change from the back key", {"tap", "back", "back", "tap"}, "back", 1, change,
         {"down", "up", "tilt", "back"}},
        {"the end from a tap", {"tap", "tap"}, "up", 1, end, {"down", "up"}},
        {"held on a touch's start", {"down", "move", "back"}, "down", 1, hold, {"down"}},
        {"held by the second tap", {"tap", "tap", "tap"}, "up", 2, hold, {"down", "up", "down", "up"}},
        {"held by the tilt sample", {"tap", "back"}, "tilt", 1, hold, {"down", "up", "tilt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetEngine();
        RefPtr<Recorder> r = listen();
        Scene* stageOfCase = stage();
        frames(1);
        r->log.clear();
        r->actOn = c.actOn;
        r->actOnCount = c.actOnCount;
        r->act = c.act;
        queue(c.queued);
        frames(1);
        EXPECT_EQ(r->log, c.delivered);
        if (!Director::instance().hasEnded() && Director::instance().runningScene() == stageOfCase) {
            // What was dropped stays dropped; the next frame brings only its own sample.
            MessageBoxService::instance().decline();
            r->log.clear();
            r->act = nullptr;
            frames(1);
            EXPECT_EQ(r->log, Strings{"tilt"});
        }
    }
}

TEST_F(InputDeliveryTest, HoldingOutsideTheInputStepDoesNothing) {
    Recorder* r = listen();
    r->schedule("hold", [](float) { Input::instance().holdRestOfFrame(); });
    frames(1);
    Input::instance().holdRestOfFrame();
    r->log.clear();
    queue({"tap", "back"});
    frames(1);
    EXPECT_EQ(r->log, (Strings{"down", "up", "tilt", "back"}));
}

} // namespace
