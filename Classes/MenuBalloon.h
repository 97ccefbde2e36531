#pragma once
// The decorative balloons that cross the main menu's sky.
#include "engine/scene/Sprite.h"

class MenuBalloon1 {
public:
    MenuBalloon1() = delete;
    static ae::Sprite* menuBalloon1();
};

class MenuBalloon2 {
public:
    MenuBalloon2() = delete;
    static ae::Sprite* menuBalloon2();
};

class MenuBalloon3 {
public:
    MenuBalloon3() = delete;
    static ae::Sprite* menuBalloon3();
};
