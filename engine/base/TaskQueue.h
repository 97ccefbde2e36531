#pragma once
// Tasks posted from any thread, run on the engine thread at the start of every frame (also while
// the director is paused).
#include <functional>
#include <mutex>
#include <vector>

namespace ae {

class TaskQueue {
public:
    static TaskQueue& instance();
    void post(std::function<void()> task);
    // Runs what was posted before this call; tasks posted meanwhile wait for the next frame.
    void runPending();
    std::size_t pending() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

} // namespace ae
