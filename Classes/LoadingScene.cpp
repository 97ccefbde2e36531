/*
 * Moves between menus and areas by a chain of delayed actions: onEnter reads the store, queues
 * load1, and each step queues the next until start replaces the scene. The stored step time and
 * area are read once, so every step gets the same answer from backToSelection and the chain can't
 * change direction halfway. Old sheets are dropped on entry and new ones added one step at a time,
 * which leaves frames to be drawn between loads.
 */
#include "Classes/LoadingScene.h"

#include "Classes/Area1Scene.h"
#include "Classes/Area2Scene.h"
#include "Classes/Area3Scene.h"
#include "Classes/Area4Scene.h"
#include "Classes/Area5Scene.h"
#include "Classes/Keys.h"
#include "Classes/PieceActions.h"
#include "Classes/SelectionScene.h"
#include "engine/actions/Composites.h"
#include "engine/actions/Instants.h"
#include "engine/actions/Intervals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/widgets/Label.h"

namespace {

constexpr const char* kFont = "CarnevaleeFreakshow.ttf";
constexpr ae::Color3B kColour{165, 133, 82};
constexpr const char* kAreaNames[5] = {"City Outpost", "Desert Dunes", "Ocean Discord", "Fortress Assault",
                                       "Jungle Barrage"};

// Serves pilots as well as areas, since both run from 1 to 5.
bool isArea(int area) { return area >= 1 && area <= 5; }

ae::LabelTTF* addLabel(ae::Node* parent, const std::string& text, float size, ae::Size box, ae::TextAlign align,
                       ae::Color3B colour, ae::Vec2 at) {
    ae::LabelTTF* label = ae::LabelTTF::create(text, kFont, size, box, align);
    label->setColor(colour);
    label->setPosition(at);
    parent->addChild(label, 5);
    return label;
}

ae::SpriteFrameCache& frames() { return ae::SpriteFrameCache::instance(); }

} // namespace

LoadingScene* LoadingScene::create() {
    auto* layer = new LoadingScene();
    // A layer that fails init is not yet in the autorelease pool, so it is deleted directly.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ae::Scene* LoadingScene::scene() {
    ae::Scene* scene = ae::Scene::create();
    if (LoadingScene* layer = LoadingScene::create()) scene->addChild(layer);
    return scene;
}

LoadingScene::~LoadingScene() = default;

bool LoadingScene::init() { return ae::Layer::init(); }

const char* LoadingScene::areaNameOf(int area) { return isArea(area) ? kAreaNames[area - 1] : ""; }

// Exact comparison works because 0.75 has an exact binary form. A step time of 1.5 with area 7
// also leads back, so the later steps can rely on an area from 1 to 5.
bool LoadingScene::backToSelection() const { return stepDelay == kBackToSelection || !isArea(loadArea); }

void LoadingScene::onEnter() {
    ae::AudioEngine& audio = ae::AudioEngine::instance();
    audio.setEffectsVolume(0);

    ae::KeyValueStore& store = ae::KeyValueStore::shared();
    // These reads must come before the first after() and backToSelection(), which depend on them.
    // With nothing stored, the area is 0 and the way is back.
    stepDelay = store.getFloat(keys::Loading, 0);
    loadArea = store.getInt(keys::AreaPlayed, 0);
    loadPilot = store.getInt(keys::PilotPlayed, 0);
    // The pilot names a balloon sheet: anything outside 1-5 flies as pilot 1, as in the area.
    if (!isArea(loadPilot)) loadPilot = 1;

    addChild(ae::LayerColor::create(ae::Color4B{255, 255, 255, 255}, 480, 320), 0);
    // The shadow goes in first at the same depth, so the coloured text, 2 units up and right,
    // covers it. Left alignment in a fixed box keeps the word still as dots are added.
    loadingShadow = addLabel(this, "Loading", 40, {240, 50}, ae::TextAlign::Left, ae::colors::black, {154, 44});
    loadingLabel = addLabel(this, "Loading", 40, {240, 50}, ae::TextAlign::Left, kColour, {156, 46});

    after(&LoadingScene::load1);
    frames().removeUnusedSpriteFrames();

    if (backToSelection()) {
        // The area that was left is still fading out; its own exit then finds these gone.
        areaName = "";
        // The way back also covers an invalid stored area, which has no sheets to name.
        if (isArea(loadArea)) {
            frames().removeSpriteFramesFromFile(pieces::format("Area%dElems.plist", loadArea));
            frames().removeSpriteFramesFromFile(pieces::format("Obstacle%dElems.plist", loadArea));
        }
        frames().removeSpriteFramesFromFile(pieces::format("Balloon%dElems.plist", loadPilot));
        frames().removeSpriteFramesFromFile("EffectElems.plist");
    } else {
        areaName = areaNameOf(loadArea);
        for (const char* sheet : {"StoreElems.plist", "SelectionMenuElems.plist", "MainMenuElems.plist"})
            frames().removeSpriteFramesFromFile(sheet);
    }

    areaNameShadow = addLabel(this, areaName, 45, {480, 50}, ae::TextAlign::Center, ae::colors::black, {239, 174});
    areaNameLabel = addLabel(this, areaName, 45, {480, 50}, ae::TextAlign::Center, kColour, {241, 176});

    audio.stopBackgroundMusic();
    ae::Layer::onEnter();
}

void LoadingScene::onExit() { ae::Layer::onExit(); }

// Four of these delays pass between entry and the change of scene: 4 x 1.5 = 6 s into an area, 4 x
// 0.75 = 3 s back.
void LoadingScene::after(void (LoadingScene::*step)()) {
    runAction(ae::Sequence::create(
        {ae::Delay::create(stepDelay), ae::CallFunc::create(std::function<void()>([this, step] { (this->*step)(); }))}));
}

// Both labels must change together, or the shadow would show a different text.
void LoadingScene::caption(const char* text) {
    loadingShadow->setString(text);
    loadingLabel->setString(text);
}

void LoadingScene::load1() {
    caption("Loading.");
    // Frames the outgoing scene still held at the first sweep may be free by now. The sweep
    // precedes the loads because newly added frames have no user yet and would be dropped too.
    frames().removeUnusedSpriteFrames();
    if (!backToSelection()) {
        frames().addSpriteFramesWithFile(pieces::format("Area%dElems.plist", loadArea));
        frames().addSpriteFramesWithFile("EffectElems.plist");
    }
    after(&LoadingScene::load2);
}

void LoadingScene::load2() {
    caption("Loading..");
    if (!backToSelection()) frames().addSpriteFramesWithFile(pieces::format("Obstacle%dElems.plist", loadArea));
    after(&LoadingScene::load3);
}

void LoadingScene::load3() {
    caption("Loading...");
    if (!backToSelection()) {
        frames().addSpriteFramesWithFile(pieces::format("Balloon%dElems.plist", loadPilot));
        // The first-run tutorial's pages.
        if (!ae::KeyValueStore::shared().getBool(keys::QcoinTutorial, false))
            frames().addSpriteFramesWithFile("HowtoElems.plist");
    }
    after(&LoadingScene::start);
}

void LoadingScene::start() {
    ae::Scene* next = nullptr;
    if (backToSelection()) {
        ae::AudioEngine& audio = ae::AudioEngine::instance();
        audio.stopBackgroundMusic();
        audio.playBackgroundMusic("MainMenuBGMusic.mp3", true);
        next = SelectionScene::scene();
    } else {
        switch (loadArea) {
        case 1: next = Area1Scene::scene(); break;
        case 2: next = Area2Scene::scene(); break;
        case 3: next = Area3Scene::scene(); break;
        case 4: next = Area4Scene::scene(); break;
        // Only area 5 gets here, as backToSelection has already taken every number outside 1 to 5.
        default: next = Area5Scene::scene(); break;
        }
    }
    ae::Director::instance().replaceScene(ae::TransitionFade::create(0.5, next, ae::colors::white));
}
