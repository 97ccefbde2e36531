/*
 * Shows a logo, fades it out and then replaces the running scene with the story through a black
 * fade. Entering the layer starts the fade on the logo and a matching delay on the layer itself,
 * and the end of that delay calls start(). Leaving stops the layer's actions and drops its
 * children and sheets.
 */
#include "Classes/OFLoader.h"

#include "Classes/StoryBoard.h"
#include "engine/Engine.h"

OFLoader* OFLoader::create() {
    auto* layer = new OFLoader();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ae::Scene* OFLoader::scene() {
    ae::Scene* scene = ae::Scene::create();
    // If the layer cannot be made, the scene comes back empty and nothing in it leads on to the
    // story.
    if (OFLoader* layer = OFLoader::create()) scene->addChild(layer);
    return scene;
}

OFLoader::~OFLoader() = default;

bool OFLoader::init() { return ae::Layer::init(); }

void OFLoader::onEnter() {
    ae::SpriteFrameCache::instance().removeUnusedSpriteFrames();

    // Stands where the splash left the maker's logo.
    ae::Sprite* logo = ae::Sprite::create("quorin_logo.png");
    logo->setPosition(240, 160);
    addChild(logo, 0);
    logo->runAction(ae::FadeOut::create(0.5));
    makerLogo = logo;

    // The delay equals the logo's 0.5 s fade, so change both together.
    runAction(ae::Sequence::create({ae::Delay::create(0.5), ae::CallFunc::create([this] { start(); })}));

    ae::Layer::onEnter();
}

void OFLoader::start() {
    ae::Director::instance().replaceScene(ae::TransitionFade::create(0.5, StoryBoard::scene(), ae::colors::black));
}

void OFLoader::onExit() {
    unscheduleAllCallbacks();
    stopAllActions();
    removeAllChildren(true);
    // The splash's sheets once more; removing frames already gone is harmless.
    auto& frames = ae::SpriteFrameCache::instance();
    for (const char* sheet : {"qor_1.plist", "qor_2.plist", "qor_3.plist"}) frames.removeSpriteFramesFromFile(sheet);
    ae::Layer::onExit();
}
