/*
 * Each class here changes something outside the test in its constructor and puts it back in its
 * destructor, so a test that returns early still cleans up. Objects that replace the same setting
 * must be nested, because each restores what it found.
 */
#pragma once
// Helpers shared by the store's tests: a scratch folder, captured log lines, an environment
// variable set for one test.
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace storetest {

namespace fs = std::filesystem;

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = fs::path(::testing::TempDir()) / "aerostat-store-XXXXXX";
        // mkdtemp() fills in the X's in place, so it needs a writable, nul-terminated copy.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) ADD_FAILURE() << "cannot make a scratch folder";
        path_ = buf.data();
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (fs::path(path_) / name).string(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class LogCapture {
public:
    LogCapture() {
        // The sink captures this, so the object must stay where it was built until the destructor
        // restores the previous sink.
        previous_ = ae::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { ae::setLogSink(previous_); }
    std::vector<std::string> lines;

private:
    std::function<void(const std::string&)> previous_;
};

class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string, because the pointer from getenv() may not survive the setenv()
        // that follows.
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~EnvVar() { set(old_); }

private:
    void set(const std::optional<std::string>& v) {
        if (v) ::setenv(name_, v->c_str(), 1);
        else ::unsetenv(name_);
    }
    // Not a copy: the name must outlive this object, as a literal does.
    const char* name_;
    std::optional<std::string> old_;
};

// A file that cannot be opened reads as an empty string.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace storetest
