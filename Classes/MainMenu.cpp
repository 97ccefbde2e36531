/*
 * Builds the title screen on entry and tears it down on exit, so each visit starts with fresh
 * nodes. The buttons lead to the selection or the store, or open a popup whose pages are swapped
 * by clearPages and showPage. Nodes tagged 1 are the main parts: they fade out while the popup is
 * up, and tilt readings shift them sideways. Clouds relaunch themselves and a timer adds balloons
 * until play or shop sets the leaving flag.
 */
#include "Classes/MainMenu.h"

#include "Classes/Container.h"
#include "Classes/DialogCallbacks.h"
#include "Classes/Keys.h"
#include "Classes/Logo.h"
#include "Classes/MenuBalloon.h"
#include "Classes/SelectionScene.h"
#include "Classes/StoreScene.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace ae;

namespace {

constexpr const char* kSheet = "MainMenuElems.plist";
constexpr Color3B kWhite = colors::white;

void tapSound() { AudioEngine::instance().playEffect("tap.wav"); }

// The popup and its pages share this 0.3 s, and clearPages uses the same time, so an old page goes
// out as fast as the new one comes in.
void fadeIn(Node* n) { n->runAction(FadeIn::create(0.3)); }
void fadeOut(Node* n) { n->runAction(FadeOut::create(0.3)); }

// A frame item whose normal and selected pictures are mirrored left to right.
MenuItemSprite* mirroredItem(const char* normal, const char* selected, MenuItem::Callback cb) {
    Sprite* n = Sprite::createWithSpriteFrameName(normal);
    Sprite* s = Sprite::createWithSpriteFrameName(selected);
    n->setFlipX(true);
    s->setFlipX(true);
    return MenuItemSprite::create(n, s, std::move(cb));
}

} // namespace

MainMenu* MainMenu::create() {
    auto* m = new MainMenu();
    if (!m->init()) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

Scene* MainMenu::scene() {
    Scene* s = Scene::create();
    if (MainMenu* layer = MainMenu::create()) s->addChild(layer);
    return s;
}

MainMenu::~MainMenu() {
    // onExit has normally released the array and cleared the pointer; this covers a layer
    // destroyed without passing through it.
    if (popupPages) popupPages->release();
}

bool MainMenu::init() { return Layer::init(); }

void MainMenu::onEnter() {
    setKeypadEnabled(true);
    setAccelerometerEnabled(true);

    SpriteFrameCache& frames = SpriteFrameCache::instance();
    frames.removeUnusedSpriteFrames();
    // The sprites below look their frames up by name in this cache, so the sheet has to be loaded
    // before the first of them is created.
    frames.addSpriteFramesWithFile(kSheet);

    // The array must outlive this call, hence the retain; one still held from an earlier entry is
    // given up first.
    if (popupPages) popupPages->release();
    popupPages = Array::create();
    popupPages->retain();
    // Spreads the first clouds over the sky instead of starting them together. With r = 30 the
    // four lanes start at x 430, 150, -50 and 300.
    const int r = static_cast<int>(ae::arc4random() % 80);
    cloudStartX1 = 400 + r;
    cloudStartX2 = cloudStartX1 - 280;
    cloudStartX3 = cloudStartX1 - 480;
    cloudStartX4 = cloudStartX1 - 130;
    leaving = false;
    popupOpen = false;
    filteredTiltX = 0;

    KeyValueStore& store = KeyValueStore::shared();
    const bool tutorialDone = store.getBool(keys::QcoinTutorial, false);
    // The right chain hangs near x 331, over the credits sign. That sign has another picture and
    // height after the tutorial, so the chain's offset changes with it.
    const float drop = tutorialDone ? 35.0f : 45.0f;

    addChild(LayerGradient::create({230, 233, 178, 255}, {155, 244, 215, 255}), -1);

    // Two strips 480 points apart at 48 points a second, each looping from the right edge.
    groundStrip1 = Sprite::createWithSpriteFrameName("layer.png");
    groundStrip1->setPosition(240, 25);
    addChild(groundStrip1, 0);
    groundStrip1->runAction(Sequence::create(
        {MoveTo::create(10.0, {-240, 25}), CallFunc::create([this](Node* n) { loopLayer(n); })}));
    groundStrip2 = Sprite::createWithSpriteFrameName("layer.png");
    groundStrip2->setPosition(720, 25);
    addChild(groundStrip2, 0);
    groundStrip2->runAction(Sequence::create(
        {MoveTo::create(20.0, {-240, 25}), CallFunc::create([this](Node* n) { loopLayer(n); })}));

    logoNode = Logo::logo();
    logoNode->setPosition(240, 220);
    // The last argument is the tag. Tag 1 marks the logo, container and both signs as the parts
    // openPopup and back fade, so a new main part needs it too.
    addChild(logoNode, 0, 1);
    const Size ls = logoNode->contentSize();
    logoChain = Sprite::createWithSpriteFrameName("chains.png");
    logoChain->setPosition(ls.width / 2 - 2, ls.height / 2 - 20);
    logoNode->addChild(logoChain, -1);
    leftChain = Sprite::createWithSpriteFrameName("mchain.png");
    leftChain->setPosition(ls.width / 2 - 89, ls.height / 2 - 50);
    logoNode->addChild(leftChain, -1);
    rightChain = Sprite::createWithSpriteFrameName("mchain.png");
    rightChain->setPosition(ls.width / 2 + 91, ls.height / 2 - drop);
    logoNode->addChild(rightChain, -1);

    containerNode = Container::container();
    containerNode->setPosition(240, 50);
    addChild(containerNode, 1, 1);
    const Size cs = containerNode->contentSize();
    startMenu = Menu::create(
        {MenuItemSprite::createWithFrames("start.png", "start_sel.png", [this](MenuItem*) { play(); })});
    startMenu->setPosition(cs.width / 2, cs.height - 30);
    containerNode->addChild(startMenu, 0);

    storeSign = Sprite::createWithSpriteFrameName("mbtn_con.png");
    storeSign->setPosition(150, 66);
    addChild(storeSign, 0, 1);
    {
        const Size ss = storeSign->contentSize();
        MenuItemSprite* store =
            MenuItemSprite::createWithFrames("store.png", "store_sel.png", [this](MenuItem*) { shop(); });
        store->setPosition(ss.width / 2, ss.height / 2 + 17);
        storeMenu = Menu::create({store});
        storeSign->addChild(storeMenu, 0);
    }

    // The how-to button joins the credits once the first-run tutorial is over.
    MenuItemSprite* creditsItem =
        MenuItemSprite::createWithFrames("cp.png", "cp_sel.png", [this](MenuItem*) { credits(); });
    if (!tutorialDone) {
        creditsSign = Sprite::createWithSpriteFrameName("mbtn_con.png");
        creditsSign->setPosition(330, 63);
        const Size ss = creditsSign->contentSize();
        signMenu = Menu::create({creditsItem});
        signMenu->setPosition(ss.width / 2, ss.height / 2 + 17);
    } else {
        creditsSign = Sprite::createWithSpriteFrameName("mbtn_con2.png");
        creditsSign->setPosition(330, 67);
        const Size ss = creditsSign->contentSize();
        creditsItem->setPosition(ss.width / 2, ss.height / 2 + 39);
        MenuItemSprite* howtoItem =
            MenuItemSprite::createWithFrames("howto.png", "howto_sel.png", [this](MenuItem*) { howto(); });
        howtoItem->setPosition(ss.width / 2, ss.height / 2 - 14);
        signMenu = Menu::create({creditsItem, howtoItem});
    }
    creditsSign->addChild(signMenu, 0);
    addChild(creditsSign, 0, 1);

    popupPanel = Sprite::create("popup_con.png");
    popupPanel->setPosition(240, 160);
    // The popup is built once and waits at opacity 0. Its menus are also disabled below, so that
    // the unseen buttons do not take taps meant for the menu underneath.
    popupPanel->setOpacity(0);
    addChild(popupPanel, 2);
    const Size ps = popupPanel->contentSize();
    closeMenu = Menu::create(
        {MenuItemSprite::createWithFrames("close.png", "close_sel.png", [this](MenuItem*) { back(); })});
    closeMenu->setPosition(ps.width / 2 + 125, ps.height - 35);
    arrowMenu = Menu::create(
        {MenuItemSprite::createWithFrames("marrow.png", "marrow_sel.png", [this](MenuItem*) { nxt(); }),
         mirroredItem("marrow.png", "marrow_sel.png", [this](MenuItem*) { bck(); })});
    arrowMenu->alignItemsHorizontallyWithPadding(250);
    arrowMenu->setPosition(ps.width / 2, ps.height / 2 - 100);
    for (Menu* m : {closeMenu, arrowMenu}) {
        m->setEnabled(false);
        m->setOpacity(0);
        popupPanel->addChild(m, 0);
    }

    // These run from the scheduler, so the first clouds and balloon set out on a tick after entry,
    // not while the screen is still being built.
    scheduleOnce("firstCloud1", &MainMenu::addCloud1);
    scheduleOnce("firstCloud2", &MainMenu::addCloud2);
    scheduleOnce("firstCloud3", &MainMenu::addCloud3);
    scheduleOnce("firstCloud4", &MainMenu::addCloud4);
    scheduleOnce("firstCloud5", &MainMenu::addCloud5);
    scheduleOnce("firstBalloon", &MainMenu::addBalloon);
    // A balloon needs 3 s to cross, so with 5.5 s between launches it is gone before the next one
    // appears. The one-shot above supplies the first without that wait.
    schedule("addBalloon", [this](float) { addBalloon(); }, 5.5f);

    // The first visit after a launch starts the music; later visits finish the white fade that
    // brought the menu in and leave the music playing.
    if (!store.getBool(keys::BGMusic, false)) {
        runAction(Sequence::create({Delay::create(0.5), CallFunc::create([this](Node* n) { playMenuMusic(n); })}));
        store.setBool(keys::BGMusic, true);
        store.flush();
    } else {
        // z 10 lays the white over the popup panel at 2 as well as the menu. Once faded it stays
        // as a transparent child until onExit removes the children.
        LayerColor* white = LayerColor::create({255, 255, 255, 255});
        addChild(white, 10);
        white->runAction(FadeOut::create(0.8));
    }

    // Called last, so the nodes built above enter together with the layer.
    Layer::onEnter();
}

void MainMenu::onExit() {
    // Input goes off first because didAccelerate and the button handlers use node pointers that
    // are cleared below.
    setKeypadEnabled(false);
    setAccelerometerEnabled(false);
    // Callbacks and actions are stopped before the children go, since they hold this layer and
    // work on those nodes. The pointers are then cleared because removeAllChildren has let go of
    // what they pointed to.
    unscheduleAllCallbacks();
    stopAllActions();
    removeAllChildren(true);
    logoNode = containerNode = nullptr;
    storeSign = creditsSign = groundStrip1 = groundStrip2 = nullptr;
    logoChain = leftChain = rightChain = nullptr;
    startMenu = storeMenu = signMenu = closeMenu = arrowMenu = nullptr;
    popupPanel = nullptr;
    if (popupPages) {
        popupPages->removeAll();
        popupPages->release();
        popupPages = nullptr;
    }
    // Comes after the children are removed, so the sprites that show these frames are already off
    // the layer.
    SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheet);
    Layer::onExit();
}

void MainMenu::scheduleOnce(const std::string& key, void (MainMenu::*fn)()) {
    schedule(key, [this, key, fn](float) {
        // schedule() repeats, so the callback takes itself off before calling fn. Each one-shot
        // needs a key of its own: firstBalloon must differ from addBalloon, or this line would end
        // the repeating timer.
        unschedule(key);
        (this->*fn)();
    });
}

// --- buttons ---

void MainMenu::play() {
    // Keeps a cloud that finishes its crossing during the fade from launching another, and the
    // timer from adding a balloon.
    leaving = true;
    tapSound();
    KeyValueStore& store = KeyValueStore::shared();
    // The loading screen reads this as its seconds per step. An old 0.75 left in the store would
    // mean the way back to the selection instead of into an area.
    store.setFloat(keys::Loading, 1.5f);
    store.flush();
    Director::instance().replaceScene(TransitionFade::create(0.5, SelectionScene::scene(), kWhite));
}

void MainMenu::shop() {
    leaving = true;
    tapSound();
    Director::instance().replaceScene(TransitionFade::create(0.5, StoreScene::scene(), kWhite));
}

void MainMenu::credits() { openPopup(1); }

void MainMenu::howto() { openPopup(2); }

void MainMenu::setMainButtonsTouch(bool on) {
    startMenu->setEnabled(on);
    storeMenu->setEnabled(on);
    signMenu->setEnabled(on);
}

// Kind 1 is the credits, a single page without arrows; kind 2 is the how-to, which starts at page
// 1 each time it opens. The main menus are disabled because fading them does not stop them from
// taking taps.
void MainMenu::openPopup(int kind) {
    popupOpen = true;
    tapSound();
    popupKind = kind;
    if (kind == 2) howtoPage = 1;

    setMainButtonsTouch(false);
    closeMenu->setEnabled(true);
    arrowMenu->setEnabled(kind == 2);

    fadeIn(popupPanel);
    fadeIn(closeMenu);
    if (kind == 2) fadeIn(arrowMenu);
    for (Node* main : childrenWithTag(1)) {
        fadeOut(main);
        // The parts get fades of their own, since fading the parent does not reach them. This goes
        // one level down: a node added beneath a part would need its own handling.
        for (Node* part : main->children()) fadeOut(part);
    }
    // Clears before showing, so the new page is the one entry left in popupPages; the other order
    // would fade it out at once.
    clearPages();
    showPage(kind == 1 ? "credits.png" : "howto1.png");
}

void MainMenu::back() {
    popupOpen = false;
    tapSound();

    setMainButtonsTouch(true);
    closeMenu->setEnabled(false);
    arrowMenu->setEnabled(false);

    fadeOut(popupPanel);
    fadeOut(closeMenu);
    // The arrows were faded in for the how-to alone, so popupKind has to keep its value until the
    // popup closes.
    if (popupKind == 2) fadeOut(arrowMenu);
    for (Node* main : childrenWithTag(1)) {
        fadeIn(main);
        for (Node* part : main->children()) fadeIn(part);
    }
    clearPages();
}

void MainMenu::nxt() {
    tapSound();
    // Steps down through the pages, whatever the name suggests: 3 goes to 2, and 1 wraps round to
    // 5.
    howtoPage = howtoPage <= 1 ? 5 : howtoPage - 1;
    clearPages();
    char frame[32];
    std::snprintf(frame, sizeof frame, "howto%d.png", howtoPage);
    showPage(frame);
}

void MainMenu::bck() {
    tapSound();
    // Steps up, the opposite of nxt: 3 goes to 4, and 5 wraps round to 1.
    howtoPage = howtoPage >= 5 ? 1 : howtoPage + 1;
    clearPages();
    char frame[32];
    std::snprintf(frame, sizeof frame, "howto%d.png", howtoPage);
    showPage(frame);
}

void MainMenu::clearPages() {
    // Old pages leave the list at once but stay children of the panel, which keeps them alive for
    // their 0.3 s fade; removeSprite then takes them off. For that time the old and new page
    // overlap.
    for (Ref* r : popupPages->snapshot()) {
        auto* page = static_cast<Node*>(r);
        page->runAction(Sequence::create({FadeOut::create(0.3), CallFunc::create([this](Node* n) { removeSprite(n); })}));
    }
    popupPages->removeAll();
}

void MainMenu::showPage(const std::string& frame) {
    const Size ps = popupPanel->contentSize();
    Sprite* page = Sprite::createWithSpriteFrameName(frame);
    page->setPosition(ps.width / 2, ps.height / 2);
    page->setOpacity(0);
    fadeIn(page);
    popupPanel->addChild(page, 0);
    popupPages->add(page);
}

// With the popup open the key closes it. Otherwise it asks first, and the title doubles as the
// lookup for the confirm handler, so it must match the registered one.
void MainMenu::keyBackClicked() {
    if (popupOpen) {
        back();
        return;
    }
    messageBox("Do you really want to exit ?", dialogs::TitleExit);
}

// --- tilt ---

void MainMenu::didAccelerate(const Acceleration& acceleration) {
    // Smooths the sensor by taking 15% of the new reading and 85% of the old value. From rest, a
    // steady reading of 1 gives 0.15, then 0.2775, and creeps on towards 1.
    filteredTiltX = static_cast<float>(acceleration.x * 0.15 + static_cast<double>(filteredTiltX) * 0.85);
    tiltRadians = static_cast<float>(std::atan2(static_cast<double>(filteredTiltX), 0.7));
    tiltDegrees = tiltRadians * 57.29578f;
    // The limit is reached at 36 degrees of tilt. Without it the sine would fall again past 90
    // degrees and the parts would drift back while the tilt still grew.
    swayDegrees = std::clamp(-2.5f * tiltDegrees, -90.0f, 90.0f);
    const float s = static_cast<float>(std::sin(static_cast<double>(swayDegrees * 0.017453292f)));

    // The container moves against the logo, and the signs by at most 1 point. A settled reading of
    // 0.2 is a tilt of about 15.9 degrees and a sway of -39.9, so s is about -0.64: the logo goes
    // to 233.6, the container to 245.1 and the store sign to 150.6.
    logoTargetX = 240 + 10 * s;
    containerTargetX = 240 - 8 * s;
    storeSignTargetX = 150 - s;
    creditsSignTargetX = 330 - s;
    logoNode->setPosition(logoTargetX, logoNode->y());
    containerNode->setPosition(containerTargetX, containerNode->y());
    storeSign->setPosition(storeSignTargetX, storeSign->y());
    creditsSign->setPosition(creditsSignTargetX, creditsSign->y());

    logoChain->setRotation(-tiltDegrees / 4);
    leftChain->setRotation(-tiltDegrees / 3);
    rightChain->setRotation(-tiltDegrees / 3);
}

// --- decoration ---

float MainMenu::getSpeed(Vec2 from, Vec2 to) const {
    // Returns a travel time in seconds, not a speed: the distance divided by a fifteenth of the
    // design width per second. At a width of 480 that is 32 points a second, so 540 points take
    // about 16.9 s.
    return (to - from).length() / (Director::designSize().width / 15.0f);
}

void MainMenu::removeSprite(Node* node) { node->removeFromParent(true); }

void MainMenu::loopLayer(Node* strip) {
    // A strip arrives at -240 just as the other reaches 240, so jumping to 720 puts it 480 points
    // behind again. From there 960 points in 20 s keeps the 48 points a second; changing one
    // number alone would open a gap.
    strip->setPosition(720, 25);
    strip->runAction(Sequence::create(
        {MoveTo::create(20.0, {-240, 25}), CallFunc::create([this](Node* n) { loopLayer(n); })}));
}

// startX refers to the lane's own field, so the value set at the end holds for the relaunch. The
// cloud is removed before next runs, which keeps one cloud per lane.
void MainMenu::launchCloud(const char* frame, int& startX, float y, Vec2 end, void (MainMenu::*next)()) {
    Sprite* cloud = Sprite::createWithSpriteFrameName(frame);
    cloud->setPosition(static_cast<float>(startX), y);
    addChild(cloud, -1);
    cloud->runAction(Sequence::create({MoveTo::create(getSpeed(cloud->position(), end), end),
                                       CallFunc::create([this](Node* n) { removeSprite(n); }),
                                       CallFunc::create([this, next] { (this->*next)(); })}));
    // Only a lane's first cloud starts from the staggered entry; the rest come in from the right.
    startX = 590;
}

void MainMenu::addCloud1() {
    if (leaving) return;
    // Drawn once and used for both ends, so the cloud flies level, at a new height on each launch.
    const float v = static_cast<float>(ae::arc4random() % 20);
    launchCloud("cloud1.png", cloudStartX1, 280 + v, {-110, 280 + v}, &MainMenu::addCloud1);
}

void MainMenu::addCloud2() {
    if (leaving) return;
    const float v = static_cast<float>(ae::arc4random() % 20);
    launchCloud("cloud2.png", cloudStartX2, 200 + v, {-100, 200 + v}, &MainMenu::addCloud2);
}

void MainMenu::addCloud3() {
    if (leaving) return;
    const float v = static_cast<float>(ae::arc4random() % 20);
    // This lane sinks 10 points on its way. Its first cloud starts between x -80 and -1 and is
    // soon gone, and the next comes from the right.
    launchCloud("cloud3.png", cloudStartX3, 110 + v, {-110, 100 + v}, &MainMenu::addCloud3);
}

void MainMenu::addCloud4() {
    if (leaving) return;
    const float v = static_cast<float>(ae::arc4random() % 20);
    launchCloud("cloud4.png", cloudStartX4, 20 + v, {-110, 20 + v}, &MainMenu::addCloud4);
}

void MainMenu::addCloud5() {
    if (leaving) return;
    const float v = static_cast<float>(ae::arc4random() % 250);
    Sprite* cloud = Sprite::createWithSpriteFrameName("cloud5.png");
    cloud->setPosition(670, 100 + v);
    addChild(cloud, 1);
    const Vec2 end{-190, 100 + v};
    // From 670 to -190 is 860 points, about 26.9 s at a 480 width. The next cloud follows 13 s
    // before that, after about 13.9 s, so two are often under way; the delay runs on the layer,
    // apart from this cloud's own sequence.
    const float travel = getSpeed(cloud->position(), end);
    cloud->runAction(
        Sequence::create({MoveTo::create(travel, end), CallFunc::create([this](Node* n) { removeSprite(n); })}));
    // The next one sets out while this one is still crossing.
    runAction(Sequence::create({Delay::create(travel - 13.0), CallFunc::create([this] { addCloud5(); })}));
}

void MainMenu::addBalloon() {
    if (leaving) return;
    // Gives a height from 120 to 279; each of the three balloon kinds has about the same chance.
    const float y = static_cast<float>(120 + ae::arc4random() % 160);
    const unsigned k = ae::arc4random() % 3;
    Sprite* balloon = k == 1   ? MenuBalloon1::menuBalloon1()
                      : k == 2 ? MenuBalloon3::menuBalloon3()
                               : MenuBalloon2::menuBalloon2();
    balloon->setPosition(502, y);
    addChild(balloon, -1);
    balloon->runAction(
        Sequence::create({MoveTo::create(3.0, {-22, y}), CallFunc::create([this](Node* n) { removeSprite(n); })}));
}

void MainMenu::playMenuMusic(Node*) {
    AudioEngine& audio = AudioEngine::instance();
    // Ends whatever track is still playing before the looped menu music begins.
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("MainMenuBGMusic.mp3", true);
}
