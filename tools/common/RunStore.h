#pragma once
// The store a run plays on, made ready before the launch and before the trace starts, so that a run
// and its replay trace the same:
// - a script that brings its own store plays on a fresh temporary store holding exactly the
//   script's keys; the program's own store, named by --store or not, is left alone;
// - otherwise the store --store names, or the program's default: a fresh temporary store, or the
//   player's own (the engine's default path);
// then the --set keys go on top.  A file that another program is using, or that cannot be used at
// all, is the store's own business: it says so in one line and the game plays on values it does
// not write back.
#include "engine/store/KeyValueStore.h"
#include "tools/common/PlayerOptions.h"

#include <string>
#include <vector>

namespace aerostat::tools {

class RunStore {
public:
    enum class Default { Temporary, PlayersOwn };
    // `program` names the temporary folder.
    RunStore(std::string program, Default byDefault);
    // Closes the engine's store and removes a temporary one.
    ~RunStore();
    RunStore(const RunStore&) = delete;
    RunStore& operator=(const RunStore&) = delete;

    // Opens the engine's store and writes the starting keys.  False with `error` only when no
    // temporary folder can be made.
    bool open(const PlayerOptions& options, const Script& script, std::string& error);
    // A line for the player ("" when there is nothing to say): a named store left alone.
    const std::string& note() const { return note_; }
    // Every key as the launch finds it (for records).
    const std::vector<ae::KeyValueStore::Entry>& atLaunch() const { return atLaunch_; }

private:
    std::string program_;
    Default byDefault_;
    std::string tempDir_;
    std::string note_;
    bool opened_ = false;
    std::vector<ae::KeyValueStore::Entry> atLaunch_;
};

// Writes keys to the engine's store, in order, each as its type (values already checked).
void writeSettings(const std::vector<StoreSetting>& settings);

} // namespace aerostat::tools
