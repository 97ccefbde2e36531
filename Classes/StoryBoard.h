#pragma once
// The illustrated intro story: five pictures on a fixed timeline with its own music, then a fade
// through white into the main menu.  From the second viewing on a Skip button ends it early.
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Menu.h"

class StoryBoard : public ae::Layer {
public:
    static StoryBoard* create();
    static ae::Scene* scene();
    ~StoryBoard() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;
    const char* className() const override { return "StoryBoard"; }

    // Story steps; each does nothing once the story has ended.
    void SBG();
    void action1();
    void action2();
    void action3();
    void action4();
    void action5(ae::Node* carrier);
    void action6();
    // The end of the story, and the Skip button.
    void nextFunc();
    void onReplaceSceneTran(ae::Node* node);

    bool storyEnded = false;
    ae::WeakRef<ae::Sprite> background1;
    ae::WeakRef<ae::Sprite> background2;
    ae::WeakRef<ae::Sprite> background3;
    ae::WeakRef<ae::Sprite> background4;
    ae::WeakRef<ae::Sprite> background5;
    ae::WeakRef<ae::Menu> skipMenu;

private:
    StoryBoard() = default;
};
