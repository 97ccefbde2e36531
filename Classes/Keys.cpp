/*
 * Joins a number into each key's text, so areaUnlock(3) gives DHArea3Unlock, with no padding.
 */
#include "Classes/Keys.h"

namespace keys {

std::string areaUnlock(int area) { return "DHArea" + std::to_string(area) + "Unlock"; }
std::string areaHighScore(int area) { return "DHArea" + std::to_string(area) + "HS"; }
std::string pilotUnlock(int pilot) { return "DHPilot" + std::to_string(pilot) + "Unlock"; }

} // namespace keys
