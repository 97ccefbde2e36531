// How a run is interrupted and how it ends: the pause panel, the first-run tutorial pages, the
// result panel, replay, exit, next and the back key.
#include "Classes/AreaScene.h"

#include "Classes/Keys.h"
#include "Classes/LoadingScene.h"
#include "Classes/PieceActions.h"
#include "Classes/PopUpResults.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>

namespace {

constexpr const char* kResultFont = "CarnevaleeFreakshow.ttf";
constexpr ae::Color3B kResultColour{216, 191, 126};
constexpr double kHudFade = 0.2;
constexpr double kTutorialFade = 0.3;

ae::Action* bounceTo(double seconds, ae::Vec2 to) { return ae::easeBounceOut(ae::MoveTo::create(seconds, to)); }

ae::AudioEngine& audio() { return ae::AudioEngine::instance(); }

// A result label in the panel's middle piece, with its black copy one point down and left behind it.
void addResultLabel(ae::Node* panel, const std::string& text, ae::Size box, ae::Vec2 at) {
    ae::LabelTTF* label = ae::LabelTTF::create(text, kResultFont, 30, box, ae::TextAlign::Center);
    label->setColor(kResultColour);
    label->setPosition(at);
    panel->addChild(label, 3);
    ae::LabelTTF* shadow = ae::LabelTTF::create(text, kResultFont, 30, box, ae::TextAlign::Center);
    shadow->setColor(ae::colors::black);
    // The shadow is a child of the label, so it is placed in the label's own box, counted from the
    // lower left corner. A box of 240 by 60 puts it at (119, 29), one point off the centre each
    // way.
    shadow->setPosition(box.width / 2 - 1, box.height / 2 - 1);
    label->addChild(shadow, -1);
}

} // namespace

void AreaScene::pause() {
    // A decided run cannot be thrown away from the pause panel.
    if (gameStatus != "no") return;
    // The pause button works again 0.5 s into a resume, while panel 1 is still rising until 0.8 s.
    // A pause in that gap must drop the old move, or two moves would pull at the same panel.
    stopPanelMoves();
    audio().playEffect("tap.wav");
    audio().playEffect("mainmenu_dropdown.mp3");

    freezeGame();
    setTouchEnabled(false);
    setAccelerometerEnabled(false);
    pauseMenu->setEnabled(false);
    dimLayer->setVisible(true);

    // This comes after freezeGame on purpose: a button fade started earlier would be paused along
    // with the game.
    fadeHud(false, false);
    bossBar->setVisible(false);

    const int v = ae::KeyValueStore::shared().getInt(keys::PopUpYPos, 0);
    // The stored offset shifts the resting height: 0 lands the panel at 230, 10 at 240.
    panelMoves[0] = pausePanel1->runAction(bounceTo(0.8, {pausePanel1->x(), 230.0f + static_cast<float>(v)}));
    panelMoves[1] = pausePanel2->runAction(
        ae::Sequence::create({ae::Delay::create(0.6), bounceTo(0.6, {pausePanel2->x(), -40})}));
    // The mute waits 0.8 s so that the tap and drop sounds can be heard. It hangs on the panel's
    // action because the scene's own actions are paused by now.
    panelMoves[2] = pausePanel3->runAction(ae::Sequence::create(
        {ae::Delay::create(0.8), call(&AreaScene::muteSFX), bounceTo(0.6, {pausePanel3->x(), 0})}));
}

// The panels leave in reverse order: the third at once, the second from 0.2 to 0.5 s, the first
// from 0.3 to 0.8 s. The game itself restarts at 0.5 s, when the second panel's sequence calls
// resume2.
void AreaScene::resume() {
    // This also cancels a muteSFX still waiting from pause. With a resume 0.1 s after the pause,
    // resume2 would restore the volume at 0.6 s and the old mute would silence the game at 0.8 s.
    stopPanelMoves();
    audio().playEffect("tap.wav");
    panelMoves[0] = pausePanel1->runAction(
        ae::Sequence::create({ae::Delay::create(0.3), bounceTo(0.5, {pausePanel1->x(), 500})}));
    panelMoves[1] = pausePanel2->runAction(ae::Sequence::create(
        {ae::Delay::create(0.2), bounceTo(0.3, {pausePanel2->x(), 50}), call(&AreaScene::resume2)}));
    panelMoves[2] = pausePanel3->runAction(bounceTo(0.3, {pausePanel3->x(), 30}));
}

void AreaScene::resume2() {
    audio().setEffectsVolume(1);
    unfreezeGame();
    setTouchEnabled(true);
    setAccelerometerEnabled(true);
    // Once the run is decided the button has to stay off, so only an undecided run gets it back.
    if (gameStatus == "no") pauseMenu->setEnabled(true);
    dimLayer->setVisible(false);
    fadeHud(true, false);
    bossBar->setVisible(true);
}

void AreaScene::muteSFX() {
    // The scene may already be fading out while the panel still drops.
    if (leavingScene) return;
    // replay and next turn the volume up for the scene that follows; a mute arriving after them
    // would undo that.
    audio().setEffectsVolume(0);
}

// The stored flag is set only when addPowerUps queues page 5, so a run that ends before then shows
// the tutorial again next time.
void AreaScene::start() {
    if (ae::KeyValueStore::shared().getBool(keys::QcoinTutorial, false)) return;
    tutorialPage = 1;
    runAction(ae::Sequence::create({ae::Delay::create(2.0), call(&AreaScene::tut)}));
}

// Shows whichever page the caller has put in tutorialPage, and holds the game until close.
void AreaScene::tut() {
    // The call arrives late, 2 s after start or 0.15 s after a drop is made, so the result panel
    // may have come up in the meantime.
    if (runOver || !tutorialPopup) return;
    tutorialShowing = true;
    audio().setEffectsVolume(0);

    // Delayed calls on the scene stop too, so anything queued with a delay waits until close.
    freezeGame();
    setAccelerometerEnabled(false);
    setTouchEnabled(false);
    pauseMenu->setEnabled(false);
    tutorialCloseMenu->setEnabled(true);

    tutorialPageSprite->setDisplayFrame(
        ae::SpriteFrameCache::instance().frameOrEmpty(pieces::format("howto%d.png", tutorialPage)));
    // The casts give the list a single element type. The fades run on these nodes and not on the
    // paused scene.
    for (ae::Node* n : {static_cast<ae::Node*>(tutorialPopup), static_cast<ae::Node*>(tutorialPageSprite),
                        static_cast<ae::Node*>(tutorialCloseMenu)})
        n->runAction(ae::FadeIn::create(kTutorialFade));
}

void AreaScene::close() {
    tutorialShowing = false;
    audio().setEffectsVolume(1);

    unfreezeGame();
    setAccelerometerEnabled(true);
    setTouchEnabled(true);
    if (gameStatus == "no") pauseMenu->setEnabled(true);
    tutorialCloseMenu->setEnabled(false);

    for (ae::Node* n : {static_cast<ae::Node*>(tutorialPopup), static_cast<ae::Node*>(tutorialPageSprite),
                        static_cast<ae::Node*>(tutorialCloseMenu)})
        n->runAction(ae::FadeOut::create(kTutorialFade));
    // After page 5 addPowerUps queues no further page, as the stored flag is set by then, so the
    // frames can leave the cache.
    if (tutorialPage == 5) ae::SpriteFrameCache::instance().removeSpriteFramesFromFile("HowtoElems.plist");
}

// Must run once per run: it adds the collected coins to the stored total, and a second call would
// add them again. The callers decide the run first, and gameStatus then bars another decision.
void AreaScene::getResult() {
    runOver = true;
    audio().setEffectsVolume(0);
    // This ends scheduled callbacks, not delayed actions, so a queued tut can still arrive and is
    // turned away by runOver. The depth sort has to be scheduled after this line, or it would be
    // dropped as well.
    unscheduleAllCallbacks();

    setTouchEnabled(false);
    setAccelerometerEnabled(false);
    setKeypadEnabled(false);
    smoothedTiltX = 0;
    smoothedTiltY = 0;
    pauseMenu->setEnabled(false);
    // The power-up buttons stay clickable no longer: the run is over.
    for (ae::Menu* menu : {shieldMenu, missileMenu, blastMenu}) menu->setEnabled(false);

    // The ground objects go on moving to the end of their approach, depth-sorted.
    schedule("updateZOrder", [this](float dt) { updateZOrder(dt); });

    dimLayer->setVisible(true);
    playerBalloon->setVisible(false);

    // A living boss stays where it is and stops firing.
    ae::Node* boss = bossNode.get();
    if (boss && sceneNodes->contains(boss)) {
        boss->stopAllActions();
        stopBossExtras();
    }
    // Every flying enemy and shot goes; explosions, pickups, layers and the interface stay, and so
    // does the boss with what hangs on it, even while a hit has left it the spent tag.
    const auto onBoss = [boss](const ae::Node* node) {
        // The walk starts at the node itself and climbs through its parents, so the boss and
        // whatever hangs on it at any depth are kept.
        for (const ae::Node* n = node; n; n = n->parent())
            if (n == boss) return true;
        return false;
    };
    // The loop takes nodes out of sceneNodes, so it goes over a copy of the list.
    for (ae::Ref* r : sceneNodes->snapshot()) {
        auto* node = static_cast<ae::Node*>(r);
        if (node->tag() != 0 && node->tag() != 1) continue;
        if (boss && onBoss(node)) continue;
        node->stopAllActions();
        // The node leaves every one of these lists before it leaves its parent, so none of them
        // goes on naming a detached node.
        for (ae::Array* list : {shootables, balloonHazards, sceneNodes, playerShots, pickups, blastables})
            list->remove(node);
        node->removeFromParent(true);
    }

    // Stopping the counters also cuts short a slideHudForBoss move that is still under way.
    fadeHud(false, true);
    bossBar->stopAllActions();
    bossBar->runAction(ae::FadeOut::create(kHudFade));

    resultPanel1 = PopUpResult1::popup();
    resultPanel1->setPosition(240, 500);
    addChild(resultPanel1, 10);
    // Each panel is a child of the one above it, with a negative z that draws it behind its
    // parent. Moving panel 1 carries the others, and the later moves to -45 and 13 are in the
    // parent's coordinates.
    resultPanel2 = PopUpResult2::popup();
    resultPanel2->setPosition(resultPanel1->contentSize().width / 2, 60);
    resultPanel1->addChild(resultPanel2, -1);
    resultPanel3 = PopUpResult3::popup();
    resultPanel3->setPosition(resultPanel2->contentSize().width / 2, 50);
    resultPanel2->addChild(resultPanel3, -2);

    const ae::Size panel = resultPanel2->contentSize();
    const float w = panel.width, h = panel.height;
    addResultLabel(resultPanel2, "score          qcoins", {300, 60}, {w / 2, h / 2 + 23});
    addResultLabel(resultPanel2, std::to_string(score), {240, 60}, {w / 2 - 72, h / 2});
    addResultLabel(resultPanel2, std::to_string(coinsCollected), {200, 60}, {w / 2 + 72, h / 2});

    auto button = [](const char* frame, const char* selected, ae::Vec2 at, std::function<void()> fn) {
        ae::MenuItemSprite* item =
            ae::MenuItemSprite::createWithFrames(frame, selected, [fn](ae::MenuItem*) { fn(); });
        item->setPosition(at);
        return static_cast<ae::MenuItem*>(item);
    };
    ae::KeyValueStore& store = ae::KeyValueStore::shared();
    std::vector<ae::MenuItem*> buttons;
    if (gameStatus == "go") {
        ae::MenuItem* again = button("replay.png", "replay_sel.png", {99, 39}, [this] { replay(); });
        again->setScale(0.95f);
        buttons = {again, button("exit.png", "exit_sel.png", {194, 39}, [this] { exit(); })};
    } else {
        buttons = {button("exit.png", "exit_sel.png", {104.5f, 39}, [this] { exit(); }),
                   button("next.png", "next_sel.png", {202, 39}, [this] { next(); })};
        // The flush after the coins are added writes this unlock to the store as well.
        if (content_.nextArea != 0) store.setBool(keys::areaUnlock(content_.nextArea), true);
    }

    const std::string highScoreKey = keys::areaHighScore(content_.area);
    // Lost runs count too, but a tie or a zero score writes nothing: against a stored 1200, a
    // score of 1200 is ignored and 1300 replaces it.
    if (score > 0 && score > store.getInt(highScoreKey, 0)) {
        store.setInt(highScoreKey, score);
        store.flush();
    }
    store.setInt(keys::Qcoins, store.getInt(keys::Qcoins, 0) + coinsCollected);
    store.flush();

    resultMenu = ae::Menu::create(buttons);
    resultMenu->setPosition(0, 0);
    resultPanel2->addChild(resultMenu, 1);

    const int v = store.getInt(keys::PopUpYPos, 0);
    // An offset of 0 gives 230, and an offset of 10 gives (10 + 115) * 2 = 250.
    resultPanel1->runAction(bounceTo(0.8, {resultPanel1->x(), static_cast<float>((v + 115) * 2)}));
    resultPanel2->runAction(ae::Sequence::create({ae::Delay::create(0.6), bounceTo(0.6, {resultPanel2->x(), -45})}));
    resultPanel3->runAction(ae::Sequence::create({ae::Delay::create(0.8), bounceTo(0.6, {resultPanel3->x(), 13})}));
}

void AreaScene::replay() {
    // Set before the volume is restored, because muteSFX and addMovingBox do nothing once it is
    // true.
    leavingScene = true;
    stopPanelMoves();
    audio().setEffectsVolume(1);
    audio().playEffect("tap.wav");
    // keepSheets stays set: the new run draws from this run's sheets.
    ae::Director::instance().replaceScene(ae::TransitionFade::create(0.5, freshScene(), ae::colors::white));
}

// Within the class this name hides the library's exit, so the button callbacks reach this method.
void AreaScene::exit() {
    keepSheets = false;
    leavingScene = true;
    stopPanelMoves();
    audio().playEffect("tap.wav");
    ae::KeyValueStore& store = ae::KeyValueStore::shared();
    // The destination travels through the store, so it is written before the loading scene is
    // created.
    store.setFloat(keys::Loading, LoadingScene::kBackToSelection);
    store.flush();
    ae::Director::instance().replaceScene(ae::TransitionFade::create(0.5, LoadingScene::scene(), ae::colors::white));
}

void AreaScene::next() {
    keepSheets = false;
    leavingScene = true;
    audio().setEffectsVolume(1);
    audio().playEffect("tap.wav");
    ae::KeyValueStore& store = ae::KeyValueStore::shared();
    if (content_.nextArea != 0) {
        store.setInt(keys::AreaPlayed, content_.nextArea);
        store.setFloat(keys::Loading, LoadingScene::kIntoArea);
    } else {
        // After the last area the way leads back to the area selection.
        store.setFloat(keys::Loading, LoadingScene::kBackToSelection);
    }
    store.flush();
    ae::Director::instance().replaceScene(ae::TransitionFade::create(0.5, LoadingScene::scene(), ae::colors::white));
}

void AreaScene::keyBackClicked() {
    // Once the run is decided the back key does nothing, as on the result panel.
    if (gameStatus != "no") return;
    // An enabled pause button stands for a running game. Otherwise a tutorial page or the pause
    // panel is up, and a repeated press during a resume simply starts the resume again from where
    // the panels are.
    if (pauseMenu->isEnabled())
        pause();
    else if (content_.firstRunTutorial && tutorialShowing)
        close();
    else
        resume();
}

// The boss bar's frame is in the list but the bar itself is not, so callers hide or fade bossBar
// separately.
std::vector<ae::Node*> AreaScene::hudNodes() const {
    std::vector<ae::Node*> hud = {shieldCountShadow, shieldCountLabel, missileCountShadow, missileCountLabel,
                                  blastCountShadow,  blastCountLabel,  shieldMenu,         missileMenu,
                                  blastMenu,         pauseMenu};
    hud.insert(hud.end(), lifeIcons.begin(), lifeIcons.end());
    hud.insert(hud.end(), {scoreShadow, scoreLabel, coinIcon, coinShadow, coinLabel, bossBarFrame});
    return hud;
}

void AreaScene::fadeHud(bool in, bool stopCounters) {
    const std::vector<ae::Node*> frozen = {shieldMenu, missileMenu, blastMenu, pauseMenu};
    const std::vector<ae::Node*> counters = {scoreShadow, scoreLabel, coinIcon, coinShadow, coinLabel, bossBarFrame};
    for (ae::Node* node : hudNodes()) {
        // The buttons are frozen with the game; without their old actions a new fade runs at once.
        const bool isFrozen = std::find(frozen.begin(), frozen.end(), node) != frozen.end();
        const bool isCounter = std::find(counters.begin(), counters.end(), node) != counters.end();
        if (isFrozen || (stopCounters && isCounter)) node->stopAllActions();
        // The two fades are different types, and the conditional needs both cast to their common
        // base.
        node->runAction(in ? static_cast<ae::Action*>(ae::FadeIn::create(kHudFade))
                           : static_cast<ae::Action*>(ae::FadeOut::create(kHudFade)));
    }
}

// Stopping a sequence also drops the calls still waiting in it, such as muteSFX or resume2. pause
// and resume rely on this to cancel each other.
void AreaScene::stopPanelMoves() {
    for (ae::ActionHandle& move : panelMoves) {
        ae::ActionManager::instance().stop(move);
        move = {};
    }
}

namespace {

// The game's nodes are trees (a ground object inside the ground layer carries its own overlay):
// the freeze reaches every level.
void pauseTree(ae::Node* node) {
    node->pauseSchedulerAndActions();
    for (ae::Node* child : node->children()) pauseTree(child);
}

void resumeTree(ae::Node* node) {
    node->resumeSchedulerAndActions();
    for (ae::Node* child : node->children()) resumeTree(child);
}

} // namespace

// Pauses the scene's own schedules and actions, then every tree listed in sceneNodes. A pickup is
// reached twice, from the list and as a child of its carrier, so pausing must bear repetition.
void AreaScene::freezeGame() {
    pauseSchedulerAndActions();
    for (ae::Ref* r : sceneNodes->items()) pauseTree(static_cast<ae::Node*>(r));
}

// There is no count of freezes: one call ends them all. It walks the list as it stands now, so a
// node taken off sceneNodes during the freeze would not be resumed from here.
void AreaScene::unfreezeGame() {
    resumeSchedulerAndActions();
    for (ae::Ref* r : sceneNodes->items()) resumeTree(static_cast<ae::Node*>(r));
}
