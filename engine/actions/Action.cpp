/*
 * Start records the target and clears the done flag, so an instant action executes at most once
 * per start.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace ae {

void Action::start(Node* target) {
    target_ = target;
    done_ = false;
}

void IntervalAction::update(double elapsed) { apply(progress(elapsed)); }

void InstantAction::update(double) {
    if (done_) return;
    done_ = true;
    execute();
}

void InstantAction::apply(float) { update(0); }

} // namespace ae
