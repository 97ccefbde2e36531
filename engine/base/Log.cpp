/*
 * Sends each line to the one sink of the process, or to stderr while none is set.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace ae {
namespace {
std::function<void(const std::string&)>& sink() {
    // Built on first use, so it is ready even during static initialisation.
    static std::function<void(const std::string&)> s;
    return s;
}
} // namespace

void logLine(const std::string& line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "aerostat: %s\n", line.c_str());
}

std::function<void(const std::string&)> setLogSink(std::function<void(const std::string&)> s) {
    auto old = std::move(sink());
    sink() = std::move(s);
    return old;
}

} // namespace ae
