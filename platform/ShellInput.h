#pragma once
// Touches, the back key and the accelerometer as the shell's UI thread reports them.  Any thread
// may call in at any time; the events wait here and are handed to the engine's input queue by a
// task posted to the engine thread, so they reach the game in the input step of the next frame:
// touches and keys in call order, the latest accelerometer reading as that frame's tilt sample.
// Before the game starts and after the director ended everything is dropped.  Only one task is
// ever pending, however fast the sensor reports.
#include "engine/base/Geometry.h"
#include "engine/input/Input.h"

#include <mutex>
#include <optional>
#include <vector>

namespace native {

// Android's MotionEvent actions.
enum TouchAction { ActionDown = 0, ActionUp = 1, ActionMove = 2, ActionCancel = 3, ActionPointerDown = 5,
                   ActionPointerUp = 6 };

// The game has one touch at a time: the first finger down, until it lifts or the system cancels
// it.  Every other finger is ignored.
class TouchFilter {
public:
    enum class Step { None, Down, Move, Up, Cancel };
    Step step(int action, int pointerId);
    void reset() { pointer_.reset(); }

private:
    std::optional<int> pointer_;
};

class ShellInput {
public:
    static ShellInput& instance();

    // Any thread.
    void touch(int action, int pointerId, float x, float y);
    void keyBack();
    void accelerometer(float x, float y, float z);

    // Engine thread: the game has started (events are taken from now on), the view's size in
    // pixels as the latest surface initialisation gave it, the director has ended.
    void open();
    void setViewSize(int width, int height);
    void close();
    // Closed and empty (tests).
    void reset();

private:
    struct Event {
        bool backKey;
        int action;
        int pointerId;
        float x, y;
    };
    void add(const Event& e);
    void postDelivery();
    void deliver();

    std::mutex mutex_;
    bool open_ = false;
    bool deliveryPosted_ = false;
    std::vector<Event> events_;
    std::optional<ae::Acceleration> tilt_;

    // Engine thread only.
    TouchFilter filter_;
    ae::Size view_;
};

} // namespace native
