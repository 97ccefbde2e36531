// Area 2's boss: its entry, three phases with their volleys, the spinning arm and fire thrower of
// the last phase and the crates it drops; the damage marks of the mini-boss and the boss.
#include "Classes/Area2Scene.h"

#include "Classes/Obstacles/Bosses.h"
#include "Classes/Obstacles/Projectiles.h"
#include "Classes/PieceActions.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"

namespace {

ae::Action* after(double seconds, ae::Action* then) { return ae::Sequence::create({ae::Delay::create(seconds), then}); }

using arcs::back;

// The fire thrower's shift during the boss's half-second waits.
ae::Action* shiftM() { return ae::MoveBy::create(0.5, {23, 0}); }
ae::Action* shiftMBack() { return ae::MoveBy::create(0.5, {-23, 0}); }

// A frame that must stay, shown by a one-frame animation played once.
void show(ae::Node* node, const char* frame) { pieces::showFrame(node, frame, 0.1f); }

void showParts(ae::Node* boss, int tag, const char* frame) {
    for (ae::Node* part : boss->childrenWithTag(tag)) show(part, frame);
}

using Mark = DamageStep::Mark;

const std::vector<DamageStep>& miniBossSteps() {
    static const std::vector<DamageStep> steps = {
        // Only the body changes; the wings keep their frames.
        {27, Mark::Other, {}, 1, 0, [](AreaScene&, ae::Node* m) { show(m, "balloobstacle5_2.png"); }},
        {25, Mark::Smoke, {95, 20}, 0.8f, 1},
        {21, Mark::Fire, {-50, 40}, 0.7f, 1},
        {18, Mark::Smoke, {-20, 5}, 0.7f, 1},
        {15, Mark::Fire, {-5, -40}, 0.75f, 2},
        {12, Mark::Smoke, {30, -10}, 0.6f, 2},
        {8, Mark::Fire, {40, 40}, 0.8f, 1},
        {4, Mark::Fire, {50, -30}, 0.75f, 2},
    };
    return steps;
}

// Highest first; a phase change comes before a mark of the same count.
const std::vector<DamageStep>& bossSteps() {
    static const std::vector<DamageStep> steps = {
        {54, Mark::Other, {}, 1, 0, [](AreaScene&, ae::Node* b) { showParts(b, bossparts::kBoss2Face, "boss2_f2.png"); }},
        {50, Mark::Smoke, {-80, 40}, 1, 2},
        {46, Mark::Other, {}, 1, 0, [](AreaScene&, ae::Node* b) { showParts(b, bossparts::kBoss2Wing, "boss2_w2.png"); }},
        {42, Mark::Fire, {110, 35}, 1, 1},
        {36, Mark::Other, {}, 1, 0, [](AreaScene&, ae::Node* b) { show(b, "boss2_2.png"); }},
        {35, Mark::Other, {}, 1, 0,
         [](AreaScene& s, ae::Node* b) { s.callFrom(b, &Area2Scene::bossAction2Func); }},
        {30, Mark::Smoke, {50, -10}, 1, 2},
        {25, Mark::Other, {}, 1, 0,
         [](AreaScene& s, ae::Node* b) { s.callFrom(b, &Area2Scene::bossAction3a); }},
        {24, Mark::Fire, {-5, 95}, 1, 1},
        {18, Mark::Smoke, {190, 75}, 1, 2},
        {12, Mark::Fire, {-140, 45}, 1, 1},
        {6, Mark::Smoke, {35, 120}, 1, 0},
        {3, Mark::Fire, {-40, -30}, 1, 1},
    };
    return steps;
}

} // namespace

void Area2Scene::addBoss() {
    if (runOver) return;
    Obstacles* boss = Boss2::boss();
    if (!boss) {
        loseWithoutBoss();
        return;
    }
    enterBoss(boss, {240, 500}, -5);

    // Down into view, then shootable and firing from t = 10, swaying from t = 16; no thrusters.
    descendBoss(boss, call(&Area2Scene::bossAction1a), callOn(&Area2Scene::bossAction1b));
}

void Area2Scene::bossAction1a() { startFirstPhase(1.25, callOn(&Area2Scene::addCannonBall6a)); }

void Area2Scene::bossAction1b(ae::Node* boss) { swayPQ(boss); }

void Area2Scene::addCannonBall6a(ae::Node* boss) {
    // The two guns stand far out on either side; these balls cross inwards.
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    fireCannonBall(boss, {160, 35}, 0.9f, 0.1, {-50, 120}, {-50, -320});
    fireCannonBall(boss, {-155, 35}, 0.9f, 0.1, {50, 120}, {50, -320});
    boss->runAction(after(0.3, callOn(&Area2Scene::addCannonBall6b)));
}

void Area2Scene::addCannonBall6b(ae::Node* boss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    fireCannonBall(boss, {175, 11}, 0.7f, 0.1, {0, 120}, {0, -320});
    fireCannonBall(boss, {-170, 11}, 0.7f, 0.1, {0, 120}, {0, -320});
}

void Area2Scene::bossAction2Func() {
    // One missile from each gun every 2.2 s; the sway goes on.
    startSecondPhase(ae::Sequence::create({ae::Delay::create(1.5), callOn(&Area2Scene::addCannonBall6c),
                                           ae::Delay::create(0.7), callOn(&Area2Scene::addCannonBall6d)}));
}

void Area2Scene::addCannonBall6c(ae::Node* boss) { fireBossMissile(boss, {-60, -10}, {-69, -10}); }

void Area2Scene::addCannonBall6d(ae::Node* boss) { fireBossMissile(boss, {74, -10}, {74, -10}); }

void Area2Scene::bossAction3a() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    const bool left = playerBalloon->x() <= 240;
    const float d = left ? 11.0f : -11.0f;
    bossPhase = 3;

    restartBoss(boss);

    boss->runAction(ae::MoveTo::create(2, {240, 260}));
    boss->runAction(ae::ScaleTo::create(2, 0.6f));
    ae::Action* settle = left ? back(arcs::R()) : back(arcs::L());
    boss->runAction(ae::Sequence::create({ae::Delay::create(2), settle, callOn(&Area2Scene::bossAction3c)}));
    boss->runAction(after(2.3, call(&Area2Scene::bossAction3b)));

    for (ae::Node* arm : boss->childrenWithTag(bossparts::kBoss2Arm)) {
        const float spin = ae::arc4random() % 2 == 0 ? -180.0f : 180.0f;
        arm->runAction(after(1, ae::RotateBy::create(1, spin)));
        arm->runAction(ae::Sequence::create({ae::Delay::create(2), ae::RotateBy::create(0.2, left ? 70.0f : -70.0f),
                                             ae::Delay::create(2.5), ae::RotateBy::create(0.2, left ? -70.0f : 70.0f)}));
    }

    // No game tag: the depth sort never moves it.
    ae::Sprite* thrower = pieces::frameSprite("firethrower1.png");
    thrower->setPosition(237 + d, 255);
    thrower->setScale(0.4f);
    thrower->setVisible(false);
    thrower->runAction(pieces::turnForever(-360, 1));
    addChild(thrower, boss->zOrder());
    sceneNodes->addUnique(thrower);
    // It keeps its place at the boss by flying the same arc.
    thrower->runAction(after(2, left ? back(arcs::R()) : back(arcs::L())));
    bossFireThrower = thrower;
}

void Area2Scene::bossAction3b() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    // The depth sort goes on reordering it by its scale from here, as any hit object.
    reorderChild(boss, -6);
    // The first crate falls at once.
    bossLoop3 =
        boss->runAction(ae::RepeatForever::create(ae::Sequence::create({call(&Area2Scene::addBox), ae::Delay::create(1)})));
    if (ae::Node* thrower = bossFireThrower.get()) thrower->setVisible(true);
    boss->runAction(
        ae::RepeatForever::create(ae::Sequence::create({callOn(&Area2Scene::addFire), ae::Delay::create(0.15)})));
}

void Area2Scene::bossAction3c(ae::Node* boss) {
    // 280 across and back, 30 up and down, 13 s a cycle; the fire thrower follows the same arcs and
    // hangs behind the boss's centre in the direction it flies.
    const bool fromLeft = boss->x() <= 240;
    ae::Action* sway =
        fromLeft ? ae::Sequence::create({ae::Delay::create(0.5), call(&Area2Scene::rot1), arcs::R(),
                                         call(&Area2Scene::rot2), back(arcs::L()), ae::Delay::create(0.5),
                                         call(&Area2Scene::rot3), arcs::L(), call(&Area2Scene::rot4), back(arcs::R())})
                 : ae::Sequence::create({ae::Delay::create(0.5), call(&Area2Scene::rot3), arcs::L(),
                                         call(&Area2Scene::rot4), back(arcs::R()), ae::Delay::create(0.5),
                                         call(&Area2Scene::rot1), arcs::R(), call(&Area2Scene::rot2), back(arcs::L())});
    boss->runAction(ae::RepeatForever::create(sway));

    ae::Node* thrower = bossFireThrower.get();
    if (!thrower) return;
    ae::Action* follow =
        fromLeft ? ae::Sequence::create({shiftMBack(), arcs::R(), back(arcs::L()), shiftM(), arcs::L(), back(arcs::R())})
                 : ae::Sequence::create({shiftM(), arcs::L(), back(arcs::R()), shiftMBack(), arcs::R(), back(arcs::L())});
    thrower->runAction(ae::RepeatForever::create(follow));
}

void Area2Scene::swingArm(double wait, float degrees) {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    for (ae::Node* arm : boss->childrenWithTag(bossparts::kBoss2Arm)) {
        arm->stopAllActions();
        arm->runAction(after(wait, ae::RotateBy::create(0.2, degrees)));
    }
}

void Area2Scene::rot1() { swingArm(0.5, -70); }
void Area2Scene::rot2() { swingArm(2.5, 70); }
void Area2Scene::rot3() { swingArm(0.5, 70); }
void Area2Scene::rot4() { swingArm(2.5, -70); }

void Area2Scene::addBox() { dropFromBoss("box.png", 0.75f, call(&AreaScene::addMovingBox)); }

void Area2Scene::addFire(ae::Node* boss) {
    ae::Node* thrower = bossFireThrower.get();
    if (!thrower) return;
    ae::AudioEngine::instance().playEffect("flames.mp3");
    Obstacles* flame = FireThrower::Projectile();
    if (!flame) return;
    flame->setPosition(thrower->position());
    flame->setScale(boss->scale() / 2);
    addChild(flame, 1, tagLive);
    sceneNodes->addUnique(flame);
    reorderChild(playerBalloon, 2);

    flame->runAction(ae::Animate::create(pieces::numberedAnimation("firethrower%d.png", 1, 5, 0.2f)));
    flame->runAction(ae::MoveBy::create(1, {0, -35}));
    flame->runAction(ae::ScaleTo::create(0.8, 0.6f));
    flame->runAction(pieces::turnForever(-360, 1));
    // A hazard from 0.9 s until it has faded out at 1.8 s.
    flame->runAction(after(0.9, callOn(&AreaScene::reorderChildFunc)));
    flame->runAction(ae::Sequence::create(
        {ae::Delay::create(1), ae::FadeOut::create(0.8), callOn(&AreaScene::removeSprite)}));
}

void Area2Scene::obstacleDamage(ae::Node* miniBoss) { applyDamage(miniBoss, miniBossSteps(), miniBossMarksDone); }

void Area2Scene::bossDamage(ae::Node* boss) { applyDamage(boss, bossSteps(), bossStepsDone); }
