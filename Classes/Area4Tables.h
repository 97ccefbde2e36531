#pragma once
// Area 4's hit tables, the carrier box of its wrecks and its wave table, as data for the frame.
#include "Classes/AreaScene.h"

namespace area4 {

// Fills the shot, hazard and blast tables, the carrier box, the wave table and its re-arm counts.
void addRules(AreaContent& content);

// The hazard table once the boss's ground blasts have begun: every enemy shot touches through the
// blast's wide box.
const HitTable& blastingHazardTable();

} // namespace area4
