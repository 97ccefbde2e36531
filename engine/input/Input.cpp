/*
 * Collects raw input as it comes and hands it out once a frame. Input::deliver walks the queued
 * events in order, passing touches to TouchDispatcher and the back key and tilt sample to the
 * receivers that enabled them. The dispatcher offers a new touch to its delegates by priority and
 * sends what follows only to those that claimed it. Callbacks may switch off or destroy other
 * listeners, so lists are copied before a walk and membership is checked again before a call. Both
 * singletons keep raw pointers, which the listeners' destructors take out.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace ae {

TouchDelegate::~TouchDelegate() { TouchDispatcher::instance().remove(this); }
InputReceiver::~InputReceiver() { Input::instance().forget(this); }

TouchDispatcher& TouchDispatcher::instance() {
    static TouchDispatcher d;
    return d;
}

void TouchDispatcher::add(TouchDelegate* d, int priority, bool swallows) {
    // A second add of the same delegate changes nothing: it keeps its first priority and swallow
    // flag until it is removed.
    if (!d || contains(d)) return;
    entries_.push_back({d, priority, swallows, nextOrder_++});
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.order < b.order;
    });
}

// The claim goes too, so a delegate removed in mid-touch gets neither the moves nor the end of
// that touch.
void TouchDispatcher::remove(TouchDelegate* d) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [d](const Entry& e) { return e.d == d; }),
                   entries_.end());
    claimed_.erase(std::remove(claimed_.begin(), claimed_.end(), d), claimed_.end());
}

bool TouchDispatcher::contains(const TouchDelegate* d) const {
    return std::any_of(entries_.begin(), entries_.end(), [d](const Entry& e) { return e.d == d; });
}

int TouchDispatcher::priorityOf(const TouchDelegate* d) const {
    for (const auto& e : entries_)
        if (e.d == d) return e.priority;
    // Zero is also a valid priority; contains tells an unregistered delegate apart.
    return 0;
}

void TouchDispatcher::began(Vec2 p) {
    // One touch at a time: a second down first cancels the touch under way, so its claimers hear
    // touchCancelled before the new touch is offered.
    if (active_) cancel();
    active_ = true;
    touch_ = Touch{touch_.id + 1, p, p, p};
    claimed_.clear();
    // A delegate added during this walk is not in the copy and is first asked at the next touch.
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
        if (!contains(e.d)) continue; // removed by an earlier delegate
        if (e.d->touchBegan(touch_)) {
            claimed_.push_back(e.d);
            if (e.swallows) break;
        }
    }
}

void TouchDispatcher::moved(Vec2 p) {
    if (!active_) return;
    touch_.previousLocation = touch_.location;
    touch_.location = p;
    // A callback can cancel the touch or remove a delegate, and both take claims out of claimed_,
    // so each one is looked up again there.
    const std::vector<TouchDelegate*> snapshot = claimed_;
    for (TouchDelegate* d : snapshot)
        if (std::find(claimed_.begin(), claimed_.end(), d) != claimed_.end()) d->touchMoved(touch_);
}

void TouchDispatcher::ended(Vec2 p) {
    if (!active_) return;
    touch_.previousLocation = touch_.location;
    touch_.location = p;
    // The touch is closed and its claims taken before the callbacks run. A callback that calls
    // cancel then finds nothing active, so no claimer gets both an end and a cancel for one touch.
    active_ = false;
    std::vector<TouchDelegate*> snapshot;
    snapshot.swap(claimed_);
    for (TouchDelegate* d : snapshot)
        if (contains(d)) d->touchEnded(touch_);
}

void TouchDispatcher::cancel() {
    if (!active_) return;
    active_ = false;
    std::vector<TouchDelegate*> snapshot;
    snapshot.swap(claimed_);
    for (TouchDelegate* d : snapshot)
        if (contains(d)) d->touchCancelled(touch_);
}

// Claimers are not told. touch_ stays, so touch ids go on rising afterwards.
void TouchDispatcher::clear() {
    entries_.clear();
    claimed_.clear();
    active_ = false;
}

Input& Input::instance() {
    static Input i;
    return i;
}

void Input::queueTouchDown(Vec2 p) { queue_.push_back({Kind::Down, p}); }
void Input::queueTouchMove(Vec2 p) { queue_.push_back({Kind::Move, p}); }
void Input::queueTouchUp(Vec2 p) { queue_.push_back({Kind::Up, p}); }
void Input::queueTouchCancel() { queue_.push_back({Kind::Cancel, {}}); }
void Input::queueBackKey() { queue_.push_back({Kind::Back, {}}); }
// Tilt is a state and not a queued event: of several readings between two frames only the last is
// sent.
void Input::setTilt(const Acceleration& a) { tilt_ = a; }

namespace {
// Switching on twice keeps one entry in its old place; switching off an absent receiver does
// nothing.
void toggle(std::vector<InputReceiver*>& v, InputReceiver* r, bool on) {
    auto it = std::find(v.begin(), v.end(), r);
    if (on && it == v.end()) v.push_back(r);
    if (!on && it != v.end()) v.erase(it);
}
} // namespace

void Input::enableTilt(InputReceiver* r, bool on) { toggle(tiltReceivers_, r, on); }
void Input::enableBackKey(InputReceiver* r, bool on) { toggle(keyReceivers_, r, on); }
bool Input::tiltEnabled(const InputReceiver* r) const {
    return std::find(tiltReceivers_.begin(), tiltReceivers_.end(), r) != tiltReceivers_.end();
}
bool Input::backKeyEnabled(const InputReceiver* r) const {
    return std::find(keyReceivers_.begin(), keyReceivers_.end(), r) != keyReceivers_.end();
}
void Input::forget(InputReceiver* r) {
    toggle(tiltReceivers_, r, false);
    toggle(keyReceivers_, r, false);
}

void Input::sendTilt(double timestamp) {
    Acceleration a = tilt_;
    a.timestamp = timestamp;
    // sendBackKey fills the same buffer, so neither sender may run inside the other's walk.
    receiversNow_.assign(tiltReceivers_.begin(), tiltReceivers_.end());
    for (InputReceiver* r : receiversNow_)
        if (tiltEnabled(r)) r->didAccelerate(a);
}

void Input::sendBackKey() {
    receiversNow_.assign(keyReceivers_.begin(), keyReceivers_.end());
    for (InputReceiver* r : receiversNow_)
        if (backKeyEnabled(r)) r->keyBackClicked();
}

void Input::deliver(bool blocked, double timestamp) {
    // After the swap, events queued by a callback land in queue_ and wait for the next frame.
    // deliver must not be called from its own callbacks, as it would clear the events being
    // walked.
    events_.clear();
    events_.swap(queue_);
    // The queue is already emptied here, so input that came while blocked does not arrive later in
    // a burst.
    if (blocked) return;
    delivering_ = true;
    held_ = false;
    auto& td = TouchDispatcher::instance();
    bool tiltDue = true;
    for (const Event& e : events_) {
        if (held_) break;
        // The first key pulls the tilt sample forward: Down, Back, Up, Back is delivered as down,
        // tilt, key, up, key. Without a key the sample goes out after the loop.
        if (e.kind == Kind::Back && tiltDue) {
            tiltDue = false;
            sendTilt(timestamp);
            // A tilt callback may have asked for the hold, and the key must then stay undelivered.
            if (held_) break;
        }
        switch (e.kind) {
        case Kind::Down: td.began(e.p); break;
        case Kind::Move: td.moved(e.p); break;
        case Kind::Up: td.ended(e.p); break;
        case Kind::Cancel: td.cancel(); break;
        case Kind::Back: sendBackKey(); break;
        }
    }
    if (tiltDue && !held_) sendTilt(timestamp);
    delivering_ = false;
    held_ = false;
}

// The flag is read between events, so the event being handed out still reaches its remaining
// listeners.
void Input::holdRestOfFrame() {
    if (delivering_) held_ = true;
}

void Input::clear() {
    queue_.clear();
    held_ = false;
    tilt_ = {};
    tiltReceivers_.clear();
    keyReceivers_.clear();
}

} // namespace ae
