// aerostat-headless as a program: its command line, the store it plays on, scripts, traces and
// records.
#include "HeadlessProgram.h"

#include "engine/render/Image.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace headless::test {
namespace {

// Through the intro, then start in the main menu and play on the area selection, with a few tilts
// and a trip to the background on the way.
constexpr const char* kIntoArea1 = "# into area 1 from the launch\n"
                                   "0 tilt 0 -0.5\n"
                                   "1500 background\n1530 foreground\n"
                                   "2160 tap 242 55   # start\n"
                                   "2300 tap 359 38   # play\n"
                                   "2700 tilt 0.3 -0.8\n2800 touch down 300 200\n2805 touch move 320 200\n"
                                   "2810 touch up 320 200\n2900 back\n2960 back\n";

// Each option is looked up with two spaces on both sides, so it has to stand in the help as a
// column of its own, argument name included. Help is an answer and exits with 0, while the cases
// below exit with 1 or 2.
TEST_F(HeadlessProgramTest, RejectsABadCommandLineAndExplainsItself) {
    const Result help = run("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--frames N", "--seconds S", "--seed N", "--store FILE", "--assets DIR", "--strict",
                               "--set KEY TYPE VALUE", "--area N", "--script FILE", "--autopilot", "--trace FILE",
                               "--dump-store", "--record FILE", "--quiet", "--monkey", "--check", "--until-result"})
        EXPECT_NE(help.out.find("  " + std::string(option) + "  "), std::string::npos) << option;

    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    // The three scripts break at different places: bad.txt only on its second line, so the message
    // has to count lines; late.txt with the largest signed 64-bit number as its frame; three.txt
    // with one value more than a tap takes.
    write("bad.txt", "10 tap 1 2\n20 wiggle\n");
    write("late.txt", "9223372036854775807 tap 1 2\n");
    write("three.txt", "10 tap 1 2 3\n");
    // A folder exists at the path and so is told apart from the missing script by its own message.
    std::filesystem::create_directories(file("folder"));
    // Status 2 goes with a command line or script that is refused, status 1 with an asset folder
    // or output file that fails the run. Expected messages may be only the start of what is
    // printed, as with "cannot write the trace ", since they are looked up as substrings.
    const std::vector<Case> cases = {
        {"--frames", 2, "--frames needs N"},
        {"--frames -3", 2, "--frames needs a whole number of frames, not \"-3\""},
        {"--seconds 1e300", 2, "--seconds 1e300 is beyond the longest run (1000000000000 frames)"},
        {"--nonsense", 2, "unknown option \"--nonsense\" (see --help)"},
        {"--set DHQcoins int many", 2, "--set DHQcoins: \"many\" is not an int"},
        {"--set DHLoading float 1e39", 2, "--set DHLoading: \"1e39\" is beyond what a float holds"},
        {"--set DHQcoins number 3", 2, "--set DHQcoins: the type is bool, int, float or string, not \"number\""},
        {"--set DHQcoins int", 2, "--set needs KEY TYPE VALUE"},
        {"--area 9", 2, "--area needs an area from 1 to 5, not \"9\""},
        {"--script " + arg("missing.txt"), 2, "cannot read the script " + file("missing.txt")},
        {"--script " + arg("folder"), 2, "cannot read the script " + file("folder") + ": it is a folder"},
        {"--script " + arg("bad.txt"), 2, file("bad.txt") + ", line 2: unknown event \"wiggle\""},
        {"--script " + arg("late.txt"), 2, file("late.txt") + ", line 1: frame 9223372036854775807 is beyond the longest run"},
        {"--script " + arg("three.txt"), 2, file("three.txt") + ", line 1: tap: one value too many"},
        {"--frames 5 --assets " + arg("no-such-folder"), 1, "no asset folder at " + file("no-such-folder")},
        {"--frames 5 --trace " + arg("no-such-folder/trace.txt"), 1, "cannot write the trace "},
        {"--frames 5 --record " + arg("no-such-folder/record.txt"), 1, "cannot write the record "},
        // A full disk: the file takes nothing, and the run says so.
        {"--frames 600 --trace /dev/full", 1, "cannot write the whole trace /dev/full"},
        {"--frames 600 --record /dev/full", 1, "cannot write the whole record /dev/full"},
    };
    for (const Case& c : cases) {
        // Without --quiet the 600-frame cases could add progress lines to stderr and upset the
        // count of lines below.
        const Result r = run("--quiet " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find("aerostat-headless: " + c.message), std::string::npos) << c.args << "\n" << r.err;
        // One newline in all of stderr means one message per failure: neither a second complaint
        // nor the help text may follow it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << "\n" << r.err;
    }
}

TEST_F(HeadlessProgramTest, RunsTheAskedLengthAndEndsTheTraceWithTheLiveObjects) {
    ASSERT_EQ(run("--frames 90 --trace " + arg("a.txt") + " --quiet").status, 0);
    const auto a = traceLines("a.txt");
    ASSERT_FALSE(a.empty());
    // The launch writes its defaults to the store at frame 0, before anything else is traced.
    EXPECT_EQ(a.front(), "0 store-set DHArea1Unlock bool true");
    // The number of live objects is cut off at the last space, so "90 live-objects 12" would be
    // compared as "90 live-objects". The test fixes the frame and the kind of the last line but
    // not the count.
    EXPECT_EQ(a.back().substr(0, a.back().rfind(' ')), "90 live-objects");

    // Seconds are game time in whole frames.
    ASSERT_EQ(run("--seconds 0.5 --trace " + arg("b.txt") + " --quiet").status, 0);
    // Half a second at 60 frames a second is 30 frames, and the closing line carries that frame
    // number.
    EXPECT_EQ(frameOf(traceLines("b.txt").back()), 30);
}

TEST_F(HeadlessProgramTest, ShowsProgressUnlessQuiet) {
    const Result loud = run("--frames 1200");
    EXPECT_EQ(loud.status, 0);
    // Progress comes at least at frames 600 and 1200, each time with the scene then on show.
    EXPECT_NE(loud.err.find("frame 600  QLoader"), std::string::npos) << loud.err;
    EXPECT_NE(loud.err.find("frame 1200  StoryBoard"), std::string::npos) << loud.err;

    // In an area the line tells the score, the lives and the spawns that pace the waves.
    const Result area = run("--frames 600 --area 1");
    // The number after "spawns" is left open; the score and the lives are those of an area in
    // which nothing has happened yet.
    EXPECT_NE(area.err.find("Area1Scene  score 0  lives 5  spawns "), std::string::npos) << area.err;

    // The same length as the loud run, which had two progress lines to show, so an empty stderr is
    // due to --quiet alone.
    const Result quiet = run("--frames 1200 --quiet");
    EXPECT_EQ(quiet.err, "");
}

TEST_F(HeadlessProgramTest, SetsKeysBeforeTheLaunchAndStartsAnAreaFromItsLoadingScreen) {
    // Two frames are enough: the keys go in before the launch and the loading screen is entered at
    // frame 0. The dump goes to stdout and the trace to its own file, so neither mixes with the
    // other.
    const Result r = run("--frames 2 --quiet --dump-store --set DHPilotPlayed int 3 --set DHQcoins int 1234 "
                         "--set DHQcoinTutorial bool true --set DHResult string ac --area 2 --trace " +
                         arg("t.txt"));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dump = lines(r.out);
    // Whole lines are compared, so "DHPilotPlayed int 3" is not satisfied by a line that ends in
    // 30.
    auto has = [&](const std::string& line) { return std::find(dump.begin(), dump.end(), line) != dump.end(); };
    // The launch keeps a chosen pilot; --area's keys come after the launch defaults.
    EXPECT_TRUE(has("DHPilotPlayed int 3"));
    EXPECT_TRUE(has("DHQcoins int 1234"));
    EXPECT_TRUE(has("DHQcoinTutorial bool true"));
    // The command line gives the string bare, while the dump puts it in quotes.
    EXPECT_TRUE(has("DHResult string \"ac\""));
    // This key and DHLoading are named by no --set above; they come from --area 2.
    EXPECT_TRUE(has("DHAreaPlayed int 2"));
    EXPECT_TRUE(has("DHLoading float 1.5"));
    // The lines of the dump stand in plain byte order, whatever order the keys were set in.
    EXPECT_TRUE(std::is_sorted(dump.begin(), dump.end()));
    EXPECT_TRUE(traced("t.txt", "scene-enter LoadingScene"));
    for (const std::string& l : traceLines("t.txt"))
        if (l.find("scene-enter LoadingScene") != std::string::npos) {
            // The check above makes sure that there is such a line, because this loop would also
            // pass on a trace without any.
            EXPECT_EQ(frameOf(l), 0);
        }
}

TEST_F(HeadlessProgramTest, PlaysOnAFreshTemporaryStoreUnlessOneIsNamed) {
    ASSERT_EQ(run("--frames 1 --quiet --set DHQcoins int 777").status, 0);
    // Nothing of the run is left in the temporary folder, and the next run starts afresh.
    EXPECT_TRUE(std::filesystem::is_empty(tmp()));
    // A fresh store has no coin key at all after one frame, so any mention of it would have come
    // over from the run before.
    EXPECT_EQ(run("--frames 1 --quiet --dump-store").out.find("DHQcoins"), std::string::npos);

    ASSERT_EQ(run("--frames 1 --quiet --set DHQcoins int 777 --store " + arg("store.sqlite")).status, 0);
    // This run sets nothing itself, so 777 can only have been read back from the named file.
    const Result again = run("--frames 1 --quiet --dump-store --store " + arg("store.sqlite"));
    EXPECT_NE(again.out.find("DHQcoins int 777\n"), std::string::npos) << again.out;
}

// The owner keeps the store open through all the runs below, which is what makes the file busy.
// Its value 321 and the run's DHPowerBlast of 4 tell the two sides apart: the first must survive
// in the file, the second must show in the run's dump and nowhere else.
TEST_F(HeadlessProgramTest, AStoreThatCannotBeWrittenBackIsOneLineAndTheRunPlaysOnInMemory) {
    // Another program has the file open: this run plays on its values and leaves them as they were.
    const std::string path = file("store.sqlite");
    ae::KeyValueStore owner;
    ASSERT_TRUE(owner.open(path));
    owner.setInt("DHQcoins", 321);
    // The value has to be in the file before the first run starts, since the runs play on what
    // they can read from there.
    owner.flush();
    // An ordinary file standing where the path needs a folder makes it impossible to create a
    // store below it.
    write("plain", "not a folder");
    struct Case {
        std::string store, line;
    };
    const std::vector<Case> cases = {
        {arg("store.sqlite"), "aerostat: store: " + path + " is in use by another program; playing on its values"},
        {arg("plain") + "/store.sqlite", "aerostat: store: cannot create " + file("plain") + "/store.sqlite"},
    };
    for (const Case& c : cases) {
        const Result r = run("--frames 30 --quiet --dump-store --set DHPowerBlast int 4 --store " + c.store);
        // A store that cannot be kept is no failure of the run: the status stays 0 and the key set
        // on the command line still reaches the dump.
        EXPECT_EQ(r.status, 0) << c.store;
        EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
        // rfind with position 0 matches at the start of the text only, so the one line has to
        // begin with the expected words and may go on after them.
        EXPECT_EQ(r.err.rfind(c.line, 0), 0u) << r.err;
        EXPECT_NE(r.out.find("DHPowerBlast int 4\n"), std::string::npos) << r.out;
    }
    EXPECT_NE(run("--frames 1 --quiet --dump-store --store " + arg("store.sqlite")).out.find("DHQcoins int 321\n"),
              std::string::npos);
    // The owner lets go first; otherwise the store opened next would itself be the second user of
    // a busy file.
    owner.close();
    ae::KeyValueStore after;
    ASSERT_TRUE(after.open(path));
    EXPECT_EQ(after.getInt("DHQcoins", 0), 321);
    // 0 is the default handed in here, so it stands for a key that never got into the file.
    EXPECT_EQ(after.getInt("DHPowerBlast", 0), 0) << "the run wrote back";
    EXPECT_EQ(storetest::readBytes(file("plain")), "not a folder");
}

TEST_F(HeadlessProgramTest, StrictEndsTheRunAtTheFirstMissingFile) {
    std::filesystem::create_directories(file("empty-pack"));
    // The pack folder exists but is empty, so the run gets past the check for a missing asset
    // folder and fails on the first file it wants.
    const Result strict = run("--frames 60 --quiet --strict --assets " + arg("empty-pack") + " --trace " + arg("s.txt"));
    EXPECT_EQ(strict.status, 3);
    // The launch preloads the music before any scene shows a frame.
    EXPECT_NE(strict.err.find("aerostat-headless: sound \"" + file("empty-pack") +
                              "/QLoaderBGMusic.mp3\" does not load: no such file\n"),
              std::string::npos)
        << strict.err;
    // A last traced frame below 60 shows that the run stopped at the fault and did not just report
    // it after playing its full length.
    EXPECT_LT(frameOf(traceLines("s.txt").back()), 60);
    // Without it the game plays on with empty pictures.
    EXPECT_EQ(run("--frames 60 --quiet --assets " + arg("empty-pack")).status, 0);
}

TEST_F(HeadlessProgramTest, StrictChecksEveryFileTheRunNames) {
    // The built pack with one file broken (or gone): every other file is a link to the pack's own.
    const std::filesystem::path pack = AEROSTAT_DEFAULT_ASSETS;
    const std::string broken = file("broken");
    // Builds the pack anew for each case. With no bytes the named file is simply absent; with an
    // empty string it is there with length zero, which gives a different message. An empty name
    // matches no file, so the whole pack is linked.
    auto packWith = [&](const std::string& name, const std::optional<std::string>& bytes) {
        // This removes the links themselves and does not follow them, so the built pack keeps its
        // files.
        std::filesystem::remove_all(broken);
        std::filesystem::create_directories(broken);
        // The named file must not be linked: writing the broken bytes through a link would
        // overwrite the file in the built pack.
        for (const auto& e : std::filesystem::directory_iterator(pack))
            if (e.path().filename() != name)
                std::filesystem::create_symlink(e.path(), std::filesystem::path(broken) / e.path().filename());
        if (bytes) std::ofstream(broken + "/" + name, std::ios::binary) << *bytes;
    };
    // The real page serves twice: its first half becomes the picture cut short, and its size gives
    // the frame that does not fit.
    const std::string page = read((pack / "qor_1.png").string());
    // The bad frame is as wide as the page but starts at x = 10, so it sticks out by 10 whatever
    // the size. On a page 1000 wide it would reach from 10 to 1010.
    ae::Size pageSize;
    std::string error;
    ASSERT_TRUE(ae::readPngSize((pack / "qor_1.png").string(), pageSize, error)) << error;
    const std::string size = std::to_string(static_cast<int>(pageSize.width)) + " x " +
                             std::to_string(static_cast<int>(pageSize.height));

    struct Case {
        std::string what, file;
        std::optional<std::string> bytes; // none: the file is gone
        std::string args, message;        // message: "" for a clean run
    };
    // Each run is just long enough to meet its fault. Broken sounds and sheets show within one
    // frame, the font needs an area on screen, and the missing page picture is noticed only when a
    // sprite asks for a frame from it, hence 600 frames and a message that names the sprite frame.
    const std::vector<Case> cases = {
        {"the pack as built", "", {}, "--frames 2700 --autopilot", ""},
        {"a font that is no font", "CarnevaleeFreakshow.ttf", "not a font", "--area 1 --frames 30",
         "font \"CarnevaleeFreakshow.ttf\" does not load: unknown file format (" + broken + "/CarnevaleeFreakshow.ttf)"},
        {"an effect that is no sound", "tap.wav", "not a sound", "--frames 1",
         "sound \"" + broken + "/tap.wav\" does not load: Format not recognised"},
        {"an empty track", "QLoaderBGMusic.mp3", "", "--frames 1",
         "sound \"" + broken + "/QLoaderBGMusic.mp3\" does not load: the file is empty"},
        {"a missing effect", "whip.mp3", {}, "--frames 1", "sound \"" + broken + "/whip.mp3\" does not load: no such file"},
        {"a page picture cut short", "qor_1.png", page.substr(0, page.size() / 2), "--frames 1",
         "image \"qor_1.png\" does not load: Read Error (" + broken + "/qor_1.png)"},
        {"a frame outside its page", "qor_1.plist",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
         "<key>qor20.png</key><dict><key>frame</key><string>{{10,0},{" +
             std::to_string(static_cast<int>(pageSize.width)) + ",20}}</string></dict></dict>"
             "<key>metadata</key><dict><key>textureFileName</key><string>qor_1.png</string></dict></dict></plist>\n",
         "--frames 1",
         "sprite sheet \"qor_1.plist\": frame \"qor20.png\" at {{10,0},{" +
             std::to_string(static_cast<int>(pageSize.width)) + ",20}} lies outside its page \"qor_1.png\" (" + size +
             ")"},
        {"a page picture that is gone", "qor_1.png", {}, "--frames 600",
         "sprite frame or image \"qor20.png\" is not loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        packWith(c.file, c.bytes);
        const Result r = run("--quiet --strict --assets '" + broken + "' " + c.args);
        if (c.message.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            // The intact pack has no fault to play on with, so the second run without --strict is
            // left out.
            continue;
        }
        EXPECT_EQ(r.status, 3) << r.err;
        const std::vector<std::string> said = lines(r.err);
        ASSERT_FALSE(said.empty());
        // Only the last line is compared, because other output may come before it; the error that
        // ends a strict run is the last thing said.
        EXPECT_EQ(said.back(), "aerostat-headless: " + c.message) << r.err;
        // Without --strict the run plays on.
        EXPECT_EQ(run("--quiet --assets '" + broken + "' " + c.args).status, 0);
    }
}

TEST_F(HeadlessProgramTest, TheSameSeedAndScriptGiveTheSameTrace) {
    write("in.txt", kIntoArea1);
    // The arguments end in "--trace " so that the two runs differ in nothing but the file they
    // write.
    const std::string args = "--quiet --frames 3600 --seed 21 --script " + arg("in.txt") + " --trace ";
    ASSERT_EQ(run(args + arg("one.txt")).status, 0);
    ASSERT_EQ(run(args + arg("two.txt")).status, 0);
    // Two runs stuck in the menus would have equal traces too. These checks make sure that the
    // comparison covers play in the area and a pause, which the script brings about with its trip
    // to the background and its back keys.
    EXPECT_TRUE(traced("one.txt", "scene-enter Area1Scene")) << "the script did not reach area 1";
    EXPECT_TRUE(traced("one.txt", "director-pause"));
    EXPECT_EQ(read(file("one.txt")), read(file("two.txt")));
}

TEST_F(HeadlessProgramTest, ConfirmedExitEndsTheRunWithNothingLeftAlive) {
    // The main menu asks before it lets the player go; the script answers like the shell.
    write("exit.txt", "2200 back\n2230 decline\n2300 back\n2330 confirm\n");
    // 5000 frames is only an upper limit here; the confirmed exit has to end the run long before.
    const Result r = run("--quiet --frames 5000 --script " + arg("exit.txt") + " --trace " + arg("t.txt"));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto t = traceLines("t.txt");
    int questions = 0;
    for (const std::string& l : t)
        if (l.find(" msgbox \"Exit\"") != std::string::npos) ++questions;
    // Each of the two back events must raise its own question: the one at 2200 is declined and the
    // game goes on, the one at 2300 is confirmed.
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(traced("t.txt", "director-end"));
    // The confirmation at frame 2330 ends the run by frame 2331, and a count of 0 means that every
    // object was released on the way out.
    EXPECT_EQ(t.back(), "2331 live-objects 0");
}

TEST_F(HeadlessProgramTest, ARecordedRunReplaysToTheSameTrace) {
    // The record carries the seed, the area and the store at the launch; only the length is given
    // again.
    struct Case {
        const char* name;
        std::string player, seed, start, length;
    };
    write("in.txt", kIntoArea1);
    // The cases cover each source of input, and the last one also starts in an area with keys set,
    // which the record has to bring back on its own.
    const std::vector<Case> cases = {
        {"autopilot", "--autopilot", "--seed 5", "", "--frames 3600"},
        {"monkey", "--monkey", "--seed 6", "", "--frames 8000"},
        {"script", "--script " + arg("in.txt"), "--seed 7", "", "--frames 3000"},
        {"area", "--autopilot", "--seed 8", "--area 1 --set DHBalloonLife int 10 --set DHPowerShield int 5",
         "--frames 2400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run("--quiet " + c.player + " " + c.seed + " " + c.start + " " + c.length + " --trace " +
                      arg("played.txt") + " --record " + arg("record.txt"))
                      .status,
                  0);
        const auto record = traceLines("record.txt");
        // Guards the access to the second line just below.
        ASSERT_GE(record.size(), 3u);
        // Dropping the two dashes turns "--seed 5" into "seed 5", the form in which the record
        // keeps it.
        EXPECT_EQ(record[1], c.seed.substr(2));
        // Neither player, seed, area nor keys are given again, so whatever the record failed to
        // carry would show up as a difference between the traces.
        ASSERT_EQ(run("--quiet --script " + arg("record.txt") + " " + c.length + " --trace " + arg("replayed.txt")).status,
                  0);
        EXPECT_EQ(read(file("played.txt")), read(file("replayed.txt")));
    }
}

TEST_F(HeadlessProgramTest, ARecordFromAUsedStorePlaysTheSameRunOnAnyOtherStore) {
    // Two stores that have each seen a run of area 1, with a different pilot, coins and scores.
    const std::string start = "--quiet --area 1 --until-result --store ";
    // These first runs only give the two stores a past; different seeds and pilots keep them from
    // being alike.
    ASSERT_EQ(run(start + arg("recorded.sqlite") + " --seed 3").status, 0);
    ASSERT_EQ(run(start + arg("other.sqlite") + " --seed 4 --set DHPilotPlayed int 2").status, 0);
    // Taken before any replay, so that a single changed byte in the file shows at the end.
    const std::string otherBefore = read(file("other.sqlite"));

    // This run begins at the launch, without --area, on what the first one left behind, so its
    // course depends on values that a fresh store would not have.
    ASSERT_EQ(run("--quiet --autopilot --seed 5 --frames 3000 --store " + arg("recorded.sqlite") + " --record " +
                  arg("record.txt") + " --trace " + arg("played.txt"))
                  .status,
              0);
    const auto record = traceLines("record.txt");
    // Keys of the used store have to stand in the record as set lines, or a replay elsewhere could
    // not start from the same state.
    EXPECT_NE(std::find(record.begin(), record.end(), "set DHQcoinTutorial bool true"), record.end());
    EXPECT_NE(std::find(record.begin(), record.end(), "set DHResult string \"ac\""), record.end());

    // Named or not, the player's store is left alone and the run starts from the record's.
    const Result named = run("--script " + arg("record.txt") + " --frames 3000 --quiet --store " + arg("other.sqlite") +
                             " --trace " + arg("on-other.txt"));
    ASSERT_EQ(named.status, 0) << named.err;
    // The notice is given even under --quiet, and it is all that stderr holds.
    EXPECT_EQ(named.err, "aerostat-headless: the script brings its own store; " + file("other.sqlite") + " is left alone\n");
    ASSERT_EQ(run("--script " + arg("record.txt") + " --frames 3000 --quiet --trace " + arg("on-fresh.txt")).status, 0);
    const std::string played = read(file("played.txt"));
    // Makes sure that the recorded run got as far as play in area 1, so the equal traces below say
    // something about the game and not just the menus.
    EXPECT_NE(played.find(" scene-enter Area1Scene\n"), std::string::npos);
    EXPECT_EQ(read(file("on-other.txt")), played);
    EXPECT_EQ(read(file("on-fresh.txt")), played);
    EXPECT_EQ(read(file("other.sqlite")), otherBefore);

    // Without its store lines the same input on the other store plays another run.
    std::string inputOnly;
    // Drops the "store" line and each line that begins with "set ", and keeps the rest, among it
    // the seed and the input.
    for (const std::string& l : record)
        if (l != "store" && l.rfind("set ", 0) != 0) inputOnly += l + "\n";
    write("input-only.txt", inputOnly);
    // With no store in the script this run really plays on other.sqlite and may change it, so it
    // has to come after the check that the file was left alone.
    ASSERT_EQ(run("--script " + arg("input-only.txt") + " --frames 3000 --quiet --store " + arg("other.sqlite") +
                  " --trace " + arg("diverged.txt"))
                  .status,
              0);
    EXPECT_NE(read(file("diverged.txt")), played);
}

} // namespace
} // namespace headless::test
