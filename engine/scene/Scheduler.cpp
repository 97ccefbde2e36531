/*
 * Runs timed callbacks for nodes, each found by its node and a text key. The owner sets the frame
 * number and then calls step, which counts frames for each live timer and calls those that are
 * due. Callbacks may schedule, unschedule or destroy nodes during a step, so removal then only
 * marks timers and targets, and the end of the step sweeps them out. After a change the node is
 * told its live count, on which its pause flag depends.
 */
#include "engine/scene/Scheduler.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace ae {

Scheduler& Scheduler::instance() {
    static Scheduler s;
    return s;
}

Scheduler::Target* Scheduler::find(const Node* n) const {
    auto it = byNode_.find(n);
    return it == byNode_.end() ? nullptr : it->second;
}

void Scheduler::schedule(Node* node, std::string_view key, Callback fn, float interval) {
    if (!node) return;
    Target* t = find(node);
    if (!t) {
        targets_.push_back(std::make_unique<Target>());
        t = targets_.back().get();
        t->node = node;
        byNode_[node] = t;
    }
    for (auto& tm : t->timers) {
        // Scheduling a live key again changes its callback and interval but keeps the frames
        // already counted. A callback that replaces itself must not be overwritten while it runs,
        // so the new one waits in next until step has returned from the call.
        if (tm->live && tm->key == key) {
            tm->interval = interval;
            if (tm->calling) tm->next = std::move(fn);
            else tm->fn = std::move(fn);
            return;
        }
    }
    std::unique_ptr<Timer> tm;
    if (spareTimers_.empty()) {
        tm = std::make_unique<Timer>();
    } else {
        tm = std::move(spareTimers_.back());
        spareTimers_.pop_back();
        // A spare timer still carries its old count and dead mark; the other fields are set below.
        tm->elapsedFrames = 0;
        tm->live = true;
    }
    tm->key = key;
    tm->fn = std::move(fn);
    tm->interval = interval;
    // Whatever frame step it was scheduled in, it first runs in the next frame.
    tm->bornFrame = frame_;
    t->timers.push_back(std::move(tm));
    ++t->liveCount;
    node->noteCallbackCount(t->liveCount);
}

void Scheduler::unschedule(Node* node, std::string_view key) {
    Target* t = find(node);
    if (!t) return;
    for (auto& tm : t->timers) {
        if (tm->live && tm->key == key) {
            // During a step the timer stays in place, because step walks the list by index and
            // this very callback may be the one running.
            tm->live = false;
            --t->liveCount;
            node->noteCallbackCount(t->liveCount);
            if (stepping_) t->hasDeadTimers = true;
            else compact(*t);
            return;
        }
    }
}

void Scheduler::unscheduleAll(Node* node) {
    Target* t = find(node);
    // The emptied target stays in the map, ready for the node's next schedule.
    if (!t || t->liveCount == 0) return;
    for (auto& tm : t->timers) tm->live = false;
    t->liveCount = 0;
    node->noteCallbackCount(0);
    if (stepping_) t->hasDeadTimers = true;
    else compact(*t);
}

bool Scheduler::isScheduled(const Node* node, std::string_view key) const {
    Target* t = find(node);
    if (!t) return false;
    for (auto& tm : t->timers)
        if (tm->live && tm->key == key) return true;
    return false;
}

std::size_t Scheduler::count(const Node* node) const {
    Target* t = find(node);
    return t ? static_cast<std::size_t>(t->liveCount) : 0;
}

std::vector<std::pair<std::string, float>> Scheduler::scheduled(const Node* node) const {
    std::vector<std::pair<std::string, float>> out;
    if (Target* t = find(node))
        for (auto& tm : t->timers)
            if (tm->live) out.emplace_back(tm->key, tm->interval);
    return out;
}

void Scheduler::compact(Target& t) {
    // Live timers slide forward in their order. With A dead and B, C live, A goes to the spares, B
    // and C move to slots 0 and 1, and the empty third slot is erased.
    auto kept = t.timers.begin();
    for (auto& tm : t.timers) {
        if (tm->live) {
            if (&*kept != &tm) *kept = std::move(tm);
            ++kept;
            continue;
        }
        // Its callback goes now; the timer waits to be scheduled again.
        tm->fn.reset();
        tm->next.reset();
        spareTimers_.push_back(std::move(tm));
    }
    t.timers.erase(kept, t.timers.end());
}

void Scheduler::step() {
    stepping_ = true;
    // Targets added by callbacks lie beyond this count and wait for the next step.
    const std::size_t nTargets = targets_.size();
    for (std::size_t i = 0; i < nTargets; ++i) {
        Target* t = targets_[i].get();
        if (t->dead || t->liveCount == 0) continue;
        Node* node = t->node;
        // Frames spent paused or off stage are not counted, so a timer resumes where it stopped.
        if (!node->isRunning() || node->callbacksPaused()) continue;
        RefPtr<Node> keep(node); // a callback may remove its own node
        const std::size_t nTimers = t->timers.size();
        for (std::size_t k = 0; k < nTimers && k < t->timers.size(); ++k) {
            Timer* tm = t->timers[k].get();
            if (!tm->live || tm->bornFrame == frame_) continue;
            // Asked again before each timer, since the previous callback may have paused the node
            // or taken it off stage.
            if (t->dead || node->callbacksPaused() || !node->isRunning()) break;
            tm->elapsedFrames += 1;
            const double elapsed = static_cast<double>(tm->elapsedFrames) / 60.0;
            // An interval of 0.5 is due at the 30th counted frame, as 30/60 reaches 0.499999; 0 is
            // due at every one. The callback receives the time really counted, so 0.51 fires after
            // 31 frames with about 0.517, and the excess is not carried over.
            if (elapsed >= static_cast<double>(tm->interval) - 1e-6) {
                tm->elapsedFrames = 0;
                // The callback may reschedule or unschedule itself.
                tm->calling = true;
                if (tm->fn) tm->fn(static_cast<float>(elapsed));
                tm->calling = false;
                if (tm->next) {
                    tm->fn = std::move(*tm->next);
                    tm->next.reset();
                }
            }
        }
    }
    // Lowered before the sweep, as no index into the lists is in use from here on.
    stepping_ = false;
    for (auto& t : targets_)
        if (t->hasDeadTimers && !t->dead) {
            compact(*t);
            t->hasDeadTimers = false;
        }
    if (deadTargets_) {
        deadTargets_ = false;
        targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [](const auto& t) { return t->dead; }),
                       targets_.end());
    }
}

// Called from the node's destructor, so it uses the pointer only as a key and reports no count
// back. During a step the target itself must survive, because step may still hold it.
void Scheduler::forget(Node* node) {
    auto it = byNode_.find(node);
    if (it == byNode_.end()) return;
    it->second->dead = true;
    for (auto& tm : it->second->timers) tm->live = false;
    it->second->liveCount = 0;
    byNode_.erase(it);
    if (stepping_)
        deadTargets_ = true;
    else
        targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [](const auto& t) { return t->dead; }),
                       targets_.end());
}

// Targets are freed at once even if a step is running, so call this between steps. Reporting a
// count of 0 also lifts each node's callback pause.
void Scheduler::clear() {
    for (auto& [node, t] : byNode_) {
        for (auto& tm : t->timers) tm->live = false;
        t->liveCount = 0;
        const_cast<Node*>(node)->noteCallbackCount(0);
    }
    byNode_.clear();
    targets_.clear();
}

} // namespace ae
