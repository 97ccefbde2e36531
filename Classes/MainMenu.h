#pragma once
// The title screen: a swaying logo with its signs over a drifting sky, start and store, the credits
// and how-to popups, the exit question on the back key, and the menu music on the first visit.
#include "engine/Engine.h"
#include "engine/widgets/Menu.h"

class MainMenu : public ae::Layer {
public:
    static MainMenu* create();
    static ae::Scene* scene();
    ~MainMenu() override;

    void onEnter() override;
    void onExit() override;
    void didAccelerate(const ae::Acceleration& acceleration) override;
    bool init() override;
    void keyBackClicked() override;
    const char* className() const override { return "MainMenu"; }

    // Buttons.
    void play();
    void shop();
    void credits();
    void howto();
    void back();
    void nxt(); // left how-to arrow: the page before
    void bck(); // right how-to arrow: the page after

    // Decoration.
    void addCloud1();
    void addCloud2();
    void addCloud3();
    void addCloud4();
    void addCloud5();
    void addBalloon();
    void loopLayer(ae::Node* strip);
    void removeSprite(ae::Node* node);
    float getSpeed(ae::Vec2 from, ae::Vec2 to) const;
    void playMenuMusic(ae::Node* scene);

    // The state below is the menu's own; it is public so that tests can look at it.
    ae::Node* logoNode = nullptr;
    ae::Node* containerNode = nullptr;
    ae::Sprite* storeSign = nullptr;
    ae::Sprite* creditsSign = nullptr;
    ae::Sprite* groundStrip1 = nullptr;
    ae::Sprite* groundStrip2 = nullptr;
    ae::Sprite* logoChain = nullptr;
    ae::Sprite* leftChain = nullptr;
    ae::Sprite* rightChain = nullptr;
    ae::Menu* startMenu = nullptr;
    ae::Menu* storeMenu = nullptr;
    ae::Menu* signMenu = nullptr;
    ae::Menu* closeMenu = nullptr;
    ae::Menu* arrowMenu = nullptr;
    ae::Sprite* popupPanel = nullptr;
    ae::Array* popupPages = nullptr;
    int cloudStartX1 = 0;
    int cloudStartX2 = 0;
    int cloudStartX3 = 0;
    int cloudStartX4 = 0;
    int popupKind = 0;
    int howtoPage = 0;
    float filteredTiltX = 0;
    float tiltRadians = 0;
    float tiltDegrees = 0;
    float swayDegrees = 0;
    float logoTargetX = 0;
    float containerTargetX = 0;
    float storeSignTargetX = 0;
    float creditsSignTargetX = 0;
    bool popupOpen = false;
    bool leaving = false;

private:
    MainMenu() = default;
    // One cloud of lanes 1-4: starts at (startX, y), flies to `end`, then the lane's next one.
    void launchCloud(const char* frame, int& startX, float y, ae::Vec2 end, void (MainMenu::*next)());
    void scheduleOnce(const std::string& key, void (MainMenu::*fn)());
    void openPopup(int kind);
    // Fades out and removes the pages on the popup, then shows `frame` there.
    void clearPages();
    void showPage(const std::string& frame);
    void setMainButtonsTouch(bool on);
};
