#pragma once
// Area 3's hit tables, the carrier box of its wrecks and its wave table, as data for the frame.
#include "Classes/AreaScene.h"

namespace area3 {

// Fills the shot, hazard and blast tables, the carrier box, the wave table and its re-arm counts.
void addRules(AreaContent& content);

} // namespace area3
