#pragma once
// The menus' gears: two 1 s turns in a row, repeated for ever (positive degrees turn clockwise).
#include "engine/actions/Action.h"

ae::Action* gearTurn(float degreesPerSecond);
