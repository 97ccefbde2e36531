#pragma once
// The headless player's --strict checks of the files a run names, beyond the sprite frames: every
// picture the texture cache reads must decode, every font a label names and every sound the audio
// engine is asked to preload or play must load.  Each file is checked once, when it is first
// named; a fault goes to the handler as one line.  Installed for the life of the object.
#include <functional>
#include <set>
#include <string>

namespace aerostat::headless {

class StrictAssets {
public:
    using Fault = std::function<void(const std::string& line)>;
    explicit StrictAssets(Fault fault);
    ~StrictAssets();
    StrictAssets(const StrictAssets&) = delete;
    StrictAssets& operator=(const StrictAssets&) = delete;

    // `name` as the game gave it, `path` the file it stands for.
    void image(const std::string& name, const std::string& path);
    void font(const std::string& name);
    void sound(const std::string& name, const std::string& path);

private:
    void check(const char* kind, const std::string& name, const std::string& path,
               bool (*loads)(const std::string&, std::string&));
    Fault fault_;
    std::set<std::string> checked_;
};

} // namespace aerostat::headless
