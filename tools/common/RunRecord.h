#pragma once
// A run's record, written as the run goes: a comment naming the program, the seed, the area, the
// store as the launch found it, then every input event with the frame that got it.  It is a script
// that plays the same run again, on any machine and whatever store the player there has.
#include "engine/store/KeyValueStore.h"
#include "tools/common/PlayerOptions.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace aerostat::tools {

class RunRecord {
public:
    // Creates the file (empty); false when it cannot.
    bool open(const std::string& path);
    bool isOpen() const { return out_.is_open(); }
    // The lines before the first event.
    void start(const std::string& program, std::uint64_t seed, std::optional<int> area,
               const std::vector<ae::KeyValueStore::Entry>& store);
    void event(const ScriptEvent& e);
    // Closes the file: false unless every line reached it (a full disk, a lost folder).
    bool close();

private:
    std::ofstream out_;
};

} // namespace aerostat::tools
