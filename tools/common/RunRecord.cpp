/*
 * Writes a run as script text that parseScript can read back, using the line writers of
 * PlayerOptions. Call open, then start once, then event per input, then close; without an open
 * file the later calls do nothing.
 */
#include "tools/common/RunRecord.h"

namespace aerostat::tools {

bool RunRecord::open(const std::string& path) {
    out_.open(path, std::ios::out | std::ios::trunc);
    return out_.is_open();
}

void RunRecord::start(const std::string& program, std::uint64_t seed, std::optional<int> area,
                      const std::vector<ae::KeyValueStore::Entry>& store) {
    if (!isOpen()) return;
    out_ << "# " << program << " recording: the seed, the area, the store at the launch and every input event\n"
         << seedLine(seed) << '\n';
    if (area) out_ << areaLine(*area) << '\n';
    // Written even for an empty store, so a replay still begins on a fresh one.
    out_ << "store\n";
    for (const auto& e : store) out_ << setLine(e.key, ae::KeyValueStore::typeName(e.type), e.text) << '\n';
}

void RunRecord::event(const ScriptEvent& e) {
    if (isOpen()) out_ << scriptLine(e) << '\n';
}

bool RunRecord::close() {
    if (!isOpen()) return true;
    out_.close();
    // Stream errors stick, so this one check also covers earlier writes.
    return !out_.fail();
}

} // namespace aerostat::tools
