/*
 * Collects tasks under a mutex and hands them over in the order posted.
 */
#include "engine/base/TaskQueue.h"

namespace ae {

TaskQueue& TaskQueue::instance() {
    static TaskQueue q;
    return q;
}

void TaskQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

void TaskQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the swap holds the lock; the tasks run without it, so a task may itself post
        // without a deadlock.
        batch.swap(tasks_);
    }
    for (auto& t : batch) t();
}

std::size_t TaskQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

void TaskQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.clear();
}

} // namespace ae
