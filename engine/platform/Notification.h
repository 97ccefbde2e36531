#pragma once
// A small notification centre: observers by name; every post is recorded.
#include <functional>
#include <string>
#include <vector>

namespace ae {

class NotificationCenter {
public:
    static NotificationCenter& instance();
    void addObserver(const std::string& name, std::function<void()> fn);
    void post(const std::string& name);
    const std::vector<std::string>& posted() const { return posted_; }
    void reset();

private:
    std::vector<std::pair<std::string, std::function<void()>>> observers_;
    std::vector<std::string> posted_;
};

} // namespace ae
