#pragma once
#include "engine/Engine.h"

// The glow and the burst shown on the balloon when it takes a pickup.
class PowerEffect {
public:
    PowerEffect() = delete;
    // The glow, invisible until the scene pulses it.
    static ae::Sprite* object1();
    // The burst, turning fast.
    static ae::Sprite* object2();
};
