/*
 * Picks the store file for a run, opens the engine's shared store on it and lays the starting keys
 * over it. The shared store stays open until the RunStore is destroyed, so that object must
 * outlive the run.
 */
#include "tools/common/RunStore.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace aerostat::tools {

namespace {

// from_chars leaves v alone on failure, so unreadable or out-of-range text gives 0.
template <class T> T numberOf(const std::string& text) {
    T v{};
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

} // namespace

void writeSettings(const std::vector<StoreSetting>& settings) {
    using T = StoreSetting::Type;
    auto& store = ae::KeyValueStore::shared();
    for (const StoreSetting& s : settings) {
        switch (s.type) {
        case T::Bool: store.setBool(s.key, s.value == "true" || s.value == "1"); break;
        case T::Int: store.setInt(s.key, numberOf<int>(s.value)); break;
        case T::Float: store.setFloat(s.key, numberOf<float>(s.value)); break;
        case T::String: store.setString(s.key, s.value); break;
        }
    }
    if (!settings.empty()) store.flush();
}

RunStore::RunStore(std::string program, Default byDefault) : program_(std::move(program)), byDefault_(byDefault) {}

RunStore::~RunStore() {
    // Closed before the folder that may hold its file is removed.
    if (opened_) ae::KeyValueStore::shared().close();
    if (!tempDir_.empty()) {
        std::error_code ec;
        fs::remove_all(tempDir_, ec);
    }
}

bool RunStore::open(const PlayerOptions& options, const Script& script, std::string& error) {
    std::string path = options.store;
    if (script.store && !path.empty()) note_ = "the script brings its own store; " + path + " is left alone";
    if (script.store) path.clear();
    if (path.empty() && (script.store || byDefault_ == Default::Temporary)) {
        // A fresh store of the run's own, gone when the run ends.
        std::string pattern = (fs::temp_directory_path() / (program_ + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            error = "cannot make a temporary folder for the store";
            return false;
        }
        // mkdtemp has replaced the X's in place, so pattern is now the real folder name.
        tempDir_ = pattern;
        path = tempDir_ + "/store.sqlite";
    }
    if (path.empty()) path = ae::KeyValueStore::defaultPath();
    auto& store = ae::KeyValueStore::shared();
    store.open(path);
    opened_ = true;
    if (script.store) writeSettings(*script.store);
    // Written after the script's keys, so --set wins: script `set a int 1` with `--set a int 2`
    // leaves 2.
    writeSettings(options.sets);
    // Taken after both writes, so a record includes the --set keys and its replay needs no options
    // for them.
    atLaunch_ = store.entries();
    return true;
}

} // namespace aerostat::tools
