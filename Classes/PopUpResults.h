#pragma once
#include "engine/Engine.h"

// The result panel: top, middle and bottom piece.  The top and middle pieces take their look from
// the run's stored result ("go" lost, "ac" won), read when they are built.
class PopUpResult1 {
public:
    PopUpResult1() = delete;
    static ae::Sprite* popup();
};

class PopUpResult2 {
public:
    PopUpResult2() = delete;
    static ae::Sprite* popup();
};

class PopUpResult3 {
public:
    PopUpResult3() = delete;
    static ae::Sprite* popup();
};
