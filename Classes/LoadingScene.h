#pragma once
// The loading screen between the menus and an area, both ways.  Into an area it unloads the menus'
// sheets, loads the area's in three timed steps while the caption gains a dot per step, and fades to
// the area.  Back to the area selection it unloads the area's sheets, counts its dots without
// loading anything, starts the menu music and fades to the selection.  The caller writes the way and
// the pace first: "DHLoading" (seconds per step; exactly 0.75 means back) and "DHAreaPlayed".
#include "engine/scene/Scene.h"

#include <string>

namespace ae {
class LabelTTF;
}

class LoadingScene : public ae::Layer {
public:
    static LoadingScene* create();
    static ae::Scene* scene();
    ~LoadingScene() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;
    const char* className() const override { return "LoadingScene"; }

    // The four steps, each one step delay after the one before.
    void load1();
    void load2();
    void load3();
    void start();

    // The step times the callers write to "DHLoading": exactly 0.75 means back to the area selection.
    static constexpr float kBackToSelection = 0.75f;
    static constexpr float kIntoArea = 1.5f;

    // Back to the area selection: the step time says so, or the stored area is none of the five.
    bool backToSelection() const;
    // The name the screen shows for an area ("" for none of the five).
    static const char* areaNameOf(int area);

    ae::LabelTTF* loadingShadow = nullptr;
    ae::LabelTTF* loadingLabel = nullptr;
    ae::LabelTTF* areaNameShadow = nullptr;
    ae::LabelTTF* areaNameLabel = nullptr;
    float stepDelay = 0;
    int loadArea = 0;
    int loadPilot = 0;
    std::string areaName;

protected:
    LoadingScene() = default;

private:
    // Runs `step` on this scene after one step delay.
    void after(void (LoadingScene::*step)());
    void caption(const char* text);
};
