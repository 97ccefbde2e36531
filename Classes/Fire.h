#pragma once
#include "engine/Engine.h"

// Looping fire, put on a damaged balloon, mini-boss or boss.
class Fire {
public:
    Fire() = delete;
    static ae::Sprite* fire();
};
