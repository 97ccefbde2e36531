// Area 1's boss: its entry, three phases, fire loops and the mines of its last phase.
#include "Classes/Area1Scene.h"

#include "Classes/Keys.h"
#include "Classes/Obstacles/Bosses.h"
#include "Classes/Obstacles/MineAndBox.h"
#include "Classes/Obstacles/ObstacleParts.h"
#include "Classes/Obstacles/Projectiles.h"
#include "Classes/PieceActions.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"
#include "engine/store/KeyValueStore.h"

namespace {

// A thruster fire is re-tagged once it has flared.
constexpr int kBoss1FireFlared = 6;

ae::Action* after(double seconds, ae::Action* then) { return ae::Sequence::create({ae::Delay::create(seconds), then}); }

// The boss's arcs; X' is the engine's reverse of X.
ae::Action* arcP() { return ae::BezierBy::create(5, {0, 0}, {0, 40}, {140, 40}); }
ae::Action* arcQ() { return ae::BezierBy::create(5, {0, 0}, {0, 40}, {-140, 40}); }
ae::Action* arcR() { return ae::BezierBy::create(3, {0, 0}, {0, 20}, {140, 30}); }
ae::Action* arcL() { return ae::BezierBy::create(3, {0, 0}, {0, 20}, {-140, 30}); }
ae::Action* back(ae::Action* arc) { return arc->reverse(); }

} // namespace

void Area1Scene::addBoss() {
    if (runOver) return;
    Obstacles* boss = Boss1::boss();
    if (!boss) {
        // No boss, no win: the run ends as a loss.
        ae::AudioEngine& audio = ae::AudioEngine::instance();
        audio.stopBackgroundMusic();
        audio.playBackgroundMusic("LoseBGMusic.mp3", true);
        ae::KeyValueStore& store = ae::KeyValueStore::shared();
        store.setString(keys::Result, "go");
        store.flush();
        gameStatus = "go";
        runAction(after(0.35, call(&AreaScene::getResult)));
        return;
    }

    ae::AudioEngine& audio = ae::AudioEngine::instance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("BigBossBGMusic.mp3", true);
    schedule("updateLifeBar", [this](float dt) { updateLifeBar(dt); }, 0.01f);

    bossNode = boss;
    bossPhase = 0;
    boss->setPosition(240, 500);
    boss->setScale(1);
    addChild(boss, -5, tagExplosion);
    sceneNodes->addUnique(boss);
    blastables->addUnique(boss);

    // Down into view, then shootable and firing from t = 10, swaying from t = 16.
    boss->runAction(ae::Sequence::create(
        {ae::MoveTo::create(5, {240, 320}), ae::Delay::create(1), ae::MoveTo::create(4, {240, 230})}));
    boss->runAction(ae::Sequence::create({ae::Delay::create(6), ae::ScaleTo::create(4, 0.75f),
                                          callOn(&AreaScene::addObject), call(&Area1Scene::bossAction1a)}));
    boss->runAction(ae::Sequence::create(
        {ae::Delay::create(3), call(&Area1Scene::bossFlame), ae::Delay::create(7), call(&Area1Scene::bossFlame)}));
    // The last arc of the entry takes its side from where the player is now.
    ae::Action* settle = playerBalloon->x() <= 240 ? back(arcP()) : back(arcQ());
    boss->runAction(
        ae::Sequence::create({ae::Delay::create(11), settle, callOn(&Area1Scene::bossAction1b)}));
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

void Area1Scene::bossAction1a() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    resumePlayerFire();
    // A later phase that began while the boss was still coming in has stopped this loop already.
    if (bossPhase >= 2) return;
    bossPhase = 1;
    bossLoop1 = boss->runAction(ae::RepeatForever::create(
        ae::Sequence::create({ae::Delay::create(1.5), callOn(&Area1Scene::addCannonBall6a)})));
}

void Area1Scene::bossAction1b(ae::Node* boss) {
    // Over to the other side and back, 40 up and down: 20 s a cycle.
    ae::Action* sway = boss->x() <= 240 ? ae::Sequence::create({arcP(), back(arcQ()), arcQ(), back(arcP())})
                                        : ae::Sequence::create({arcQ(), back(arcP()), arcP(), back(arcQ())});
    boss->runAction(ae::RepeatForever::create(sway));
}

void Area1Scene::addCannonBall6a(ae::Node* boss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    const float s = boss->scale();
    for (const float side : {1.0f, -1.0f}) {
        addPuff(boss, parts::fromCentre(boss, 88 * side, 55), 0.9f, 0.1);
        if (Obstacles* ball = ObstacleProjectiles::Projectile2()) {
            ball->setScale(s / 10);
            ball->setPosition(boss->x() + 88 * s * side, boss->y() + 55 * s);
            addChild(ball, 1, tagLive);
            sceneNodes->addUnique(ball);
            reorderChild(playerBalloon, 2);
            ball->runAction(ae::Sequence::create({ae::BezierBy::create(1, {0, 0}, {30 * side, 120}, {30 * side, -320}),
                                                  callOn(&AreaScene::removeSprite)}));
            ball->runAction(ae::ScaleTo::create(1, 1));
            ball->runAction(after(0.5, callOn(&AreaScene::reorderChildFunc)));
        }
    }
    boss->runAction(after(0.3, callOn(&Area1Scene::addCannonBall6b)));
}

void Area1Scene::addCannonBall6b(ae::Node* boss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    const float s = boss->scale();
    for (const float side : {1.0f, -1.0f}) {
        addPuff(boss, parts::fromCentre(boss, 65 * side, 66), 0.7f, 0.1);
        if (Obstacles* ball = ObstacleProjectiles::Projectile2()) {
            ball->setScale(s / 10);
            ball->setPosition(boss->x() + 65 * s * side, boss->y() + 66 * s);
            addChild(ball, 1, tagLive);
            sceneNodes->addUnique(ball);
            reorderChild(playerBalloon, 2);
            ball->runAction(ae::Sequence::create(
                {ae::BezierBy::create(1, {0, 0}, {0, 120}, {0, -320}), callOn(&AreaScene::removeSprite)}));
            ball->runAction(ae::ScaleTo::create(1, 1));
            ball->runAction(after(0.5, callOn(&AreaScene::reorderChildFunc)));
        }
    }
}

void Area1Scene::bossAction2Func() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    bossPhase = 2;
    boss->stopAction(bossLoop1);
    bossLoop2 = boss->runAction(ae::RepeatForever::create(
        ae::Sequence::create({ae::Delay::create(1.5), callOn(&Area1Scene::addCannonBall6c)})));
}

void Area1Scene::addCannonBall6c(ae::Node* boss) {
    ae::AudioEngine::instance().playEffect("missile.mp3");
    addPuff(boss, parts::fromCentre(boss, 0, 62), 1, 0.1);
    Obstacles* missile = ObstacleProjectiles::Projectile();
    if (!missile) return;
    const float s = boss->scale();
    missile->setScale(s / 4);
    missile->setPosition(boss->x(), boss->y() + 62 * s);
    addChild(missile, boss->zOrder() + 2, tagLive);
    sceneNodes->addUnique(missile);

    const float px = playerBalloon->x(), py = playerBalloon->y();
    const bool bossLeft = boss->x() <= 240, playerLeft = px <= 240;
    ae::Vec2 c1{0, -20}, end{0, py - boss->y()};
    if (bossLeft != playerLeft) {
        // Across the middle: a curve to the player's height band.
        c1 = {20, -20};
        end = py <= 106 ? ae::Vec2{310, -180} : py >= 214 ? ae::Vec2{310, 80} : ae::Vec2{320, -30};
        if (!bossLeft) end.x = -end.x;
    }
    missile->setFlipX(boss->x() > px);
    missile->runAction(
        ae::Sequence::create({ae::BezierBy::create(1, c1, {0, 0}, end), callOn(&AreaScene::removeSprite)}));
    missile->runAction(ae::ScaleTo::create(1, 1));
    missile->runAction(after(0.615, callOn(&AreaScene::reorderChildFunc))); // 61.5 %
}

void Area1Scene::bossAction3a() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    const bool entering = bossPhase == 0;
    bossPhase = 3;
    boss->stopAllActions();
    // The stop may have dropped a hit's way back into the shootable list.
    if (static_cast<Obstacles*>(boss)->hitPoints > 0 && !shootables->contains(boss)) returnStep(boss);
    // Cut short in its entry, the boss never reached the first phase's call: give the player the
    // fire and the buttons back here.
    if (entering) resumePlayerFire();

    boss->runAction(ae::MoveTo::create(2, {240, 250}));
    boss->runAction(ae::ScaleTo::create(2, 0.6f));
    ae::Action* settle = playerBalloon->x() <= 240 ? back(arcR()) : back(arcL());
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
    ae::Action* sway = boss->x() <= 240 ? ae::Sequence::create({arcR(), back(arcL()), arcL(), back(arcR())})
                                        : ae::Sequence::create({arcL(), back(arcR()), arcR(), back(arcL())});
    boss->runAction(ae::RepeatForever::create(sway));
}

void Area1Scene::addMineBomb() {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    ae::Sprite* bomb = pieces::frameSprite("minebomb.png");
    bomb->setScale(0.7f);
    bomb->setPosition(parts::fromCentre(boss, 0, -50));
    boss->addChild(bomb, -1);
    bomb->runAction(ae::RotateTo::create(0.6, 180));
    bomb->runAction(ae::Sequence::create(
        {ae::MoveBy::create(0.6, {0, -250}), call(&Area1Scene::addMovingMines), callOn(&AreaScene::removeSprite)}));
}

void Area1Scene::addMovingMines() {
    // Nothing is built from sheets that are on their way out.
    if (leavingScene) return;
    const GroundLane& lane = decorationLane(ae::arc4random());
    Obstacles* mine = Mine::Obstacle();
    if (!mine) return;
    groundFlight(mine, lane);
    groundLayer->addChild(mine, -4, tagLive);
    blastables->addUnique(mine);
    spawnSerial += 1;
    mine->dropSerial = spawnSerial;
    if (nextDropSerial == spawnSerial) nextDropSerial += 5;
    // Shootable from 40.67 % of its approach; at 75 % it blows up, which is all that can hurt.
    mine->runAction(after(1.6268, callOn(&AreaScene::addObject)));
    mine->runAction(after(3.0, callOn(&Area1Scene::mineExplosion)));
}
