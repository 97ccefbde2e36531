/*
 * Turns the command line into PlayerOptions and input scripts into sorted event lists, and writes
 * events and seeds back as script text. Both parsers lean on number() and realNumber(), which
 * accept a word only if all of it is a number, and the first problem ends the parse with a message
 * in error. parseOptions fills its result as it goes, so a failed call can leave it half filled,
 * while parseScript collects into locals and hands them over only on success. scriptLine and
 * seedLine write the form that parseScript reads, so a recording can be played as a script.
 */
#include "tools/common/PlayerOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace aerostat::tools {
namespace {

// from_chars stops at the first character it cannot use and still reports success, so the end
// pointer is compared too: "12" passes, "12a" is refused. It skips no leading space or plus sign,
// takes no minus for an unsigned T, and reports a value too big for T as an error.
template <class T> bool number(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}

// from_chars also reads "inf" and "nan" as doubles. Refusing them here matters to callers that
// test only s < 0, a test NaN would slip through.
bool realNumber(const std::string& s, double& out) {
    if (!number(s, out)) return false;
    return std::isfinite(out);
}

// Only the text is checked; the setting keeps its value as a string. Bool takes four exact
// spellings, so "True" is refused, and an Int has to fit an int.
bool checkValue(const StoreSetting& s) {
    switch (s.type) {
    case StoreSetting::Type::Bool: return s.value == "true" || s.value == "false" || s.value == "1" || s.value == "0";
    case StoreSetting::Type::Int: {
        int v = 0;
        return number(s.value, v);
    }
    case StoreSetting::Type::Float: {
        double v = 0;
        return realNumber(s.value, v);
    }
    case StoreSetting::Type::String: return true;
    }
    return false;
}

} // namespace

std::optional<long> PlayerOptions::frameLimit() const {
    if (frames) return frames;
    // Seconds of game time, counted in whole frames like every duration.
    if (seconds) return static_cast<long>(std::ceil(*seconds * 60.0 - 1e-6));
    return std::nullopt;
}

// Kept by hand beside the branches of parseOptions: a new shared option needs an entry in both
// places.
std::string commonOptionsHelp() {
    return "  --frames N            run N frames\n"
           "  --seconds S           run S seconds of game time\n"
           "  --seed N              seed of the game's random source\n"
           "  --store FILE          the key-value store file\n"
           "  --assets DIR          the asset folder (default: the built pack)\n"
           "  --strict              a missing sprite frame ends the run with an error\n"
           "  --set KEY TYPE VALUE  write a store key before the launch (TYPE: bool, int, float, string)\n"
           "  --area N              start from the loading screen of area N\n"
           "  --script FILE         input by frame\n"
           "  --autopilot           play like a person\n"
           "  --trace FILE          write the engine trace\n"
           "  --dump-store          print every store key at the end\n"
           "  --record FILE         write the run's seed and input as a script\n"
           "  --quiet               no progress line\n";
}

// A repeated option overwrites its earlier value, while each --set adds another entry. Parsing
// goes on after --help, so a bad option later on the line still fails the call.
bool parseOptions(int argc, const char* const* argv, const std::vector<ExtraOption>& extra, PlayerOptions& out,
                  std::string& error) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::size_t i = 0;
    // Takes the next word whatever it looks like, so a value may begin with a dash. The index i is
    // shared with the main loop, which therefore resumes after the value.
    auto take = [&](const std::string& opt, std::string& value) {
        if (i >= args.size()) {
            error = opt + " needs a value";
            return false;
        }
        value = args[i++];
        return true;
    };
    while (i < args.size()) {
        const std::string opt = args[i++];
        std::string v;
        if (opt == "--help" || opt == "-h") {
            out.help = true;
        } else if (opt == "--frames") {
            long n = 0;
            if (!take(opt, v)) return false;
            if (!number(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not \"" + v + "\"";
                return false;
            }
            out.frames = n;
        } else if (opt == "--seconds") {
            double s = 0;
            if (!take(opt, v)) return false;
            if (!realNumber(v, s) || s < 0) {
                error = "--seconds needs a number of seconds, not \"" + v + "\"";
                return false;
            }
            out.seconds = s;
        } else if (opt == "--seed") {
            std::uint64_t s = 0;
            if (!take(opt, v)) return false;
            if (!number(v, s)) {
                error = "--seed needs a whole number, not \"" + v + "\"";
                return false;
            }
            out.seed = s;
        } else if (opt == "--area") {
            int a = 0;
            if (!take(opt, v)) return false;
            if (!number(v, a) || a < 1 || a > 5) {
                error = "--area needs an area from 1 to 5, not \"" + v + "\"";
                return false;
            }
            out.area = a;
        } else if (opt == "--store") {
            if (!take(opt, out.store)) return false;
        } else if (opt == "--assets") {
            if (!take(opt, out.assets)) return false;
        } else if (opt == "--script") {
            if (!take(opt, out.script)) return false;
        } else if (opt == "--trace") {
            if (!take(opt, out.trace)) return false;
        } else if (opt == "--record") {
            if (!take(opt, out.record)) return false;
        } else if (opt == "--strict") {
            out.strict = true;
        } else if (opt == "--autopilot") {
            out.autopilot = true;
        } else if (opt == "--dump-store") {
            out.dumpStore = true;
        } else if (opt == "--quiet") {
            out.quiet = true;
        } else if (opt == "--set") {
            // i already stands past "--set" here. With four words in all and --set first, i is 1
            // and 1 + 3 = 4 is still allowed; one word fewer is an error.
            if (i + 3 > args.size()) {
                error = "--set needs KEY TYPE VALUE";
                return false;
            }
            StoreSetting s;
            s.key = args[i++];
            const std::string type = args[i++];
            s.value = args[i++];
            if (type == "bool") s.type = StoreSetting::Type::Bool;
            else if (type == "int") s.type = StoreSetting::Type::Int;
            else if (type == "float") s.type = StoreSetting::Type::Float;
            else if (type == "string") s.type = StoreSetting::Type::String;
            else {
                error = "--set " + s.key + ": the type is bool, int, float or string, not \"" + type + "\"";
                return false;
            }
            if (!checkValue(s)) {
                error = "--set " + s.key + ": \"" + s.value + "\" is not a " + type;
                return false;
            }
            // Settings stay in command-line order, and a key given twice is kept twice.
            out.sets.push_back(s);
        } else {
            // Program options are looked up only after the shared names, so an extra entry with a
            // shared name would never be reached.
            auto it = std::find_if(extra.begin(), extra.end(), [&](const ExtraOption& e) { return e.name == opt; });
            if (it == extra.end()) {
                error = "unknown option \"" + opt + "\" (see --help)";
                return false;
            }
            if (i + static_cast<std::size_t>(it->arguments) > args.size()) {
                error = opt + " needs " + std::to_string(it->arguments) + " value" + (it->arguments == 1 ? "" : "s");
                return false;
            }
            // The name goes in first, then exactly the declared number of values. A program can
            // thus walk rest by fixed steps without checking its length again.
            out.rest.push_back(opt);
            for (int k = 0; k < it->arguments; ++k) out.rest.push_back(args[i++]);
        }
    }
    return true;
}

// Reads line by line into local variables. out is assigned only after the last line has passed, so
// a bad script leaves the caller's Script as it was.
bool parseScript(std::istream& in, Script& out, std::string& error) {
    std::vector<ScriptEvent> events;
    std::optional<std::uint64_t> seed;
    std::string text;
    int lineNo = 0;
    using K = ScriptEvent::Kind;
    while (std::getline(in, text)) {
        ++lineNo;
        // Cutting the comment off before splitting lets one follow an event. A line with nothing
        // else on it ends up without words and is skipped, but it has been counted, so messages
        // still give the line number in the file.
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        // Returns false so that a failing check can set the message and leave in one statement.
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (w[0] == "seed") {
            std::uint64_t s = 0;
            if (w.size() != 2 || !number(w[1], s)) return bad("seed needs one whole number");
            // The seed may stand anywhere among the events, since it is stored apart from them.
            if (seed) return bad("a second seed");
            seed = s;
            continue;
        }
        ScriptEvent e;
        // The line number also takes part in the defaulted ==, so the same event read from two
        // different lines does not compare equal.
        e.line = lineNo;
        if (!number(w[0], e.frame) || e.frame < 0) return bad("\"" + w[0] + "\" is not a frame number");
        if (w.size() < 2) return bad("no event after the frame");
        const std::string& what = w[1];
        std::size_t coords = 0;
        if (what == "tap") {
            e.kind = K::Tap;
            coords = 2;
        } else if (what == "touch") {
            if (w.size() < 3) return bad("touch needs down, move or up");
            if (w[2] == "down") e.kind = K::TouchDown;
            else if (w[2] == "move") e.kind = K::TouchMove;
            else if (w[2] == "up") e.kind = K::TouchUp;
            else return bad("touch needs down, move or up, not \"" + w[2] + "\"");
            // Dropping the down, move or up word gives touch the same layout as tap: "5 touch down
            // 10 20" becomes 5, touch, 10, 20. The reference what stays valid because it points at
            // w[1], before the erased element.
            w.erase(w.begin() + 2);
            coords = 2;
        } else if (what == "tilt") {
            e.kind = K::Tilt;
            coords = 2;
        } else if (what == "back") e.kind = K::Back;
        else if (what == "background") e.kind = K::Background;
        else if (what == "foreground") e.kind = K::Foreground;
        else if (what == "surface-lost") e.kind = K::SurfaceLost;
        else if (what == "confirm") e.kind = K::Confirm;
        else if (what == "decline") e.kind = K::Decline;
        else return bad("unknown event \"" + what + "\"");
        // The count must match exactly: four words with coordinates, two without. This also makes
        // w[2] and w[3] below safe to read.
        if (w.size() != 2 + coords)
            return bad(what + (coords ? " needs X and Y" : " takes nothing after it"));
        if (coords) {
            if (!realNumber(w[2], e.x) || !realNumber(w[3], e.y))
                return bad("\"" + w[2] + " " + w[3] + "\" is not a pair of numbers");
        }
        events.push_back(e);
    }
    // The lines may come in any frame order, but ScriptPlayer::apply stops at the first event that
    // is not due yet, so it needs them sorted. The sort has to be stable, or the down and up of
    // one frame could change places.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    out.seed = seed;
    out.events = std::move(events);
    return true;
}

bool readScriptFile(const std::string& path, Script& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    if (!parseScript(in, out, error)) {
        error = path + ", " + error;
        return false;
    }
    return true;
}

std::string seedLine(std::uint64_t seed) { return "seed " + std::to_string(seed); }

// Each kind is spelled as parseScript expects it, so a new kind needs a case here and a branch
// there. The event's own line number is not written.
std::string scriptLine(const ScriptEvent& e) {
    using K = ScriptEvent::Kind;
    // Shortest text that reads back to the same number, so a recorded run replays exactly.
    auto num = [](double v) {
        char buf[32];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
        // to_chars writes no terminating zero, so the string is built from the start and the
        // returned end.
        return std::string(buf, ec == std::errc() ? p : buf);
    };
    const std::string xy = num(e.x) + " " + num(e.y);
    std::ostringstream s;
    s << e.frame << ' ';
    switch (e.kind) {
    case K::Tap: s << "tap " << xy; break;
    case K::TouchDown: s << "touch down " << xy; break;
    case K::TouchMove: s << "touch move " << xy; break;
    case K::TouchUp: s << "touch up " << xy; break;
    case K::Tilt: s << "tilt " << xy; break;
    case K::Back: s << "back"; break;
    case K::Background: s << "background"; break;
    case K::Foreground: s << "foreground"; break;
    case K::SurfaceLost: s << "surface-lost"; break;
    case K::Confirm: s << "confirm"; break;
    case K::Decline: s << "decline"; break;
    }
    return s.str();
}

} // namespace aerostat::tools
