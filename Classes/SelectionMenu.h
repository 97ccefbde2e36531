#pragma once
// The store's chained plate with its four button plates, on which the tab buttons land.
#include "engine/scene/Sprite.h"

class SelectionMenu {
public:
    SelectionMenu() = delete;
    static ae::Sprite* selectionMenu();
};
