#include "engine/store/KeyValueStore.h"

#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/base/Trace.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ae {
namespace {

using Type = KeyValueStore::Entry::Type;

// Marks the file as ours in the database header, so another program's database is not mistaken
// for a store.
constexpr int kApplicationId = 0x6165726f;
// load() accepts only this exact number. Raising it alone would make openFile() move every
// existing store aside and start empty.
constexpr int kSchemaVersion = 1;

// Bools and ints as themselves, floats as their bits (exact, NaN and -0 included), strings as
// bytes.
struct Value {
    // Stored as its number in the type column (Bool 0, Int 1, Float 2, String 3), so reordering
    // the enum would misread existing files.
    Type type = Type::Int;
    std::int64_t number = 0;
    std::string bytes;
    // Floats compare by their bits: setting the same NaN twice is no change, while 0.0 and -0.0
    // differ. The member a type does not use keeps its default, so it does not disturb the result.
    bool operator==(const Value&) const = default;
};

std::string valueText(const Value& v) {
    switch (v.type) {
    case Type::Bool: return v.number ? "true" : "false";
    case Type::Int: return std::to_string(v.number);
    case Type::Float:
        // number holds the 32-bit pattern, not the numeric value: 1.0f is kept as 1065353216
        // (0x3F800000).
        return Trace::floatText(std::bit_cast<float>(static_cast<std::uint32_t>(v.number)));
    case Type::String: return Trace::quote(v.bytes);
    }
    return {};
}

// A value read from a file is accepted only in the range its type can hold.
bool plausible(const Value& v) {
    switch (v.type) {
    case Type::Bool: return v.number == 0 || v.number == 1;
    // getInt() and getFloat() narrow the number to 32 bits without checking. Without these limits
    // a stored 4294967296 would come back as 0.
    case Type::Int: return v.number >= INT32_MIN && v.number <= INT32_MAX;
    case Type::Float: return v.number >= 0 && v.number <= static_cast<std::int64_t>(UINT32_MAX);
    case Type::String: return true;
    }
    return false;
}

// Does not follow links, so a dangling link counts as existing; load() then finds no regular file
// behind it and it is moved aside. A status that cannot be read counts as absent.
bool exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The files SQLite may keep beside a database; they belong to it and move with it.
constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

// A rename survives a power cut only once its folder is synced as well. This is best effort:
// failures are ignored. A bare file name has an empty parent, which stands for the current folder.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Bad means the file may be moved aside. Busy means another connection holds it, so it must stay
// where it is.
enum class Load { Ok, Bad, Busy };

// How long opening and closing may wait for another program's lock on the file.  A flush never
// waits: it tries again at the next one.
constexpr int kOpenWaitMs = 2000;
constexpr int kCloseWaitMs = 1000;

} // namespace

struct KeyValueStore::Impl {
    // File: ours, written back.  Borrowed: another process owns the file; its values were read and
    // are never written back.  MemoryOnly: no file at all.
    enum class State { Unopened, File, Borrowed, MemoryOnly };

    std::mutex mutex;
    State state = State::Unopened;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::string path;
    // Holds the file for this process while it is ours (an advisory lock of the whole file, apart
    // from SQLite's own locks).
    int ownerFd = -1;
    std::map<std::string, Value> values;
    std::set<std::string> dirty;
    bool writeFailureLogged = false;
    // A write that met another program's lock is tried again at the start of each next frame until
    // it lands, so a value flushed once does not wait for a later flush.  Only the newest retry
    // counts; `alive` lets a retry tell that its store has gone.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    unsigned retryTicket = 0;

    void retryNextFrame() {
        const unsigned ticket = ++retryTicket;
        std::weak_ptr<int> life = alive;
        TaskQueue::instance().post([this, life, ticket] {
            if (life.expired()) return;
            std::lock_guard<std::mutex> lock(mutex);
            if (ticket == retryTicket && !dirty.empty()) writeDirty();
        });
    }

    void ensureOpen() {
        if (state == State::Unopened) openFile(defaultPath());
    }

    // Takes the file at path for this process; false when another process holds it.
    bool claim() {
        release();
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return true; // nothing there to hold; creating it comes next
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        ownerFd = fd;
        return true;
    }

    void release() {
        if (ownerFd >= 0) ::close(ownerFd);
        ownerFd = -1;
    }

    bool openFile(const std::string& p) {
        closeFile();
        path = p;
        std::error_code ec;
        fs::path parent = fs::path(p).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);

        if (!exists(p)) {
            // SQLite would play a journal left by a store that is gone into the new one.
            std::string left;
            for (const char* side : kSidecars)
                if (exists(path + side)) left += (left.empty() ? "" : ", ") + path + side;
            if (!left.empty()) {
                const std::string aside = moveAside(ec, false);
                if (aside.empty()) {
                    logLine("store: " + left + " outlived " + path + " and could not be moved aside (" + ec.message() +
                            "); playing on values that are not written back");
                    state = State::MemoryOnly;
                    return false;
                }
                logLine("store: " + left + " outlived " + path + "; moved to " + aside + "-* and started empty");
            }
            return create();
        }
        if (!claim()) return borrow();

        std::string reason;
        switch (load(reason, false)) {
        case Load::Ok: return true;
        case Load::Busy:
            release();
            logLine("store: " + path + " is locked by another program (" + reason +
                    "); playing on values that are not written back");
            state = State::MemoryOnly;
            return false;
        case Load::Bad: break;
        }
        std::string aside = moveAside(ec);
        release();
        if (aside.empty()) {
            logLine("store: " + path + " is not a readable store (" + reason +
                    ") and could not be moved aside (" + ec.message() +
                    "); playing on values that are not written back");
            state = State::MemoryOnly;
            return false;
        }
        logLine("store: " + path + " is not a readable store (" + reason + "); moved it to " + aside +
                " and started empty");
        return create();
    }

    // Another process owns the file: its values as they are now, never written back.
    bool borrow(bool say = true) {
        std::string reason;
        const bool read = load(reason, true) == Load::Ok;
        closeDb();
        if (!read) values.clear();
        if (say)
            logLine("store: " + path + " is in use by another program; playing on " +
                    (read ? "its values" : "an empty store") + " without writing them back");
        state = State::Borrowed;
        return false;
    }

    // Lets go of SQLite's connection; the hold on the file stays.
    void closeDb() {
        if (upsert) sqlite3_finalize(upsert);
        upsert = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    void closeFile() {
        if (db) sqlite3_busy_timeout(db, kCloseWaitMs);
        writeDirty();
        closeDb();
        // Only once SQLite has let go of the file: closing another descriptor of it earlier would
        // drop SQLite's own locks.
        release();
        values.clear();
        dirty.clear();
        writeFailureLogged = false;
        state = State::Unopened;
    }

    std::string lastError() const { return db ? sqlite3_errmsg(db) : "cannot open"; }

    // Gives up on the file being loaded, for the reason given or SQLite's last error.
    Load failed(std::string& reason, std::string why = {}) {
        int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_CANTOPEN;
        reason = why.empty() ? lastError() : why;
        closeDb();
        values.clear();
        if (!why.empty()) return Load::Bad;
        return code == SQLITE_BUSY || code == SQLITE_LOCKED ? Load::Busy : Load::Bad;
    }

    // Runs a statement that returns at most one value and gives its first column as text.
    bool single(const char* sql, std::string& out) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
            // The second step must report the end. A second row leaves rc at SQLITE_ROW and the
            // call returns false, even though out has been filled.
            rc = sqlite3_step(st);
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

    bool hasSqliteSignature() const {
        static constexpr char kSignature[] = "SQLite format 3"; // with its terminating zero
        char head[sizeof kSignature] = {};
        std::ifstream in(path, std::ios::binary);
        in.read(head, sizeof head);
        // The signature is 16 bytes, 15 characters and the zero; a shorter file gives a smaller
        // count and is refused.
        return in.gcount() == static_cast<std::streamsize>(sizeof head) &&
               std::equal(head, head + sizeof head, kSignature);
    }

    // Reads the whole file at path into memory, checking on the way that it is a store of ours.
    // Unless `borrowed`, it then stays open for writing, in the write-ahead journal.
    Load load(std::string& reason, bool borrowed) {
        std::error_code ec;
        fs::file_status st = fs::status(path, ec);
        if (st.type() == fs::file_type::directory) {
            reason = "a folder";
            return Load::Bad;
        }
        if (st.type() != fs::file_type::regular) {
            reason = "not a regular file";
            return Load::Bad;
        }
        if (fs::file_size(path, ec) == 0 && !ec) {
            reason = "empty file";
            return Load::Bad;
        }
        // SQLite would play back, and so delete, a journal lying beside a file it then finds is no
        // database: look at the signature before it does.
        if (!hasSqliteSignature()) {
            reason = "not an SQLite file";
            return Load::Bad;
        }
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return failed(reason);
        sqlite3_busy_timeout(db, kOpenWaitMs);
        if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
            return failed(reason);
        std::string text;
        if (!single("PRAGMA quick_check", text)) return failed(reason);
        if (text != "ok") return failed(reason, "damaged: " + text);
        std::string app, version;
        if (!single("PRAGMA application_id", app) || !single("PRAGMA user_version", version))
            return failed(reason);
        if (app != std::to_string(kApplicationId) || version != std::to_string(kSchemaVersion))
            return failed(reason, "not an aerostat store");

        sqlite3_stmt* sel = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &sel, nullptr) != SQLITE_OK)
            return failed(reason);
        int rc = SQLITE_DONE;
        bool sound = true;
        while (sound && (rc = sqlite3_step(sel)) == SQLITE_ROW) {
            int t = sqlite3_column_int(sel, 1);
            if (sqlite3_column_type(sel, 0) != SQLITE_TEXT || t < 0 || t > 3) {
                sound = false;
                break;
            }
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(sel, 0)),
                            static_cast<std::size_t>(sqlite3_column_bytes(sel, 0)));
            Value v;
            v.type = static_cast<Type>(t);
            if (v.type == Type::String) {
                sound = sqlite3_column_type(sel, 2) == SQLITE_BLOB;
                const void* b = sqlite3_column_blob(sel, 2);
                if (b)
                    v.bytes.assign(static_cast<const char*>(b),
                                   static_cast<std::size_t>(sqlite3_column_bytes(sel, 2)));
            } else {
                sound = sqlite3_column_type(sel, 2) == SQLITE_INTEGER;
                v.number = sqlite3_column_int64(sel, 2);
            }
            sound = sound && plausible(v);
            values[std::move(key)] = std::move(v);
        }
        sqlite3_finalize(sel);
        if (!sound) return failed(reason, "a value of an unknown kind");
        if (rc != SQLITE_DONE) return failed(reason);
        if (borrowed) return Load::Ok;
        // Changed only once the file is known to be ours.  A commit then syncs the journal once.
        std::string mode;
        if (!single("PRAGMA journal_mode=WAL", mode)) return failed(reason);
        if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?, ?, ?)", -1,
                               &upsert, nullptr) != SQLITE_OK)
            return failed(reason);
        sqlite3_busy_timeout(db, 0);
        state = State::File;
        return Load::Ok;
    }

    // Renames the file (and what SQLite keeps beside it) to the first free "<path>.bad-N".
    // Without `withFile` only the files beside it move (they outlived their store).
    std::string moveAside(std::error_code& ec, bool withFile = true) {
        for (int n = 1; n < 10000; ++n) {
            std::string aside = path + ".bad-" + std::to_string(n);
            bool taken = exists(aside);
            for (const char* s : kSidecars) taken = taken || exists(aside + s);
            if (taken) continue;
            if (withFile) fs::rename(path, aside, ec);
            if (ec) return {};
            for (const char* s : kSidecars) {
                std::error_code ignored;
                if (exists(path + s)) fs::rename(path + s, aside + s, ignored);
            }
            syncFolder(fs::path(path).parent_path());
            return aside;
        }
        ec = std::make_error_code(std::errc::file_exists);
        return {};
    }

    // Builds an empty store beside the path and renames it into place, so the path never holds
    // a half-made file, even after a crash here.
    bool create() {
        std::string fresh = path + ".new";
        std::error_code ec;
        // Only ever an unfinished store of ours from an earlier crash.
        fs::remove(fresh, ec);
        for (const char* side : kSidecars) fs::remove(fresh + side, ec);
        sqlite3* made = nullptr;
        const std::string schema =
            "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN;"
            "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
            "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
            "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL);"
            "COMMIT;";
        bool ok = sqlite3_open_v2(fresh.c_str(), &made, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr) == SQLITE_OK &&
                  sqlite3_exec(made, schema.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        std::string why = made ? sqlite3_errmsg(made) : "cannot open";
        sqlite3_close(made);
        if (ok) {
            fs::rename(fresh, path, ec);
            ok = !ec;
            if (ec) why = ec.message();
            syncFolder(fs::path(path).parent_path());
        }
        if (ok && !claim()) return borrow();
        std::string reason;
        if (ok && load(reason, false) == Load::Ok) return true;
        if (ok) why = reason;
        release();
        logLine("store: cannot create " + path + " (" + why + "); playing on values that are not written back");
        state = State::MemoryOnly;
        return false;
    }

    // Writes every changed key in one transaction; on failure they stay changed for the next try.
    bool writeDirty() {
        if (state != State::File || dirty.empty()) return true;
        bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
            const Value& v = values.at(*it);
            sqlite3_bind_text(upsert, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, static_cast<int>(v.type));
            if (v.type == Type::String)
                sqlite3_bind_blob(upsert, 3, v.bytes.data(), static_cast<int>(v.bytes.size()),
                                  SQLITE_STATIC);
            else
                sqlite3_bind_int64(upsert, 3, v.number);
            ok = sqlite3_step(upsert) == SQLITE_DONE;
            sqlite3_reset(upsert);
        }
        sqlite3_clear_bindings(upsert);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            std::string why = sqlite3_errmsg(db);
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            if (!writeFailureLogged)
                logLine("store: cannot write " + path + " (" + why + "); trying again every frame");
            writeFailureLogged = true;
            retryNextFrame();
            return false;
        }
        writeFailureLogged = false;
        dirty.clear();
        return true;
    }

    // Returns null for a missing key and for one of another type alike, which is how the getters
    // come to return their default.
    const Value* find(const std::string& key, Type type) {
        ensureOpen();
        auto it = values.find(key);
        return it != values.end() && it->second.type == type ? &it->second : nullptr;
    }

    void set(const std::string& key, Value v) {
        ensureOpen();
        trace("store-set", key + " " + typeName(v.type) + " " + valueText(v));
        auto it = values.find(key);
        // An unchanged value is traced but not marked, so it costs no write. The type counts:
        // setInt(key, 1) after setBool(key, true) has the same number but is still a change.
        if (it != values.end() && it->second == v) return;
        values[key] = std::move(v);
        dirty.insert(key);
    }
};

const char* KeyValueStore::typeName(Entry::Type t) {
    switch (t) {
    case Type::Bool: return "bool";
    case Type::Int: return "int";
    case Type::Float: return "float";
    case Type::String: return "string";
    }
    return "?";
}

// As the destructor does not run for this instance, its last changes reach the disk only through
// an explicit flush(), close() or open().
KeyValueStore& KeyValueStore::shared() {
    // Never destroyed: nothing at exit may outlive the log and the trace it would write to.
    static KeyValueStore* store = new KeyValueStore;
    return *store;
}

std::string KeyValueStore::defaultPath() {
    std::string p;
    // An empty variable counts as unset.
    if (const char* s = std::getenv("AEROSTAT_STORE"); s && *s) {
        p = s;
    } else {
        std::string base;
        // The XDG rules say to ignore a relative path, so only one starting with a slash is taken.
        if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') {
            base = x;
        } else {
            const char* home = std::getenv("HOME");
            // With HOME=/home/u the result is /home/u/.local/share/aerostat/store.sqlite; without
            // HOME it is relative to the current folder.
            base = std::string(home && *home ? home : ".") + "/.local/share";
        }
        p = base + "/aerostat/store.sqlite";
    }
    std::error_code ec;
    fs::path parent = fs::path(p).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    return p;
}

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}

KeyValueStore::~KeyValueStore() { close(); }

bool KeyValueStore::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->openFile(path);
}

bool KeyValueStore::openToRead(const std::string& path) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->closeFile();
    impl_->path = path;
    // A file that is not there reads as nothing, and nothing is made.
    impl_->borrow(false);
    return !impl_->values.empty();
}

void KeyValueStore::close() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->closeFile();
}

bool KeyValueStore::getBool(const std::string& key, bool def) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const Value* v = impl_->find(key, Type::Bool);
    return v ? v->number != 0 : def;
}

int KeyValueStore::getInt(const std::string& key, int def) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const Value* v = impl_->find(key, Type::Int);
    return v ? static_cast<int>(v->number) : def;
}

float KeyValueStore::getFloat(const std::string& key, float def) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const Value* v = impl_->find(key, Type::Float);
    return v ? std::bit_cast<float>(static_cast<std::uint32_t>(v->number)) : def;
}

std::string KeyValueStore::getString(const std::string& key, std::string def) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const Value* v = impl_->find(key, Type::String);
    return v ? v->bytes : def;
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->set(key, Value{Type::Bool, value ? 1 : 0, {}});
}

void KeyValueStore::setInt(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->set(key, Value{Type::Int, value, {}});
}

void KeyValueStore::setFloat(const std::string& key, float value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // The unsigned pattern widens to a number that is never negative, as plausible() demands:
    // -1.0f becomes 3212836864.
    impl_->set(key, Value{Type::Float, std::bit_cast<std::uint32_t>(value), {}});
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->set(key, Value{Type::String, 0, value});
}

void KeyValueStore::flush() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Opens the default store even when nothing was set, so a flush as the first call already
    // creates the file.
    impl_->ensureOpen();
    trace("store-flush");
    impl_->writeDirty();
}

std::vector<KeyValueStore::Entry> KeyValueStore::entries() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Allowed in a const method because constness stops at the impl_ pointer; listing an unopened
    // store loads it.
    impl_->ensureOpen();
    std::vector<Entry> out;
    out.reserve(impl_->values.size());
    for (const auto& [key, v] : impl_->values) out.push_back({key, v.type, valueText(v)});
    return out;
}

} // namespace ae
