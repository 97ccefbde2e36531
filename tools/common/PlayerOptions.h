#pragma once
// The command line shared by the headless player and the desktop program, and the input scripts
// both of them replay.
//
// Script lines, one a line, `#` starts a comment, coordinates in the design space:
//   seed N                           (the run's seed, unless --seed gives one; at most once)
//   area N                           (start from the loading screen of area N, unless --area
//                                     gives one; at most once)
//   store                            (the run starts on a fresh store holding just the set lines
//                                     below, none at all without them)
//   set KEY TYPE VALUE               (a key of that store, TYPE bool, int, float or string; a
//                                     string in double quotes with \" \\ and \n, as --dump-store
//                                     writes it; a set line also means `store`)
//   <frame> tap X Y                  (down and up in that frame)
//   <frame> touch down|move|up X Y
//   <frame> tilt X Y                 (in g; held until the next tilt line)
//   <frame> back | background | foreground | surface-lost | confirm | decline
// Frame 0 is the first frame after the launch handler.  Events of one frame keep their order.
// A record (--record) is such a script: the seed, the area, the store at the launch and every input
// event, so it plays the same run again on any machine.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace aerostat::tools {

// No run is longer than this (about 530 years of game time), so that frame arithmetic never
// overflows.
constexpr long kMaxFrames = 1'000'000'000'000L;

struct StoreSetting {
    enum class Type { Bool, Int, Float, String };
    std::string key;
    Type type = Type::String;
    std::string value; // a string's bytes; other types as text, checked when read
};

struct PlayerOptions {
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<std::uint64_t> seed;
    std::string store;  // empty: the program's default
    std::string assets; // empty: the built pack
    bool strict = false;
    std::vector<StoreSetting> sets;
    std::optional<int> area;
    std::string script;
    bool autopilot = false; // the headless player's
    std::string trace;
    bool dumpStore = false;
    bool quiet = false;
    std::string record;
    bool help = false;

    // The run's length in frames, when --frames or --seconds gave one.
    std::optional<long> frameLimit() const;
};

// One option of a program's command line: its name, the names of the values that follow it, its
// help line, and what reading it does (false with a message for values it cannot take).
struct OptionEntry {
    std::string name;
    std::string values; // "" for none, else their names: "N", "KEY TYPE VALUE"
    std::string help;   // "" keeps the option out of the help
    std::function<bool(const std::vector<std::string>& values, std::string& error)> read;
};
using OptionTable = std::vector<OptionEntry>;

// The options both programs take (--help among them), reading into `out`.
OptionTable sharedOptions(PlayerOptions& out);
// An option without values that sets `flag`.
OptionEntry flagOption(std::string name, std::string help, bool& flag);
// Reads argv[1..] by the table; false with a message for anything it cannot read.
bool parseOptions(int argc, const char* const* argv, const OptionTable& table, std::string& error);
// The table's help lines, in one column.
std::string optionsHelp(const OptionTable& table);

// A frame number of a command line or a script: a whole number from 0 to kMaxFrames.  `what`
// names it in the message.
bool readFrameNumber(const std::string& what, const std::string& text, long& out, std::string& error);
// A --set or set line's value for its type name; `setting.value` gets its text.
bool readStoreValue(const std::string& type, const std::string& text, StoreSetting& setting, std::string& error);

struct ScriptEvent {
    enum class Kind { Tap, TouchDown, TouchMove, TouchUp, Tilt, Back, Background, Foreground, SurfaceLost, Confirm, Decline };
    long frame = 0;
    Kind kind = Kind::Tap;
    double x = 0, y = 0;
    int line = 0;
    bool operator==(const ScriptEvent&) const = default;
};

struct Script {
    std::optional<std::uint64_t> seed;
    std::optional<int> area;
    // The store the run starts on, when the script brings one: exactly these keys, in order.
    std::optional<std::vector<StoreSetting>> store;
    // Sorted by frame; a frame's events in the order of their lines.
    std::vector<ScriptEvent> events;
};

// False with a message naming the line for anything it cannot read.
bool parseScript(std::istream& in, Script& out, std::string& error);
bool readScriptFile(const std::string& path, Script& out, std::string& error);
// Lines of the script format (for --record).
std::string scriptLine(const ScriptEvent& e);
std::string seedLine(std::uint64_t seed);
std::string areaLine(int area);
// A set line of a key as the store lists it: its type name and its value's text.
std::string setLine(const std::string& key, const std::string& type, const std::string& valueText);

} // namespace aerostat::tools
