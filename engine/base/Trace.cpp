/*
 * Builds one line of text per event, led by the frame number, and hands it to the capture list,
 * the open file or both.
 */
#include "engine/base/Trace.h"

#include "engine/base/Ref.h"

#include <charconv>
#include <cstdio>

namespace ae {

Trace& Trace::instance() {
    static Trace t;
    return t;
}

void Trace::openFile(const std::string& path) {
    closeFile();
    file_ = std::fopen(path.c_str(), "w");
}

bool Trace::closeFile() {
    if (!file_) return true;
    // The error flag has to be read before fclose ends the stream; fclose can still fail while
    // flushing buffered lines, so both results count.
    const bool whole = !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return whole && closed;
}

void Trace::setCapture(bool on) { capture_ = on; }

void Trace::emit(std::string_view event, std::string_view fields) {
    std::string line = std::to_string(frameSource_ ? frameSource_() : 0);
    line += ' ';
    line += event;
    if (!fields.empty()) {
        line += ' ';
        line += fields;
    }
    if (capture_) lines_.push_back(line);
    if (file_) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
    }
}

std::string Trace::quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        // A raw line break inside a string would split one event over two lines.
        if (c == '\n') { out += "\\n"; continue; }
        out += c;
    }
    out += '"';
    return out;
}

std::string Trace::floatText(float v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

void traceLiveObjects() { trace("live-objects", std::to_string(Ref::liveObjects())); }

} // namespace ae
