#pragma once
// Stand-in for the main menu until the real one lands: an empty layer where the intro ends.
#include "engine/scene/Scene.h"

class MainMenu : public ae::Layer {
public:
    static MainMenu* create();
    static ae::Scene* scene();
    const char* className() const override { return "MainMenu"; }

private:
    MainMenu() = default;
};
