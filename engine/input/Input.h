#pragma once
// Touch, tilt and back-key input.  Backends and scripts queue raw events; the director delivers
// them once a frame: touches and keys in the order they came, with the frame's one tilt sample
// after the touches that came before the first key.  One touch at a time; locations are in design
// coordinates.
#include "engine/base/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ae {

struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

// A targeted touch delegate: claims a touch by returning true from touchBegan, then gets moved and
// ended, or cancelled (never both).
class TouchDelegate {
public:
    virtual ~TouchDelegate();
    virtual bool touchBegan(Touch& touch) = 0;
    virtual void touchMoved(Touch&) {}
    virtual void touchEnded(Touch&) {}
    virtual void touchCancelled(Touch&) {}
};

class TouchDispatcher {
public:
    static TouchDispatcher& instance();
    // Lower priority values are asked first; equal priorities in registration order.  A swallowing
    // claim hides the touch from the delegates after it.
    void add(TouchDelegate* d, int priority, bool swallows);
    void remove(TouchDelegate* d);
    bool contains(const TouchDelegate* d) const;
    int priorityOf(const TouchDelegate* d) const;

    void began(Vec2 location);
    void moved(Vec2 location);
    void ended(Vec2 location);
    // Cancels the current touch for every delegate that claimed it.
    void cancel();
    bool touchActive() const { return active_; }
    void clear();

private:
    struct Entry {
        TouchDelegate* d;
        int priority;
        bool swallows;
        std::uint64_t order;
    };
    std::vector<Entry> entries_;
    std::vector<TouchDelegate*> claimed_;
    std::uint64_t nextOrder_ = 0;
    bool active_ = false;
    Touch touch_;
};

// Receivers of the tilt samples and the back key (the layers switch themselves on and off).
class InputReceiver {
public:
    virtual ~InputReceiver();
    virtual void didAccelerate(const Acceleration&) {}
    virtual void keyBackClicked() {}
};

class Input {
public:
    static Input& instance();

    // Raw events from a backend or a script, delivered in the next frame.
    void queueTouchDown(Vec2 p);
    void queueTouchMove(Vec2 p);
    void queueTouchUp(Vec2 p);
    // The touch under way ends without a release (the system took it away).
    void queueTouchCancel();
    void queueBackKey();
    // The latest accelerometer reading; repeated every frame until a new one comes.
    void setTilt(const Acceleration& a);
    Acceleration tilt() const { return tilt_; }

    void enableTilt(InputReceiver* r, bool on);
    void enableBackKey(InputReceiver* r, bool on);
    bool tiltEnabled(const InputReceiver* r) const;
    bool backKeyEnabled(const InputReceiver* r) const;
    void forget(InputReceiver* r);

    // Step (2) of a frame.  While blocked (a transition or a message box), nothing is delivered and
    // queued touches and keys are dropped.
    void deliver(bool blocked, double timestamp);
    // Drops whatever this frame's input step has not delivered yet (touches, the tilt sample,
    // keys); outside the input step it does nothing.  What opens a message box, asks for a scene
    // change or ends the game calls it, so the rest of the frame never reaches a scene it was not
    // meant for.
    void holdRestOfFrame();
    void clear();

private:
    void sendTilt(double timestamp);
    void sendBackKey();

    enum class Kind { Down, Move, Up, Cancel, Back };
    struct Event {
        Kind kind;
        Vec2 p;
    };
    std::vector<Event> queue_;
    bool delivering_ = false;
    bool held_ = false;
    Acceleration tilt_;
    std::vector<InputReceiver*> tiltReceivers_;
    std::vector<InputReceiver*> keyReceivers_;
    // What a delivery walks (receivers may switch themselves on and off meanwhile); kept between
    // frames so that a frame's delivery allocates nothing.
    std::vector<Event> events_;
    std::vector<InputReceiver*> receiversNow_;
};

} // namespace ae
