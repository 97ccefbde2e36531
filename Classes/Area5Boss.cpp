// Area 5's two fights: the mini-boss with its four-shell volleys, and the boss that rises from
// below and fights with twin machine guns, then lobbed shell pairs, then two missile launchers and
// a shell from its top; the damage marks of both, with the boss's phase changes among them.
#include "Classes/Area5Scene.h"

#include "Classes/Obstacles/Bosses.h"
#include "Classes/Obstacles/MiniBosses.h"
#include "Classes/Obstacles/ObstacleParts.h"
#include "Classes/Obstacles/Projectiles.h"
#include "Classes/PieceActions.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"

namespace {

ae::Action* after(double seconds, ae::Action* then) {
    return ae::Sequence::create({ae::Delay::create(seconds), then});
}

using arcs::back;
using Mark = DamageStep::Mark;

const std::vector<DamageStep>& miniBossSteps() {
    static const std::vector<DamageStep> steps = {
        {36, Mark::Fire, {-15, -30}, 0.75f, 2},
        {32, Mark::Smoke, {95, 20}, 0.8f, 1},
        {28, Mark::Fire, {-50, 50}, 0.7f, 0},
        {24, Mark::Smoke, {-20, 5}, 0.7f, 1},
        {20,
         Mark::Other,
         {},
         1,
         0,
         [](AreaScene&, ae::Node* m) { pieces::showFrame(m, "balloobstacle5_2.png", 0.1f); }},
        {16, Mark::Smoke, {30, -10}, 0.6f, 1},
        {12, Mark::Fire, {40, 50}, 0.8f, 0},
        {6, Mark::Fire, {50, -30}, 0.75f, 1},
    };
    return steps;
}

// Highest first; a phase change comes before the mark of the same count.
const std::vector<DamageStep>& bossSteps() {
    static const std::vector<DamageStep> steps = {
        {63, Mark::Smoke, {-70, 40}, 1, 2},
        {46,
         Mark::Other,
         {},
         1,
         0,
         [](AreaScene& s, ae::Node* b) { s.callFrom(b, &Area5Scene::bossAction2Func); }},
        // Among the boss's parts, in front of the plate and the wings, as its other fires.
        {46, Mark::Fire, {110, 35}, 1, 1},
        {39, Mark::Smoke, {40, -5}, 1, 2},
        {32,
         Mark::Other,
         {},
         1,
         0,
         [](AreaScene&, ae::Node* b) {
             for (ae::Node* plate : b->childrenWithTag(bossparts::kBoss5Plate))
                 pieces::showFrame(plate, "boss5_c2.png", 0.04f);
         }},
        {32, Mark::Fire, {0, 100}, 1, 1},
        {25,
         Mark::Other,
         {},
         1,
         0,
         [](AreaScene& s, ae::Node* b) { s.callFrom(b, &Area5Scene::bossAction3Func); }},
        {25,
         Mark::Other,
         {},
         1,
         0,
         [](AreaScene&, ae::Node* b) { pieces::showFrame(b, "boss5_2.png", 0.1f); }},
        {18, Mark::Smoke, {110, 90}, 1, 2},
        {11, Mark::Fire, {-140, 45}, 1, 1},
        {6, Mark::Smoke, {35, 120}, 1, 0},
        {3, Mark::Fire, {-25, -30}, 1, 1},
    };
    return steps;
}

void loopFrames(ae::Node* part, const char* pattern, int frames, float delay) {
    part->stopAllActions();
    part->runAction(
        ae::RepeatForever::create(ae::Animate::create(pieces::numberedAnimation(pattern, 1, frames, delay))));
}

} // namespace

// --- The mini-boss ---

void Area5Scene::addMiniBoss() {
    if (runOver) return;
    slideHudForBoss();
    Obstacles* miniBoss = MiniBoss5::miniBoss();
    if (!miniBoss) {
        miniBossGone();
        return;
    }
    // From just off the right edge, level with the top.
    enterMiniBoss(miniBoss, {miniBoss->contentSize().width / 2 + 480, 320}, 0.75f, {400, 200},
                  callOn(&Area5Scene::balloonObstacle5Action));
}

void Area5Scene::balloonObstacle5Action(ae::Node* miniBoss) {
    swayMiniBoss(miniBoss);
    // The first volley comes the moment it arrives.
    miniBoss->runAction(ae::RepeatForever::create(
        ae::Sequence::create({callOn(&Area5Scene::addCannonBall5), ae::Delay::create(2)})));
}

void Area5Scene::addCannonBall5(ae::Node* miniBoss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    static const ae::Vec2 kMuzzles[4] = {{-85, -35}, {85, -35}, {-30, 15}, {35, 15}};
    const float s = miniBoss->scale();
    for (const ae::Vec2& m : kMuzzles) {
        addPuff(miniBoss, parts::fromCentre(miniBoss, m.x, m.y), 0.6f, 0);
        launchCannonBall({miniBoss->x() + m.x * s, miniBoss->y() + m.y * s}, s / 15, 1, {0, 200}, {0, -320});
    }
}

// --- The boss ---

void Area5Scene::addBoss() {
    if (runOver) return;
    Obstacles* boss = Boss5::boss();
    if (!boss) {
        loseWithoutBoss();
        return;
    }
    enterBoss(boss, {240, -180}, -6);

    // Up from below, shrinking into place; shootable and firing from t = 11, swaying from t = 17.
    boss->runAction(ae::Sequence::create(
        {ae::MoveTo::create(7, {240, 240}), ae::Delay::create(1), ae::MoveTo::create(3, {240, 210})}));
    boss->runAction(
        ae::Sequence::create({ae::Delay::create(8), ae::ScaleTo::create(3, 0.6f),
                              callOn(&AreaScene::addObject), call(&Area5Scene::bossAction1aFunc)}));
    // The entry's last arc takes its side from where the player is now.
    ae::Action* settle = playerBalloon->x() > 240 ? back(arcs::Q()) : back(arcs::P());
    boss->runAction(
        ae::Sequence::create({ae::Delay::create(12), settle, callOn(&Area5Scene::bossAction1bFunc)}));
}

void Area5Scene::bossAction1aFunc() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    resumePlayerFire();
    // A later phase that began while the boss was still coming in has its own fire already.
    if (bossPhase >= 2) return;
    bossPhase = 1;
    for (ae::Node* guns : boss->childrenWithTag(bossparts::kBoss5Guns))
        loopFrames(guns, "boss5_m%d.png", 4, 0.04f);
    bossLoop1 = boss->runAction(ae::RepeatForever::create(
        ae::Sequence::create({ae::Delay::create(0.1), callOn(&Area5Scene::addCannonBall6a)})));
}

void Area5Scene::bossAction1bFunc(ae::Node* boss) {
    swayPQ(boss);
}

void Area5Scene::addCannonBall6a(ae::Node* boss) {
    ae::AudioEngine::instance().playEffect("machinegun.mp3");
    const float s = boss->scale();
    // The right gun's bullets spin anticlockwise, the left one's clockwise.
    for (const float side : {1.0f, -1.0f}) {
        Obstacles* bullet = FireThrower::Projectile2();
        if (!bullet) continue;
        bullet->setScale(s / 1.8f);
        bullet->setPosition(boss->x() + 38 * side * s, boss->y() - 70 * s);
        addChild(bullet, 1, tagLive);
        sceneNodes->addUnique(bullet);
        bullet->runAction(ae::Sequence::create(
            {ae::MoveBy::create(0.75, {28 * side, -30}), callOn(&AreaScene::removeSprite)}));
        bullet->runAction(ae::RepeatForever::create(ae::RotateBy::create(0.08, -180 * side)));
        // Removed before it is fully grown.
        bullet->runAction(ae::ScaleTo::create(1, 1.3f));
        bullet->runAction(after(0.5, callOn(&AreaScene::reorderChildFunc)));
    }
}

void Area5Scene::bossAction2Func() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    bossPhase = 2;
    for (ae::Node* guns : boss->childrenWithTag(bossparts::kBoss5Guns)) {
        guns->stopAllActions();
        guns->runAction(ae::RepeatForever::create(pieces::stillFrame("boss5_m5.png", 0.04f)));
    }
    boss->runAction(ae::ScaleTo::create(1, 0.65f));
    boss->stopAction(bossLoop1);
    bossLoop1 = {};
    bossLoop2 = boss->runAction(ae::RepeatForever::create(
        ae::Sequence::create({ae::Delay::create(1.25), callOn(&Area5Scene::addCannonBall6b)})));
}

void Area5Scene::addCannonBall6b(ae::Node* boss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    const float s = boss->scale();
    for (const ae::Vec2 m : {ae::Vec2{-140, -73}, ae::Vec2{150, -73}}) {
        addPuff(boss, parts::fromCentre(boss, m.x, m.y), s + 0.8f, 0);
        launchCannonBall({boss->x() + m.x * s, boss->y() + m.y * s}, s / 8, 1, {0, 300}, {0, -320});
    }
}

void Area5Scene::bossAction3Func() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    bossPhase = 3;
    // The wings rise to the top part, which shows at the same time.
    for (ae::Node* wings : boss->childrenWithTag(bossparts::kBoss5Wings)) {
        wings->runAction(
            ae::Sequence::create({ae::MoveBy::create(1.5, {0, 110}), call(&Area5Scene::bossAction3bFunc)}));
        wings->runAction(ae::FadeIn::create(0.5));
    }
    for (ae::Node* top : boss->childrenWithTag(bossparts::kBoss5Top))
        top->runAction(ae::FadeIn::create(1.5));
    boss->stopAction(bossLoop2);
    bossLoop2 = {};
    // The left launcher, then the right one: 2.2 s a cycle.
    bossLoop3 = boss->runAction(ae::RepeatForever::create(
        ae::Sequence::create({ae::Delay::create(1.5), callOn(&Area5Scene::addCannonBall6c),
                              ae::Delay::create(0.7), callOn(&Area5Scene::addCannonBall6d)})));
}

void Area5Scene::bossAction3bFunc() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    for (ae::Node* wings : boss->childrenWithTag(bossparts::kBoss5Wings))
        loopFrames(wings, "boss5_w%d.png", 3, 0.25f);
    for (ae::Node* top : boss->childrenWithTag(bossparts::kBoss5Top))
        top->runAction(ae::RepeatForever::create(
            ae::Animate::create(pieces::numberedAnimation("boss5_e%d.png", 1, 3, 0.25f))));
    // A shell from the top every 0.75 s besides the launchers.
    boss->runAction(ae::RepeatForever::create(ae::Sequence::create(
        {ae::Delay::create(0.25), callOn(&Area5Scene::addCannonBall6e), ae::Delay::create(0.5)})));
}

void Area5Scene::addCannonBall6c(ae::Node* boss) {
    fireBossMissile(boss, {-140, -80}, {-140, -80});
}

void Area5Scene::addCannonBall6d(ae::Node* boss) {
    fireBossMissile(boss, {150, -80}, {150, -80});
}

void Area5Scene::addCannonBall6e(ae::Node* boss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    const float s = boss->scale();
    launchCannonBall({boss->x(), boss->y() + 125 * s}, s, 1, {0, 20}, {0, -320});
}

void Area5Scene::bossKilled() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    // The wings' rise would start the top's fire on a dead boss: every part stops.
    const bool won = gameStatus == "no";
    for (ae::Node* wings : boss->childrenWithTag(bossparts::kBoss5Wings)) {
        wings->stopAllActions();
        if (won) pieces::showFrame(wings, "boss5_w1.png", 0.04f);
    }
    for (ae::Node* top : boss->childrenWithTag(bossparts::kBoss5Top)) {
        top->stopAllActions();
        if (won) pieces::showFrame(top, "boss5_e1.png", 0.04f);
    }
}

void Area5Scene::stopBossExtras() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    // The wings' rise would start the top's fire behind the result panel.
    for (ae::Node* wings : boss->childrenWithTag(bossparts::kBoss5Wings))
        wings->stopAllActions();
}

void Area5Scene::obstacleDamage(ae::Node* miniBoss) {
    applyDamage(miniBoss, miniBossSteps(), miniBossMarksDone);
}

void Area5Scene::bossDamage(ae::Node* boss) {
    applyDamage(boss, bossSteps(), bossStepsDone);
}
