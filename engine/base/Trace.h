#pragma once
// A line per engine event: "<frame> <event> <fields>".  Frames count from the launch; strings
// stand in double quotes.  The trace goes to a file, to memory (tests), or nowhere.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ae {

class Trace {
public:
    static Trace& instance();

    void openFile(const std::string& path);
    // False when the file did not take every line (a full disk); true without a file.
    bool closeFile();
    void setCapture(bool on);
    bool enabled() const { return capture_ || file_ != nullptr; }
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

    // Writes "<frame> <event>" followed by " <fields>" when fields is not empty.
    void emit(std::string_view event, std::string_view fields = {});

    void setFrameSource(std::function<long()> source) { frameSource_ = std::move(source); }

    static std::string quote(std::string_view s);
    // Shortest text that reads back to exactly the same float.
    static std::string floatText(float v);

private:
    Trace() = default;
    bool capture_ = false;
    std::FILE* file_ = nullptr;
    std::vector<std::string> lines_;
    std::function<long()> frameSource_;
};

inline void trace(std::string_view event, std::string_view fields = {}) {
    Trace& t = Trace::instance();
    if (t.enabled()) t.emit(event, fields);
}

// "live-objects N": the nodes, actions and arrays still alive (the last line of a run).
void traceLiveObjects();

} // namespace ae
