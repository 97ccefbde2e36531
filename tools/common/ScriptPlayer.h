#pragma once
// Feeds a script's events into the engine, frame by frame, as the phone shell would: touches and
// the back key into the input queue, the tilt as the latest reading, background and foreground to
// the application, answers to the message box on screen.
#include "tools/common/PlayerOptions.h"

#include <functional>
#include <vector>

namespace aerostat::tools {

class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events = {});
    // What a lost surface does (the program's second native init).
    void setSurfaceLost(std::function<void()> fn) { surfaceLost_ = std::move(fn); }
    // Told of every event as it is applied (recordings).
    void setOnApply(std::function<void(const ScriptEvent&)> fn) { onApply_ = std::move(fn); }
    // Applies every event due up to `frame` not applied yet; call it before stepping that frame.
    void apply(long frame);
    bool finished() const { return next_ >= events_.size(); }
    // The frame of the last event (-1 without events).
    long lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }
    const std::vector<ScriptEvent>& events() const { return events_; }

    // One event, applied now.
    void applyEvent(const ScriptEvent& e);

private:
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
    std::function<void()> surfaceLost_;
    std::function<void(const ScriptEvent&)> onApply_;
};

} // namespace aerostat::tools
