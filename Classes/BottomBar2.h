#pragma once
// The store's bottom bar, with the two frames that stand at the panel's sides.
#include "engine/scene/Sprite.h"

class BottomBar2 {
public:
    BottomBar2() = delete;
    static ae::Sprite* bottomBar();
};
