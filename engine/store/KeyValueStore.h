#pragma once
// Typed values by key that outlive a scene and a launch, kept in one SQLite file.
//
// - Every value lives in memory; a set is visible to the next get at once.
// - flush() writes the keys changed since the last flush in one transaction (the write-ahead
//   journal, synced once) and returns once they are durable. What was set but not flushed is not on
//   disk after a crash; a clean close() writes it.  A flush never waits for a lock another program
//   holds on the file: the keys stay changed and are tried again at the start of every frame
//   (a task on the engine's queue) until the lock goes, or by the next flush or the close.
// - A key has the type of its last set. A get of a key never written, or written with another
//   type, returns the default it was given: getBool of an int key is the given default, never a
//   conversion of the int.
// - Opening a file that is not a readable store (garbage, empty, truncated, a folder, another
//   program's database) moves it aside next to itself under a new name, logs one line naming both
//   paths, and starts empty. Nothing is ever deleted.
// - One process at a time owns a file.  Opening a file that another process has open logs one line
//   and plays on its values as they were, never writing back, so that neither undoes the other's.
//   A file that cannot be used at all is one line too, and the values live in memory only.
// - One lock guards every call, so another thread may use the store directly; posting the work to
//   the engine thread through TaskQueue is the usual way.
// - Every set traces "store-set KEY TYPE VALUE", every flush "store-flush".
#include <memory>
#include <string>
#include <vector>

namespace ae {

class KeyValueStore {
public:
    struct Entry {
        enum class Type { Bool, Int, Float, String };
        std::string key;
        Type type;
        std::string text; // the value as the trace writes it
    };

    // The engine's store; opens defaultPath() on first use unless open() was called before.
    static KeyValueStore& shared();
    // $AEROSTAT_STORE when set, else $XDG_DATA_HOME/aerostat/store.sqlite (XDG's default
    // ~/.local/share). Creates the folder.
    static std::string defaultPath();

    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Closes the current file (writing what is unflushed), then loads the store at path.  False
    // when the values will not be written back there (the file is another process's, or no file
    // can be used): the store then keeps them in memory only.
    bool open(const std::string& path);
    // Loads the store at path as it is now, only to look at it: the file is never created, taken
    // or written, so a program that opens it meanwhile still owns it.  False when nothing was read.
    bool openToRead(const std::string& path);
    // Writes what is unflushed, closes the file and forgets every value; the next use opens
    // defaultPath().
    void close();

    bool getBool(const std::string& key, bool def);
    int getInt(const std::string& key, int def);
    float getFloat(const std::string& key, float def);
    std::string getString(const std::string& key, std::string def);

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    void flush();

    // Every key, sorted by key.
    std::vector<Entry> entries() const;
    // "bool", "int", "float" or "string", as the trace names a type.
    static const char* typeName(Entry::Type type);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace ae
