#pragma once
// The sprite type of every enemy, ground obstacle, mine, crate, mini-boss, boss and shot.  The scenes
// tell objects apart by kindName, never by class, and read the other fields for hit boxes, kills,
// drops and explosion sizes.
#include "engine/scene/Sprite.h"

#include <string>

class Obstacles : public ae::Sprite {
public:
    // Null when the frame is null; autoreleased otherwise.
    static Obstacles* create(ae::SpriteFrame* frame);
    // From the shared frame cache.  A missing name shows the "Assert error" box and makes nothing.
    static Obstacles* createWithSpriteFrameName(const std::string& name);
    ~Obstacles() override;
    const char* className() const override { return "Obstacles"; }

    int dropSerial = 0; // the ground spawners' number for a shootable ground object; 0 otherwise
    int variant = 0;    // ground obstacle number (picks its wreck); shooters may keep an aim band here
    int hitPoints = 0;  // hits left
    int hitSize = 0;    // side of a player shot's square hit box before scaling
    std::string kindName;

protected:
    Obstacles() = default;
};
