#pragma once
// Random input from a source of its own (never the game's): taps, often on a button that is on
// screen, drags, tilts, back keys, background and foreground, lost surfaces and answers to message
// boxes.  It never confirms the exit question, so a run lasts as long as asked.
#include "engine/base/Random.h"
#include "tools/headless/InputSource.h"

#include <cstdint>

namespace aerostat::headless {

class Monkey : public InputSource {
public:
    explicit Monkey(std::uint64_t seed);
    void decide(long frame, std::vector<tools::ScriptEvent>& out) override;

private:
    // A uniform draw in [0, n).
    std::uint32_t below(std::uint32_t n) { return rng_.next() % n; }
    double between(double lo, double hi);
    bool chance(std::uint32_t perMille) { return below(1000) < perMille; }

    ae::Random rng_;
    // A drag in progress: moves left and where it goes.
    int dragMoves_ = 0;
    double dragX_ = 0, dragY_ = 0, dragDX_ = 0, dragDY_ = 0;
    // Frames until the app comes back from the background (0: in the foreground).
    long backgroundFrames_ = 0;
    // Frames until the message box on screen is answered (-1: none seen yet).
    long answerIn_ = -1;
};

} // namespace aerostat::headless
