#pragma once
#include "engine/Engine.h"

// The pause panel: top, middle and bottom piece, with their gears turning.
class PopUp1 {
public:
    PopUp1() = delete;
    static ae::Sprite* popUp1();
};

class PopUp2 {
public:
    PopUp2() = delete;
    static ae::Sprite* popUp2();
};

class PopUp3 {
public:
    PopUp3() = delete;
    static ae::Sprite* popUp3();
};
