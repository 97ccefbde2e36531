/*
 * Puts unusable content at the path given to KeyValueStore and checks that the store copes without
 * destroying what was there. A table of makers supplies the bad content; the first test snapshots
 * it, opens a store over it and expects the same content under a .bad-N name, one log line and an
 * empty store that works. The other tests cover how N is chosen, journals whose store file is
 * gone, and a path where no file can exist. Each LogCapture starts before the open it watches, so
 * its line count also covers the later calls.
 */
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"
// After the C library: its own arc4random must be declared first.
#include "engine/base/Random.h"

#include <sqlite3.h>

using ae::KeyValueStore;
using namespace storetest;

namespace {

void sql(const std::string& path, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    // Closed here so that this connection does not still hold the file when the store under test
    // opens it.
    sqlite3_close(db);
}

// A real store of several pages.
void makeStore(const std::string& path) {
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    // Values run from 40 to 339 bytes, 56,850 bytes in all, so the file spans many pages and
    // halving it cuts off whole ones.
    for (int i = 0; i < 300; ++i) store.setString("key" + std::to_string(i), std::string(40 + i, 'v'));
    store.flush();
}

// One kind of bad content: what labels failures through SCOPED_TRACE, and make creates the content
// at a path where nothing exists yet. The makers are lambdas without captures, which is why a
// plain function pointer can hold them.
struct BadFile {
    const char* what;
    void (*make)(const std::string& path);
};

const BadFile kBadFiles[] = {
    {"garbage bytes",
     [](const std::string& p) {
         // The fixed seed gives the same 5000 bytes on each run, so a failure can be repeated.
         ae::Random rng(7);
         std::string bytes;
         for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(rng.next());
         writeBytes(p, bytes);
     }},
    {"an empty file", [](const std::string& p) { writeBytes(p, ""); }},
    {"a store cut in half",
     [](const std::string& p) {
         makeStore(p);
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"a store cut inside its header",
     [](const std::string& p) {
         makeStore(p);
         // An SQLite file starts with a 100-byte header, so 60 bytes leave even that incomplete.
         fs::resize_file(p, 60);
     }},
    {"a folder",
     [](const std::string& p) {
         fs::create_directory(p);
         writeBytes(p + "/inside", "kept");
     }},
    {"another program's database",
     [](const std::string& p) { sql(p, "CREATE TABLE scores(name TEXT, points INTEGER);"); }},
    {"a store holding a value of no known type",
     [](const std::string& p) {
         // Here and in the next case the file stays a valid SQLite database with the right table.
         // Only one added row is wrong, so the open has to check the rows as well as the file
         // format.
         makeStore(p);
         sql(p, "INSERT INTO kv(key, type, value) VALUES('x', 9, 1);");
     }},
    {"a store holding a bool that is neither true nor false",
     [](const std::string& p) {
         makeStore(p);
         sql(p, "INSERT INTO kv(key, type, value) VALUES('x', 0, 2);");
     }},
};

// What is at path, as text: a file's bytes, or a folder's listing with each file's bytes.
std::string snapshot(const std::string& path) {
    if (!fs::is_directory(path)) return readBytes(path);
    // The folder case gives "folder:inside=kept;". Directory order is unspecified, so two
    // snapshots are sure to compare equal only while a folder holds a single entry, as it does
    // here.
    std::string out = "folder:";
    for (const auto& e : fs::directory_iterator(path))
        out += e.path().filename().string() + "=" + readBytes(e.path().string()) + ";";
    return out;
}

} // namespace

TEST(KeyValueStoreFiles, UnreadableFileIsMovedAsideLoggedOnceAndTheStoreStartsEmpty) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.what);
        // A new folder for each case keeps the number 1 free, which the .bad-1 name below relies
        // on.
        ScratchDir dir;
        const std::string path = dir.file("store.sqlite");
        bad.make(path);
        // Taken before open, because open moves the content away from path.
        const std::string before = snapshot(path);
        const std::string aside = path + ".bad-1";

        LogCapture log;
        KeyValueStore store;
        EXPECT_TRUE(store.open(path));
        ASSERT_EQ(log.lines.size(), 1u);
        // The space after path matters: the moved-aside name begins with path too, so without it a
        // line naming only that file would pass.
        EXPECT_NE(log.lines[0].find(path + " "), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(aside), std::string::npos) << log.lines[0];
        EXPECT_EQ(snapshot(aside), before);
        EXPECT_TRUE(store.entries().empty());

        // The fresh store works and opens cleanly from then on.
        store.setInt("DHQcoins", 12);
        store.flush();
        store.close();
        ASSERT_TRUE(store.open(path));
        EXPECT_EQ(store.getInt("DHQcoins", 0), 12);
        // Still the line from the first open: the reopen found a good file and logged nothing.
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(snapshot(aside), before);
    }
}

TEST(KeyValueStoreFiles, MovedAsideNameNeverReplacesAnEarlierOneAndTakesTheJournalAlong) {
    ScratchDir dir;
    const std::string path = dir.file("store.sqlite");
    writeBytes(path + ".bad-1", "first");
    // Number 2 has only a journal and no main file, yet it counts as taken. Using it would pair
    // the moved file with a foreign journal, so the first free number is 3.
    writeBytes(path + ".bad-2-journal", "not ours either");
    writeBytes(path, "second, not a store");
    // A journal beside a bad file would otherwise be played into the fresh store.
    writeBytes(path + "-journal", "its journal");

    LogCapture log;
    KeyValueStore store;
    EXPECT_TRUE(store.open(path));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path + ".bad-3"), std::string::npos) << log.lines[0];
    EXPECT_EQ(readBytes(path + ".bad-1"), "first");
    EXPECT_EQ(readBytes(path + ".bad-2-journal"), "not ours either");
    EXPECT_EQ(readBytes(path + ".bad-3"), "second, not a store");
    EXPECT_EQ(readBytes(path + ".bad-3-journal"), "its journal");
    EXPECT_TRUE(store.entries().empty());
}

TEST(KeyValueStoreFiles, TheJournalOfAStoreThatIsGoneIsMovedAsideNotPlayedIntoTheNewOne) {
    ScratchDir dir;
    const std::string path = dir.file("store.sqlite");
    // A store whose last flush still sits in its journal, as a killed process leaves it; then the
    // store file alone is deleted.
    std::string wal, shm;
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        store.setInt("DHQcoins", 900);
        store.flush();
        // Read while the store is still open, since SQLite normally folds the -wal file into the
        // database and deletes it when the last connection closes.
        wal = readBytes(path + "-wal");
        shm = readBytes(path + "-shm");
    }
    // Guards the setup: with an empty log there would be nothing to play into the new store, and
    // the test would prove nothing.
    ASSERT_FALSE(wal.empty());
    fs::remove(path);
    writeBytes(path + "-wal", wal);
    writeBytes(path + "-shm", shm);

    LogCapture log;
    KeyValueStore store;
    EXPECT_TRUE(store.open(path));
    EXPECT_TRUE(store.entries().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path + "-wal"), std::string::npos) << log.lines[0];
    // The star is literal text in the log line, standing for the -wal and -shm files that moved
    // together under one number.
    EXPECT_NE(log.lines[0].find(path + ".bad-1-*"), std::string::npos) << log.lines[0];
    EXPECT_EQ(readBytes(path + ".bad-1-wal"), wal);
    EXPECT_EQ(readBytes(path + ".bad-1-shm"), shm);
    store.setInt("DHQcoins", 5);
    // No flush was called, so the 5 read after reopening was written by close.
    store.close();
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getInt("DHQcoins", 0), 5);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(KeyValueStoreFiles, NoFileUsableMeansMemoryOnlyWithOneLogLine) {
    ScratchDir dir;
    // A path under a plain file can never hold a store.
    writeBytes(dir.file("plain"), "x");
    const std::string path = dir.file("plain/store.sqlite");
    LogCapture log;
    KeyValueStore store;
    EXPECT_FALSE(store.open(path));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    // After a failed open, sets, gets and flushes still work on the values in memory, and the
    // flush adds no second log line.
    store.setInt("DHQcoins", 3);
    store.flush();
    EXPECT_EQ(store.getInt("DHQcoins", 0), 3);
    EXPECT_EQ(readBytes(dir.file("plain")), "x");
    EXPECT_EQ(log.lines.size(), 1u);
}
