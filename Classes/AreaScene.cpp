/*
 * Builds the frame of a play scene when it is entered, keeps the lists that say what can be shot
 * and what can hurt the balloon, and takes the scene down on exit. onEnter creates the lists
 * first, then resets the run and reads the stored counts, then builds nodes and registers
 * callbacks; the builders depend on that order, since they write to the lists and read the counts.
 * During play, addObject, reorderChildFunc and removeSprite move an object between the lists and
 * finally out of the scene. The lists are null before onEnter and after onExit, so the bookkeeping
 * calls test for null.
 */
#include "Classes/AreaScene.h"

#include "Classes/Balloon.h"
#include "Classes/Clouds.h"
#include "Classes/Keys.h"
#include "Classes/Obstacles/Obstacles.h"
#include "Classes/PieceActions.h"
#include "Classes/PopUps.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>

namespace {

constexpr const char* kHudFont = "CaslonAntique.ttf";
constexpr ae::Color3B kHudColour{165, 133, 82};
constexpr ae::Color3B kCountColour{245, 234, 220};
constexpr std::size_t kListRoom = 256;

// How far each intro cloud is pushed out when its cover parts, by its tag 1-8.
constexpr ae::Vec2 kCloudPush[8] = {{200, -200}, {200, 200}, {-200, 200}, {-200, -200},
                                    {250, 0},    {0, 150},   {-250, 0},   {0, -150}};

// The parent takes the label; the pointer returned is for later text changes and is not an extra
// reference.
ae::LabelTTF* hudLabel(ae::Node* parent, const char* text, float size, ae::Size box, ae::TextAlign align,
                       ae::Color3B colour, ae::Vec2 at, int z) {
    ae::LabelTTF* label = ae::LabelTTF::create(text, kHudFont, size, box, align);
    label->setColor(colour);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

// Names that are no known kind are dropped without a message, so the result can be shorter than
// the input; the rest keep their order.
std::vector<kinds::Kind> numbers(const std::vector<std::string>& names) {
    std::vector<kinds::Kind> out;
    for (const std::string& name : names)
        if (kinds::Kind k = kinds::named(name); k != kinds::notAnObject) out.push_back(k);
    return out;
}

// Looks the names up once, at construction, so that the rules compare numbers during play instead
// of strings.
AreaScene::ContentKinds contentKindsOf(const AreaContent& c) {
    AreaScene::ContentKinds k;
    k.miniBoss = kinds::named(c.miniBossKind);
    k.boss = kinds::named(c.bossKind);
    k.hazardsUntilShootable = numbers(c.hazardsUntilShootable);
    // The fire thrower's flames and the enemies' shots keep their own depth in every area.
    k.depthKept = numbers({"BalloonFireThrower", "ObstacleProjectiles"});
    for (kinds::Kind more : numbers(c.depthKeptKinds)) k.depthKept.push_back(more);
    k.bossDepth = numbers(c.bossDepthKinds);
    k.groundExplosion = numbers(c.groundExplosionKinds);
    return k;
}

} // namespace

// The content is held by reference, so it must outlive the scene; the kinds are worked out here
// and stay fixed.
AreaScene::AreaScene(const AreaContent& content) : content_(content), contentKinds_(contentKindsOf(content)) {}

// Covers a layer destroyed without an onExit; after an onExit the lists are already null and this
// does nothing.
AreaScene::~AreaScene() { releaseLists(); }

bool AreaScene::init() { return ae::Layer::init(); }

// A null layer still yields a scene, only an empty one.
ae::Scene* AreaScene::wrap(AreaScene* layer) {
    ae::Scene* scene = ae::Scene::create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

void AreaScene::onEnter() {
    setKeypadEnabled(true);
    setAccelerometerEnabled(true);
    setTouchEnabled(true);
    smoothedTiltX = 0;
    smoothedTiltY = 0;

    // Lists left from an earlier entry must go first, because the loop below overwrites the
    // pointers and would lose the references they hold.
    releaseLists();
    for (ae::Array** list : {&sceneNodes, &shootables, &balloonHazards, &playerShots, &pickups, &blastables}) {
        *list = ae::Array::create();
        (*list)->retain();
        // Room for more than a run has at once, so that the lists do not grow during play.
        (*list)->reserve(kListRoom);
    }
    shotTargets_.reserve(kListRoom);

    ae::KeyValueStore& store = ae::KeyValueStore::shared();
    // Starting lives index the life icons: above 10 plays as 10, below 1 as the usual 5.
    lives = store.getInt(keys::BalloonLife, 0);
    if (lives > 10) lives = 10;
    // With no stored value the read gives 0, which ends here as 5; a stored 14 has already become
    // 10 and passes this test unchanged.
    if (lives < 1) lives = 5;
    score = 0;
    coinsCollected = 0;
    waveCount = 0;
    obstaclePool = 3;
    weaponLevel = 1;
    spawnSerial = 0;
    nextDropSerial = 5;
    balloonMix = 1;
    bossExplosionStep = 1;
    introCloudCount = 0;
    coinTutorialStep = 1;
    bossBarFill = 0;

    // The pilot indexes the fire and volley tables: anything outside 1-5 flies as pilot 1.
    pilot = store.getInt(keys::PilotPlayed, 0);
    if (pilot < 1 || pilot > 5) pilot = 1;
    // While this stays true, onExit leaves the sprite frames loaded; a way out that wants them
    // unloaded has to clear it first.
    keepSheets = true;
    waveArmed = true;
    shieldOn = false;
    leavingScene = false;
    missileOn = false;
    gameStatus = "no";

    shieldCount = store.getInt(keys::PowerShield, 0);
    missileCount = store.getInt(keys::PowerMissile, 0);
    blastCount = store.getInt(keys::PowerBlast, 0);

    // A single draw places all four sky objects, so their spacing is the same in each run: base is
    // 400 to 479, and a base of 430 gives 430, 80, 330 and 230.
    const int base = 400 + static_cast<int>(ae::arc4random() % 80);
    cloud1X = base;
    cloud2X = base - 350;
    cloud3X = base - 100;
    fBalloonX = base - 200;

    addLayers();

    // Stands at z 2, in front of the covers that addClouds puts at 1, 0 and -1, so the later ones
    // appear from behind it as it parts.
    ae::Sprite* firstCover = addCover(2, content_.firstCoverPosition.value_or(content_.coverPosition));
    firstCover->runAction(ae::Sequence::create({ae::Delay::create(0.8), callOn(&AreaScene::cloudsAction)}));

    playerBalloon = Balloon::balloon();
    playerBalloon->setPosition(240, 160);
    addChild(playerBalloon, 2);
    sceneNodes->addUnique(playerBalloon);

    addHud();
    addPowerButtons();

    // Waits below the 320-high screen and far behind the scenery until a blast uses it.
    blastBand = pieces::frameSprite("blastAll.png");
    blastBand->setPosition(240, -480);
    addChild(blastBand, -50);
    sceneNodes->addUnique(blastBand);

    ae::MenuItemSprite* pauseItem =
        ae::MenuItemSprite::createWithFrames("pause.png", "pause_sel.png", [this](ae::MenuItem*) { pause(); });
    pauseMenu = ae::Menu::create({pauseItem});
    pauseMenu->setPosition(455, 25);
    addChild(pauseMenu, 5);
    sceneNodes->addUnique(pauseMenu);

    // Drawn at z 10, over the HUD at 5 and under the pause panel at 11. Neither this layer nor the
    // panel is put in sceneNodes, so freezeGame's walk over that list does not pause them.
    dimLayer = ae::LayerColor::create(ae::Color4B{255, 255, 255, 40}, 480, 320);
    dimLayer->setPosition(0, 0);
    dimLayer->setVisible(false);
    addChild(dimLayer, 10);

    addPausePanel();
    addBossBar();

    if (content_.firstRunTutorial && !store.getBool(keys::QcoinTutorial, false)) addTutorialPopup();

    queueDecoration();
    // This call is queued even when the tutorial is already marked as done and no popup was built.
    if (content_.firstRunTutorial)
        runAction(ae::Sequence::create({ae::Delay::create(2.0), call(&AreaScene::start)}));
    runAction(ae::Sequence::create({ae::Delay::create(3.0), call(&AreaScene::upgradeWeapon)}));

    schedule("blastAllFunc", [this](float dt) { blastAllFunc(dt); });
    schedule("update", [this](float dt) { update(dt); });
    schedule("updateZOrder", [this](float dt) { updateZOrder(dt); });
    // Ticks at about 0.55, 1.10 and 1.65 s, after which addClouds unregisters itself.
    schedule("addClouds", [this](float dt) { addClouds(dt); }, 0.55f);
    scheduleDecoration();
    schedule("balloonSFX", [this](float) { balloonSFX(); }, 1.0f);

    ae::AudioEngine& audio = ae::AudioEngine::instance();
    // The volume belongs to the shared engine, so a level set before this scene would otherwise
    // carry over into the run.
    audio.setEffectsVolume(1);
    if (content_.stopMusicOnEnter) audio.stopBackgroundMusic();
    audio.playBackgroundMusic("GamePlayBGMusic.mp3", true);

    ae::Layer::onEnter();
}

// Needs sceneNodes to exist. The layers are added from back to front, with the area's extras
// between middle and ground; the endless animation runs on the visible ground and not on its
// mirror.
void AreaScene::addLayers() {
    auto layer = [this](const SceneryLayer& layerData) {
        ae::Sprite* sprite = pieces::frameSprite(layerData.frame);
        sprite->setPosition(layerData.position);
        addChild(sprite, layerData.z);
        sceneNodes->addUnique(sprite);
        return sprite;
    };
    skyLayer = layer(content_.sky);
    farLayer = layer(content_.far);
    midLayer = layer(content_.mid);
    addSceneryExtras();
    groundLayer = layer(content_.ground);
    groundLayer->runAction(ae::RepeatForever::create(ae::Animate::create(
        ae::Animation::create(ae::framesNamed(content_.groundFrames), content_.groundFrameDelay))));
    groundMirror = layer(content_.ground);
    groundMirror->setVisible(false);
}

// The shadow labels sit 2 left of and 1 below their coloured twins and are added first, so at the
// same z the coloured text lies on top. A text change has to reach both. These nodes are not in
// sceneNodes; onExit removes them as children of the scene.
void AreaScene::addHud() {
    scoreShadow = hudLabel(this, "0", 29, {240, 50}, ae::TextAlign::Right, ae::colors::black, {350, 286}, 5);
    scoreLabel = hudLabel(this, "0", 29, {240, 50}, ae::TextAlign::Right, kHudColour, {352, 287}, 5);
    coinIcon = pieces::frameSprite("qcoins.png");
    coinIcon->setPosition(29, 270);
    addChild(coinIcon, 5);
    coinShadow = hudLabel(this, "0", 29, {200, 50}, ae::TextAlign::Left, ae::colors::black, {152, 256}, 5);
    coinLabel = hudLabel(this, "0", 29, {200, 50}, ae::TextAlign::Left, kHudColour, {154, 257}, 5);
    for (int k = 0; k < 10; ++k) {
        ae::Sprite* icon = pieces::frameSprite("life.png");
        icon->setPosition(20 + 28 * k, 300);
        // The first five icons always start full; the others only for lives the run starts with.
        const int n = k + 1;
        // With 7 lives, icons 6 and 7 show and 8 to 10 shrink to nothing. Hidden icons still
        // exist, so each slot of lifeIcons stays valid.
        if (n >= 6 && lives < n) icon->setScale(0);
        addChild(icon, 5);
        lifeIcons[static_cast<std::size_t>(k)] = icon;
    }
}

// The stored counts must have been read before this runs. The table holds the addresses of the
// scene's members, so one loop can build the three buttons and fill in their pointers.
void AreaScene::addPowerButtons() {
    struct Button {
        ae::Menu** menu;
        ae::LabelTTF** shadow;
        ae::LabelTTF** label;
        int count;
        const char* frame;
        const char* greyFrame;
        void (AreaScene::*press)();
        ae::Vec2 at, shadowAt, labelAt;
    };
    const Button buttons[] = {
        {&shieldMenu, &shieldCountShadow, &shieldCountLabel, shieldCount, "powershield_btn.png",
         "powershield2_btn.png", &AreaScene::powerShield, {31, 140}, {39, 126}, {41, 127}},
        {&missileMenu, &missileCountShadow, &missileCountLabel, missileCount, "powermissile_btn.png",
         "powermissile2_btn.png", &AreaScene::powerMissile, {31, 85}, {39, 71}, {41, 72}},
        {&blastMenu, &blastCountShadow, &blastCountLabel, blastCount, "powerblast_btn.png",
         "powerblast2_btn.png", &AreaScene::powerBlast, {31, 30}, {39, 16}, {41, 17}},
    };
    for (const Button& b : buttons) {
        // One sprite serves as both the normal and the selected image.
        ae::Sprite* image = pieces::frameSprite(b.frame);
        // Copied out because the callback outlives the local table; capturing the row by reference
        // would leave it dangling.
        auto press = b.press;
        ae::MenuItemSprite* item =
            ae::MenuItemSprite::create(image, image, [this, press](ae::MenuItem*) { (this->*press)(); });
        item->setTag(tagPowerItem);
        ae::Menu* menu = ae::Menu::create({item});
        menu->setPosition(b.at);
        addChild(menu, 5);
        sceneNodes->addUnique(menu);
        *b.menu = menu;

        const std::string text = std::to_string(b.count);
        *b.shadow = ae::LabelTTF::create(text, kHudFont, 28);
        (*b.shadow)->setColor(ae::colors::black);
        (*b.shadow)->setPosition(b.shadowAt);
        addChild(*b.shadow, 5);
        *b.label = ae::LabelTTF::create(text, kHudFont, 28);
        (*b.label)->setColor(kCountColour);
        (*b.label)->setPosition(b.labelAt);
        addChild(*b.label, 5);

        // A button with no stock stays in place but grey, dead to touches and without a number.
        // With a count of 2 it keeps its normal image and shows "2".
        if (b.count == 0) {
            menu->setEnabled(false);
            item->setNormalImage(pieces::frameSprite(b.greyFrame));
            (*b.shadow)->setString("");
            (*b.label)->setString("");
        }
    }
}

// The three pieces hang in a chain, the second on the first and the third on the second, so moving
// the first carries the others and the buttons along. It starts at y 500, above the 320-high
// screen.
void AreaScene::addPausePanel() {
    pausePanel1 = PopUp1::popUp1();
    pausePanel1->setPosition(240, 500);
    addChild(pausePanel1, 11);
    pausePanel2 = PopUp2::popUp2();
    pausePanel2->setPosition(pausePanel1->contentSize().width / 2, 50);
    pausePanel1->addChild(pausePanel2, -1);
    pausePanel3 = PopUp3::popUp3();
    pausePanel3->setPosition(pausePanel2->contentSize().width / 2, 30);
    pausePanel2->addChild(pausePanel3, -2);

    // The callback keeps its own copy of fn, since the argument is gone once the item is built.
    // The cast gives the items the common type that the menu's list takes.
    auto item = [](const char* frame, const char* selected, ae::Vec2 at, std::function<void()> fn) {
        ae::MenuItemSprite* i =
            ae::MenuItemSprite::createWithFrames(frame, selected, [fn](ae::MenuItem*) { fn(); });
        i->setPosition(at);
        return static_cast<ae::MenuItem*>(i);
    };
    pausePanelMenu = ae::Menu::create({
        item("resume.png", "resume_sel.png", {61.5f, 58}, [this] { resume(); }),
        item("replay.png", "replay_sel.png", {146, 60}, [this] { replay(); }),
        item("exit.png", "exit_sel.png", {239, 58}, [this] { exit(); }),
    });
    pausePanelMenu->setPosition(0, 0);
    pausePanel2->addChild(pausePanelMenu, 1);
}

// The frame waits at x 575, right of the 480-wide screen, until the HUD makes room for it.
void AreaScene::addBossBar() {
    bossBarFrame = pieces::frameSprite("lifebar_con.png");
    bossBarFrame->setPosition(575, 298);
    addChild(bossBarFrame, 5);
    sceneNodes->addUnique(bossBarFrame);

    // At p percent the right-hand p % of the bar shows.
    bossBar = ae::ProgressTimer::create(ae::Sprite::create("lifebar.png"));
    bossBar->setAnchor(ae::ProgressTimer::Anchor::Right);
    bossBar->setPercentage(100);
    // The bar is a child of the frame, so its place is in the frame's own coordinates and it moves
    // with the frame.
    const ae::Size frame = bossBarFrame->contentSize();
    bossBar->setPosition(frame.width / 2 - 8, frame.height / 2 + 3.3f);
    bossBarFrame->addChild(bossBar);
}

ae::Sprite* AreaScene::addCover(int z, ae::Vec2 at) {
    ae::Sprite* cover = Clouds::clouds();
    cover->setPosition(at);
    addChild(cover, z);
    sceneNodes->addUnique(cover);
    return cover;
}

// Ticks 1, 2 and 3 add covers at z 1, 0 and -1, each behind the one before. The first tick also
// starts addTrees, whose first call comes 2 s later, about 2.55 s into the scene.
void AreaScene::addClouds(float) {
    introCloudCount += 1;
    if (introCloudCount == 1) schedule("addTrees", [this](float dt) { addTrees(dt); }, 2.0f);

    ae::Sprite* cover = addCover(2 - introCloudCount, content_.coverPosition);
    cover->setScale(0);
    cover->runAction(ae::ScaleTo::create(0.8, 1));
    // Parting starts at 0.7 s, shortly before the 0.8 s growth ends, so the cover does not stand
    // still in between.
    cover->runAction(ae::Sequence::create({ae::Delay::create(0.7), callOn(&AreaScene::cloudsAction)}));
    for (ae::Node* cloud : cover->children()) {
        cloud->setOpacity(0);
        cloud->runAction(ae::FadeIn::create(0.3));
    }

    if (introCloudCount == 3) unschedule("addClouds");
}

void AreaScene::cloudsAction(ae::Node* cover) {
    // The cover itself is an invisible carrier and stays; its clouds drift out and go.
    const std::vector<ae::Node*> clouds = cover->children();
    // A cloud tagged 6 takes entry 5 and drifts 150 up; one with a tag outside 1 to 8 fades in
    // place. The move ends at 0.8 s, well before the 1.7 s fade, after which removeSprite takes
    // the cloud out.
    for (ae::Node* cloud : clouds) {
        const int tag = cloud->tag();
        if (tag >= 1 && tag <= 8) cloud->runAction(ae::MoveBy::create(0.8, kCloudPush[tag - 1]));
        cloud->runAction(ae::Sequence::create({ae::FadeOut::create(1.7), callOn(&AreaScene::removeSprite)}));
    }
}

// Makes an object shootable. Calling it again for the same object is harmless, because the lists
// refuse duplicates. A node that is no obstacle is accepted too and skips the kind rules.
void AreaScene::addObject(ae::Node* object) {
    if (!shootables) return;
    const Obstacles* o = Obstacles::of(object);
    if (o && (o->kind() == contentKinds_.miniBoss || o->kind() == contentKinds_.boss)) {
        // A destroyed mini-boss or boss never comes back.
        if (o->hitPoints <= 0) return;
        blastables->addUnique(object);
    }
    shootables->addUnique(object);
    if (o && kinds::among(contentKinds_.hazardsUntilShootable, o->kind())) balloonHazards->remove(object);
}

// The counterpart of addObject: the object has come too near to be shot and may now touch the
// balloon. One that no longer carries the live tag leaves shootables without becoming a hazard.
// The hook comes last, so an area sees the lists already changed.
void AreaScene::reorderChildFunc(ae::Node* object) {
    if (!shootables) return;
    shootables->remove(object);
    if (object->tag() == tagLive) balloonHazards->addUnique(object);
    atBalloonDepth(object);
}

// Ends the danger to the balloon only; the node stays in the scene and in its other lists.
void AreaScene::removeObject(ae::Node* object) {
    if (balloonHazards) balloonHazards->remove(object);
}

// The one full way out for a node. It leaves the lists first and its parent last, because its
// children are still read in between and the parent may hold the last reference. After the lists
// are released it still takes the node out of the tree.
void AreaScene::removeSprite(ae::Node* node) {
    for (ae::Array* list : {shootables, balloonHazards, sceneNodes, playerShots, pickups, blastables})
        if (list) list->remove(node);
    // A pickup rides on its wreck but is listed on its own: untaken, it leaves with the wreck.
    if (sceneNodes)
        for (ae::Node* child : node->children()) sceneNodes->remove(child);
    node->removeFromParent(true);
}

// Proportional to the distance: points 240 apart give 50, and equal points give 0.
float AreaScene::getSpeed(ae::Vec2 from, ae::Vec2 to) const { return from.distance(to) / 4.8f; }

void AreaScene::balloonSFX() { ae::AudioEngine::instance().playEffect("flying.mp3"); }

// Input, callbacks and actions stop before any node goes, so nothing scheduled runs on a
// half-dismantled scene. The lists are still needed after the children are gone and are released
// after the walk.
void AreaScene::onExit() {
    setKeypadEnabled(false);
    setAccelerometerEnabled(false);
    setTouchEnabled(false);
    unscheduleAllCallbacks();
    stopAllActions();
    removeAllChildren(true);

    // This reaches the ground objects inside the ground layer too.
    for (ae::Array* list : {shootables, balloonHazards, sceneNodes, playerShots, pickups, blastables}) {
        if (!list) continue;
        // Walks a copy, so a change to the list during a removal cannot upset the loop. A node in
        // several lists gets this call more than once.
        for (ae::Ref* member : list->snapshot()) static_cast<ae::Node*>(member)->removeFromParent(true);
    }
    // Every list goes with the scene, so nothing it held outlives it.
    releaseLists();

    ae::TextureCache::instance().removeAllTextures();
    // The textures go on each exit, but the sprite frames only when they are not kept; a sheet
    // name with "%d" gets the pilot's number, so pilot must still hold this run's value.
    if (!keepSheets) {
        for (const std::string& sheet : content_.sheets)
            ae::SpriteFrameCache::instance().removeSpriteFramesFromFile(pieces::format(sheet, pilot));
    }

    // Leaving an area with the tutorial in any way ends the tutorial for good.
    if (content_.firstRunTutorial) {
        ae::KeyValueStore& store = ae::KeyValueStore::shared();
        // Writes and flushes only while the flag is unset, so later exits leave the store alone.
        if (!store.getBool(keys::QcoinTutorial, false)) {
            store.setBool(keys::QcoinTutorial, true);
            store.flush();
        }
    }

    ae::Layer::onExit();
}

// Nulling each pointer makes a second call harmless and gives late calls the null they test for.
// The lists are emptied before the release, so their members are let go even if something else
// still holds the array.
void AreaScene::releaseLists() {
    for (ae::Array** list : {&shootables, &balloonHazards, &sceneNodes, &playerShots, &pickups, &blastables}) {
        if (!*list) continue;
        (*list)->removeAll();
        (*list)->release();
        *list = nullptr;
    }
}
