// Reads and seeds a store file for the Java shell check, which has no SQLite of its own.
//   store_tool FILE                         prints every key: KEY TYPE VALUE
//   store_tool FILE set KEY TYPE VALUE ...  writes the values (bool, int, float), then flushes
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [set KEY TYPE VALUE ...]\n", argv[0]);
        return 2;
    }
    ae::KeyValueStore store;
    if (argc == 2) {
        // Only a look: the game may be about to open the file, or own it already.
        store.openToRead(argv[1]);
        using Type = ae::KeyValueStore::Entry::Type;
        for (const auto& e : store.entries()) {
            const char* type = e.type == Type::Bool ? "bool" : e.type == Type::Int ? "int"
                             : e.type == Type::Float ? "float" : "string";
            std::printf("%s %s %s\n", e.key.c_str(), type, e.text.c_str());
        }
        return 0;
    }
    if (!store.open(argv[1])) return 1;
    if (std::string(argv[2]) != "set" || (argc - 3) % 3 != 0) return 2;
    for (int i = 3; i < argc; i += 3) {
        const std::string key = argv[i], type = argv[i + 1], value = argv[i + 2];
        if (type == "bool") store.setBool(key, value == "true");
        else if (type == "int") store.setInt(key, std::atoi(value.c_str()));
        else if (type == "float") store.setFloat(key, std::strtof(value.c_str(), nullptr));
        else return 2;
    }
    store.flush();
    return 0;
}
