#include "Classes/LoadingScene.h"

#include "Classes/Area1Scene.h"
#include "Classes/Keys.h"
#include "engine/actions/Composites.h"
#include "engine/actions/Instants.h"
#include "engine/actions/Intervals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"

#include <cstdio>
#include <string>

namespace {

std::string balloonSheet(int pilot) {
    char name[32];
    std::snprintf(name, sizeof name, "Balloon%dElems.plist", pilot);
    return name;
}

} // namespace

LoadingScene* LoadingScene::create() {
    auto* layer = new LoadingScene();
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

void LoadingScene::onEnter() {
    auto& audio = ae::AudioEngine::instance();
    audio.setEffectsVolume(0);
    auto& store = ae::KeyValueStore::shared();
    stepDelay = store.getFloat(keys::Loading, 0);
    loadPilot = store.getInt(keys::PilotPlayed, 0);
    if (loadPilot < 1 || loadPilot > 5) loadPilot = 1; // a stored pilot outside 1..5 plays pilot 1

    addChild(ae::LayerColor::create({255, 255, 255, 255}, 480, 320), 0);

    const double d = stepDelay;
    runAction(ae::Sequence::create({
        ae::Delay::create(d), ae::CallFunc::create([this] { load1(); }),
        ae::Delay::create(d), ae::CallFunc::create([this] { load2(); }),
        ae::Delay::create(d), ae::CallFunc::create([this] { load3(); }),
        ae::Delay::create(d), ae::CallFunc::create([this] { start(); }),
    }));
    ae::SpriteFrameCache::instance().removeUnusedSpriteFrames();
    audio.stopBackgroundMusic();
    ae::Layer::onEnter();
}

void LoadingScene::load1() {
    auto& frames = ae::SpriteFrameCache::instance();
    frames.removeUnusedSpriteFrames();
    frames.addSpriteFramesWithFile("Area1Elems.plist");
    frames.addSpriteFramesWithFile("EffectElems.plist");
}

void LoadingScene::load2() { ae::SpriteFrameCache::instance().addSpriteFramesWithFile("Obstacle1Elems.plist"); }

void LoadingScene::load3() {
    auto& frames = ae::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile(balloonSheet(loadPilot));
    // The first run's tutorial pages.
    if (!ae::KeyValueStore::shared().getBool(keys::QcoinTutorial, false)) frames.addSpriteFramesWithFile("HowtoElems.plist");
}

void LoadingScene::start() {
    ae::Director::instance().replaceScene(
        ae::TransitionFade::create(0.5, Area1Scene::scene(), ae::colors::white));
}
