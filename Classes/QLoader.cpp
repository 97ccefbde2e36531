#include "Classes/QLoader.h"

#include "Classes/LoadingScene.h"
#include "engine/actions/Composites.h"
#include "engine/actions/Instants.h"
#include "engine/actions/Intervals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

QLoader* QLoader::create() {
    auto* layer = new QLoader();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ae::Scene* QLoader::scene() {
    ae::Scene* scene = ae::Scene::create();
    if (QLoader* layer = QLoader::create()) scene->addChild(layer);
    return scene;
}

void QLoader::onEnter() {
    ae::AudioEngine::instance().playBackgroundMusic("QLoaderBGMusic.mp3", false);
    runAction(ae::Sequence::create({ae::Delay::create(kShowSeconds), ae::CallFunc::create([this] { next(); })}));
    ae::Layer::onEnter();
}

void QLoader::next() {
    ae::Director::instance().replaceScene(
        ae::TransitionFade::create(0.5, LoadingScene::scene(), ae::colors::white));
}

void QLoader::onExit() {
    unscheduleAllCallbacks();
    stopAllActions();
    removeAllChildren(true);
    ae::Layer::onExit();
}
