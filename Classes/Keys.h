#pragma once
// Every persisted key, in one place.  All keys begin with "DH"; a pattern's %d is a decimal number
// with no leading zeros.  Every read asks for the default 0, false, 0.0 or "".
#include <string>

namespace keys {

// Areas (1-5).
std::string areaUnlock(int area);     // bool  "DHArea%dUnlock": area may be played
std::string areaHighScore(int area);  // int   "DHArea%dHS": best score in the area
inline constexpr const char* AreaPlayed = "DHAreaPlayed"; // int: the area the loading screen starts
inline constexpr const char* Loading = "DHLoading";       // float: loading step time; 0.75 = back to the selection

// Pilots and the balloon.
inline constexpr const char* PilotPlayed = "DHPilotPlayed"; // int: chosen pilot 1-5
std::string pilotUnlock(int pilot);                          // bool "DHPilot%dUnlock": pilot owned
inline constexpr const char* BalloonLife = "DHBalloonLife"; // int: lives at the start of a run

// Power-up stocks.
inline constexpr const char* PowerShield = "DHPowerShield";
inline constexpr const char* PowerMissile = "DHPowerMissile";
inline constexpr const char* PowerBlast = "DHPowerBlast";

// Coins and flags.
inline constexpr const char* Qcoins = "DHQcoins";               // int: coin balance
inline constexpr const char* QcoinTutorial = "DHQcoinTutorial"; // bool: the first-run tutorial is over
inline constexpr const char* Result = "DHResult";               // string: "go" or "ac"
inline constexpr const char* StoryBoard = "DHStoryBoard";       // bool: the intro story has been seen
inline constexpr const char* BGMusic = "DHBGMusic";             // bool: the menu music started since launch
inline constexpr const char* PopUpYPos = "DHPopUpYPos";         // int: panel offset, always 0

// Pending subjects of the confirmation dialogs.
inline constexpr const char* UnlockArea = "DHUnlockArea";   // int: area 2-5
inline constexpr const char* UnlockPilot = "DHUnlockPilot"; // int: pilot 2-5
inline constexpr const char* BuyItem = "DHBuyItem";         // int: 1 life, 2 shield, 3 missile, 4 blast

} // namespace keys
