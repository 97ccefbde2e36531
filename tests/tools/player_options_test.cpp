// The players' shared command line and script format.
#include "tools/common/PlayerOptions.h"
#include "tools/common/ScriptPlayer.h"

#include "engine/Engine.h"
#include "engine/platform/MessageBox.h"

#include <gtest/gtest.h>

#include <sstream>

namespace aerostat::tools {
namespace {

// Puts a program name in front, as main() would get it, because the parser is handed a whole argv.
// The list is taken by value, so the insertion does not reach the caller's copy.
bool parse(std::vector<const char*> args, PlayerOptions& o, std::string& error,
           const std::vector<ExtraOption>& extra = {}) {
    args.insert(args.begin(), "prog");
    return parseOptions(static_cast<int>(args.size()), args.data(), extra, o, error);
}

// --screenshot belongs to one program only. It is announced as an extra option with two values,
// and the parser passes it on in `rest`, name and values together, for that program to read.
TEST(PlayerOptions, ReadsEveryOption) {
    PlayerOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--frames", "300", "--seed", "7", "--store", "s.db", "--assets", "pack", "--strict", "--set",
                       "DHBalloonLife", "int", "10", "--set", "DHLoading", "float", "1.5", "--area", "2", "--script",
                       "in.txt", "--trace", "t.txt", "--dump-store", "--quiet", "--record", "r.txt", "--autopilot",
                       "--screenshot", "12", "a.png"},
                      o, error, {{"--screenshot", 2}}))
        << error;
    EXPECT_EQ(o.frames, 300);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.store, "s.db");
    EXPECT_EQ(o.assets, "pack");
    EXPECT_TRUE(o.strict);
    ASSERT_EQ(o.sets.size(), 2u);
    EXPECT_EQ(o.sets[0].key, "DHBalloonLife");
    EXPECT_EQ(o.sets[0].type, StoreSetting::Type::Int);
    // The value stays text after parsing; writeSettings() turns it into a number when it goes to
    // the store.
    EXPECT_EQ(o.sets[1].value, "1.5");
    EXPECT_EQ(o.area, 2);
    EXPECT_EQ(o.script, "in.txt");
    EXPECT_EQ(o.trace, "t.txt");
    EXPECT_TRUE(o.dumpStore);
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.record, "r.txt");
    EXPECT_TRUE(o.autopilot);
    EXPECT_EQ(o.rest, (std::vector<std::string>{"--screenshot", "12", "a.png"}));
    EXPECT_EQ(o.frameLimit(), 300);
}

TEST(PlayerOptions, SecondsAreWholeFrames) {
    // 0.01 seconds are 0.6 of a frame and still give 1. 0.1 has no exact binary form and must come
    // out as 6 all the same.
    for (auto [text, frames] : {std::pair{"0.5", 30L}, {"0.1", 6L}, {"1", 60L}, {"0.01", 1L}, {"0", 0L}}) {
        PlayerOptions o;
        std::string error;
        ASSERT_TRUE(parse({"--seconds", text}, o, error)) << error;
        EXPECT_EQ(o.frameLimit(), frames) << text;
    }
    PlayerOptions none;
    // Without a length there is no limit at all, which is different from the limit of 0 that
    // "--seconds 0" gives above.
    EXPECT_FALSE(none.frameLimit());
}

// Several of these would slip through the plain library conversions: "nan" reads as a
// floating-point number, "-1" wraps around when read as unsigned, and "1.5" read as an int stops
// at the point and gives 1. writeSettings() converts without checking again, so they have to be
// refused here.
TEST(PlayerOptions, RejectsWhatItCannotRead) {
    const std::vector<std::vector<const char*>> bad = {
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-3"},
        {"--seconds", "nan"},
        {"--seed", "-1"},
        {"--area", "0"},
        {"--area", "6"},
        {"--set", "K", "int"},
        {"--set", "K", "double", "1"},
        {"--set", "K", "int", "1.5"},
        {"--set", "K", "bool", "yes"},
        {"--screenshot", "1", "a.png"}, // not this program's
        {"--bogus"},
    };
    for (const auto& args : bad) {
        PlayerOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
    PlayerOptions o;
    std::string error;
    // Here the option is known but one of its two values is missing, so the count given with an
    // extra option is enforced too.
    EXPECT_FALSE(parse({"--screenshot", "1"}, o, error, {{"--screenshot", 2}})) << "missing its second value";
}

// The tap of frame 10 is written ahead of the events of frames 5 to 9 and must be sorted behind
// them. Events of one frame keep the order of the text, as a touch has to go down before it moves.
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
    // A script without a seed line leaves the seed unset, which is not the same as a seed of 0.
    EXPECT_FALSE(script.seed);
    const auto& ev = script.events;
    using K = ScriptEvent::Kind;
    std::vector<std::pair<long, K>> got;
    for (const auto& e : ev) got.emplace_back(e.frame, e.kind);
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
    // The seed line goes in front, so this also covers the form in which a record is kept.
    std::istringstream again(seedLine(42) + "\n" + text);
    Script script2;
    ASSERT_TRUE(parseScript(again, script2, error)) << error;
    EXPECT_EQ(script2.seed, 42u);
    const auto& ev2 = script2.events;
    ASSERT_EQ(ev2.size(), ev.size());
    for (std::size_t i = 0; i < ev.size(); ++i) {
        // `line` is left out of the comparison: comments and the blank line are gone from the
        // written text and the events were sorted, so the line numbers differ.
        EXPECT_EQ(ev2[i].frame, ev[i].frame);
        EXPECT_EQ(ev2[i].kind, ev[i].kind);
        EXPECT_EQ(ev2[i].x, ev[i].x);
        EXPECT_EQ(ev2[i].y, ev[i].y);
    }
}

// A replay matches the recorded run only if the numbers come back bit for bit. 0.1 + 0.2 is not
// the double nearest to 0.3, and -1/3 has no finite decimal form, so writing too few digits would
// change them. The comparison is exact for that reason.
TEST(Script, RecordedNumbersReadBackExactly) {
    ScriptEvent e;
    e.frame = 3;
    e.kind = ScriptEvent::Kind::Tilt;
    e.x = 0.1 + 0.2;
    e.y = -1.0 / 3.0;
    // The text has no newline at its end, so the last line of a script need not have one.
    std::istringstream in(scriptLine(e));
    Script script;
    std::string error;
    ASSERT_TRUE(parseScript(in, script, error)) << error;
    const auto& ev = script.events;
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].x, e.x);
    EXPECT_EQ(ev[0].y, e.y);
}

TEST(Script, NamesTheLineItCannotRead) {
    for (const char* bad : {"x tap 1 2", "-1 back", "3", "3 jump", "3 tap 1", "3 tap 1 2 3", "3 touch press 1 2",
                            "3 back now", "3 tilt a b", "seed", "seed -4", "seed 1 2", "seed 9"}) {
        std::istringstream in(std::string("seed 9\n") + bad + "\n");
        Script script;
        std::string error;
        EXPECT_FALSE(parseScript(in, script, error)) << bad;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

// A layer that notes what reaches it.
class Listener : public ae::Layer {
public:
    static Listener* create() {
        auto* l = new Listener();
        l->init();
        l->autorelease();
        return l;
    }
    // The x is cut to a whole number so that the log can be compared as plain text. Returning true
    // claims the touch, and the test then expects its end here as well.
    bool touchBegan(ae::Touch& t) override {
        log.push_back("began " + std::to_string(static_cast<int>(t.location.x)));
        return true;
    }
    void touchEnded(ae::Touch&) override { log.push_back("ended"); }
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
    // The director and the message boxes are shared by the whole test program, so the engine is
    // reset here and again at the end to keep this test apart from others.
    ae::resetEngine();
    App app;
    auto* scene = ae::Scene::create();
    auto* l = Listener::create();
    scene->addChild(l);
    // Touches, tilt and the back key are switched on separately; the script below uses all three.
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
    // Called for an event even when it has no effect: the confirm of frame 6 is in `applied`
    // although no box was open.
    player.setOnApply([&](const ScriptEvent& e) { applied.push_back(e.frame); });
    int surfaces = 0, confirmed = 0;
    player.setSurfaceLost([&] { ++surfaces; });
    ae::MessageBoxService::instance().setConfirmHandler("Exit", [&] { ++confirmed; });
    std::vector<std::string> seen;
    for (long f = 0; f < 8; ++f) {
        // The box opens just before the events of frame 5 are applied, so that frame's confirm
        // finds it and closes it. The confirm of frame 6 then has nothing to answer.
        if (f == 5) ae::messageBox("?", "Exit");
        // The events go in under the number of the frame about to be stepped. In the other order
        // the tilt of frame 0 would not have arrived when it is checked below.
        player.apply(d.frame());
        d.stepFrame();
        if (f == 0) {
            EXPECT_DOUBLE_EQ(l->lastTilt.x, 0.3);
        }
        if (f == 1) {
            // One tap event gives both the beginning and the end of a touch, and both have arrived
            // once frame 1 is done.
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
