/*
 * Plays a sorted event list into the engine: apply() moves a cursor through the events that are
 * due and applyEvent() turns each into an engine call. The cursor only goes forward, so no event
 * is played twice by apply().
 */
#include "tools/common/ScriptPlayer.h"

#include "engine/input/Input.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Application.h"

namespace aerostat::tools {

ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

// An event for a skipped frame is still played at the next call, because the test is "at or
// before" this frame.
void ScriptPlayer::apply(long frame) {
    while (next_ < events_.size() && events_[next_].frame <= frame) applyEvent(events_[next_++]);
}

void ScriptPlayer::applyEvent(const ScriptEvent& e) {
    using K = ScriptEvent::Kind;
    // The listener hears of the event first, even if it then has no effect, such as a confirm with
    // no box showing.
    if (onApply_) onApply_(e);
    auto& input = ae::Input::instance();
    const ae::Vec2 p{static_cast<float>(e.x), static_cast<float>(e.y)};
    switch (e.kind) {
    case K::Tap:
        input.queueTouchDown(p);
        input.queueTouchUp(p);
        break;
    case K::TouchDown: input.queueTouchDown(p); break;
    case K::TouchMove: input.queueTouchMove(p); break;
    case K::TouchUp: input.queueTouchUp(p); break;
    case K::Tilt: {
        ae::Acceleration a;
        a.x = e.x;
        a.y = e.y;
        input.setTilt(a);
        break;
    }
    case K::Back: input.queueBackKey(); break;
    case K::Background: ae::Application::enterBackground(); break;
    case K::Foreground: ae::Application::enterForeground(); break;
    case K::SurfaceLost:
        if (surfaceLost_) surfaceLost_();
        break;
    case K::Confirm:
        if (ae::MessageBoxService::instance().showing()) ae::MessageBoxService::instance().confirm();
        break;
    case K::Decline:
        if (ae::MessageBoxService::instance().showing()) ae::MessageBoxService::instance().decline();
        break;
    }
}

} // namespace aerostat::tools
