#pragma once
// The area selection: six paged cards (five areas and a coming-soon card) over the gear
// background, high scores on unlocked cards, coin unlocks on locked ones, the balance between the
// back and play buttons.  Play starts the loading screen for the area shown; back (button or back
// key) returns to the main menu.
#include "Classes/DialogPoll.h"
#include "engine/scene/Scene.h"

namespace ae {
class Array;
class LabelTTF;
class Menu;
class MenuItem;
class MenuItemSprite;
class Node;
class Sprite;
} // namespace ae
class ScrollLayer;

class SelectionScene : public ae::Layer {
public:
    static SelectionScene* create();
    static ae::Scene* scene();
    ~SelectionScene() override;

    // Every frame from the card fade-in on: page bullets and the play button follow the page.
    virtual void update(float dt);
    void onEnter() override;
    void onExit() override;
    bool init() override;
    void keyBackClicked() override;
    const char* className() const override { return "SelectionScene"; }

    // Timeline callbacks.
    void scrollFadeIn();
    void frameSFX();
    // An unlock button: asks about the card whose button it is.
    void unlockArea(ae::MenuItem* item);
    // The play button.
    void startPlaying();

protected:
    SelectionScene() = default;

private:
    static constexpr int kPageCount = 6;
    void buildPage(ae::Node* page, int i);
    void showBalance();
    // The unlock poll: the answer has come when the pending area's flag reads true.
    bool unlockAnswered() const;
    void unlock(int price);

    ae::Node* topBarNode = nullptr;
    ae::Node* bottomBarNode = nullptr;
    ae::Menu* buttonMenu = nullptr;
    ae::MenuItemSprite* backItem = nullptr;
    ae::MenuItemSprite* playItem = nullptr;
    ae::Array* cards = nullptr;
    ae::Array* unlockNodes = nullptr;
    ae::Array* highScoreLabels = nullptr;
    int balance = 0;
    int unlockPrice = 0;
    ScrollLayer* areaPages = nullptr;
    ae::Sprite* balanceIcon = nullptr;
    ae::LabelTTF* balanceLabel = nullptr;
    ae::LabelTTF* balanceShadow = nullptr;
    DialogPoll unlockPoll;
};
