#pragma once
// One-line diagnostics to stderr; tests may capture them.
#include <functional>
#include <string>

namespace ae {

void logLine(const std::string& line);
// Replaces the sink (null restores stderr); returns the previous sink.
std::function<void(const std::string&)> setLogSink(std::function<void(const std::string&)> sink);

} // namespace ae
