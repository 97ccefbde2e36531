// Area 1's boss: its entry, three phases, fire loops and the mines of its last phase.
#include "Classes/Area1Scene.h"

#include "Classes/Obstacles/Bosses.h"
#include "Classes/Obstacles/MineAndBox.h"
#include "Classes/PieceActions.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"

namespace {

// A thruster fire is re-tagged once it has flared.
constexpr int kBoss1FireFlared = 6;

ae::Action* after(double seconds, ae::Action* then) { return ae::Sequence::create({ae::Delay::create(seconds), then}); }

using arcs::back;

} // namespace

void Area1Scene::addBoss() {
    if (runOver) return;
    Obstacles* boss = Boss1::boss();
    if (!boss) {
        loseWithoutBoss();
        return;
    }

    boss->setScale(1);
    enterBoss(boss, {240, 500}, -5);

    // Down into view, then shootable and firing from t = 10, swaying from t = 16.
    descendBoss(boss, call(&Area1Scene::bossAction1a), callOn(&Area1Scene::bossAction1b));
    // The thrusters flare for the descent and settle for the fight.
    boss->runAction(ae::Sequence::create(
        {ae::Delay::create(3), call(&Area1Scene::bossFlame), ae::Delay::create(7), call(&Area1Scene::bossFlame)}));
}

void Area1Scene::bossFlame() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    for (ae::Node* part : boss->children()) {
        if (part->tag() == bossparts::kBoss1Fire) {
            // Flared for the descent.
            part->runAction(ae::RepeatForever::create(
                ae::Animate::create(pieces::numberedAnimation("fireblust_%d.png", 3, 4, 0.1f))));
            part->runAction(ae::ScaleTo::create(0.2, 1.1f, 1.2f));
            part->runAction(ae::MoveBy::create(0.2, {0, -15}));
            part->setTag(kBoss1FireFlared);
        } else if (part->tag() == kBoss1FireFlared) {
            // Settled for the fight.
            part->runAction(ae::RepeatForever::create(
                ae::Animate::create(pieces::numberedAnimation("fireblust_%d.png", 1, 2, 0.1f))));
            part->runAction(ae::ScaleTo::create(0.4, 1.1f, 0.8f));
            part->runAction(ae::MoveBy::create(0.4, {0, 30}));
        }
    }
}

void Area1Scene::bossAction1a() { startFirstPhase(1.5, callOn(&Area1Scene::addCannonBall6a)); }

void Area1Scene::bossAction1b(ae::Node* boss) { swayPQ(boss); }

void Area1Scene::addCannonBall6a(ae::Node* boss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    fireCannonBall(boss, {88, 55}, 0.9f, 0.1, {30, 120}, {30, -320});
    fireCannonBall(boss, {-88, 55}, 0.9f, 0.1, {-30, 120}, {-30, -320});
    boss->runAction(after(0.3, callOn(&Area1Scene::addCannonBall6b)));
}

void Area1Scene::addCannonBall6b(ae::Node* boss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    fireCannonBall(boss, {65, 66}, 0.7f, 0.1, {0, 120}, {0, -320});
    fireCannonBall(boss, {-65, 66}, 0.7f, 0.1, {0, 120}, {0, -320});
}

void Area1Scene::bossAction2Func() {
    startSecondPhase(ae::Sequence::create({ae::Delay::create(1.5), callOn(&Area1Scene::addCannonBall6c)}));
}

void Area1Scene::addCannonBall6c(ae::Node* boss) { fireBossMissile(boss, {0, 62}, {0, 62}); }

void Area1Scene::bossAction3a() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    bossPhase = 3;
    restartBoss(boss);

    boss->runAction(ae::MoveTo::create(2, {240, 250}));
    boss->runAction(ae::ScaleTo::create(2, 0.6f));
    ae::Action* settle = playerBalloon->x() <= 240 ? back(arcs::R()) : back(arcs::L());
    boss->runAction(ae::Sequence::create({ae::Delay::create(2), settle, callOn(&Area1Scene::bossAction3c)}));
    boss->runAction(after(2.3, call(&Area1Scene::bossAction3b)));
    for (ae::Node* cannon : boss->childrenWithTag(bossparts::kBoss1Cannon)) {
        auto* sprite = dynamic_cast<ae::Sprite*>(cannon);
        const float turn = sprite && sprite->isFlipX() ? -40 : 40;
        cannon->runAction(after(2, ae::RotateBy::create(0.3, turn)));
    }
}

void Area1Scene::bossAction3b() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    // The first bomb falls at once.
    bossLoop3 = boss->runAction(
        ae::RepeatForever::create(ae::Sequence::create({call(&Area1Scene::addMineBomb), ae::Delay::create(1)})));
}

void Area1Scene::bossAction3c(ae::Node* boss) {
    // A shorter sway: 280 over and back, 30 up and down, 12 s a cycle.
    ae::Action* sway = boss->x() <= 240 ? ae::Sequence::create({arcs::R(), back(arcs::L()), arcs::L(), back(arcs::R())})
                                        : ae::Sequence::create({arcs::L(), back(arcs::R()), arcs::R(), back(arcs::L())});
    boss->runAction(ae::RepeatForever::create(sway));
}

void Area1Scene::addMineBomb() { dropFromBoss("minebomb.png", 0.7f, call(&Area1Scene::addMovingMines)); }

void Area1Scene::addMovingMines() {
    // Nothing is built from sheets that are on their way out.
    if (leavingScene) return;
    Obstacles* mine = Mine::Obstacle();
    if (!mine) return;
    layGroundObject(mine);
    // At 75 % of its approach it blows up, which is all that can hurt.
    mine->runAction(after(3.0, callOn(&Area1Scene::mineExplosion)));
}
