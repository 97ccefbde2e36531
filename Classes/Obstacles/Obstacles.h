#pragma once
// The sprite type of every enemy, ground obstacle, mine, crate, mini-boss, boss and shot.  The scenes
// tell objects apart by their kind, never by class, and read the other fields for hit boxes, kills,
// drops and explosion sizes.
#include "Classes/Kinds.h"
#include "engine/scene/Sprite.h"

#include <string>

class Obstacles : public ae::Sprite {
public:
    // Null when the frame is null; autoreleased otherwise.
    static Obstacles* create(ae::SpriteFrame* frame);
    // From the shared frame cache.  A missing name shows the "Assert error" box and makes nothing.
    static Obstacles* createWithSpriteFrameName(std::string_view name);
    ~Obstacles() override;
    const char* className() const override { return "Obstacles"; }
    // The game object a node is, or null.
    static Obstacles* of(ae::Node* node) {
        return node && node->objectKind() != kinds::notAnObject ? static_cast<Obstacles*>(node) : nullptr;
    }
    static const Obstacles* of(const ae::Node* node) {
        return node && node->objectKind() != kinds::notAnObject ? static_cast<const Obstacles*>(node) : nullptr;
    }

    // The kind, by name and by number.
    const std::string& kindName() const { return kinds::name(kind()); }
    kinds::Kind kind() const { return objectKind(); }
    void setKind(std::string_view name);

    int dropSerial = 0; // the ground spawners' number for a shootable ground object; 0 otherwise
    int variant = 0;    // ground obstacle number (picks its wreck); shooters may keep an aim band here
    int hitPoints = 0;  // hits left
    int hitSize = 0;    // side of a player shot's square hit box before scaling

protected:
    Obstacles();
};
