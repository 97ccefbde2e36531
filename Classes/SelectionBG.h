#pragma once
// The turning-gears background behind the area selection and the store.
#include "engine/scene/Sprite.h"

class SelectionBG {
public:
    // "sm_bg1.png" with four gears and the "sm_bg2.png" overlay on top of them.
    static ae::Sprite* selectionBG();
};
