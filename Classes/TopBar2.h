#pragma once
// The store's title bar: "StorE" between four gears.
#include "engine/scene/Sprite.h"

class TopBar2 {
public:
    TopBar2() = delete;
    static ae::Sprite* topBar();
};
