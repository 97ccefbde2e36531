#include "tools/headless/Monkey.h"

#include "engine/platform/MessageBox.h"
#include "Classes/AreaScene.h"
#include "tools/headless/GameView.h"

namespace aerostat::headless {

using tools::ScriptEvent;
using K = ScriptEvent::Kind;

namespace {
// Keeps the monkey's stream apart from the game's even when both are given the same number.
constexpr std::uint64_t kMonkeySalt = 0x6d6f6e6b6579ULL;
} // namespace

Monkey::Monkey(std::uint64_t seed) : rng_(seed ^ kMonkeySalt) {}

double Monkey::between(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(below(10001)) / 10000.0); }

void Monkey::decide(long frame, std::vector<ScriptEvent>& out) {
    auto event = [&](K kind, double x = 0, double y = 0) {
        ScriptEvent e;
        e.frame = frame;
        e.kind = kind;
        e.x = x;
        e.y = y;
        out.push_back(e);
    };

    if (backgroundFrames_ > 0) {
        if (--backgroundFrames_ == 0) event(K::Foreground);
        return;
    }

    auto& boxes = ae::MessageBoxService::instance();
    if (boxes.showing()) {
        if (answerIn_ < 0) answerIn_ = below(90);
        if (answerIn_-- == 0) {
            answerIn_ = -1;
            const bool exitQuestion = boxes.current().title == "Exit";
            event(!exitQuestion && chance(500) ? K::Confirm : K::Decline);
        }
        // A finger on the glass does nothing while a box shows, but it may still land.
        if (chance(5)) event(K::Tap, between(0, 480), between(0, 320));
        return;
    }
    answerIn_ = -1;

    if (dragMoves_ > 0) {
        dragX_ += dragDX_;
        dragY_ += dragDY_;
        if (--dragMoves_ == 0) event(K::TouchUp, dragX_, dragY_);
        else event(K::TouchMove, dragX_, dragY_);
        return;
    }

    // In a run the buttons end it soon (pause, then exit): they get fewer of the taps there.
    const bool inRun = runningArea() != nullptr;
    if (chance(30)) {
        // Mostly on something that takes a tap, sometimes anywhere (or just off the screen).
        const auto targets = tapTargets();
        if (!targets.empty() && chance(inRun ? 150 : 700)) {
            const TapTarget& t = targets[below(static_cast<std::uint32_t>(targets.size()))];
            event(K::Tap, t.point.x + between(-4, 4), t.point.y + between(-4, 4));
        } else {
            event(K::Tap, between(-10, 490), between(-10, 330));
        }
    }
    if (chance(6)) {
        dragX_ = between(0, 480);
        dragY_ = between(0, 320);
        dragMoves_ = 2 + static_cast<int>(below(40));
        dragDX_ = between(-12, 12);
        dragDY_ = between(-6, 6);
        event(K::TouchDown, dragX_, dragY_);
    }
    if (chance(25)) event(K::Tilt, between(-1.2, 1.2), between(-1.2, 0.4));
    if (chance(inRun ? 1 : 3)) event(K::Back);
    if (chance(1)) {
        event(K::Background);
        backgroundFrames_ = 1 + below(200);
    } else if (chance(1) && chance(100)) {
        event(K::SurfaceLost);
    }
}

} // namespace aerostat::headless
