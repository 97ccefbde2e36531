#pragma once
// Actions change a node over whole frames.  An action run during frame n takes its start values
// then and gets its first step (zero elapsed time) in frame n+1; each later step adds one frame.
// A duration d is reached once the elapsed time is >= d - 1e-6; in that step the progress is
// exactly 1.
#include "engine/base/Ref.h"

#include <algorithm>

namespace ae {

class Node;

class Action : public Ref {
public:
    double duration() const { return duration_; }
    // Takes the start values from the target.
    virtual void start(Node* target);
    // Brings the action to `elapsed` seconds after its first step.
    virtual void update(double elapsed) = 0;
    // Sets the state at progress t (0..1; easings may overshoot).  Composite actions map t back to time.
    virtual void apply(float t) = 0;
    bool isDone() const { return done_; }
    Node* target() const { return target_; }
    // New autoreleased actions.
    virtual Action* reverse() const = 0;
    virtual Action* clone() const = 0;

    static bool reached(double elapsed, double d) { return elapsed >= d - 1e-6; }

protected:
    explicit Action(double duration) : duration_(duration < 0 ? 0 : duration) {}
    template <class T> static T* autoreleased(T* a) {
        a->autorelease();
        return a;
    }

    double duration_;
    Node* target_ = nullptr;
    bool done_ = false;
};

// An action with a duration whose state is a function of its progress.
class IntervalAction : public Action {
public:
    void update(double elapsed) override;

protected:
    using Action::Action;
    // The progress at `elapsed`: exactly 1 once the duration is reached, when the action is done.
    float progress(double elapsed) {
        if (duration_ <= 0 || reached(elapsed, duration_)) {
            done_ = true;
            return 1.0f;
        }
        return std::min(1.0f, static_cast<float>(elapsed / duration_));
    }
};

// An interval action of a type known here: its step sets its state without a virtual call.
template <class Self> class IntervalOf : public IntervalAction {
public:
    void update(double elapsed) override { static_cast<Self*>(this)->Self::apply(progress(elapsed)); }

protected:
    using IntervalAction::IntervalAction;
};

// Happens once, in its first step.
class InstantAction : public Action {
public:
    void update(double elapsed) override;
    void apply(float t) override;

protected:
    InstantAction() : Action(0) {}
    virtual void execute() = 0;
};

} // namespace ae
