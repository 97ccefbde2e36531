// A store file shared with others: another store of the game opening it while it is in use, and
// another program's SQLite connection holding a lock on it while frames run and flush.
#include "engine/base/TaskQueue.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <sqlite3.h>

#include <filesystem>
#include <optional>

using ae::KeyValueStore;
using namespace storetest;

namespace {

// Another program's connection to the file.
class Connection {
public:
    explicit Connection(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK); }
    ~Connection() { close(); }
    void close() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }
    void exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_); }
    // The stored number of a key, as this connection sees the file now.
    std::optional<long> number(const std::string& key) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?", -1, &st, nullptr), SQLITE_OK);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<long> v;
        if (sqlite3_step(st) == SQLITE_ROW) v = static_cast<long>(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return v;
    }

private:
    sqlite3* db_ = nullptr;
};

} // namespace

TEST(KeyValueStoreSharing, ASecondStoreOnAFileInUseSaysSoOnceAndNeverWritesItBack) {
    ScratchDir dir;
    const std::string path = dir.file("store.sqlite");
    KeyValueStore owner;
    ASSERT_TRUE(owner.open(path));
    owner.setInt("DHQcoins", 500);
    owner.setBool("DHArea2Unlock", true);
    owner.flush();
    owner.setInt("DHPowerBlast", 3); // not flushed: the file does not have it yet

    {
        LogCapture log;
        KeyValueStore second;
        EXPECT_FALSE(second.open(path));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(path + " is in use"), std::string::npos) << log.lines[0];
        // It plays on the file's values, and its own changes stay its own.
        EXPECT_EQ(second.getInt("DHQcoins", 0), 500);
        EXPECT_EQ(second.getInt("DHPowerBlast", 0), 0);
        second.setInt("DHQcoins", 2);
        second.setInt("DHPowerShield", 9);
        second.flush();
        EXPECT_EQ(second.getInt("DHQcoins", 0), 2);
        second.close();
        EXPECT_EQ(log.lines.size(), 1u);
    }

    // The owner's coins were not undone; its own later flush still lands.
    owner.setInt("DHQcoins", 450);
    owner.flush();
    owner.close();
    LogCapture log;
    KeyValueStore after;
    ASSERT_TRUE(after.open(path)) << "the file is free again";
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(after.getInt("DHQcoins", 0), 450);
    EXPECT_EQ(after.getInt("DHPowerBlast", 0), 3);
    EXPECT_EQ(after.getInt("DHPowerShield", 0), 0);
}

TEST(KeyValueStoreSharing, ALockHeldByAnotherProgramNeverHoldsUpAFrameAndTheValuesLandOnceItGoes) {
    struct Case {
        const char* what;
        const char* take;       // how the other program takes its lock
        bool landsWhileHeld;    // a reader does not stand in a writer's way
    };
    const Case cases[] = {
        {"a reader in a read transaction", "BEGIN; SELECT count(*) FROM kv;", true},
        {"a writer holding the write lock", "BEGIN IMMEDIATE;", false},
    };
    // Each frame changes a key and flushes, as the game does after a purchase; with a wait of even
    // a second per blocked flush this many frames would take minutes.
    constexpr int kFrames = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string path = dir.file("store.sqlite");
        LogCapture log;
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        store.setInt("frame", 0);
        store.flush();

        Connection other(path), look(path);
        other.exec(c.take);
        for (int frame = 1; frame <= kFrames; ++frame) {
            store.setInt("frame", frame);
            store.flush();
            EXPECT_EQ(store.getInt("frame", 0), frame);
        }
        EXPECT_EQ(look.number("frame"), c.landsWhileHeld ? kFrames : 0);
        // A blocked flush is told once, not once a frame.
        EXPECT_EQ(log.lines.size(), c.landsWhileHeld ? 0u : 1u);

        other.exec("ROLLBACK;");
        other.close();
        store.setInt("after", 1);
        store.flush();
        EXPECT_EQ(look.number("frame"), kFrames);
        EXPECT_EQ(look.number("after"), 1);
        look.close();
    }
}

TEST(KeyValueStoreSharing, AFlushThatMetALockLandsInALaterFrameWithoutAnotherFlush) {
    ScratchDir dir;
    const std::string path = dir.file("store.sqlite");
    LogCapture log;
    ae::TaskQueue::instance().clear();
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    Connection other(path), look(path);
    other.exec("BEGIN IMMEDIATE;");
    // The coins of a result panel, flushed once while another program writes.
    store.setInt("DHQcoins", 120);
    store.flush();
    ae::TaskQueue::instance().runPending(); // a frame while the lock is held
    ae::TaskQueue::instance().runPending();
    EXPECT_EQ(look.number("DHQcoins"), std::nullopt);
    other.exec("ROLLBACK;");
    other.close();
    // No flush comes after; the next frame's start writes it.
    ae::TaskQueue::instance().runPending();
    EXPECT_EQ(look.number("DHQcoins"), 120);
    EXPECT_EQ(ae::TaskQueue::instance().pending(), 0u) << "nothing left to try once it has landed";
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(KeyValueStoreSharing, ALookAtTheFileNeverTakesItFromTheProgramThatOpensIt) {
    ScratchDir dir;
    const std::string path = dir.file("store.sqlite");
    LogCapture log;
    {
        // Before the game has made its store: nothing to read, and nothing made.
        KeyValueStore look;
        EXPECT_FALSE(look.openToRead(path));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    KeyValueStore seed;
    ASSERT_TRUE(seed.open(path));
    seed.setInt("DHQcoins", 500);
    seed.close();

    // A look that is still open while the game opens the file leaves the file to the game.
    KeyValueStore look;
    EXPECT_TRUE(look.openToRead(path));
    EXPECT_EQ(look.getInt("DHQcoins", 0), 500);
    KeyValueStore game;
    EXPECT_TRUE(game.open(path));
    game.setInt("DHQcoins", 700);
    game.flush();
    look.setInt("DHQcoins", 1); // a look writes nothing back
    look.close();

    KeyValueStore after;
    EXPECT_TRUE(after.openToRead(path));
    EXPECT_EQ(after.getInt("DHQcoins", 0), 700);
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
}
