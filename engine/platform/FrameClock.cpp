#include "engine/platform/FrameClock.h"

#include <chrono>

namespace ae {

void FrameClock::restart(std::int64_t nowNs) {
    started_ = true;
    originNs_ = nowNs;
    counted_ = 0;
}

int FrameClock::advance(std::int64_t nowNs) {
    if (!started_) {
        restart(nowNs);
        return 0;
    }
    if (nowNs < originNs_) { // a clock that went back: count from here
        restart(nowNs);
        return 0;
    }
    // Frame k is due at origin + k/60 s; whole frames from integer nanoseconds.
    const std::int64_t due = (nowNs - originNs_ + kSlackNs) * 60 / 1'000'000'000;
    std::int64_t owed = due - counted_;
    if (owed <= 0) return 0;
    if (owed > kMaxFramesPerCall) {
        dropped_ += owed - kMaxFramesPerCall;
        owed = kMaxFramesPerCall;
    }
    counted_ = due;
    return static_cast<int>(owed);
}

std::int64_t FrameClock::nowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace ae
