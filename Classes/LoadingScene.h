#pragma once
// The loading screen between the menus and an area.  For now a stand-in that only goes into
// area 1: it loads the area's sheets in three timed steps and fades to the area.
#include "engine/scene/Scene.h"

class LoadingScene : public ae::Layer {
public:
    static LoadingScene* create();
    static ae::Scene* scene();

    void onEnter() override;
    const char* className() const override { return "LoadingScene"; }

    // The step times the callers write to "DHLoading": exactly 0.75 means back to the area selection.
    static constexpr float kBackToSelection = 0.75f;
    static constexpr float kIntoArea = 1.5f;

private:
    LoadingScene() = default;
    void load1();
    void load2();
    void load3();
    void start();

    float stepDelay = 0;
    int loadPilot = 0;
};
