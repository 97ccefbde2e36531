#pragma once
// A layer that notes every touch, tilt sample and back key it gets, and tells a test of each as it
// comes ("began", "moved", "ended", "cancelled", "tilt", "back"), so that the test may act on one.
#include "engine/Engine.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace ae::test {

class InputRecorder : public Layer {
public:
    static InputRecorder* create() {
        auto* r = new InputRecorder();
        r->init();
        r->autorelease();
        return r;
    }
    bool touchBegan(Touch& t) override {
        note("began", "began " + where(t));
        return true;
    }
    void touchMoved(Touch& t) override { note("moved", "moved " + where(t)); }
    void touchEnded(Touch& t) override { note("ended", "ended " + where(t)); }
    void touchCancelled(Touch&) override { note("cancelled", "cancelled"); }
    void didAccelerate(const Acceleration& a) override {
        tilts.push_back(a);
        if (heard) heard("tilt");
    }
    void keyBackClicked() override { note("back", "back"); }

    static std::string where(const Touch& t) {
        return std::to_string(static_cast<int>(std::lround(t.location.x))) + " " +
               std::to_string(static_cast<int>(std::lround(t.location.y)));
    }
    // Touches and keys, with where each touch was.
    std::vector<std::string> events;
    std::vector<Acceleration> tilts;
    std::function<void(const std::string& kind)> heard;

private:
    void note(const char* kind, std::string event) {
        events.push_back(std::move(event));
        if (heard) heard(kind);
    }
};

} // namespace ae::test
