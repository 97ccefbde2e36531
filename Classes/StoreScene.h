#pragma once
// The store: pilots, power-up stocks and extra starting lives bought with coins, and the pilot
// chosen.  Purchases go through the shell's confirmation; the scene watches the store for the
// answer and charges the price itself.
#include "Classes/DialogPoll.h"
#include "engine/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"

#include <vector>

class VerticalScrollLayer;

class StoreScene : public ae::Layer {
public:
    static StoreScene* create();
    static ae::Scene* scene();
    ~StoreScene() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;
    void keyBackClicked() override;
    const char* className() const override { return "StoreScene"; }

    // Timeline.
    void scrollFadeIn();
    void chainSFX();
    void frameSFX();

    // Buttons.
    void back();
    void pilots();
    void powerups();
    void view1(ae::MenuItem* item);
    void view2(ae::MenuItem* item);
    void close();
    void buyItem(ae::MenuItem* button);

    // The polls of the pilot unlock and the purchase questions (every frame while a question is
    // open; dt is ignored).
    void unlock(float dt);
    void buy(float dt);

    // The state below is the store's own; it is public so that tests can look at it.
    ae::LayerColor* panelLayer = nullptr;
    ae::Node* plateNode = nullptr;
    ae::MenuItemSprite* pilotsTab = nullptr;
    ae::MenuItemSprite* powerupsTab = nullptr;
    ae::Menu* tabMenu = nullptr;
    ae::LayerColor* detailLayer = nullptr;
    ae::Sprite* detailPicture = nullptr;
    ae::Sprite* priceIcon = nullptr;
    ae::LabelTTF* priceLabel = nullptr;
    ae::LabelTTF* priceShadow = nullptr;
    ae::Menu* buyMenu = nullptr;
    ae::Menu* detailCloseMenu = nullptr;
    ae::MenuItemSprite* buyButton = nullptr;
    ae::LabelTTF* countLabel = nullptr;
    ae::Array* rowCoins = nullptr;
    ae::Array* rowLabels = nullptr;
    int balance = 0;
    int price = 0;
    ae::Node* topBar2Node = nullptr;
    ae::Node* bottomBar2Node = nullptr;
    int activeTab = 0;
    int countBefore = 0;
    VerticalScrollLayer* pilotList = nullptr;
    VerticalScrollLayer* powerupList = nullptr;
    ae::Sprite* balanceIcon = nullptr;
    ae::LabelTTF* balanceLabel = nullptr;
    ae::LabelTTF* balanceShadow = nullptr;

    // The invisible bar that carries the tab buttons, and the rows' menus of each list.
    ae::LayerColor* tabBar = nullptr;
    std::vector<ae::Menu*> pilotRows;
    std::vector<ae::Menu*> powerupRows;

private:
    StoreScene() = default;
    void buildPilotRows();
    void buildPowerupRows();
    // Shows one list and hides the other (1 pilots, 2 power-ups).
    void showList(int tab);
    // Whether a tapped row rests inside the list's window (the list's other rows lie hidden
    // under the bars, their buttons still there).
    static bool rowShown(const ae::MenuItem* item);
    void openDetail(const std::string& picture, const std::vector<ae::Menu*>& rows);
    void showBalance();
    void charge(int amount);
    // The detail view once the lives are full: no buy button, "Fully Upgraded".
    void detailLivesFull();
    void askPilot(int pilot, const std::string& text);
    void askItem(int tag, const std::string& text);
    // The answers, charged at the price of their own question.
    void pilotUnlocked(int charged);
    void itemBought(int charged);
    ae::LabelTTF* rowLabel(int tag) const;

    DialogPoll unlockPoll_;
    DialogPoll buyPoll_;
};
