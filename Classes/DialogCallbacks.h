#pragma once
// The confirmation dialogs: their titles and the callbacks a confirmation leads to.
//
// The callbacks run on the engine thread (the shell's natives only post them), touch nothing but
// the store, and flush after their last write.  The scene that asked watches the store with a
// DialogPoll and charges the price itself.
#include <string>

namespace dialogs {

inline constexpr const char* TitleExit = "Exit";
inline constexpr const char* TitleUnlockArea = "Unlock Area";
inline constexpr const char* TitleUnlockPilot = "Unlock Pilot";
inline constexpr const char* TitleBuyItem = "Buy Item";

// "DHBuyItem" values.
enum Item { ItemLife = 1, ItemShield = 2, ItemMissile = 3, ItemBlast = 4 };
// The stock key of an item 1..4; "" for anything else.
std::string itemKey(int item);

} // namespace dialogs

// Ends the director.  Touches no key.
void nativeExit();
// Sets the unlock flag of the area in "DHUnlockArea".
void nativeUnlockArea();
// Sets the unlock flag of the pilot in "DHUnlockPilot".
void nativeUnlockPilot();
// Adds one to the stock of the item in "DHBuyItem"; any other item only flushes.
void nativeBuyItem();

// Makes the four callbacks the confirm handlers of their message-box titles.
void registerDialogCallbacks();
