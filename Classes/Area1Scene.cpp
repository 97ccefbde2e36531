/*
 * Builds area 1's fixed content once and passes it to the shared area frame, then fills in the
 * frame's hooks for the tutorial popup and the moving decoration. The constructor takes its
 * content from area1Content(), which sets the scenery and boss figures itself and leaves the hit
 * boxes and waves to area1::addRules. The popup is made transparent and with its close menu
 * disabled, so it has to be faded in and enabled before a player can use it.
 */
#include "Classes/Area1Scene.h"

#include "Classes/Area1Tables.h"
#include "Classes/PieceActions.h"

Area1Scene* Area1Scene::create() { return adopt(new Area1Scene()); }

ae::Scene* Area1Scene::scene() { return wrap(create()); }

const AreaContent& Area1Scene::area1Content() {
    // Filled on the first call and then shared by every later scene, so nothing that changes
    // during a run may be kept in it.
    static const AreaContent content = [] {
        AreaContent c;
        c.area = 1;
        c.nextArea = 2;
        c.sky = {"game_bg1.png", {240, 210}, -23};
        c.far = {"game_bg2.png", {240, 110}, -20};
        c.mid = {"game_bg3.png", {240, 95}, -20};
        c.ground = {"game_bg4.png", {240, 80}, -5};
        c.groundFrames = {"game_bg4.png", "game_bg5.png", "game_bg6.png"};
        c.groundFrameDelay = 0.105f;
        c.sheets = {"Area1Elems.plist", "Obstacle1Elems.plist", "Balloon%dElems.plist", "EffectElems.plist"};
        c.miniBossKind = "MiniBoss1";
        c.bossKind = "Boss1";
        c.miniBossBarDivisor = 30;
        c.bossBarDivisor = 65;
        c.firstRunTutorial = true;
        c.groundExplosionKinds = {"LandObstacle1", "LandObstacle2", "LandObstacle3", "LandObstacle4",
                                  "LandObstacle5", "LandObstacle6", "LandObstacle7", "Mine"};
        c.deathBlasts = {{{-70, 15}}, {{70, 15}}, {{0, -30}}, {{-40, 40}}, {{40, 40}}, {{10, 10}}};
        area1::addRules(c);
        return c;
    }();
    return content;
}

void Area1Scene::addTutorialPopup() {
    tutorialPopup = ae::Sprite::create("popup_con.png");
    tutorialPopup->setPosition(240, 160);
    tutorialPopup->setOpacity(0);
    addChild(tutorialPopup, 15);
    const ae::Size popup = tutorialPopup->contentSize();

    tutorialPageSprite = pieces::frameSprite("howto1.png");
    tutorialPageSprite->setPosition(popup.width / 2, popup.height / 2);
    tutorialPageSprite->setOpacity(0);
    tutorialPopup->addChild(tutorialPageSprite, 0);

    ae::MenuItemSprite* closeItem =
        ae::MenuItemSprite::createWithFrames("close.png", "close_sel.png", [this](ae::MenuItem*) { close(); });
    tutorialCloseMenu = ae::Menu::create({closeItem});
    tutorialCloseMenu->setOpacity(0);
    // Counted in the popup's own coordinates: 125 right of its middle and 35 below its top edge.
    tutorialCloseMenu->setPosition(popup.width / 2 + 125, popup.height - 35);
    tutorialCloseMenu->setEnabled(false);
    tutorialPopup->addChild(tutorialCloseMenu, 0);
}

void Area1Scene::queueDecoration() {
    queueSkyLanes();
    runAction(call(&Area1Scene::addMovingObjects));
}

void Area1Scene::scheduleDecoration() {
    schedule("addMovingObjects", [this](float) { addMovingObjects(); }, 0.25f);
}
