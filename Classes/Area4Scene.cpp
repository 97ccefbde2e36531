#include "Classes/Area4Scene.h"

#include "Classes/Area4Tables.h"
#include "Classes/Obstacles/Bosses.h"
#include "Classes/PieceActions.h"

#include <string>

namespace {

ae::Action* after(double seconds, ae::Action* then) { return ae::Sequence::create({ae::Delay::create(seconds), then}); }

// The fortress's smoke plumes, in the middle layer's own coordinates.
struct Plume {
    ae::Vec2 at;
    float scale;
    float frameDelay;
};
constexpr Plume kPlumes[3] = {{{171, 143}, 1.0f, 0.2f}, {{420, 119}, 0.7f, 0.18f}, {{565, 130}, 0.85f, 0.22f}};

} // namespace

Area4Scene* Area4Scene::create() { return adopt(new Area4Scene()); }

ae::Scene* Area4Scene::scene() { return wrap(create()); }

const AreaContent& Area4Scene::area4Content() {
    static const AreaContent content = [] {
        AreaContent c;
        c.area = 4;
        c.nextArea = 5;
        c.sky = {"game_bg1.png", {240, 210}, -23};
        c.far = {"game_bg2.png", {240, 150}, -20};
        c.mid = {"game_bg3.png", {240, 108}, -20};
        c.ground = {"game_bg4.png", {240, 80}, -5};
        c.groundFrames = {"game_bg4.png", "game_bg5.png", "game_bg6.png"};
        c.groundFrameDelay = 0.105f;
        // The far hills move less with the tilt than elsewhere.
        c.farTiltRise = -3;
        // The cover of the first frame stands lower than the three that follow.
        c.firstCoverPosition = ae::Vec2{240, 80};
        c.coverPosition = {240, 120};
        c.sheets = {"Area4Elems.plist", "Obstacle4Elems.plist", "Balloon%dElems.plist", "EffectElems.plist"};
        c.miniBossKind = "MiniBoss4";
        c.bossKind = "Boss4";
        c.miniBossBarDivisor = 35;
        c.bossBarDivisor = 65;
        c.stopMusicOnEnter = true;
        c.groundExplosionKinds = {"LandObstacle1", "LandObstacle2", "LandObstacle3", "LandObstacle4",
                                  "LandObstacle5", "LandObstacle6", "Box"};
        c.deathBlasts = {{{-90, 15}}, {{90, 15}}, {{0, -20}}, {{-40, 30}}, {{40, 30}}, {{0, 20}}};
        area4::addRules(c);
        return c;
    }();
    return content;
}

void Area4Scene::onEnter() {
    bossGun = 1;
    shotHitMode = 1;
    bossEntering = false;
    AreaScene::onEnter();
}

void Area4Scene::addSceneryExtras() {
    // Smoke over the distant fortress, moving and turning with the middle layer; in no list.
    for (const Plume& p : kPlumes) {
        ae::Sprite* plume = pieces::frameSprite("lsmoke1.png");
        plume->setPosition(p.at);
        plume->setScale(p.scale);
        plume->runAction(
            ae::RepeatForever::create(ae::Animate::create(pieces::numberedAnimation("lsmoke%d.png", 1, 3, p.frameDelay))));
        midLayer->addChild(plume, -1);
    }
}

const HitTable& Area4Scene::hazardTableNow() const {
    return shotHitMode == 1 ? content().hazardTable : area4::blastingHazardTable();
}

void Area4Scene::deathBlastExtras(ae::Node* boss) {
    // The gun swings on after the kill until the first blast.
    for (ae::Node* gun : boss->childrenWithTag(bossparts::kBoss4Gun)) gun->stopAllActions();
}

void Area4Scene::queueDecoration() {
    queueSkyLanes();
    runAction(call(&Area4Scene::addFBalloon2));
    runAction(call(&Area4Scene::addMovingObjects));
}

void Area4Scene::scheduleDecoration() {
    schedule("addMovingObjects", [this](float) { addMovingObjects(); }, 0.4f);
}

void Area4Scene::addMovingObjects() {
    static const char* const kFrames[4] = {"rock2.png", "grass2.png", "skull.png", "rock1.png"};
    const unsigned k = ae::arc4random() & 3;
    bool flipped = (ae::arc4random() & 1) == 1;
    const unsigned lane = ae::arc4random() % 5;
    std::string frame = kFrames[k];
    // Grass on the outer lanes is the long kind, facing the road; in the middle it gives way to a rock.
    if (k == 1 && lane != 3 && lane != 4) {
        frame = lane == 0 ? "rock2.png" : "grass1.png";
        flipped = lane == 2;
    }
    placeDecoration(frame, flipped, decorationLane(lane));
}

void Area4Scene::addFBalloon2() {
    if (leavingScene) return;
    int seconds = 0;
    for (float startOffset : {480.0f, 495.0f}) {
        const float y = 200.0f + static_cast<float>(ae::arc4random() % 50);
        ae::Sprite* flyer = pieces::frameSprite("flyingballoon2.png");
        const float w = flyer->contentSize().width;
        const ae::Vec2 start{w / 2 + startOffset, y};
        flyer->setScale(0.7f);
        flyer->setPosition(start);
        addChild(flyer, -21);
        sceneNodes->addUnique(flyer);
        seconds = static_cast<int>(getSpeed(start, {120, y}));
        flyer->runAction(
            ae::Sequence::create({ae::MoveTo::create(seconds / 5, {-w / 2, y}), callOn(&AreaScene::removeSprite)}));
    }
    // The next pair waits on the scene, timed from the second flyer.
    runAction(after(seconds / 9, call(&Area4Scene::addFBalloon2)));
}
