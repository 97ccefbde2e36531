/*
 * Plays the intro story as a chain of timed pictures and then moves on to the main menu. Entering
 * the layer loads the sprite sheet and starts the first picture; from there a callback inside one
 * step's timed actions launches the next, from action1 through to action6. The last picture and
 * the Skip button both end in nextFunc, which sets storyEnded, and each step tests that flag first
 * so that a late callback does nothing. Leaving the layer stops what still runs and releases the
 * sheet.
 */
#include "Classes/StoryBoard.h"

#include "Classes/Keys.h"
#include "Classes/MainMenu.h"
#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/widgets/Menu.h"

namespace {

constexpr const char* kSheet = "StoryBoardElems.plist";

// A picture at `pos` on `parent` at z 0.
ae::Sprite* addFrame(ae::Node* parent, const char* frame, ae::Vec2 pos) {
    ae::Sprite* s = ae::Sprite::createWithSpriteFrameName(frame);
    s->setPosition(pos);
    parent->addChild(s, 0);
    return s;
}

// Unlike addFrame, this loads a picture from its own file, so it doesn't depend on the sheet being
// loaded.
ae::Sprite* addImage(ae::Node* parent, const char* file, ae::Vec2 pos) {
    ae::Sprite* s = ae::Sprite::create(file);
    s->setPosition(pos);
    parent->addChild(s, 0);
    return s;
}

} // namespace

// The layer is handed back autoreleased, so the caller must add it to a parent to keep it, as
// scene() does. A failed init gives null.
StoryBoard* StoryBoard::create() {
    auto* layer = new StoryBoard();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ae::Scene* StoryBoard::scene() {
    ae::Scene* scene = ae::Scene::create();
    if (StoryBoard* layer = StoryBoard::create()) scene->addChild(layer);
    return scene;
}

StoryBoard::~StoryBoard() = default;

bool StoryBoard::init() { return ae::Layer::init(); }

void StoryBoard::onEnter() {
    // The sheet has to be loaded before the first addFrame below; onExit is the counterpart that
    // drops it.
    ae::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    storyEnded = false;

    // The first picture pans left, comes back to the centre shrinking, then leaves to the left.
    ae::Sprite* bg = addFrame(this, "sb_bg1.png", {350, 160});
    bg->runAction(ae::Sequence::create({
        ae::MoveTo::create(4, {80, 160}),
        ae::Delay::create(0.25),
        ae::MoveTo::create(0.5, {240, 160}),
        ae::Delay::create(1),
        ae::MoveTo::create(3, {-484, 160}),
        ae::RemoveSelf::create(),
    }));
    // Runs alongside the moves above. The 4.25 s wait equals the pan of 4 s plus the pause of 0.25
    // s, so the shrinking coincides with the half-second return to the centre.
    bg->runAction(ae::Sequence::create({ae::Delay::create(4.25), ae::ScaleTo::create(0.5, 0.6f)}));
    background1 = bg;

    const ae::Size size = bg->contentSize();
    const float w = size.width, h = size.height;
    // The bandits and both effects are children of the picture, so they move and shrink with it,
    // and their positions are measured in its space, with w / 2, h / 2 as the middle.
    ae::Sprite* bandits = addFrame(bg, "bandits.png", {w / 2, h / 2});
    bandits->setOpacity(0);
    bandits->runAction(ae::Sequence::create({ae::Delay::create(4), ae::FadeIn::create(0.2)}));

    ae::Sprite* effect1 = addFrame(bg, "effect1.png", {w / 2 - 200, h / 2 - 10});
    effect1->setScale(1.4f);
    effect1->setOpacity(0);
    effect1->runAction(ae::Sequence::create({ae::Delay::create(5), ae::FadeIn::create(0.2)}));

    ae::Sprite* effect2 = addFrame(bg, "effect2.png", {w / 2 + 240, h / 2 - 20});
    effect2->setScale(1.4f);
    effect2->setOpacity(0);
    // This sequence also drives the story: 5.5 + 0.2 + 0.15 puts action1 at 5.85 s, just after the
    // first picture starts to leave at 5.75 s.
    effect2->runAction(ae::Sequence::create({
        ae::Delay::create(5.5),
        ae::FadeIn::create(0.2),
        ae::Delay::create(0.15),
        ae::CallFunc::create([this] { action1(); }),
    }));

    runAction(ae::Sequence::create({ae::Delay::create(0.5), ae::CallFunc::create([this] { SBG(); })}));

    auto& store = ae::KeyValueStore::shared();
    // The flag is read before it is set below, so the first showing has no Skip button and later
    // ones do. Setting it first would offer Skip at once.
    if (store.getBool(keys::StoryBoard, false)) {
        ae::MenuItemFont* skip =
            ae::MenuItemFont::create("Skip", "CarnevaleeFreakshow.ttf", 30, [this](ae::MenuItem*) { nextFunc(); });
        ae::Menu* menu = ae::Menu::create({skip});
        menu->setPosition(435, 30);
        // At z 1 the button stays above the pictures, which later steps add at z 0.
        addChild(menu, 1);
        skipMenu = menu;
    }
    store.setBool(keys::StoryBoard, true);
    store.flush();

    ae::Layer::onEnter();
}

// A skip right as the fade ends can come before the music's turn: the music then stays off.
void StoryBoard::SBG() {
    if (storyEnded) return;
    ae::AudioEngine::instance().playBackgroundMusic("StoryBGMusic.mp3", false);
}

void StoryBoard::action1() {
    if (storyEnded) return;
    ae::AudioEngine::instance().playEffect("whip.mp3");
    // Covers 724 points in 3 s, the same as the first picture's exit from 240 to -484, so the two
    // slide left at one speed.
    ae::Sprite* bg = addFrame(this, "sb_bg2.png", {842, 160});
    bg->runAction(ae::Sequence::create({
        ae::MoveTo::create(3, {118, 160}),
        ae::MoveTo::create(0.5, {240, 160}),
        ae::Delay::create(0.5),
        ae::FadeOut::create(0.5),
        ae::RemoveSelf::create(),
    }));
    // action2 comes at 3 + 0.5 + 0.7 = 4.2 s, while this picture is fading (4.0 to 4.5 s). The
    // call hangs on this sprite, so it has to come before the removal at 4.5 s.
    bg->runAction(ae::Sequence::create({
        ae::Delay::create(3),
        ae::ScaleTo::create(0.5, 0.67f),
        ae::Delay::create(0.7),
        ae::CallFunc::create([this] { action2(); }),
    }));
    background2 = bg;
}

void StoryBoard::action2() {
    if (storyEnded) return;
    ae::AudioEngine::instance().playEffect("whip.mp3");
    ae::Sprite* bg = addImage(this, "sb_bg3.png", {240, 480});
    bg->runAction(ae::Sequence::create({
        ae::MoveTo::create(0.8, {240, 160}),
        ae::Delay::create(1),
        ae::FadeOut::create(0.5),
        ae::RemoveSelf::create(),
    }));
    background3 = bg;

    const ae::Size size = bg->contentSize();
    ae::Sprite* effect3 = addFrame(bg, "effect3.png", {size.width / 2 - 10, size.height / 2 + 95});
    effect3->setOpacity(0);
    // Starts fading at 1 + 0.2 + 0.6 = 1.8 s, together with the picture beneath it.
    effect3->runAction(ae::Sequence::create({
        ae::Delay::create(1),
        ae::FadeIn::create(0.2),
        ae::Delay::create(0.6),
        ae::FadeOut::create(0.5),
    }));

    // Run on the layer, not on the picture, so nextFunc's freeze doesn't stop it; the storyEnded
    // test in action3 does the stopping.
    runAction(ae::Sequence::create({ae::Delay::create(2), ae::CallFunc::create([this] { action3(); })}));
}

void StoryBoard::action3() {
    if (storyEnded) return;
    ae::Sprite* bg = addImage(this, "sb_bg4.png", {-240, 160});
    bg->runAction(ae::Sequence::create({
        ae::MoveTo::create(0.8, {240, 160}),
        ae::CallFunc::create([this] { action4(); }),
        ae::Delay::create(1.9),
        ae::FadeOut::create(0.5),
        ae::RemoveSelf::create(),
    }));
    background4 = bg;
}

void StoryBoard::action4() {
    if (storyEnded) return;
    ae::Sprite* light = addImage(this, "light.png", {240, 480});
    light->setScale(1.2f, 0.9f);
    light->runAction(ae::Sequence::create({
        ae::MoveTo::create(1.8, {240, 350}),
        ae::Delay::create(0.4),
        ae::FadeOut::create(0.5),
        ae::RemoveSelf::create(),
    }));

    // The aviator rides an invisible carrier across and bobs on it.
    ae::Sprite* carrier = addFrame(this, "effect1.png", {-100, 80});
    carrier->setOpacity(0);
    carrier->runAction(ae::Sequence::create({
        ae::MoveTo::create(1.5, {300, 80}),
        ae::CallFunc::create([this](ae::Node* node) { action5(node); }),
    }));

    const ae::Size size = carrier->contentSize();
    ae::Sprite* aviator = ae::Sprite::createWithSpriteFrameName("aviator1.png");
    aviator->setPosition(size.width / 2, size.height / 2);
    // Tag 1 is how action5 finds the aviator again.
    carrier->addChild(aviator, 0, 1);
    // These positions are in the carrier's space, so the up and down swing adds to the carrier's
    // own travel.
    aviator->runAction(ae::RepeatForever::create(ae::Sequence::create({
        ae::MoveTo::create(0.5, {0, 10}),
        ae::MoveTo::create(0.5, {0, -10}),
    })));
}

void StoryBoard::action5(ae::Node* carrier) {
    if (storyEnded) return;
    if (ae::Node* aviator = carrier->getChildByTag(1)) {
        // The bobbing repeats forever, so it must be stopped here or it would go on under the new
        // pose and the fade.
        aviator->stopAllActions();
        ae::Animation* pose =
            ae::Animation::create(ae::framesNamed({"aviator2.png"}), 0.5f);
        aviator->runAction(ae::Sequence::create({
            ae::Animate::create(pose),
            ae::Delay::create(0.1),
            ae::FadeOut::create(0.5),
        }));
    }
    // The pose holds 0.5 s and waits 0.1 s before fading, so the last picture starts to drop in
    // 0.2 s into that fade.
    runAction(ae::Sequence::create({ae::Delay::create(0.8), ae::CallFunc::create([this] { action6(); })}));
}

void StoryBoard::action6() {
    if (storyEnded) return;
    ae::Sprite* bg = addImage(this, "sb_bg5.png", {240, 480});
    // No removal at the end: the picture stays up while the scene fades. nextFunc comes at 2.8 s,
    // after the inner moves below finish at 2.5 s.
    bg->runAction(ae::Sequence::create({
        ae::MoveTo::create(0.8, {240, 160}),
        ae::Delay::create(2),
        ae::CallFunc::create([this] { nextFunc(); }),
    }));
    background5 = bg;

    const ae::Size size = bg->contentSize();
    const float w = size.width, h = size.height;
    ae::Sprite* light = addImage(bg, "light.png", {w / 2, h / 2 + 320});
    light->runAction(ae::Sequence::create({ae::Delay::create(1), ae::MoveBy::create(1.5, {0, -160})}));
    ae::Sprite* grass = addFrame(bg, "grass.png", {w / 2 + 35, h / 2 - 48});
    grass->runAction(ae::Sequence::create({ae::Delay::create(1), ae::MoveBy::create(1.5, {130, 0})}));
    ae::Sprite* aviator = addFrame(bg, "aviator3.png", {w / 2 - 14, h / 2});
    aviator->runAction(ae::Sequence::create({ae::Delay::create(1), ae::MoveBy::create(1.5, {-200, 0})}));
}

void StoryBoard::nextFunc() {
    // Two taps on Skip in one frame must not start a second trip to the menu.
    if (storyEnded) return;
    storyEnded = true;
    // The pictures freeze; the layer's own pending steps run on and find the story ended.
    for (ae::Node* child : children()) {
        // Two levels are enough, since the deepest sprites are the effects on a picture and the
        // aviator on its carrier.
        child->stopAllActions();
        for (ae::Node* grandchild : child->children()) grandchild->stopAllActions();
    }
    ae::AudioEngine::instance().stopBackgroundMusic();
    onReplaceSceneTran(this);
}

void StoryBoard::onReplaceSceneTran(ae::Node*) {
    ae::Director::instance().replaceScene(ae::TransitionFade::create(0.5, MainMenu::scene(), ae::colors::white));
}

// The sprites are removed before the sheet their frames came from.
void StoryBoard::onExit() {
    unscheduleAllCallbacks();
    stopAllActions();
    removeAllChildren(true);
    ae::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheet);
    ae::Layer::onExit();
}
