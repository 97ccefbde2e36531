#pragma once
// The first scene the launch runs.  For now a short stand-in for the splash: it plays the splash
// music and goes on to the loading screen, which the launch defaults point at area 1.
#include "engine/scene/Scene.h"

class QLoader : public ae::Layer {
public:
    static QLoader* create();
    static ae::Scene* scene();

    void onEnter() override;
    void onExit() override;
    const char* className() const override { return "QLoader"; }

    // How long the stand-in shows before it moves on.
    static constexpr double kShowSeconds = 1.0;

private:
    QLoader() = default;
    void next();
};
