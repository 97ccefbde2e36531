/*
 * Starts the game through the native layer's init, which also serves a lost surface, and can list
 * the shared store. Settings are written before init, the area's keys after it and before the
 * loading scene is made.
 */
#include "tools/common/GameLaunch.h"

#include "Classes/Keys.h"
#include "Classes/LoadingScene.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "platform/Natives.h"
#include "tools/common/RunStore.h"

#include <ostream>
#include <string>

namespace aerostat::tools {

void launchGame(std::optional<int> area, int width, int height) {
    native::init(width, height);
    if (area) {
        auto& store = ae::KeyValueStore::shared();
        store.setInt(keys::AreaPlayed, *area);
        store.setFloat(keys::Loading, 1.5f);
        store.flush();
        ae::Director::instance().replaceScene(LoadingScene::scene());
    }
}

void launchGame(const PlayerOptions& options, int width, int height) {
    // The area's key is written later, so --area wins over a --set of the same key.
    writeSettings(options.sets);
    launchGame(options.area, width, height);
}

void surfaceLost(int width, int height) { native::init(width, height); }

void writeStoreDump(std::ostream& out) {
    for (const auto& e : ae::KeyValueStore::shared().entries())
        out << e.key << ' ' << ae::KeyValueStore::typeName(e.type) << ' ' << e.text << '\n';
}

} // namespace aerostat::tools
