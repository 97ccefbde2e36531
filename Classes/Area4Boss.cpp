// Area 4's fights: the mini-boss's sway and volleys, and the boss that rises from behind the ground,
// fires lobbed balls, then aimed missiles, then swings its gun at four ground points while dropping
// crates; the damage marks of both.
#include "Classes/Area4Scene.h"

#include "Classes/Obstacles/Bosses.h"
#include "Classes/Obstacles/MiniBosses.h"
#include "Classes/Obstacles/ObstacleParts.h"
#include "Classes/Obstacles/Projectiles.h"
#include "Classes/PieceActions.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"

#include <array>

namespace {

ae::Action* after(double seconds, ae::Action* then) { return ae::Sequence::create({ae::Delay::create(seconds), then}); }

// Up and down by 10 points, 1.6 s a cycle, forever.
ae::Action* bob() {
    return ae::RepeatForever::create(
        ae::Sequence::create({ae::MoveBy::create(0.8, {0, 10}), ae::MoveBy::create(0.8, {0, -10})}));
}

// A new look for the body only; the parts keep theirs.
void showFrame(ae::Node* node, const char* frame) { pieces::showFrame(node, frame, 0.1f); }

using Mark = DamageStep::Mark;

const std::vector<DamageStep>& miniBossSteps() {
    static const std::vector<DamageStep> steps = {
        {27, Mark::Other, {}, 1, 0, [](AreaScene&, ae::Node* m) { showFrame(m, "balloobstacle5_2.png"); }},
        {25, Mark::Smoke, {70, 2}, 0.8f, 1},
        {21, Mark::Fire, {90, -10}, 0.7f, 1},
        {18, Mark::Smoke, {20, 5}, 0.7f, 1},
        {15, Mark::Fire, {-5, -30}, 0.75f, 2},
        {12, Mark::Smoke, {30, -10}, 0.6f, 1},
        {8, Mark::Fire, {90, -5}, 0.8f, 0},
        {4, Mark::Fire, {50, -30}, 0.75f, 2},
    };
    return steps;
}

// Highest first; the phase changes fall between the marks.
const std::vector<DamageStep>& bossSteps() {
    static const std::vector<DamageStep> steps = {
        {56, Mark::Smoke, {-20, 30}, 1, 2},
        {49, Mark::Fire, {90, 35}, 1, 1},
        {42, Mark::Other, {}, 1, 0, [](AreaScene&, ae::Node* b) { showFrame(b, "boss4_2.png"); }},
        {40, Mark::Other, {}, 1, 0,
         [](AreaScene& s, ae::Node* b) { s.callFrom(b, &Area4Scene::bossAction2Func); }},
        {35, Mark::Smoke, {75, 2}, 0.9f, 2},
        {28, Mark::Fire, {-40, 60}, 0.8f, 1},
        {21, Mark::Smoke, {70, 85}, 0.7f, 2},
        {20, Mark::Other, {}, 1, 0,
         [](AreaScene& s, ae::Node* b) { s.callFrom(b, &Area4Scene::bossAction3Func); }},
        {14, Mark::Fire, {-90, 40}, 0.6f, 1},
        {7, Mark::Smoke, {20, 90}, 0.5f, 0},
        {3, Mark::Fire, {-40, 30}, 0.7f, 1},
    };
    return steps;
}

// The last phase's four shots of a gun cycle, by `bossGun`.
struct GunShot {
    float angle;
    ae::Vec2 muzzle, target;
    double seconds;
};
constexpr std::array<GunShot, 4> kGunShots = {{
    {50, {-25, -45}, {50, 50}, 0.5},
    {0, {0, -55}, {240, 50}, 0.6},
    {-50, {30, -45}, {430, 50}, 0.5},
    {0, {0, -55}, {240, 50}, 0.6},
}};

} // namespace

// --- The mini-boss ---

void Area4Scene::addMiniBoss() {
    if (runOver) return;
    slideHudForBoss();
    Obstacles* miniBoss = MiniBoss4::miniBoss();
    if (!miniBoss) {
        miniBossGone();
        return;
    }
    // Always from beyond the right edge.
    enterMiniBoss(miniBoss, {miniBoss->contentSize().width / 2 + 480, 320}, 0.6f, {400, 220},
                  callOn(&Area4Scene::balloonObstacle5Action));
}

void Area4Scene::balloonObstacle5Action(ae::Node* miniBoss) {
    swayMiniBoss(miniBoss);
    // The first volley comes the moment it arrives.
    miniBoss->runAction(
        ae::RepeatForever::create(ae::Sequence::create({callOn(&Area4Scene::addCannonBall5), ae::Delay::create(2)})));
}

void Area4Scene::addCannonBall5(ae::Node* miniBoss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    for (ae::Vec2 muzzle : {ae::Vec2{-112, -18}, ae::Vec2{112, -18}, ae::Vec2{-45, -22}, ae::Vec2{45, -22}})
        fireCannonBall(miniBoss, muzzle, 0.8f, 0, {0, 200}, {0, -320});
}

void Area4Scene::obstacleDamage(ae::Node* miniBoss) { applyDamage(miniBoss, miniBossSteps(), miniBossMarksDone); }

// --- The boss's entry ---

void Area4Scene::addBoss() {
    if (runOver) return;
    Obstacles* boss = Boss4::boss();
    if (!boss) {
        loseWithoutBoss();
        return;
    }
    bossEntering = true;
    // The ground comes back level and centred, and stays there while the boss rises behind it.
    groundLayer->runAction(ae::MoveTo::create(0.3, {240, 80}));
    groundMirror->runAction(ae::MoveTo::create(0.3, {240, 80}));
    groundLayer->runAction(ae::RotateTo::create(0.3, 0));
    boss->setScale(0.1f);
    enterBoss(boss, {240, 20}, -10);

    // Up from behind the ground in 7 s, in front of it at 8.5 s, then up to its place by 10.5 s.
    boss->runAction(ae::Sequence::create({ae::ScaleTo::create(8, 0.4f), ae::Delay::create(0.5),
                                          call(&Area4Scene::reorderBoss), ae::ScaleTo::create(2, 0.65f)}));
    boss->runAction(ae::Sequence::create({ae::MoveTo::create(7, {240, 145}), ae::Delay::create(1.5),
                                          ae::MoveTo::create(2, {240, 220}), callOn(&AreaScene::addObject),
                                          call(&Area4Scene::bossAction1Func)}));
    // The rotors unfold and the fires light as it clears the ground.
    for (ae::Node* rotor : boss->childrenWithTag(bossparts::kBoss4Rotor))
        rotor->runAction(after(8, ae::RotateTo::create(0.5, 0)));
    for (ae::Node* fire : boss->childrenWithTag(bossparts::kBoss4Fire)) fire->runAction(after(8, ae::FadeIn::create(0.5)));
}

void Area4Scene::reorderBoss() {
    if (ae::Node* boss = bossNode.get()) reorderChild(boss, groundLayer->zOrder() + 1);
}

// --- The three phases ---

void Area4Scene::bossAction1Func() {
    bossEntering = false;
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    bossPhase = 1;
    resumePlayerFire(FireRestart::AtOnce);
    bossLoop1 = boss->runAction(ae::RepeatForever::create(
        ae::Sequence::create({ae::Delay::create(1.5), callOn(&Area4Scene::addCannonBall6a)})));
    boss->runAction(bob());
}

void Area4Scene::addCannonBall6a(ae::Node* boss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    fireCannonBall(boss, {-85, -13}, 1, 0, {-40, 200}, {-40, -320}, 2.5f);
    fireCannonBall(boss, {88, -13}, 1, 0, {40, 200}, {40, -320}, 2.5f);
}

void Area4Scene::bossAction2Func() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    bossPhase = 2;
    bossLoop2 = boss->runAction(ae::RepeatForever::create(
        ae::Sequence::create({ae::Delay::create(1.25), callOn(&Area4Scene::addCannonBall6b)})));
    boss->stopAction(bossLoop1);
    // A second bob on top of the first.
    boss->runAction(bob());
}

void Area4Scene::addCannonBall6b(ae::Node* boss) {
    ae::AudioEngine::instance().playEffect("missile.mp3");
    const int bx = static_cast<int>(playerBalloon->x());
    const int by = static_cast<int>(playerBalloon->y());
    const float s = boss->scale();
    // Towards the player's side, at the player's height band; the second one lands 40 further right.
    const ae::Vec2 band = aimEnd(aimBand(static_cast<float>(by)));
    const float side = bx > 240 ? 1.0f : -1.0f;
    const bool mirrored = boss->x() - 30 > static_cast<float>(bx);
    for (const auto& [muzzle, added] : {std::pair{ae::Vec2{-20, 45}, 0.0f}, std::pair{ae::Vec2{25, 45}, 40.0f}}) {
        addPuff(boss, parts::fromCentre(boss, muzzle.x, muzzle.y), 0.8f, 0.1);
        Obstacles* missile = ObstacleProjectiles::Projectile();
        if (!missile) continue;
        missile->setScale(s / 6);
        missile->setPosition(boss->x() + muzzle.x * s, boss->y() + muzzle.y * s);
        missile->setFlipX(mirrored);
        addChild(missile, boss->zOrder() + 5, tagLive);
        sceneNodes->addUnique(missile);
        missile->runAction(ae::Sequence::create({ae::BezierBy::create(1, {20, -20}, {0, 0}, {band.x * side + added, band.y}),
                                                 callOn(&AreaScene::removeSprite)}));
        missile->runAction(ae::ScaleTo::create(1, 1));
        missile->runAction(after(0.615, callOn(&AreaScene::reorderChildFunc))); // 61.5 % of the flight
    }
}

void Area4Scene::bossAction3Func() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    bossPhase = 3;
    for (ae::Node* fire : boss->childrenWithTag(bossparts::kBoss4Fire)) {
        fire->runAction(ae::MoveBy::create(0.5, {0, 20}));
        fire->runAction(ae::ScaleTo::create(0.5, 1, 0.7f));
    }
    // The gun swings through four quarters of 1.6 s, recoiling at the end of each turn.
    for (ae::Node* gun : boss->childrenWithTag(bossparts::kBoss4Gun)) {
        std::vector<ae::Action*> swing;
        for (const GunShot& shot : kGunShots) {
            swing.push_back(ae::Delay::create(0.8));
            swing.push_back(ae::RotateTo::create(0.5, shot.angle));
            swing.push_back(ae::ScaleTo::create(0.1, 1, 0.9f));
            swing.push_back(ae::ScaleTo::create(0.2, 1, 1));
        }
        gun->runAction(ae::RepeatForever::create(ae::Sequence::create(swing)));
    }
    // A shot as each recoil squash ends: 6.4 s a cycle, like the gun's.
    boss->runAction(ae::RepeatForever::create(ae::Sequence::create(
        {ae::Delay::create(1.4), callOn(&Area4Scene::addCannonBall6c), ae::Delay::create(1.6),
         callOn(&Area4Scene::addCannonBall6c), ae::Delay::create(1.6), callOn(&Area4Scene::addCannonBall6c),
         ae::Delay::create(1.6), callOn(&Area4Scene::addCannonBall6c), ae::Delay::create(0.2)})));
    // The first crate falls at once.
    bossLoop3 =
        boss->runAction(ae::RepeatForever::create(ae::Sequence::create({call(&Area4Scene::addBox), ae::Delay::create(1)})));
    boss->stopAction(bossLoop2);
}

void Area4Scene::addCannonBall6c(ae::Node* boss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    // From now on every enemy shot touches through a blast's wide box.
    shotHitMode = 2;
    const GunShot& shot = kGunShots[static_cast<std::size_t>((bossGun - 1) & 3)];
    bossGun = bossGun % 4 + 1;
    addPuff(boss, parts::fromCentre(boss, shot.muzzle.x, shot.muzzle.y), 1, 0);
    Obstacles* ball = ObstacleProjectiles::Projectile2();
    if (!ball) return;
    const float s = boss->scale();
    ball->setScale(s / 1.5f);
    ball->setPosition(boss->x() + shot.muzzle.x * s, boss->y() + shot.muzzle.y * s);
    addChild(ball, 1, tagLive);
    sceneNodes->addUnique(ball);
    reorderChild(playerBalloon, 2);
    // No hazard in flight: it bursts where it lands.
    ball->runAction(ae::ScaleTo::create(1, 1));
    ball->runAction(ae::Sequence::create(
        {ae::MoveTo::create(shot.seconds, shot.target), callOn(&Area4Scene::cannonBallExplosion)}));
}

void Area4Scene::cannonBallExplosion(ae::Node* ball) {
    ae::AudioEngine::instance().playEffect("boss_mine_explosion.mp3");
    ball->stopAllActions();
    ball->setRotation(0);
    ball->runAction(ae::Animate::create(pieces::numberedAnimation("cball_ex%d.png", 1, 4, 0.1f)));
    ball->runAction(after(0.1, ae::MoveBy::create(0.2, {0, 20})));
    ball->runAction(after(0.2, ae::FadeOut::create(0.2)));
    // Dangerous from 0.2 s to 0.4 s of the blast.
    ball->runAction(after(0.2, callOn(&AreaScene::reorderChildFunc)));
    ball->runAction(ae::Sequence::create(
        {ae::Delay::create(0.4), callOn(&AreaScene::removeObject), callOn(&AreaScene::removeSprite)}));
}

void Area4Scene::addBox() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    // Behind the ground and the boss; it lands as a crate rolling in on the ground.  It moves with
    // the game, so the pause freezes it.
    ae::Sprite* box = pieces::frameSprite("box.png");
    box->setPosition(boss->position());
    box->setScale(0.5f);
    addChild(box, -10);
    sceneNodes->addUnique(box);
    box->runAction(ae::RotateTo::create(0.6, 180));
    box->runAction(ae::Sequence::create(
        {ae::MoveBy::create(0.8, {0, -250}), call(&AreaScene::addMovingBox), callOn(&AreaScene::removeSprite)}));
}

void Area4Scene::bossDamage(ae::Node* boss) { applyDamage(boss, bossSteps(), bossStepsDone); }
