#pragma once
// Turns real time into whole fixed frames for a driver that is woken at the display's pace (the
// phone shell's render call, the desktop loop): each call says how many frames to step before the
// one draw.  At most kMaxFramesPerCall a call; a larger backlog is dropped, never caught up, and
// restart() forgets the time spent away (the background).  Integer nanoseconds throughout, so the
// count never drifts.
#include <cstdint>

namespace ae {

class FrameClock {
public:
    static constexpr int kMaxFramesPerCall = 4;
    // A wake-up this close before a frame's time counts that frame, so a display that runs at the
    // frame rate with a little jitter steps one frame a call instead of 0, 2, 1, 0, 2.
    static constexpr std::int64_t kSlackNs = 2'000'000;

    // The clock counts from `nowNs`.
    void restart(std::int64_t nowNs);
    // Frames owed since the last call (0..kMaxFramesPerCall).  The first call after a fresh clock
    // starts it and owes nothing.
    int advance(std::int64_t nowNs);
    bool started() const { return started_; }
    // Frames dropped so far because the backlog was larger than a call may step.
    std::int64_t droppedFrames() const { return dropped_; }

    // A monotonic clock in nanoseconds for real drivers.
    static std::int64_t nowNs();

private:
    bool started_ = false;
    std::int64_t originNs_ = 0;
    std::int64_t counted_ = 0; // frames handed out (or dropped) since the origin
    std::int64_t dropped_ = 0;
};

} // namespace ae
