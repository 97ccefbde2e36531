#pragma once
#include "engine/Engine.h"

// The player's balloon in its upright pose, with its weapon (tag 1), two shields (tag 4, invisible
// until raised), the burner flame and two hidden damage overlays.
class Balloon {
public:
    Balloon() = delete;
    static ae::Sprite* balloon();
};
