#pragma once
// The command line shared by the headless player and the desktop program, and the input scripts
// both of them replay.
//
// Script lines, one event a line, `#` starts a comment, coordinates in the design space:
//   seed N                           (the run's seed, unless --seed gives one; at most once)
//   <frame> tap X Y                  (down and up in that frame)
//   <frame> touch down|move|up X Y
//   <frame> tilt X Y                 (in g; held until the next tilt line)
//   <frame> back | background | foreground | surface-lost | confirm | decline
// Frame 0 is the first frame after the launch handler.  Events of one frame keep their order.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace aerostat::tools {

struct StoreSetting {
    enum class Type { Bool, Int, Float, String };
    std::string key;
    Type type = Type::String;
    std::string value; // as given; checked for its type when parsed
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
    bool autopilot = false;
    std::string trace;
    bool dumpStore = false;
    bool quiet = false;
    std::string record;
    bool help = false;
    // Options that only one program knows, in order (for example "--screenshot", "12", "a.png").
    std::vector<std::string> rest;

    // The run's length in frames, when --frames or --seconds gave one.
    std::optional<long> frameLimit() const;
};

// Parses argv[1..].  Options listed in `extra` with their argument counts are passed through to
// `rest` for the program to read; anything else unknown is an error.
struct ExtraOption {
    std::string name;
    int arguments = 0;
};
bool parseOptions(int argc, const char* const* argv, const std::vector<ExtraOption>& extra, PlayerOptions& out,
                  std::string& error);
// The help text of the shared options.
std::string commonOptionsHelp();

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
    // Sorted by frame; a frame's events in the order of their lines.
    std::vector<ScriptEvent> events;
};

// False with a message naming the line for anything it cannot read.
bool parseScript(std::istream& in, Script& out, std::string& error);
bool readScriptFile(const std::string& path, Script& out, std::string& error);
// Lines of the script format (for --record).
std::string scriptLine(const ScriptEvent& e);
std::string seedLine(std::uint64_t seed);

} // namespace aerostat::tools
