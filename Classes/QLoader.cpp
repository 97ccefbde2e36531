/*
 * Plays a splash whose steps are delayed actions started together in onEnter, so their delays
 * count from one moment. The sheets are loaded first because qor1 later looks up its frames by
 * name. The layer's own actions call qorBGMusic, qor1 and finally next, which replaces the scene;
 * onExit then takes down actions, children and sheets.
 */
#include "Classes/QLoader.h"

#include "Classes/OFLoader.h"
#include "engine/Engine.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kSheets[] = {"qor_1.plist", "qor_2.plist", "qor_3.plist"};

} // namespace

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
    // If the layer cannot be made, the caller still gets a scene, but an empty one.
    if (QLoader* layer = QLoader::create()) scene->addChild(layer);
    return scene;
}

QLoader::~QLoader() = default;

bool QLoader::init() { return ae::Layer::init(); }

void QLoader::onEnter() {
    auto& frames = ae::SpriteFrameCache::instance();
    for (const char* sheet : kSheets) frames.addSpriteFramesWithFile(sheet);

    ae::Sprite* logo = ae::Sprite::create("game_logo.png");
    logo->setPosition(240, 160);
    logo->setScale(0.9f);
    addChild(logo, 1);
    logo->runAction(ae::Sequence::create({ae::Delay::create(1), ae::FadeOut::create(1)}));
    // The member is a weak reference: the layer keeps the sprite alive as its child.
    gameLogo = logo;

    ae::Sprite* second = ae::Sprite::create("orvel_logo2.png");
    second->setPosition(240, 160);
    second->setOpacity(0);
    addChild(second, 0);
    // Starts at 2.2 s, just after the first logo has gone at 2 s. It is fully shown from 3.2 to
    // 5.2 s and gone by 6.2 s.
    second->runAction(ae::Sequence::create({ae::Delay::create(2.2), ae::FadeIn::create(1), ae::Delay::create(2),
                                            ae::FadeOut::create(1)}));
    secondLogo = second;

    // The maker's logo drops in from above, tilts and settles while it slides down in two steps.
    ae::Sprite* maker = ae::Sprite::create("quorin_logo.png");
    maker->setPosition(240, 420);
    addChild(maker, 0);
    // The drop runs from 7.4 to 8.4 s, the tilt to 10 degrees from 9.2 to 9.9 s, and the return to
    // 0 from 13.6 to 14.3 s.
    maker->runAction(ae::Sequence::create({
        ae::Delay::create(7.4),
        ae::easeBounceOut(ae::MoveTo::create(1, {240, 220})),
        ae::Delay::create(0.8),
        ae::easeBounceOut(ae::RotateTo::create(0.7, 10)),
        ae::Delay::create(3.7),
        ae::easeBounceOut(ae::RotateTo::create(0.7, 0)),
    }));
    // Runs beside the sequence above. The first slide starts with the tilt at 9.2 s and the second
    // at 13.7 s, just after the logo begins to straighten, so changing a delay in one sequence
    // means adjusting the other.
    maker->runAction(ae::Sequence::create({
        ae::Delay::create(9.2),
        ae::MoveTo::create(0.2, {240, 190}),
        ae::Delay::create(4.3),
        ae::MoveTo::create(0.2, {240, 160}),
    }));
    makerLogo = maker;

    // The second delay counts from the first call: 7.9 + 7.8 gives the cut at 15.7 s. These
    // actions belong to the layer, so stopAllActions in onExit cancels a call that has not
    // happened yet.
    runAction(ae::Sequence::create({
        ae::Delay::create(7.9),
        ae::CallFunc::create([this] { qor1(); }),
        ae::Delay::create(7.8),
        ae::CallFunc::create([this](ae::Node* node) { next(node); }),
    }));
    // The music has its own action because it starts with the logo's drop at 7.4 s, before qor1.
    runAction(ae::Sequence::create({ae::Delay::create(7.4), ae::CallFunc::create([this] { qorBGMusic(); })}));

    ae::Layer::onEnter();
}

void QLoader::qorBGMusic() { ae::AudioEngine::instance().playBackgroundMusic("QLoaderBGMusic.mp3", false); }

void QLoader::qor1() {
    ae::Sprite* sprite = ae::Sprite::createWithSpriteFrameName("qor20.png");
    sprite->setPosition(240, 480);
    addChild(sprite, 0);

    std::vector<std::string> names;
    // Frames 20 to 126 are 107 names, which at 0.05 s each play for 5.35 s.
    for (int i = kMascotFirstFrame; i <= kMascotLastFrame; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "qor%d.png", i);
        names.emplace_back(name);
    }
    ae::Animation* animation = ae::Animation::create(ae::framesNamed(names), kMascotFrameDelay);

    // Times here count from 7.9 s: the mascot falls from 8.9 to 9.2 s, landing as the logo starts
    // to tilt, and its animation ends at about 14.55 s.
    sprite->runAction(ae::Sequence::create({
        ae::Delay::create(1),
        ae::MoveTo::create(0.3, {240, 160}),
        ae::Animate::create(animation),
    }));
    // The move aside begins at 14.2 s, while the animation is still playing, and so needs a
    // separate sequence.
    sprite->runAction(ae::Sequence::create({ae::Delay::create(6.3), ae::MoveTo::create(0.65, {185, 110})}));
    mascot = sprite;
}

void QLoader::next(ae::Node*) { ae::Director::instance().replaceScene(OFLoader::scene()); }

void QLoader::onExit() {
    // Actions and children go first because the mascot shows frames from the sheets that are
    // removed next.
    unscheduleAllCallbacks();
    stopAllActions();
    removeAllChildren(true);
    auto& frames = ae::SpriteFrameCache::instance();
    for (const char* sheet : kSheets) frames.removeSpriteFramesFromFile(sheet);
    ae::Layer::onExit();
}
