#pragma once
// The intro scenes on the frame clock: a clean engine, a store of its own per test and the trace
// captured.
#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/engine/support/EngineTest.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace intro_test {

// Times on a scene's timeline.  A scene's actions take their first step in `start`; an action
// started by a callback takes its first step one frame after the callback, so a step that is
// `links` callbacks away from the scene's entry falls `links` frames after its nominal time.
struct Timeline {
    long start = 0;
    long frameAt(double seconds, int links = 0) const { return start + ae::framesFor(seconds) + links; }
};

class IntroTest : public ae::test::EngineTest {
protected:
    void SetUp() override {
        ae::test::EngineTest::SetUp();
        ::setenv("AEROSTAT_STORE", scratch_.file("default.sqlite").c_str(), 1);
        store().open(scratch_.file("store.sqlite"));
        ae::Trace::instance().clear();
        ae::Trace::instance().setCapture(true);
    }
    void TearDown() override {
        ae::Trace::instance().setCapture(false);
        ae::Trace::instance().clear();
        ae::test::EngineTest::TearDown();
        // The application object lives for the process on the phone; here each launch makes its own.
        delete ae::Application::shared();
        store().close();
    }

    static ae::KeyValueStore& store() { return ae::KeyValueStore::shared(); }
    static ae::Director& director() { return ae::Director::instance(); }

    // The timeline of a scene that has just entered (between frames).
    static Timeline enteredNow() { return {director().frame()}; }

    // Runs every frame up to and including `frame`, which must not have run yet.
    static void runThrough(long frame) {
        if (director().frame() > frame) ADD_FAILURE() << "frame " << frame << " has already run";
        while (director().frame() <= frame && !director().hasEnded()) director().stepFrame();
    }
    static void runTo(const Timeline& tl, double seconds, int links = 0) { runThrough(tl.frameAt(seconds, links)); }
    // The last frame before the one in which `seconds` is reached.
    static void runToJustBefore(const Timeline& tl, double seconds, int links = 0) {
        runThrough(tl.frameAt(seconds, links) - 1);
    }

    // The running scene's layer as T, or null.
    template <class T> static T* layer() {
        ae::Scene* s = director().runningScene();
        if (!s || s->children().empty()) return nullptr;
        return dynamic_cast<T*>(s->children().front());
    }
    static std::string runningLayer() {
        ae::Scene* s = director().runningScene();
        return s ? s->layerName() : "";
    }

    static void tap(ae::Vec2 p) {
        ae::Input::instance().queueTouchDown(p);
        ae::Input::instance().queueTouchUp(p);
    }

    // The captured trace lines whose event is `event`, without their frame number.
    static std::vector<std::string> traced(const std::string& event) {
        std::vector<std::string> out;
        for (const auto& line : ae::Trace::instance().lines()) {
            const std::string rest = line.substr(line.find(' ') + 1);
            if (rest == event || rest.rfind(event + " ", 0) == 0) out.push_back(rest);
        }
        return out;
    }
    // The frame of the first captured line that reads `text` after its frame number, or -1.
    static long frameOf(const std::string& text) {
        for (const auto& line : ae::Trace::instance().lines()) {
            const auto space = line.find(' ');
            if (line.substr(space + 1) == text) return std::stol(line.substr(0, space));
        }
        return -1;
    }

    static std::string frameName(const ae::Node* n) {
        auto* s = dynamic_cast<const ae::Sprite*>(n);
        return s && s->displayFrame() ? s->displayFrame()->name() : "";
    }

private:
    storetest::ScratchDir scratch_;
};

} // namespace intro_test
