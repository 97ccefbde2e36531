#pragma once
// The asset folder and the store file the shell names before the game starts.  The shell's thread
// only leaves them here; the launch applies them on the engine thread, ahead of the environment
// variables and the defaults.  An empty path keeps the default; paths named after the launch are
// ignored (the game is already reading its assets and its store), with one log line.
#include <mutex>
#include <string>

namespace native {

class LaunchPaths {
public:
    static LaunchPaths& instance();

    // Any thread.
    void set(const std::string& assetsDir, const std::string& storeFile);
    // Engine thread, once, before the launch handler runs.
    void apply();
    // Not launched, nothing named (tests).
    void reset();

private:
    std::mutex mutex_;
    bool launched_ = false;
    std::string assets_;
    std::string store_;
};

} // namespace native
