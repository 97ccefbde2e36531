/*
 * Checks the everyday contract of KeyValueStore: typed reads and defaults, replacing a key's type,
 * what reaches the file and when, trace lines, the listing order, and where the default file
 * lives. A shared table of values is written by one helper and read back by another, both from
 * memory and after a reopen, so the two states meet the same expectations. Trace and the shared
 * store are single objects used by the whole process, so tests that use them clear or close them
 * first. A global environment points the default path at a scratch folder before the first test
 * runs.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/base/Trace.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <bit>
#include <climits>
#include <cmath>
#include <limits>

using ae::KeyValueStore;
using namespace storetest;
using Type = KeyValueStore::Entry::Type;

namespace {

// Whatever a test here opens lazily lands in a scratch folder, never in the player's own store.
class IsolatedDefaultStore : public ::testing::Environment {
public:
    void SetUp() override {
        // Made here and not in a constructor, because the environment object itself is built
        // during static initialization, before main.
        dir_ = std::make_unique<ScratchDir>();
        ::setenv("AEROSTAT_STORE", dir_->file("default.sqlite").c_str(), 1);
    }
    // Drops the scratch folder object after the last test, while GoogleTest still holds this
    // environment.
    void TearDown() override { dir_.reset(); }

private:
    std::unique_ptr<ScratchDir> dir_;
};
// Initializing this constant registers the environment before main starts. GoogleTest takes
// ownership of the object, so it must not be deleted here, and nothing reads the pointer, hence
// maybe_unused.
[[maybe_unused]] ::testing::Environment* const kIsolated =
    ::testing::AddGlobalTestEnvironment(new IsolatedDefaultStore);

// One value under a key, written with its type's setter.
struct Stored {
    std::string key;
    // Selects which one of b, i, f and s counts; the others keep filler values. The table fills
    // the fields by position, so their order must not change.
    Type type;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
};

const std::vector<Stored>& storedValues() {
    // Mostly edge values: both int limits, 0.1f that binary cannot hold exactly, negative zero,
    // the smallest denormal, the largest magnitude and infinity. The last string is given its
    // length of 30 so that the nul after "line" does not end it; byte 30 is the literal's own
    // terminator, so a nul at the end is covered too.
    static const std::vector<Stored> v = {
        {"DHArea1Unlock", Type::Bool, true, 0, 0, ""},
        {"DHStoryBoard", Type::Bool, false, 0, 0, ""},
        {"DHQcoins", Type::Int, false, 25000, 0, ""},
        {"min", Type::Int, false, INT_MIN, 0, ""},
        {"max", Type::Int, false, INT_MAX, 0, ""},
        {"DHLoading", Type::Float, false, 0, 0.75f, ""},
        {"tenth", Type::Float, false, 0, 0.1f, ""},
        {"negzero", Type::Float, false, 0, -0.0f, ""},
        {"tiny", Type::Float, false, 0, std::numeric_limits<float>::denorm_min(), ""},
        {"huge", Type::Float, false, 0, -std::numeric_limits<float>::max(), ""},
        {"inf", Type::Float, false, 0, std::numeric_limits<float>::infinity(), ""},
        {"DHResult", Type::String, false, 0, 0, "go"},
        {"empty", Type::String, false, 0, 0, ""},
        {"odd", Type::String, false, 0, 0, std::string("a \"quoted\"\n\\ line\0with nul \xc3\xa9", 30)},
    };
    return v;
}

void writeAll(KeyValueStore& store) {
    for (const Stored& v : storedValues()) {
        // The type picks the setter, so a new Type needs a case here as well as a read in
        // expectTypedReads.
        switch (v.type) {
        case Type::Bool: store.setBool(v.key, v.b); break;
        case Type::Int: store.setInt(v.key, v.i); break;
        case Type::Float: store.setFloat(v.key, v.f); break;
        case Type::String: store.setString(v.key, v.s); break;
        }
    }
}

// Every key read with every type and two different defaults: its own type gives the value
// (floats bit for bit), any other type gives the default it was asked with.
void expectTypedReads(KeyValueStore& store) {
    for (const Stored& v : storedValues()) {
        SCOPED_TRACE(v.key);
        // Two defaults tell a stored value from a fallback. DHStoryBoard holds false: asked with
        // true it must still give false, while the int key DHQcoins must give back true.
        for (bool d : {false, true})
            EXPECT_EQ(store.getBool(v.key, d), v.type == Type::Bool ? v.b : d);
        for (int d : {0, -7})
            EXPECT_EQ(store.getInt(v.key, d), v.type == Type::Int ? v.i : d);
        // Compared as bits because -0.0f == 0.0f is true: negzero must come back as 0x80000000,
        // and a plain comparison would accept 0x00000000.
        for (float d : {0.0f, 2.5f})
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(v.key, d)),
                      std::bit_cast<std::uint32_t>(v.type == Type::Float ? v.f : d));
        for (std::string d : {"", "dflt"})
            EXPECT_EQ(store.getString(v.key, d), v.type == Type::String ? v.s : d);
    }
    // Near misses of a stored key, such as other letter case or a trailing space, must count as
    // absent: keys match exactly.
    for (const char* never : {"DHArea5HS", "dhqcoins", "DHQcoins ", ""}) {
        SCOPED_TRACE(never);
        EXPECT_EQ(store.getBool(never, true), true);
        EXPECT_EQ(store.getInt(never, 3), 3);
        EXPECT_EQ(store.getFloat(never, 1.5f), 1.5f);
        EXPECT_EQ(store.getString(never, "x"), "x");
    }
}

std::vector<std::string> storeTrace() {
    std::vector<std::string> out;
    for (const std::string& line : ae::Trace::instance().lines()) {
        // A line such as "12 store-flush" becomes "store-flush". In a line without a space find
        // gives npos, npos + 1 wraps to 0, and the whole line is kept.
        std::string rest = line.substr(line.find(' ') + 1); // drop the frame number
        // rfind with start position 0 can match only at the front, so this is a prefix test.
        if (rest.rfind("store-", 0) == 0) out.push_back(rest);
    }
    return out;
}

} // namespace

TEST(KeyValueStore, TypedReadsDefaultsAndMismatchesHoldInMemoryAndAfterReopen) {
    ScratchDir dir;
    const std::string path = dir.file("store.sqlite");
    {
        // Scoped so that this store is gone before the next one opens the file; a store still in
        // use would make that open fail.
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        writeAll(store);
        expectTypedReads(store); // visible before any flush
        store.flush();
    }
    KeyValueStore again;
    LogCapture log;
    ASSERT_TRUE(again.open(path));
    EXPECT_TRUE(log.lines.empty());
    expectTypedReads(again);

    // NaN keeps its exact bits too.
    const float nan = std::bit_cast<float>(0x7fc01234u);
    // NaN is unequal even to itself, so only its bits can be compared. The low bits 0x1234 would
    // be lost if the store replaced it with a standard NaN.
    again.setFloat("nan", nan);
    again.flush();
    again.close();
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(again.getFloat("nan", 0)), 0x7fc01234u);
}

TEST(KeyValueStore, LastSetDecidesTheTypeOfAKey) {
    ScratchDir dir;
    const std::string path = dir.file("store.sqlite");
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    store.setInt("k", 1);
    // Puts the int into the file, so the reopen below shows that the later string replaced it
    // there and did not just hide it in memory.
    store.flush();
    store.setBool("k", true);
    // 1, true and "1" are easily converted into one another; getting the default back shows that
    // reads never convert.
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_TRUE(store.getBool("k", false));
    store.setString("k", "1");
    EXPECT_FALSE(store.getBool("k", false));
    EXPECT_EQ(store.getString("k", ""), "1");
    store.flush();
    store.close();
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getString("k", ""), "1");
}

TEST(KeyValueStore, OnlyFlushedValuesAreInTheFileAndACleanCloseWritesTheRest) {
    ScratchDir dir;
    const std::string path = dir.file("store.sqlite");
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    store.setInt("DHQcoins", 100);
    store.setBool("DHArea2Unlock", true);
    store.flush();
    store.setInt("DHQcoins", 40);
    store.setInt("DHPowerBlast", 2);

    // What the file holds, as a look at it finds it.
    auto onDisk = [&] {
        // openToRead works while store has the file open, where a second open would be refused.
        // The lambda returns by value, so the entries outlive the reader.
        KeyValueStore reader;
        EXPECT_TRUE(reader.openToRead(path));
        return reader.entries();
    };
    auto disk = onDisk();
    // Entries come sorted by key: DHArea2Unlock, then DHQcoins. The unflushed 40 and DHPowerBlast
    // are not in the file yet.
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_EQ(disk[0].key, "DHArea2Unlock");
    EXPECT_EQ(disk[1].text, "100");
    EXPECT_EQ(store.getInt("DHQcoins", 0), 40);

    // Closing writes both pending changes. DHPowerBlast sorts before DHQcoins, so the coins move
    // from index 1 to index 2.
    store.close();
    disk = onDisk();
    ASSERT_EQ(disk.size(), 3u);
    EXPECT_EQ(disk[1].key, "DHPowerBlast");
    EXPECT_EQ(disk[2].text, "40");
}

TEST(KeyValueStore, TracesEverySetAndFlushAndListsEntriesByKey) {
    ScratchDir dir;
    KeyValueStore store;
    ASSERT_TRUE(store.open(dir.file("store.sqlite")));
    ae::Trace& trace = ae::Trace::instance();
    // Cleared after open and before capture, so lines left by earlier tests cannot mix with the
    // ones expected here.
    trace.clear();
    trace.setCapture(true);
    store.setFloat("DHLoading", 0.75f);
    store.setFloat("DHLoading", 0.75f); // the same value again is still a set
    store.setInt("DHQcoins", -5);
    store.setBool("DHBGMusic", false);
    store.setString("DHResult", "a \"b\"");
    store.setFloat("tenth", 0.1f);
    store.flush();
    // Nothing changed since the flush before, yet this one is traced as well.
    store.flush();
    trace.setCapture(false);
    const std::vector<std::string> expected = {
        "store-set DHLoading float 0.75",
        "store-set DHLoading float 0.75",
        "store-set DHQcoins int -5",
        "store-set DHBGMusic bool false",
        "store-set DHResult string \"a \\\"b\\\"\"",
        "store-set tenth float 0.1",
        "store-flush",
        "store-flush",
    };
    // Must come before the clear below, which drops the captured lines.
    EXPECT_EQ(storeTrace(), expected);
    trace.clear();

    const auto entries = store.entries();
    // Six sets but five entries, because DHLoading was set twice. Uppercase sorts before
    // lowercase, so tenth comes last.
    ASSERT_EQ(entries.size(), 5u);
    const std::vector<std::tuple<std::string, Type, std::string>> listed = {
        {"DHBGMusic", Type::Bool, "false"},
        {"DHLoading", Type::Float, "0.75"},
        {"DHQcoins", Type::Int, "-5"},
        {"DHResult", Type::String, "\"a \\\"b\\\"\""},
        {"tenth", Type::Float, "0.1"},
    };
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(entries[i].key, std::get<0>(listed[i]));
        EXPECT_EQ(entries[i].type, std::get<1>(listed[i]));
        EXPECT_EQ(entries[i].text, std::get<2>(listed[i]));
    }
}

TEST(KeyValueStore, DefaultPathFollowsTheSettingThenXdgThenHomeAndMakesTheFolder) {
    ScratchDir dir;
    const std::string t = dir.path();
    struct Case {
        // nullopt means the variable is not set. That has to be arranged for the store setting in
        // particular, since the global environment sets it for the whole run.
        std::optional<std::string> store, xdg, home;
        std::string expected;
    };
    // In the first case all three are set and the explicit store path wins. The last case uses
    // home2, so a folder made for the case before it cannot satisfy its folder check.
    const Case cases[] = {
        {t + "/own/deep/s.db", t + "/xdg", t + "/home", t + "/own/deep/s.db"},
        {std::nullopt, t + "/xdg", t + "/home", t + "/xdg/aerostat/store.sqlite"},
        {"", std::nullopt, t + "/home", t + "/home/.local/share/aerostat/store.sqlite"},
        // XDG ignores a relative data home.
        {std::nullopt, "relative", t + "/home2", t + "/home2/.local/share/aerostat/store.sqlite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // These must stay alive until defaultPath has read the environment, so they are named
        // locals of the loop body.
        EnvVar store("AEROSTAT_STORE", c.store), xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(KeyValueStore::defaultPath(), c.expected);
        // The test makes none of these folders itself, so defaultPath must have created the whole
        // chain, such as own/deep.
        EXPECT_TRUE(fs::is_directory(fs::path(c.expected).parent_path()));
    }
}

TEST(KeyValueStore, SharedStoreOpensTheDefaultPathOnFirstUse) {
    ScratchDir dir;
    const std::string path = dir.file("first/use.sqlite");
    EnvVar setting("AEROSTAT_STORE", path);
    KeyValueStore& shared = KeyValueStore::shared();
    // An earlier use may have opened the shared store on another path. Once closed, it opens again
    // on the next access, using the setting above.
    shared.close();
    // This read is what opens the store and creates the file, as the next check shows, although it
    // only returns the default.
    EXPECT_EQ(shared.getInt("DHAreaPlayed", 0), 0);
    EXPECT_TRUE(fs::is_regular_file(path));
    shared.setInt("DHAreaPlayed", 3);
    shared.flush();
    // Frees the file, since the reader's open would fail while the shared store still had it.
    shared.close();

    KeyValueStore reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(reader.getInt("DHAreaPlayed", 0), 3);
}
