// The players' shared command line and script format.
#include "tools/common/PlayerOptions.h"
#include "tools/common/ScriptPlayer.h"

#include "engine/Engine.h"
#include "engine/platform/MessageBox.h"

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

namespace aerostat::tools {
namespace {

// Parses with the shared options and, like a program, one option of its own with two values.
struct Parsed {
    // Filled through references that the option table keeps, option by option; after a refused
    // command line it still holds whatever was read before the fault.
    PlayerOptions o;
    // The two values of --screenshot in the order given, empty when the option was not on the
    // line.
    std::vector<std::string> own;
    // Stays empty when `ok` is true, as the readers write a message only when they refuse
    // something.
    std::string error;
    bool ok = false;
};

// Returns the result of a refused line too, so a test looks at `ok` before it trusts the options.
Parsed parse(std::vector<const char*> args) {
    Parsed p;
    // The table's functions refer to `p` and `p.o`. The table ends with this function, so none of
    // them can be called once the caller has its own `Parsed`.
    OptionTable table = sharedOptions(p.o);
    // The two words "FRAME FILE" are what makes parseOptions collect two values, so `v` has
    // exactly two entries here.
    table.push_back({"--screenshot", "FRAME FILE", "a picture", [&p](const std::vector<std::string>& v, std::string&) {
                         p.own = v;
                         return true;
                     }});
    // parseOptions skips argv[0]; without a program name in that place the first option would be
    // lost.
    args.insert(args.begin(), "prog");
    p.ok = parseOptions(static_cast<int>(args.size()), args.data(), table, p.error);
    return p;
}

// One long line mixes options of zero, one, two and three values, so a wrong count for one of them
// would shift all that follow. --seconds is left to a test of its own, because frameLimit()
// prefers --frames when both are given.
TEST(PlayerOptions, ReadsEveryOption) {
    const Parsed p = parse({"--frames", "300", "--seed", "7", "--store", "s.db", "--assets", "pack", "--strict", "--set",
                            "DHBalloonLife", "int", "10", "--set", "DHLoading", "float", "1.5", "--area", "2",
                            "--script", "in.txt", "--trace", "t.txt", "--dump-store", "--quiet", "--record", "r.txt",
                            "--screenshot", "12", "a.png", "-h"});
    ASSERT_TRUE(p.ok) << p.error;
    const PlayerOptions& o = p.o;
    EXPECT_EQ(o.frames, 300);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.store, "s.db");
    EXPECT_EQ(o.assets, "pack");
    EXPECT_TRUE(o.strict);
    ASSERT_EQ(o.sets.size(), 2u);
    EXPECT_EQ(o.sets[0].key, "DHBalloonLife");
    EXPECT_EQ(o.sets[0].type, StoreSetting::Type::Int);
    // A setting keeps the text as typed, not a number; the type beside it says how to read it.
    EXPECT_EQ(o.sets[1].value, "1.5");
    EXPECT_EQ(o.area, 2);
    EXPECT_EQ(o.script, "in.txt");
    EXPECT_EQ(o.trace, "t.txt");
    EXPECT_TRUE(o.dumpStore);
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.record, "r.txt");
    EXPECT_TRUE(o.help);
    EXPECT_EQ(p.own, (std::vector<std::string>{"12", "a.png"}));
    EXPECT_EQ(o.frameLimit(), 300);
}

// The column is measured on the first line and every later line is held against it, so the test
// does not depend on how long the longest option is.
TEST(PlayerOptions, HelpListsEveryShownOptionInOneColumn) {
    PlayerOptions o;
    OptionTable table = sharedOptions(o);
    // No reader is needed, since optionsHelp looks at names, values and help texts and never calls
    // one.
    table.push_back({"--screenshot", "FRAME FILE", "a picture", nullptr});
    // An empty help text is what hides an option from the list.
    table.push_back({"--hidden", "", "", nullptr});
    std::istringstream help(optionsHelp(table));
    std::size_t column = 0, lines = 0;
    for (std::string line; std::getline(help, line); ++lines) {
        // The words of an option are parted by single blanks and its help text by at least two, so
        // the first double blank after the name ends the option, and the next character that is
        // not a blank starts the text.
        const std::size_t name = line.find("--"), text = line.find_first_not_of(' ', line.find("  ", name));
        if (column == 0) column = text;
        EXPECT_EQ(text, column) << line;
        EXPECT_EQ(line.find("-h "), std::string::npos) << line;
    }
    EXPECT_EQ(lines, table.size() - 2) << "-h and --hidden stay out";
    // The value names must follow the option name, one blank apart, with the padding only after
    // the last of them.
    EXPECT_NE(optionsHelp(table).find("  --set KEY TYPE VALUE  "), std::string::npos);
}

// Part of a frame counts as a whole one: 0.5 s is 30 frames, while 0.01 s is 0.6 of a frame and
// becomes 1. Zero seconds stays a limit of 0 frames, which is not the same as no limit.
TEST(PlayerOptions, SecondsAreWholeFrames) {
    for (auto [text, frames] : {std::pair{"0.5", 30L}, {"0.1", 6L}, {"1", 60L}, {"0.01", 1L}, {"0", 0L}}) {
        const Parsed p = parse({"--seconds", text});
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.o.frameLimit(), frames) << text;
    }
    // With neither --frames nor --seconds the limit is absent.
    PlayerOptions none;
    EXPECT_FALSE(none.frameLimit());
}

TEST(PlayerOptions, RejectsWhatItCannotReadAndSaysWhy) {
    struct Case {
        std::vector<const char*> args;
        // A piece of the expected error, looked for anywhere in it, so a case can name just the
        // part that matters.
        const char* message;
    };
    // Several cases sit just past a border: 16666666667 s times 60 is 1000000000020 frames, 20
    // over the limit. Twenty nines do not even fit a 64-bit number, yet must be called too long a
    // run rather than not a number. "nan" does parse as a number and is refused for not being
    // finite, and -1e-50 is out of range because it is too small for a float, not too large.
    const std::vector<Case> cases = {
        {{"--frames"}, "--frames needs N"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames, not \"ten\""},
        {{"--frames", "-3"}, "not \"-3\""},
        {{"--frames", "1000000000001"}, "--frames 1000000000001 is beyond the longest run (1000000000000 frames)"},
        {{"--frames", "99999999999999999999"}, "is beyond the longest run"},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds"},
        {{"--seconds", "16666666667"}, "--seconds 16666666667 is beyond the longest run"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, not \"-1\""},
        {{"--seed", "18446744073709551616"}, "not \"18446744073709551616\""},
        {{"--area", "0"}, "--area needs an area from 1 to 5"},
        {{"--area", "6"}, "not \"6\""},
        {{"--set", "K", "int"}, "--set needs KEY TYPE VALUE"},
        {{"--set", "K", "double", "1"}, "--set K: the type is bool, int, float or string, not \"double\""},
        {{"--set", "K", "int", "1.5"}, "--set K: \"1.5\" is not an int"},
        {{"--set", "K", "int", "3000000000"}, "--set K: \"3000000000\" is beyond what an int holds"},
        {{"--set", "K", "float", "1e39"}, "--set K: \"1e39\" is beyond what a float holds"},
        {{"--set", "K", "float", "-1e-50"}, "is beyond what a float holds"},
        {{"--set", "K", "float", "one"}, "--set K: \"one\" is not a float"},
        {{"--set", "K", "bool", "yes"}, "--set K: \"yes\" is not a bool (true, false, 1 or 0)"},
        {{"--screenshot", "1"}, "--screenshot needs FRAME FILE"},
        {{"--bogus"}, "unknown option \"--bogus\" (see --help)"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        EXPECT_FALSE(p.ok) << c.message;
        EXPECT_NE(p.error.find(c.message), std::string::npos) << p.error;
    }
    // The largest of each kind still reads.
    const Parsed p = parse({"--frames", "1000000000000", "--set", "F", "float", "3.4e38", "--set", "I", "int",
                            "-2147483648", "--seed", "18446744073709551615"});
    // 3.4e38 lies just under the largest float, about 3.403e38, and -2147483648 is the lowest
    // 32-bit int.
    EXPECT_TRUE(p.ok) << p.error;
}

// The tap of frame 10 is written first and three frames carry two events each, so both the sorting
// and the order within a frame are put to work.
TEST(Script, ReadsEveryEventInFrameOrder) {
    std::istringstream in("# a comment\n"
                          "10 tap 240 160\n"
                          "\n"
                          "5 touch down 1 2   # trailing comment\n"
                          "5 touch move 3.5 4\n"
                          "6 touch up 5 6\n"
                          "7 tilt 0.25 -0.5\n"
                          "8 back\n"
                          "9 background\n"
                          "9 foreground\n"
                          "11 surface-lost\n"
                          "12 confirm\n"
                          "12 decline\n");
    Script script;
    std::string error;
    ASSERT_TRUE(parseScript(in, script, error)) << error;
    EXPECT_FALSE(script.seed);
    const auto& ev = script.events;
    using K = ScriptEvent::Kind;
    std::vector<std::pair<long, K>> got;
    for (const auto& e : ev) got.emplace_back(e.frame, e.kind);
    // Events of one frame must keep their order in the file: down before move, background before
    // foreground. A sort that is not stable could swap them.
    EXPECT_EQ(got, (std::vector<std::pair<long, K>>{{5, K::TouchDown}, {5, K::TouchMove}, {6, K::TouchUp},
                                                     {7, K::Tilt}, {8, K::Back}, {9, K::Background},
                                                     {9, K::Foreground}, {10, K::Tap}, {11, K::SurfaceLost},
                                                     {12, K::Confirm}, {12, K::Decline}}));
    EXPECT_DOUBLE_EQ(ev[1].x, 3.5);
    EXPECT_DOUBLE_EQ(ev[3].y, -0.5);
    EXPECT_EQ(ev[7].line, 2);

    // Written back, every line reads as the same event.
    std::string text;
    for (const auto& e : ev) text += scriptLine(e) + "\n";
    // A seed line goes in front, as the text written back from events alone has none.
    std::istringstream again(seedLine(42) + "\n" + text);
    Script script2;
    ASSERT_TRUE(parseScript(again, script2, error)) << error;
    EXPECT_EQ(script2.seed, 42u);
    const auto& ev2 = script2.events;
    ASSERT_EQ(ev2.size(), ev.size());
    for (std::size_t i = 0; i < ev.size(); ++i) {
        // The line numbers are not compared, because the seed line and the dropped comments and
        // blank lines shift them.
        EXPECT_EQ(ev2[i].frame, ev[i].frame);
        EXPECT_EQ(ev2[i].kind, ev[i].kind);
        EXPECT_EQ(ev2[i].x, ev[i].x);
        EXPECT_EQ(ev2[i].y, ev[i].y);
    }
}

TEST(Script, RecordedNumbersReadBackExactly) {
    ScriptEvent e;
    e.frame = 3;
    e.kind = ScriptEvent::Kind::Tilt;
    // This sum is 0.30000000000000004, which needs 17 digits, and a third has no finite decimal
    // form, so text cut to fewer digits would come back as another number.
    e.x = 0.1 + 0.2;
    e.y = -1.0 / 3.0;
    std::istringstream in(scriptLine(e));
    Script script;
    std::string error;
    ASSERT_TRUE(parseScript(in, script, error)) << error;
    const auto& ev = script.events;
    ASSERT_EQ(ev.size(), 1u);
    // EXPECT_EQ on purpose: EXPECT_DOUBLE_EQ would let a difference of a few last bits pass.
    EXPECT_EQ(ev[0].x, e.x);
    EXPECT_EQ(ev[0].y, e.y);
}

TEST(Script, NamesTheLineItCannotReadAndSaysWhy) {
    struct Case {
        // Parsed as the second line, below "seed 9"; that is why a lone "seed 9" here is already
        // the second seed.
        const char* line;
        const char* message;
    };
    // Words that name no head line, such as "x", fall through to the frame number and are refused
    // there. The largest 64-bit number reads well but lies over the frame limit, and the next case
    // does not fit at all; both get the same message.
    const std::vector<Case> cases = {
        {"x tap 1 2", "\"x\" is not a frame number"},
        {"-1 back", "\"-1\" is not a frame number"},
        {"9223372036854775807 back", "frame 9223372036854775807 is beyond the longest run (1000000000000 frames)"},
        {"99999999999999999999 back", "is beyond the longest run"},
        {"3", "no event after the frame"},
        {"3 jump", "unknown event \"jump\""},
        {"3 tap 1", "tap needs X and Y"},
        {"3 tap 1 2 3", "tap: one value too many"},
        {"3 touch down 1", "touch down needs X and Y"},
        {"3 touch press 1 2", "touch needs down, move or up, not \"press\""},
        {"3 back now", "back: one value too many"},
        {"3 back now later", "back: 2 values too many"},
        {"3 tilt a b", "\"a b\" is not a pair of numbers"},
        {"seed", "seed needs one whole number"},
        {"seed -4", "seed needs one whole number, not \"-4\""},
        {"seed 1 2", "seed: one value too many"},
        {"seed 9", "a second seed"},
        {"area 6", "area needs an area from 1 to 5, not \"6\""},
        {"area 1 2", "area: one value too many"},
        {"store now", "store: one value too many"},
        {"set K int", "set needs KEY TYPE VALUE"},
        {"set K int x", "set K: \"x\" is not an int"},
        {"set K float 1e39", "set K: \"1e39\" is beyond what a float holds"},
        {"set K string \"open", "a quote that does not end"},
        {"set K string \"a\\tb\"", "a backslash that is not"},
    };
    for (const Case& c : cases) {
        std::istringstream in(std::string("seed 9\n") + c.line + "\n");
        Script script;
        std::string error;
        EXPECT_FALSE(parseScript(in, script, error)) << c.line;
        // Position 0 means that the error begins with the line number, with nothing before it.
        EXPECT_EQ(error.find("line 2: "), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// The odd text is built with its length, 32, because it holds a zero byte at which a plain C
// string would end after 28 characters.
TEST(Script, BringsItsAreaAndExactlyTheStoreItsSetLinesName) {
    using T = StoreSetting::Type;
    // A key and a string with everything a line could trip on, as the store lists them.
    const std::string oddKey = "odd key#1", oddText = std::string("say \"hi\" # not a comment\n\\ \t\0end", 32);
    // The set lines follow an event on purpose: area and set lines are accepted anywhere in a
    // script, not just at its top. The odd key has a blank and a `#`, so setLine has to quote it,
    // while the value arrives already quoted.
    std::istringstream in("area 3   # from its loading screen\n"
                          "10 tap 1 2\n"
                          "set DHQcoins int -25\n"
                          "set DHLoading float 0.1\n"
                          "set DHQcoinTutorial bool true\n"
                          "set DHResult string \"ac\"\n"
                          "set bare string word\n" +
                          setLine(oddKey, "string", ae::Trace::quote(oddText)) + "\n");
    Script script;
    std::string error;
    ASSERT_TRUE(parseScript(in, script, error)) << error;
    EXPECT_EQ(script.area, 3);
    EXPECT_FALSE(script.seed);
    EXPECT_EQ(script.events.size(), 1u);
    ASSERT_TRUE(script.store);
    const std::vector<std::tuple<std::string, T, std::string>> expected = {
        {"DHQcoins", T::Int, "-25"},  {"DHLoading", T::Float, "0.1"}, {"DHQcoinTutorial", T::Bool, "true"},
        {"DHResult", T::String, "ac"}, {"bare", T::String, "word"},    {oddKey, T::String, oddText},
    };
    // Fatal on a wrong size, since the loop below indexes the store by the expected list.
    ASSERT_EQ(script.store->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*script.store)[i].key, std::get<0>(expected[i]));
        EXPECT_EQ((*script.store)[i].type, std::get<1>(expected[i]));
        // Quotes and escapes are gone by now, and numbers are still text: 0.1 is compared as
        // "0.1", untouched by float rounding.
        EXPECT_EQ((*script.store)[i].value, std::get<2>(expected[i]));
    }

    // A store line alone brings an empty store; without either the run keeps the program's store.
    for (auto [text, brings] : {std::pair{"store\n5 back\n", true}, {"seed 1\n5 back\n", false}}) {
        std::istringstream s(text);
        Script other;
        ASSERT_TRUE(parseScript(s, other, error)) << error;
        EXPECT_EQ(other.store.has_value(), brings) << text;
        // Looks inside the store only when there is one; the seed-only script leaves it absent.
        if (brings) {
            EXPECT_TRUE(other.store->empty());
        }
    }
}

// A layer that notes what reaches it.
class Listener : public ae::Layer {
public:
    // The new layer is handed to autorelease, so the test never deletes it.
    static Listener* create() {
        auto* l = new Listener();
        l->init();
        l->autorelease();
        return l;
    }
    bool touchBegan(ae::Touch& t) override {
        // Only the whole part of x is noted, which keeps the expected text simple: 100 gives
        // "began 100".
        log.push_back("began " + std::to_string(static_cast<int>(t.location.x)));
        return true;
    }
    void touchEnded(ae::Touch&) override { log.push_back("ended"); }
    // Keeps just the latest tilt, so it has to be checked in the frame that brought it.
    void didAccelerate(const ae::Acceleration& a) override { lastTilt = a; }
    void keyBackClicked() override { log.push_back("back"); }
    std::vector<std::string> log;
    ae::Acceleration lastTilt;
};

class App : public ae::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

TEST(ScriptPlayer, FeedsEachFramesEventsBeforeThatFrame) {
    // The director and the message box service are shared by the whole process, so the engine is
    // reset before the test and again after it.
    ae::resetEngine();
    App app;
    auto* scene = ae::Scene::create();
    auto* l = Listener::create();
    scene->addChild(l);
    l->setTouchEnabled(true);
    l->setAccelerometerEnabled(true);
    l->setKeypadEnabled(true);
    auto& d = ae::Director::instance();
    d.runWithScene(scene);

    std::istringstream in("0 tilt 0.3 -0.2\n1 tap 100 50\n2 back\n3 background\n3 foreground\n4 surface-lost\n"
                          "5 confirm\n6 confirm\n");
    Script script;
    std::string error;
    ASSERT_TRUE(parseScript(in, script, error)) << error;
    ScriptPlayer player(script.events);
    std::vector<long> applied;
    // Called for every event, even one that finds nothing to act on: the confirm of frame 6 is in
    // `applied` too.
    player.setOnApply([&](const ScriptEvent& e) { applied.push_back(e.frame); });
    int surfaces = 0, confirmed = 0;
    // The player leaves a lost surface to this callback, which here only counts.
    player.setSurfaceLost([&] { ++surfaces; });
    ae::MessageBoxService::instance().setConfirmHandler("Exit", [&] { ++confirmed; });
    std::vector<std::string> seen;
    // The last event is at frame 6, so the eighth step runs with nothing left to feed.
    for (long f = 0; f < 8; ++f) {
        // The box opens just before the confirm of frame 5, which answers it; the confirm of frame
        // 6 then finds none.
        if (f == 5) ae::messageBox("?", "Exit");
        // Events go in before the step and by the director's own frame number. The other way
        // round, each would show its effect one frame late and the checks inside the loop would
        // fail.
        player.apply(d.frame());
        d.stepFrame();
        if (f == 0) {
            EXPECT_DOUBLE_EQ(l->lastTilt.x, 0.3);
        }
        if (f == 1) {
            // One tap line has become both a touch down and a touch up by the end of its frame.
            EXPECT_EQ(l->log, (std::vector<std::string>{"began 100", "ended"}));
        }
    }
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(applied, (std::vector<long>{0, 1, 2, 3, 3, 4, 5, 6}));
    EXPECT_EQ(l->log.back(), "back");
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_EQ(surfaces, 1);
    EXPECT_EQ(confirmed, 1) << "the second confirm had no box to answer";
    ae::resetEngine();
}

} // namespace
} // namespace aerostat::tools
