/*
 * Carries out what the player confirmed in a dialog. The subject, such as an area number, waits in
 * the store while the box is up; the box's title picks the handler, which reads the subject back
 * and writes the result.
 */
#include "Classes/DialogCallbacks.h"

#include "Classes/Keys.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"

namespace dialogs {

std::string itemKey(int item) {
    switch (item) {
    case ItemLife: return keys::BalloonLife;
    case ItemShield: return keys::PowerShield;
    case ItemMissile: return keys::PowerMissile;
    case ItemBlast: return keys::PowerBlast;
    default: return {};
    }
}

} // namespace dialogs

void nativeExit() { ae::Director::instance().end(); }

void nativeUnlockArea() {
    auto& store = ae::KeyValueStore::shared();
    store.setBool(keys::areaUnlock(store.getInt(keys::UnlockArea, 0)), true);
    store.flush();
}

void nativeUnlockPilot() {
    auto& store = ae::KeyValueStore::shared();
    store.setBool(keys::pilotUnlock(store.getInt(keys::UnlockPilot, 0)), true);
    store.flush();
}

void nativeBuyItem() {
    auto& store = ae::KeyValueStore::shared();
    const std::string key = dialogs::itemKey(store.getInt(keys::BuyItem, 0));
    // The empty key marks an unknown item and leaves the stocks alone. With item 3 stored and a
    // missile stock of 4, the stock becomes 5.
    if (!key.empty()) store.setInt(key, store.getInt(key, 0) + 1);
    store.flush();
}

void registerDialogCallbacks() {
    // Has to run before a dialog is confirmed, since the handlers are found by title.
    auto& boxes = ae::MessageBoxService::instance();
    boxes.setConfirmHandler(dialogs::TitleExit, nativeExit);
    boxes.setConfirmHandler(dialogs::TitleUnlockArea, nativeUnlockArea);
    boxes.setConfirmHandler(dialogs::TitleUnlockPilot, nativeUnlockPilot);
    boxes.setConfirmHandler(dialogs::TitleBuyItem, nativeBuyItem);
}
