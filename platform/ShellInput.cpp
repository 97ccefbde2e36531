/*
 * Buffers input from the shell's threads under a mutex and hands it over on the engine thread.
 * Incoming calls store their event or reading and post one task; that task swaps the buffers out,
 * then maps and filters the touches with the lock released. The filter and the view size have no
 * lock, so only the engine thread may reach them, which binds setViewSize and reset to it.
 */
#include "platform/ShellInput.h"

#include "engine/base/TaskQueue.h"
#include "engine/platform/GLView.h"

namespace native {

// Finger 0 down, finger 1 down, finger 0 up gives Down, None, Up. Finger 1 may still rest on the
// glass, but its moves give None until a new ActionDown.
TouchFilter::Step TouchFilter::step(int action, int pointerId) {
    switch (action) {
    case ActionDown:
        // A down while a touch is still open means its end was lost; the new touch replaces it.
        pointer_ = pointerId;
        return Step::Down;
    case ActionMove:
        return pointer_ == pointerId ? Step::Move : Step::None;
    case ActionUp:
    case ActionPointerUp:
        if (pointer_ != pointerId) return Step::None;
        pointer_.reset();
        return Step::Up;
    case ActionCancel:
        // A cancel ends whichever touch is open, so the pointer id is not compared.
        if (!pointer_) return Step::None;
        pointer_.reset();
        return Step::Cancel;
    default: // a second finger, or an action the game has no use for
        return Step::None;
    }
}

ShellInput& ShellInput::instance() {
    static ShellInput input;
    return input;
}

void ShellInput::touch(int action, int pointerId, float x, float y) { add({false, action, pointerId, x, y}); }

void ShellInput::keyBack() { add({true, 0, 0, 0, 0}); }

void ShellInput::accelerometer(float x, float y, float z) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return;
    tilt_ = ae::Acceleration{x, y, z, 0};
    postDelivery();
}

void ShellInput::add(const Event& e) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return;
    events_.push_back(e);
    postDelivery();
}

// The caller holds mutex_; locking it here again would deadlock.
void ShellInput::postDelivery() {
    if (deliveryPosted_) return;
    deliveryPosted_ = true;
    ae::TaskQueue::instance().post([this] { deliver(); });
}

void ShellInput::deliver() {
    std::vector<Event> events;
    std::optional<ae::Acceleration> tilt;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Cleared even when closed; left set, it would stop every later post after a reopening.
        deliveryPosted_ = false;
        if (!open_) return;
        events.swap(events_);
        tilt.swap(tilt_);
    }
    auto& input = ae::Input::instance();
    for (const Event& e : events) {
        if (e.backKey) {
            input.queueBackKey();
            continue;
        }
        const ae::Vec2 p = ae::viewToDesign(e.x, e.y, view_);
        switch (filter_.step(e.action, e.pointerId)) {
        case TouchFilter::Step::Down: input.queueTouchDown(p); break;
        case TouchFilter::Step::Move: input.queueTouchMove(p); break;
        case TouchFilter::Step::Up: input.queueTouchUp(p); break;
        case TouchFilter::Step::Cancel: input.queueTouchCancel(); break;
        case TouchFilter::Step::None: break;
        }
    }
    if (tilt) input.setTilt(*tilt);
}

void ShellInput::open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
}

void ShellInput::setViewSize(int width, int height) {
    view_ = {static_cast<float>(width), static_cast<float>(height)};
}

void ShellInput::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    // deliveryPosted_ stays as it is: a task still pending finds the input closed and clears the
    // flag itself.
    open_ = false;
    events_.clear();
    tilt_.reset();
}

void ShellInput::reset() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
        // Cleared here too, so the next event posts a task even if an earlier one never ran.
        deliveryPosted_ = false;
        events_.clear();
        tilt_.reset();
    }
    filter_.reset();
    view_ = {};
}

} // namespace native
