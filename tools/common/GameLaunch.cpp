/*
 * Brings up the game for a player program and prints its store. The settings go into the shared
 * store first, then the native initialisation builds the game, and a chosen area replaces the
 * scene that this started. The store must be open before any of it.
 */
#include "tools/common/GameLaunch.h"

#include "Classes/Keys.h"
#include "Classes/LoadingScene.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "platform/Natives.h"

#include <ostream>
#include <string>

namespace aerostat::tools {

void writeSettings(const PlayerOptions& options) {
    using T = StoreSetting::Type;
    auto& store = ae::KeyValueStore::shared();
    for (const StoreSetting& s : options.sets) {
        // The values were checked when the command line was read.
        switch (s.type) {
        case T::Bool: store.setBool(s.key, s.value == "true" || s.value == "1"); break;
        // std::stoi and std::stof throw on text that is no number.
        case T::Int: store.setInt(s.key, std::stoi(s.value)); break;
        case T::Float: store.setFloat(s.key, std::stof(s.value)); break;
        case T::String: store.setString(s.key, s.value); break;
        }
    }
    if (!options.sets.empty()) store.flush();
}

void launchGame(const PlayerOptions& options, int width, int height) {
    writeSettings(options);
    native::init(width, height);
    if (options.area) {
        auto& store = ae::KeyValueStore::shared();
        store.setInt(keys::AreaPlayed, *options.area);
        store.setFloat(keys::Loading, 1.5f);
        store.flush();
        ae::Director::instance().replaceScene(LoadingScene::scene());
    }
}

void surfaceLost(int width, int height) { native::init(width, height); }

void writeStoreDump(std::ostream& out) {
    // The names follow the order of the entry type's enum, whose value is the index: change both
    // together.
    static const char* types[] = {"bool", "int", "float", "string"};
    for (const auto& e : ae::KeyValueStore::shared().entries())
        out << e.key << ' ' << types[static_cast<int>(e.type)] << ' ' << e.text << '\n';
}

} // namespace aerostat::tools
