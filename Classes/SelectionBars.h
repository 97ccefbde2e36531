#pragma once
// The area selection's title bar and bottom bar; the scene drops them in as a whole.
#include "engine/scene/Sprite.h"

class TopBar {
public:
    // "selection_tbar1.png" with its plate, four gears and the "Area Select" title.
    static ae::Sprite* topBar();
};

class BottomBar {
public:
    // "selection_bbar1.png" with its plate, five gears and the two side frames that flank the panel.
    static ae::Sprite* bottomBar();
};
