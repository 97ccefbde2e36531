#pragma once
// The main menu's button plate under the logo, with its three gears.
#include "engine/scene/Sprite.h"

class Container {
public:
    Container() = delete;
    static ae::Sprite* container();
};
