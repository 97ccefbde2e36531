/*
 * Turns elapsed time into progress for interval actions and holds instant actions to one execution
 * per start.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace ae {

void Action::start(Node* target) {
    target_ = target;
    done_ = false;
}

void IntervalAction::update(double elapsed) {
    float t;
    if (duration_ <= 0 || reached(elapsed, duration_)) {
        t = 1.0f;
        done_ = true;
    } else {
        t = std::min(1.0f, static_cast<float>(elapsed / duration_));
    }
    apply(t);
}

void InstantAction::update(double) {
    if (done_) return;
    // Set before execute(), so a nested update cannot run it twice.
    done_ = true;
    execute();
}

void InstantAction::apply(float) { update(0); }

} // namespace ae
