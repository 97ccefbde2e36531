#pragma once
// Area 5's hit tables, the carrier box of its wrecks and its wave table, as data for the frame.
#include "Classes/AreaScene.h"

namespace area5 {

// Fills the shot table (the blast uses it too), the hazard table, the carrier box, the wave table
// and its re-arm counts.
void addRules(AreaContent& content);

} // namespace area5
