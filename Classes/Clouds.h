#pragma once
#include "engine/Engine.h"

// The intro cloud cover: eight swaying clouds on an invisible, screen-sized carrier.  The clouds'
// tags (1-8) tell the scene which way to push each one when the cover parts.
class Clouds {
public:
    Clouds() = delete;
    static ae::Sprite* clouds();
};
