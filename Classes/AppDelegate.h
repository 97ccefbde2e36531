#pragma once
// The application object: the engine calls its launch, background and foreground handlers.
#include "engine/scene/Application.h"

class AppDelegate : public ae::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
