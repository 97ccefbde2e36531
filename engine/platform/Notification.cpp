#include "engine/platform/Notification.h"

namespace ae {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter c;
    return c;
}

void NotificationCenter::addObserver(const std::string& name, std::function<void()> fn) {
    observers_.emplace_back(name, std::move(fn));
}

void NotificationCenter::post(const std::string& name) {
    posted_.push_back(name);
    // A copy: an observer may add observers while it runs.
    const auto observers = observers_;
    for (const auto& [n, fn] : observers)
        if (n == name && fn) fn();
}

void NotificationCenter::reset() {
    observers_.clear();
    posted_.clear();
}

} // namespace ae
