#pragma once
// What must hold after every frame, whatever the input: lives 0..10 and weapon 1..3 in a running
// area, no coin count below 0, and no object left in an area's lists once it has left the scene.
// (What the purchases cost is the ledger's to check.)
#include <string>

namespace aerostat::headless {

// Empty when everything holds, else what broke.
std::string checkInvariants();

} // namespace aerostat::headless
