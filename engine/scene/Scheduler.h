#pragma once
// Interval and per-frame callbacks, per target in registration order, targets in the order they
// first registered.  An interval callback fires in the first frame in which its interval has
// passed since it was scheduled (or last fired), at most once a frame, never catching up.
#include "engine/base/SmallFunction.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ae {

class Node;

class Scheduler {
public:
    using Callback = SmallFunction<void(float)>;
    static Scheduler& instance();

    // Scheduling a key that is already scheduled only sets its new interval; it keeps its elapsed
    // time and its place.
    void schedule(Node* target, std::string_view key, Callback fn, float interval);
    void unschedule(Node* target, std::string_view key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, std::string_view key) const;
    std::size_t count(const Node* target) const;
    // The target's live callbacks in the order they run within a frame, with their intervals.
    std::vector<std::pair<std::string, float>> scheduled(const Node* target) const;

    // The frame now running: what is scheduled in it first runs in the next frame.
    void setFrame(std::uint64_t frame) { frame_ = frame; }
    // The scheduler step of one frame.
    void step();
    // Called when a node dies.
    void forget(Node* target);
    void clear();

private:
    struct Timer {
        std::string key;
        Callback fn;
        float interval;
        long elapsedFrames = 0;
        bool live = true;
        std::uint64_t bornFrame = 0;
        // While fn runs, a new callback for the key waits here, so that fn is not destroyed
        // under its own feet.
        bool calling = false;
        std::optional<Callback> next;
    };
    struct Target {
        Node* node;
        std::vector<std::unique_ptr<Timer>> timers;
        int liveCount = 0;
        bool dead = false;
        bool hasDeadTimers = false; // unscheduled during a step, left for the end of it
    };
    Target* find(const Node* n) const;
    void compact(Target& t);

    std::vector<std::unique_ptr<Target>> targets_;
    // Timers that were unscheduled, kept for the next callback scheduled anywhere.
    std::vector<std::unique_ptr<Timer>> spareTimers_;
    std::unordered_map<const Node*, Target*> byNode_;
    std::uint64_t frame_ = 0;
    bool stepping_ = false;
    bool deadTargets_ = false; // forgotten during a step, left for the end of it
};

} // namespace ae
