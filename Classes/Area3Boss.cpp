// Area 3's fights: the mini-boss that sways over the sea and drops four-ball volleys, and the boss
// that comes down to fight in two phases, first with missile pairs from three guns, then, lower on
// the water, with four-shot volleys from four gun rows and a crate every second; the damage marks
// of both.
#include "Classes/Area3Scene.h"

#include "Classes/Obstacles/Bosses.h"
#include "Classes/Obstacles/MiniBosses.h"
#include "Classes/Obstacles/ObstacleParts.h"
#include "Classes/Obstacles/Projectiles.h"
#include "Classes/PieceActions.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"

#include <algorithm>

namespace {

ae::Action* after(double seconds, ae::Action* then) {
    return ae::Sequence::create({ae::Delay::create(seconds), then});
}

// The mini-boss's four muzzles and how far each ball drifts sideways on its way down.
struct Muzzle {
    ae::Vec2 at;
    float drift;
};
constexpr Muzzle kMiniBossMuzzles[4] = {
    {{-45, -22}, -100}, {{8, -22}, 100}, {{-26, -65}, -25}, {{-14, -65}, 25}};

// The boss's three guns of the first phase, each with the muzzles of its two missiles.
constexpr ae::Vec2 kGuns[3][2] = {
    {{-117, -108}, {-102, -108}}, {{-43, -75}, {-28, -75}}, {{3, -75}, {18, -75}}};

// The boss's four gun rows of the second phase: the x of each shot's muzzle, and the row's height.
struct GunRow {
    float x[4];
    float y;
};
constexpr GunRow kGunRows[4] = {{{-140, -118, -96, -74}, 14},
                                {{-40, -18, 4, 26}, 14},
                                {{-138, -117, -97, -76}, 36},
                                {{-38, -17, 3, 24}, 36}};
// How far each shot of a volley drifts sideways.
constexpr float kVolleyDrift[4] = {-70, -20, 20, 70};

Area3Scene& area(AreaScene& s) {
    return static_cast<Area3Scene&>(s);
}

// An overlay laid over the boss's centre.
void overlay(ae::Node* boss, const char* frame) {
    ae::Sprite* mark = pieces::frameSprite(frame);
    mark->setPosition(parts::fromCentre(boss, 0, 0));
    boss->addChild(mark, 9);
}

void stopParts(ae::Node* boss, int tag) {
    for (ae::Node* part : boss->childrenWithTag(tag))
        part->stopAllActions();
}

void moveParts(ae::Node* boss, int tag, double seconds, ae::Vec2 by) {
    for (ae::Node* part : boss->childrenWithTag(tag))
        part->runAction(ae::MoveBy::create(seconds, by));
}

using Mark = DamageStep::Mark;

const std::vector<DamageStep>& miniBossSteps() {
    static const std::vector<DamageStep> steps = {
        {27, Mark::Smoke, {25, 0}, 0.8f, 1},
        {22, Mark::Fire, {50, 25}, 0.7f, 1},
        {18,
         Mark::Other,
         {},
         1,
         0,
         [](AreaScene&, ae::Node* m) { pieces::showFrame(m, "balloobstacle5_2.png", 0.1f); }},
        {12, Mark::Smoke, {-15, 40}, 0.7f, 2},
        {9, Mark::Fire, {-45, 25}, 0.7f, 1},
        {6, Mark::Smoke, {78, 40}, 0.7f, 2},
        {3, Mark::Fire, {0, -40}, 0.6f, 2},
    };
    return steps;
}

// Highest first; the phase change comes before the marks of its count.  Smoke sits over the fire,
// both over the overlays.
const std::vector<DamageStep>& bossSteps() {
    using namespace bossparts;
    static const std::vector<DamageStep> steps = {
        {60, Mark::Smoke, {-55, -40}, 0.63f, 12},
        {54, Mark::Smoke, {95, -68}, 0.6f, 12},
        {54, Mark::Fire, {100, 10}, 0.6f, 11},
        {54, Mark::Other, {}, 1, 0, [](AreaScene&, ae::Node* b) { overlay(b, "boss3_d1.png"); }},
        {48, Mark::Fire, {-150, -40}, 0.65f, 11},
        {42, Mark::Smoke, {-168, 40}, 0.65f, 12},
        {36,
         Mark::Other,
         {},
         1,
         0,
         [](AreaScene&, ae::Node* b) {
             // The splash keeps pulsing under its new picture.
             for (ae::Node* splash : b->childrenWithTag(kBoss3Splash)) {
                 pieces::showFrame(splash, "boss3_w2.png", 0.1f);
                 splash->runAction(ae::ScaleTo::create(0.1, 0.8f));
             }
         }},
        {36, Mark::Fire, {20, -25}, 0.68f, 11},
        {30, Mark::Other, {}, 1, 0, [](AreaScene& s, ae::Node* b) { area(s).switchToPhase2(b); }},
        {30, Mark::Smoke, {-120, -60}, 0.7f, 12},
        {30,
         Mark::Other,
         {},
         1,
         0,
         [](AreaScene&, ae::Node* b) {
             stopParts(b, kBoss3Wall);
             overlay(b, "boss3_d2.png");
         }},
        {27, Mark::Other, {}, 1, 0, [](AreaScene&, ae::Node* b) { stopParts(b, kBoss3Gear); }},
        {27, Mark::Fire, {-90, -10}, 0.63f, 11},
        {24,
         Mark::Other,
         {},
         1,
         0,
         [](AreaScene&, ae::Node* b) {
             moveParts(b, kBoss3Body, 0.5, {-50, 0});
         }},
        {24, Mark::Smoke, {70, 38}, 0.66f, 12},
        {18,
         Mark::Other,
         {},
         1,
         0,
         [](AreaScene&, ae::Node* b) {
             stopParts(b, kBoss3Top);
             overlay(b, "boss3_d3.png");
         }},
        {12, Mark::Fire, {-180, 70}, 0.7f, 11},
        {6, Mark::Smoke, {-185, 110}, 0.75f, 12},
        {3, Mark::Fire, {80, 90}, 0.55f, 11},
    };
    return steps;
}

} // namespace

// --- The mini-boss ---

void Area3Scene::addMiniBoss() {
    if (runOver) return;
    slideHudForBoss();
    Obstacles* miniBoss = MiniBoss3::miniBoss();
    if (!miniBoss) {
        miniBossGone();
        return;
    }
    // From just off the right edge at the top.
    enterMiniBoss(miniBoss, {miniBoss->contentSize().width / 2 + 480, 320}, 0.88f, {400, 220},
                  callOn(&Area3Scene::balloonObstacle5Action));
}

void Area3Scene::balloonObstacle5Action(ae::Node* miniBoss) {
    // Over the middle to the left and back on 4 s arcs: 16 s a cycle.
    swayMiniBoss(miniBoss, 4);
    // The first volley comes the moment it arrives.
    miniBoss->runAction(ae::RepeatForever::create(
        ae::Sequence::create({callOn(&Area3Scene::addCannonBall5), ae::Delay::create(1.25)})));
}

void Area3Scene::addCannonBall5(ae::Node* miniBoss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    for (const Muzzle& m : kMiniBossMuzzles)
        fireCannonBall(miniBoss, m.at, 0.6f, 0, {m.drift, 200}, {m.drift, -320});
}

// --- The boss ---

void Area3Scene::addBoss() {
    if (runOver) return;
    Obstacles* boss = Boss3::boss();
    if (!boss) {
        loseWithoutBoss();
        return;
    }
    enterBoss(boss, {270, 500}, -10);
    // It comes in with the first phase's boxes.
    bossPhase = 1;
    boss->setScale(0.95f);
    // Down into view in 8 s, then shootable and firing a second later.
    boss->runAction(
        ae::Sequence::create({ae::MoveTo::create(8, {270, 270}), ae::Delay::create(1),
                              callOn(&AreaScene::addObject), call(&Area3Scene::bossAction1Func)}));
}

void Area3Scene::bob(ae::Node* boss) {
    boss->runAction(ae::RepeatForever::create(
        ae::Sequence::create({ae::MoveBy::create(0.8, {0, 10}), ae::MoveBy::create(0.8, {0, -10})})));
}

void Area3Scene::bossAction1Func() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    resumePlayerFire();
    bossLoop1 = boss->runAction(ae::RepeatForever::create(
        ae::Sequence::create({ae::Delay::create(1.5), callOn(&Area3Scene::addCannonBall6a)})));
    bob(boss);
}

void Area3Scene::addCannonBall6a(ae::Node* boss) {
    ae::AudioEngine::instance().playEffect("missile.mp3");
    const int bx = static_cast<int>(playerBalloon->x());
    const int by = static_cast<int>(playerBalloon->y());
    const float s = boss->scale();
    const ae::Vec2 band = aimEnd(aimBand(static_cast<float>(by)));
    const bool right = bx > 240;
    const auto& gun = kGuns[std::clamp(bossGun, 1, 3) - 1];
    for (int k = 0; k < 2; ++k) {
        const ae::Vec2 muzzle = gun[k];
        addPuff(boss, parts::fromCentre(boss, muzzle.x, muzzle.y), 0.8f, 0.1);
        Obstacles* missile = ObstacleProjectiles::Projectile();
        if (!missile) continue;
        missile->setScale(s / 6);
        addChild(missile, boss->zOrder() + 5, tagLive);
        sceneNodes->addUnique(missile);
        missile->setPosition(boss->x() + muzzle.x * s, boss->y() + muzzle.y * s);
        // The second of a pair always lands 15 further right.
        const float shift = 15.0f * static_cast<float>(k);
        const ae::Vec2 end{right ? shift + band.x : shift - band.x, band.y};
        if (boss->x() - 30 > static_cast<float>(bx)) missile->setFlipX(true);
        missile->runAction(ae::ScaleTo::create(1, 1));
        missile->runAction(ae::Sequence::create(
            {ae::BezierBy::create(1, {20, -20}, {0, 0}, end), callOn(&AreaScene::removeSprite)}));
        missile->runAction(after(0.615, callOn(&AreaScene::reorderChildFunc)));
    }
    bossGun = bossGun >= 3 ? 1 : bossGun + 1;
}

void Area3Scene::switchToPhase2(ae::Node* boss) {
    // The first phase's loop, the bob and any waiting hit go; a hit's way back returns.
    restartBoss(boss);
    boss->runAction(
        ae::Sequence::create({ae::MoveTo::create(2, {270, 170}), call(&Area3Scene::bossAction2Func)}));
    boss->runAction(ae::ScaleTo::create(3, 0.93f));
    moveParts(boss, bossparts::kBoss3Body, 1.8, {0, -90});
    moveParts(boss, bossparts::kBoss3Lower, 1.8, {0, 85});
}

void Area3Scene::bossAction2Func() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    bossPhase = 2;
    bossLoop2 = boss->runAction(ae::RepeatForever::create(
        ae::Sequence::create({ae::Delay::create(1.25), callOn(&Area3Scene::addCannonBall6b)})));
    // The first crate comes at once; crates roll down the sea lanes, numbered for the drops.
    bossLoop3 = boss->runAction(ae::RepeatForever::create(
        ae::Sequence::create({call(&AreaScene::addMovingBox), ae::Delay::create(1)})));
    bob(boss);
}

void Area3Scene::addCannonBall6b(ae::Node* boss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    const float s = boss->scale();
    const GunRow& row = kGunRows[std::clamp(bossGun, 1, 4) - 1];
    for (int i = 0; i < 4; ++i) {
        const ae::Vec2 muzzle{row.x[i], row.y};
        addPuff(boss, parts::fromCentre(boss, muzzle.x, muzzle.y), 0.85f, 0.1);
        Obstacles* shot = ObstacleProjectiles::Projectile3();
        if (!shot) continue;
        shot->setScale(s / 15);
        addChild(shot, 1, tagLive);
        sceneNodes->addUnique(shot);
        // The balloon is re-ordered last among its equals, so it stays in front of the shot.
        reorderChild(playerBalloon, 2);
        shot->setPosition(boss->x() + muzzle.x * s, boss->y() + muzzle.y * s);
        const float drift = kVolleyDrift[i];
        shot->runAction(ae::ScaleTo::create(1.5, 1));
        shot->runAction(ae::Sequence::create({ae::BezierBy::create(1.5, {0, 0}, {drift, 270}, {drift, -320}),
                                              callOn(&AreaScene::removeSprite)}));
        shot->runAction(after(0.8, callOn(&AreaScene::reorderChildFunc)));
    }
    bossGun = bossGun >= 4 ? 1 : bossGun + 1;
}

void Area3Scene::obstacleDamage(ae::Node* miniBoss) {
    applyDamage(miniBoss, miniBossSteps(), miniBossMarksDone);
}

void Area3Scene::bossDamage(ae::Node* boss) {
    applyDamage(boss, bossSteps(), bossStepsDone);
}
