/*
 * Turns command-line words and script lines into checked values, and events and settings back into
 * script lines. A table gives each option its value names, its help text and a function that
 * stores the values; parseOptions walks the arguments against it and optionsHelp prints it. The
 * command line and the script share their readers for numbers, areas and store values, so both
 * accept the same input. The first fault ends the reading with false and a message, to which
 * callers add where it happened. A script is handed over only when whole, while options read
 * before a fault stay set.
 */
#include "tools/common/PlayerOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

namespace aerostat::tools {
namespace {

using Values = std::vector<std::string>;

// The whole text has to be the number: "1.5" read as an int stops at the point and counts as
// invalid, as do a leading blank or a plus sign. `out` may then already hold the 1, so it counts
// only on success. A number of the right form that the type cannot hold comes back as
// result_out_of_range, which lets callers word that case differently.
template <class T> std::errc readNumber(std::string_view s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    if (s.empty() || (ec == std::errc() && p != end)) return std::errc::invalid_argument;
    return ec;
}

template <class T> bool number(std::string_view s, T& out) { return readNumber(s, out) == std::errc(); }

// from_chars also accepts "nan" and "inf", which no time or coordinate can use.
bool realNumber(std::string_view s, double& out) { return number(s, out) && std::isfinite(out); }

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One wording for --frames, --seconds and the frame numbers of a script.
const std::string kLongestRun = "is beyond the longest run (" + std::to_string(kMaxFrames) + " frames)";

// Two kinds of failure, because a run that is too long deserves another message than a word that
// is no number.
enum class FrameNumber { Ok, NotANumber, TooLate };

// Writes `out` only on Ok, so a caller's old value survives a failure.
FrameNumber frameNumber(std::string_view text, long& out) {
    long n = 0;
    const std::errc ec = readNumber(text, n);
    if (ec == std::errc() && n >= 0 && n <= kMaxFrames) {
        out = n;
        return FrameNumber::Ok;
    }
    // Digits alone that got here can only be too large, either over kMaxFrames or over what a long
    // holds. "-3" has a sign and is therefore not a number here, just like "ten" or an empty text.
    return allDigits(text) ? FrameNumber::TooLate : FrameNumber::NotANumber;
}

// An area of the game, 1 to 5: of --area or a script's area line, which `what` names.
bool readArea(const std::string& what, std::string_view text, int& out, std::string& error) {
    // `out` can be written even when the area is refused (6 leaves a 6 in it), so callers read
    // into a local and copy it on success.
    if (number(text, out) && out >= 1 && out <= 5) return true;
    error = what + " needs an area from 1 to 5, not \"" + std::string(text) + "\"";
    return false;
}

// Callers pass at least 1, the surplus over the wanted count.
std::string valuesTooMany(std::size_t n) { return n == 1 ? "one value too many" : std::to_string(n) + " values too many"; }

// A key can stand bare in a set line when it reads back as one plain word.
bool plainWord(const std::string& s) {
    // The cast matters for bytes from 0x80 up: where char is signed they would be negative, pass
    // for control characters and force quotes on every key with UTF-8 letters.
    return !s.empty() && std::none_of(s.begin(), s.end(), [](char c) {
        return c == '"' || c == '#' || c == ' ' || c == '\\' || static_cast<unsigned char>(c) < 0x21 || c == 0x7f;
    });
}

// The reverse of the quoted branch of lineWords. A line break has to become \n, because
// parseScript cuts its input into lines before it looks at quotes; a tab or any other character
// stands as it is.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + '"';
}

} // namespace

// --frames wins over --seconds whatever their order on the command line. For seconds, the small
// amount taken off before rounding up keeps a product that lands a hair over a whole number from
// costing an extra frame: 0.5 s gives 29.999999 and so 30, and 0.01 s gives 0.599999 and so 1.
std::optional<long> PlayerOptions::frameLimit() const {
    if (frames) return frames;
    // Seconds of game time, counted in whole frames like every duration.
    if (seconds) return static_cast<long>(std::ceil(*seconds * 60.0 - 1e-6));
    return std::nullopt;
}

// `what` opens the message with the option's name; `out` keeps its value on failure.
bool readFrameNumber(const std::string& what, const std::string& text, long& out, std::string& error) {
    switch (frameNumber(text, out)) {
    case FrameNumber::Ok: return true;
    case FrameNumber::TooLate: error = what + " " + text + " " + kLongestRun; return false;
    case FrameNumber::NotANumber: error = what + " needs a whole number of frames, not \"" + text + "\""; return false;
    }
    return false;
}

// Checks that the text fits the type but stores the text itself. On failure `s` is already partly
// filled and has to be dropped, and the message does not name the key, so callers put that in
// front.
bool readStoreValue(const std::string& type, const std::string& text, StoreSetting& s, std::string& error) {
    using T = StoreSetting::Type;
    s.value = text;
    std::errc ec = std::errc();
    if (type == "bool") {
        s.type = T::Bool;
        if (text == "true" || text == "false" || text == "1" || text == "0") return true;
        error = "\"" + text + "\" is not a bool (true, false, 1 or 0)";
        return false;
    }
    if (type == "int") {
        s.type = T::Int;
        int v = 0;
        // The parsed number is thrown away; only whether it reads and fits is wanted.
        ec = readNumber(text, v);
    } else if (type == "float") {
        s.type = T::Float;
        float v = 0;
        // Read straight into a float, so that 1e39 and -1e-50 are out of range, which a double
        // would hold.
        ec = readNumber(text, v);
    } else if (type == "string") {
        s.type = T::String;
        return true;
    } else {
        error = "the type is bool, int, float or string, not \"" + type + "\"";
        return false;
    }
    if (ec == std::errc()) return true;
    const std::string article = type == "int" ? "an " : "a ";
    if (ec == std::errc::result_out_of_range) error = "\"" + text + "\" is beyond what " + article + type + " holds";
    else error = "\"" + text + "\" is not " + article + type;
    return false;
}

// The empty value names make parseOptions take no words after the option. The flag is held by
// reference and has to outlive the table.
OptionEntry flagOption(std::string name, std::string help, bool& flag) {
    return {std::move(name), "", std::move(help), [&flag](const Values&, std::string&) {
                flag = true;
                return true;
            }};
}

// The table's functions write into `o` through references, so `o` must stay alive and in place for
// as long as the table is used.
OptionTable sharedOptions(PlayerOptions& o) {
    auto text = [](std::string& field) {
        // Refers to the option field itself, not to anything local to sharedOptions, so it still
        // works after the table is returned. v[0] exists because parseOptions has counted the
        // values first.
        return [&field](const Values& v, std::string&) {
            field = v[0];
            return true;
        };
    };
    // -h has no help text: parseOptions finds it, optionsHelp leaves it out. An option given twice
    // keeps its last value, except --set, whose settings add up in order.
    return {
        flagOption("--help", "this help", o.help),
        flagOption("-h", "", o.help),
        {"--frames", "N", "run N frames",
         [&o](const Values& v, std::string& error) {
             long n = 0;
             if (!readFrameNumber("--frames", v[0], n, error)) return false;
             o.frames = n;
             return true;
         }},
        {"--seconds", "S", "run S seconds of game time",
         [&o](const Values& v, std::string& error) {
             double s = 0;
             if (!realNumber(v[0], s) || s < 0) {
                 error = "--seconds needs a number of seconds, not \"" + v[0] + "\"";
                 return false;
             }
             // Checked while still a double, so the later cast to long in frameLimit() stays in
             // range.
             if (s * 60.0 > static_cast<double>(kMaxFrames)) {
                 error = "--seconds " + v[0] + " " + kLongestRun;
                 return false;
             }
             o.seconds = s;
             return true;
         }},
        {"--seed", "N", "seed of the game's random source",
         [&o](const Values& v, std::string& error) {
             std::uint64_t s = 0;
             // For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of
             // wrapping round to a huge seed.
             if (!number(v[0], s)) {
                 error = "--seed needs a whole number from 0 to " + std::to_string(UINT64_MAX) + ", not \"" + v[0] + "\"";
                 return false;
             }
             o.seed = s;
             return true;
         }},
        {"--store", "FILE", "the key-value store file", text(o.store)},
        {"--assets", "DIR", "the asset folder (default: the built pack)", text(o.assets)},
        flagOption("--strict", "a missing sprite frame ends the run with an error", o.strict),
        {"--set", "KEY TYPE VALUE", "write a store key before the launch (TYPE: bool, int, float, string)",
         [&o](const Values& v, std::string& error) {
             StoreSetting s;
             s.key = v[0];
             // Reads into a fresh setting that joins the list only when it is good.
             if (!readStoreValue(v[1], v[2], s, error)) {
                 error = "--set " + s.key + ": " + error;
                 return false;
             }
             o.sets.push_back(s);
             return true;
         }},
        {"--area", "N", "start from the loading screen of area N",
         [&o](const Values& v, std::string& error) {
             int a = 0;
             if (!readArea("--area", v[0], a, error)) return false;
             o.area = a;
             return true;
         }},
        {"--script", "FILE", "input by frame (and a seed, an area and a store)", text(o.script)},
        {"--trace", "FILE", "write the engine trace", text(o.trace)},
        flagOption("--dump-store", "print every store key at the end", o.dumpStore),
        {"--record", "FILE", "write the run's seed, store and input as a script", text(o.record)},
        flagOption("--quiet", "no progress or summary lines", o.quiet),
    };
}

// Expects argv[0] to be there and skips it. Options are stored as they are met, so after a failure
// those before the faulty one have already taken effect.
bool parseOptions(int argc, const char* const* argv, const OptionTable& table, std::string& error) {
    const Values args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size();) {
        const std::string& opt = args[i++];
        // The name has to match exactly; a form such as --frames=300 is an unknown option.
        auto option = std::find_if(table.begin(), table.end(), [&](const OptionEntry& s) { return s.name == opt; });
        if (option == table.end()) {
            error = "unknown option \"" + opt + "\" (see --help)";
            return false;
        }
        // The number of values is the number of words in their description: "KEY TYPE VALUE" gives
        // 3, an empty text 0. Rewording a description can therefore change what an option takes.
        std::istringstream names(option->values);
        const auto count = static_cast<std::size_t>(
            std::distance(std::istream_iterator<std::string>(names), std::istream_iterator<std::string>()));
        // `i` already stands behind the option's name. For "--set K int" two words are left where
        // three are needed.
        if (args.size() - i < count) {
            error = opt + " needs " + option->values;
            return false;
        }
        // Taken as they come, even with a leading dash, so "--frames -3" reaches the reader, which
        // can say what is wrong with it.
        const Values values(args.begin() + static_cast<std::ptrdiff_t>(i),
                            args.begin() + static_cast<std::ptrdiff_t>(i + count));
        i += count;
        if (!option->read(values, error)) return false;
    }
    return true;
}

std::string optionsHelp(const OptionTable& table) {
    auto head = [](const OptionEntry& s) { return s.values.empty() ? s.name : s.name + " " + s.values; };
    // Hidden options do not count, or one with a long name would widen the column for no visible
    // reason.
    std::size_t width = 0;
    for (const OptionEntry& s : table)
        if (!s.help.empty()) width = std::max(width, head(s).size());
    std::string out;
    for (const OptionEntry& s : table) {
        if (s.help.empty()) continue;
        const std::string h = head(s);
        // The longest option gets exactly two blanks after it, shorter ones more, so the help
        // texts line up.
        out += "  " + h + std::string(width - h.size() + 2, ' ') + s.help + "\n";
    }
    return out;
}

namespace {

// A script line's words as views: into the line itself or, for a word in double quotes, into
// `unquoted`, which holds it without its quotes and escapes (\" \\ and \n for a quote, a backslash
// and a line break).  Blanks part the words, and `#` outside quotes starts a comment.
bool lineWords(const std::string& line, std::deque<std::string>& unquoted, std::vector<std::string_view>& out,
               std::string& why) {
    // The words of the line before are dropped here. The new views are good only as long as
    // neither `line` nor `unquoted` changes.
    out.clear();
    unquoted.clear();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t i = 0;
    while (i < line.size() && line[i] != '#') {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        // A quote counts only at the start of a word; inside a bare word it is an ordinary
        // character.
        if (line[i] != '"') {
            const std::size_t from = i;
            while (i < line.size() && !blank(line[i]) && line[i] != '#') ++i;
            out.emplace_back(line.data() + from, i - from);
            continue;
        }
        // A deque's elements stay where they are as it grows, so the views stay good.
        std::string& word = unquoted.emplace_back();
        for (++i;;) {
            if (i >= line.size()) {
                why = "a quote that does not end";
                return false;
            }
            char c = line[i++];
            if (c == '"') break;
            if (c == '\\') {
                // A backslash at the very end of the line reads as a zero character and ends in
                // the error below.
                const char e = i < line.size() ? line[i++] : '\0';
                if (e == 'n') c = '\n';
                else if (e == '"' || e == '\\') c = e;
                else {
                    why = "a backslash that is not \\\", \\\\ or \\n";
                    return false;
                }
            }
            word += c;
        }
        // The view is taken once the word is complete, because a string may move its text as it
        // grows.
        out.emplace_back(word);
    }
    return true;
}

} // namespace

// `out` is written only at the very end, so after an error the caller's script is unchanged.
bool parseScript(std::istream& in, Script& out, std::string& error) {
    Script script;
    std::string text;
    int lineNo = 0;
    using K = ScriptEvent::Kind;
    // Kept from line to line: a record has a line for nearly every frame.
    std::deque<std::string> unquoted;
    std::vector<std::string_view> w;
    std::string why;
    while (std::getline(in, text)) {
        ++lineNo;
        // Returns false so that a caller can report and leave in one statement.
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (!lineWords(text, unquoted, w, why)) return bad(why);
        if (w.empty()) continue;
        // The words after the first `skip` (which name the line's kind as `name`) must be `wanted`
        // values; `needs` says which when there are fewer.
        auto count = [&](std::size_t skip, std::size_t wanted, const std::string& name, const std::string& needs) {
            // Callers make sure that the line has at least `skip` words; otherwise this
            // subtraction would wrap round.
            const std::size_t got = w.size() - skip;
            if (got == wanted) return true;
            if (got < wanted) return bad(name + " needs " + needs);
            return bad(name + ": " + valuesTooMany(got - wanted));
        };
        // A line of a script's head starts with its name; every other line with a frame number.
        const bool head = !(w[0][0] >= '0' && w[0][0] <= '9');
        // A first word that is neither a known name nor a number passes all four head checks and
        // is refused as a frame number further down.
        if (head && w[0] == "seed") {
            std::uint64_t s = 0;
            if (!count(1, 1, "seed", "one whole number")) return false;
            if (!number(w[1], s)) return bad("seed needs one whole number, not \"" + std::string(w[1]) + "\"");
            if (script.seed) return bad("a second seed");
            script.seed = s;
            continue;
        }
        if (head && w[0] == "area") {
            int a = 0;
            if (!count(1, 1, "area", "an area from 1 to 5")) return false;
            if (!readArea("area", w[1], a, why)) return bad(why);
            if (script.area) return bad("a second area");
            script.area = a;
            continue;
        }
        if (head && w[0] == "store") {
            if (!count(1, 0, "store", "")) return false;
            // Keeps what earlier set lines brought, so the store line may stand before or after
            // them.
            if (!script.store) script.store.emplace();
            continue;
        }
        if (head && w[0] == "set") {
            if (!count(1, 3, "set", "KEY TYPE VALUE")) return false;
            StoreSetting s;
            s.key = w[1];
            if (!readStoreValue(std::string(w[2]), std::string(w[3]), s, why)) return bad("set " + s.key + ": " + why);
            // A set line alone is enough to give the script a store of its own.
            if (!script.store) script.store.emplace();
            script.store->push_back(std::move(s));
            continue;
        }
        ScriptEvent e;
        e.line = lineNo;
        switch (frameNumber(w[0], e.frame)) {
        case FrameNumber::Ok: break;
        case FrameNumber::TooLate: return bad("frame " + std::string(w[0]) + " " + kLongestRun);
        case FrameNumber::NotANumber: return bad("\"" + std::string(w[0]) + "\" is not a frame number");
        }
        if (w.size() < 2) return bad("no event after the frame");
        const std::string_view what = w[1];
        // `coords` is how many numbers the event needs and `skip` how many words come before them:
        // the frame and the event, plus down, move or up for a touch.
        std::size_t coords = 0;
        std::size_t skip = 2;
        if (what == "tap") {
            e.kind = K::Tap;
            coords = 2;
        } else if (what == "touch") {
            if (w.size() < 3) return bad("touch needs down, move or up");
            const std::string_view how = w[2];
            if (how == "down") e.kind = K::TouchDown;
            else if (how == "move") e.kind = K::TouchMove;
            else if (how == "up") e.kind = K::TouchUp;
            else return bad("touch needs down, move or up, not \"" + std::string(how) + "\"");
            coords = 2;
            skip = 3;
        } else if (what == "tilt") {
            e.kind = K::Tilt;
            coords = 2;
        } else if (what == "back") e.kind = K::Back;
        else if (what == "background") e.kind = K::Background;
        else if (what == "foreground") e.kind = K::Foreground;
        else if (what == "surface-lost") e.kind = K::SurfaceLost;
        else if (what == "confirm") e.kind = K::Confirm;
        else if (what == "decline") e.kind = K::Decline;
        else return bad("unknown event \"" + std::string(what) + "\"");
        // The count is compared here first so that the name for the message is put together only
        // for a faulty line.
        if (w.size() - skip != coords &&
            !count(skip, coords, std::string(what) + (skip == 3 ? " " + std::string(w[2]) : ""), "X and Y"))
            return false;
        if (coords) {
            if (!realNumber(w[skip], e.x) || !realNumber(w[skip + 1], e.y))
                return bad("\"" + std::string(w[skip]) + " " + std::string(w[skip + 1]) + "\" is not a pair of numbers");
        }
        script.events.push_back(e);
    }
    // getline stops the loop at the end of the input and on a read error alike; without this check
    // a script cut short would pass as whole.
    if (in.bad()) {
        error = "a read error after line " + std::to_string(lineNo);
        return false;
    }
    // A record comes in order already.
    auto byFrame = [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; };
    // Stable, so events of the same frame keep the order of their lines.
    if (!std::is_sorted(script.events.begin(), script.events.end(), byFrame))
        std::stable_sort(script.events.begin(), script.events.end(), byFrame);
    out = std::move(script);
    return true;
}

bool readScriptFile(const std::string& path, Script& out, std::string& error) {
    // With an error code the check does not throw; a path that does not exist then fails at the
    // opening below.
    std::error_code ec;
    // Asked first because on Linux a folder can be opened as a file and fails only when read.
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read the script " + path + ": it is a folder";
        return false;
    }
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

std::string areaLine(int area) { return "area " + std::to_string(area); }

// Quotes the key when it needs it but writes `valueText` as it is, so a string with blanks or
// quotes must come already quoted.
std::string setLine(const std::string& key, const std::string& type, const std::string& valueText) {
    return "set " + (plainWord(key) ? key : quoted(key)) + " " + type + " " + valueText;
}

// The words written here have to stay the ones parseScript knows. The event's own line number is
// not written.
std::string scriptLine(const ScriptEvent& e) {
    using K = ScriptEvent::Kind;
    // Shortest text that reads back to the same number, so a recorded run replays exactly.
    auto num = [](double v) {
        // The shortest form of a double takes at most 24 characters, so 32 are enough.
        char buf[32];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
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
