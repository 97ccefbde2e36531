#pragma once
// The main menu's game logo with its two gears behind it.
#include "engine/scene/Sprite.h"

class Logo {
public:
    Logo() = delete;
    static ae::Sprite* logo();
};
