#pragma once
#include "engine/Engine.h"

// Looping smoke, put on a damaged balloon, mini-boss or boss.
class Smoke {
public:
    Smoke() = delete;
    static ae::Sprite* smoke();
};
