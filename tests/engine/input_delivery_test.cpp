// The input step: touches and keys in the order they came, one tilt sample, and the rest of a
// frame's input dropped once an event opens a box, asks for a scene change or holds it back.
#include "support/EngineTest.h"
#include "support/InputRecorder.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace ae;
using ae::test::EngineTest;
using ae::test::InputRecorder;

namespace {

class InputDeliveryTest : public EngineTest {
protected:
    static InputRecorder* listen() {
        InputRecorder* r = InputRecorder::create();
        Director::instance().runningScene()->addChild(r);
        r->setTouchEnabled(true);
        r->setAccelerometerEnabled(true);
        r->setKeypadEnabled(true);
        return r;
    }
    // From now on `log` gets the kind of what reaches the recorder, and `act` runs when the
    // `count`-th event of the kind `on` arrives.
    static void hear(InputRecorder* r, std::vector<std::string>& log, std::string on = {}, int count = 0,
                     std::function<void()> act = nullptr) {
        log.clear();
        r->heard = [&log, on, count, act](const std::string& kind) {
            log.push_back(kind);
            if (act && kind == on && std::count(log.begin(), log.end(), kind) == count) act();
        };
    }
    // Queues a frame's input: "tap" (down and up), "down", "move", "back".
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
        {"nothing held", {"tap", "tap", "back"}, "", 0, nullptr, {"began", "ended", "began", "ended", "tilt", "back"}},
        {"keys and touches in call order", {"back", "tap", "back"}, "", 0, nullptr,
         {"tilt", "back", "began", "ended", "back"}},
        {"a box from a tap", {"tap", "tap", "back"}, "ended", 1, box, {"began", "ended"}},
        {"a box from the back key", {"back", "tap"}, "back", 1, box, {"tilt", "back"}},
        {"a scene change from a tap", {"tap", "back", "tap"}, "ended", 1, change, {"began", "ended"}},
        {"a scene change from the back key", {"tap", "back", "back", "tap"}, "back", 1, change,
         {"began", "ended", "tilt", "back"}},
        {"the end from a tap", {"tap", "tap"}, "ended", 1, end, {"began", "ended"}},
        {"held on a touch's start", {"down", "move", "back"}, "began", 1, hold, {"began"}},
        {"held by the second tap", {"tap", "tap", "tap"}, "ended", 2, hold, {"began", "ended", "began", "ended"}},
        {"held by the tilt sample", {"tap", "back"}, "tilt", 1, hold, {"began", "ended", "tilt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetEngine();
        Scene* stageOfCase = stage();
        RefPtr<InputRecorder> r = listen();
        frames(1);
        Strings log;
        hear(r.get(), log, c.actOn, c.actOnCount, c.act);
        queue(c.queued);
        frames(1);
        EXPECT_EQ(log, c.delivered);
        if (!Director::instance().hasEnded() && Director::instance().runningScene() == stageOfCase) {
            // What was dropped stays dropped; the next frame brings only its own sample.
            MessageBoxService::instance().decline();
            hear(r.get(), log);
            frames(1);
            EXPECT_EQ(log, Strings{"tilt"});
        }
        r->heard = nullptr;
    }
}

TEST_F(InputDeliveryTest, HoldingOutsideTheInputStepDoesNothing) {
    stage();
    InputRecorder* r = listen();
    r->schedule("hold", [](float) { Input::instance().holdRestOfFrame(); });
    frames(1);
    Input::instance().holdRestOfFrame();
    Strings log;
    hear(r, log);
    queue({"tap", "back"});
    frames(1);
    EXPECT_EQ(log, (Strings{"began", "ended", "tilt", "back"}));
    r->heard = nullptr;
}

} // namespace
