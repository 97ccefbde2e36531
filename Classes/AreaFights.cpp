// The steps that the mini-boss and boss fights of every area share: the HUD making room for the
// boss bar, what happens when a boss could not be made, what a boss drops, and damage steps that
// each apply once, in order, however far a hit's return delay finds the hit points fallen.
#include "Classes/AreaScene.h"

#include "Classes/Fire.h"
#include "Classes/Keys.h"
#include "Classes/Obstacles/MineAndBox.h"
#include "Classes/Obstacles/ObstacleParts.h"
#include "Classes/Obstacles/Obstacles.h"
#include "Classes/PieceActions.h"
#include "Classes/Smoke.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"
#include "engine/store/KeyValueStore.h"

namespace {

ae::Action* after(double seconds, ae::Action* then) { return ae::Sequence::create({ae::Delay::create(seconds), then}); }

} // namespace

namespace arcs {
ae::Action* P() { return ae::BezierBy::create(5, {0, 0}, {0, 40}, {140, 40}); }
ae::Action* Q() { return ae::BezierBy::create(5, {0, 0}, {0, 40}, {-140, 40}); }
ae::Action* R() { return ae::BezierBy::create(3, {0, 0}, {0, 20}, {140, 30}); }
ae::Action* L() { return ae::BezierBy::create(3, {0, 0}, {0, 20}, {-140, 30}); }
ae::Action* back(ae::Action* arc) { return arc->reverse(); }
} // namespace arcs

void AreaScene::slideHudForBoss() {
    const std::pair<ae::Node*, ae::Vec2> moves[] = {
        {scoreShadow, {320, 256}}, {scoreLabel, {322, 257}}, {bossBarFrame, {395, 298}}};
    for (const auto& [node, to] : moves) node->runAction(ae::easeIn(ae::MoveTo::create(0.5, to), 2));
}

void AreaScene::enterMiniBoss(Obstacles* miniBoss, ae::Vec2 from, float scale, ae::Vec2 to, ae::Action* arrived) {
    miniBoss->setPosition(from);
    miniBoss->setScale(scale);
    addChild(miniBoss, 0, tagLive);
    sceneNodes->addUnique(miniBoss);
    blastables->addUnique(miniBoss);
    miniBoss->runAction(ae::Sequence::create(
        {ae::easeInOut(ae::MoveTo::create(2, to), 2), callOn(&AreaScene::addObject), arrived}));
}

void AreaScene::swayMiniBoss(ae::Node* miniBoss, double arcSeconds) {
    auto R = [arcSeconds] { return ae::BezierBy::create(arcSeconds, {0, 0}, {0, 35}, {160, 35}); };
    auto L = [arcSeconds] { return ae::BezierBy::create(arcSeconds, {0, 0}, {0, 35}, {-160, 35}); };
    using arcs::back;
    ae::Action* sway = miniBoss->x() <= 240 ? ae::Sequence::create({R(), back(L()), L(), back(R())})
                                            : ae::Sequence::create({L(), back(R()), R(), back(L())});
    miniBoss->runAction(ae::RepeatForever::create(sway));
}

void AreaScene::enterBoss(Obstacles* boss, ae::Vec2 at, int z) {
    ae::AudioEngine& audio = ae::AudioEngine::instance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("BigBossBGMusic.mp3", true);
    schedule("updateLifeBar", [this](float dt) { updateLifeBar(dt); }, 0.01f);

    bossNode = boss;
    bossPhase = 0;
    boss->setPosition(at);
    addChild(boss, z, tagExplosion);
    sceneNodes->addUnique(boss);
    blastables->addUnique(boss);
}

void AreaScene::descendBoss(ae::Node* boss, ae::Action* firstPhase, ae::Action* sway) {
    boss->runAction(ae::Sequence::create(
        {ae::MoveTo::create(5, {240, 320}), ae::Delay::create(1), ae::MoveTo::create(4, {240, 230})}));
    boss->runAction(ae::Sequence::create(
        {ae::Delay::create(6), ae::ScaleTo::create(4, 0.75f), callOn(&AreaScene::addObject), firstPhase}));
    ae::Action* settle = playerBalloon->x() <= 240 ? arcs::back(arcs::P()) : arcs::back(arcs::Q());
    boss->runAction(ae::Sequence::create({ae::Delay::create(11), settle, sway}));
}

void AreaScene::startFirstPhase(double period, ae::Action* volley) {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    resumePlayerFire();
    // A later phase that began while the boss was still coming in has its own loop already.
    if (bossPhase >= 2) return;
    bossPhase = 1;
    bossLoop1 = boss->runAction(ae::RepeatForever::create(ae::Sequence::create({ae::Delay::create(period), volley})));
}

void AreaScene::startSecondPhase(ae::Action* round) {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    bossPhase = 2;
    boss->stopAction(bossLoop1);
    bossLoop2 = boss->runAction(ae::RepeatForever::create(round));
}

void AreaScene::miniBossGone() {
    // Nothing to fight: the mini-boss's kill steps, and the boss follows.
    stopPlayerFire();
    runAction(after(2.5, call(&AreaScene::addBoss)));
}

void AreaScene::loseWithoutBoss() {
    // No boss, no win.  The first final result wins.
    if (gameStatus != "no") return;
    ae::AudioEngine& audio = ae::AudioEngine::instance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("LoseBGMusic.mp3", true);
    ae::KeyValueStore& store = ae::KeyValueStore::shared();
    store.setString(keys::Result, "go");
    store.flush();
    gameStatus = "go";
    pauseMenu->setEnabled(false);
    setKeypadEnabled(false);
    runAction(after(0.35, call(&AreaScene::getResult)));
}

void AreaScene::dropFromBoss(const std::string& frame, float scale, ae::Action* landed) {
    ae::Node* boss = bossNode.get();
    if (!boss) return;
    ae::Sprite* drop = pieces::frameSprite(frame);
    drop->setScale(scale);
    drop->setPosition(parts::fromCentre(boss, 0, -50));
    boss->addChild(drop, -1);
    drop->runAction(ae::RotateTo::create(0.6, 180));
    drop->runAction(ae::Sequence::create({ae::MoveBy::create(0.6, {0, -250}), landed, callOn(&AreaScene::removeSprite)}));
}

void AreaScene::layGroundObject(Obstacles* object) {
    groundFlight(object, decorationLane(ae::arc4random()));
    groundLayer->addChild(object, -4, tagLive);
    blastables->addUnique(object);
    numberForDrops(object);
    object->runAction(after(1.6268, callOn(&AreaScene::addObject))); // 40.67 % of the flight
}

void AreaScene::swayPQ(ae::Node* boss) {
    using namespace arcs;
    ae::Action* sway = boss->x() <= 240 ? ae::Sequence::create({P(), back(Q()), Q(), back(P())})
                                        : ae::Sequence::create({Q(), back(P()), P(), back(Q())});
    boss->runAction(ae::RepeatForever::create(sway));
}

void AreaScene::addMovingBox() {
    // Nothing is built from sheets that are on their way out.
    if (leavingScene) return;
    // A crate never hurts the balloon: no hazard step.
    if (Obstacles* box = Box::Obstacle()) layGroundObject(box);
}

void AreaScene::restartBoss(ae::Node* boss) {
    boss->stopAllActions();
    // The stop may have dropped a hit's way back into the shootable list.
    if (static_cast<Obstacles*>(boss)->hitPoints > 0 && !shootables->contains(boss)) returnStep(boss);
    // Cut short in its entry, the boss never reached its first phase's call: the player's fire and
    // buttons come back here.
    if (fireStopped) resumePlayerFire();
}

void AreaScene::applyDamage(ae::Node* object, const std::vector<DamageStep>& steps, int& done) {
    auto* o = Obstacles::of(object);
    if (!o) return;
    while (done < static_cast<int>(steps.size()) && o->hitPoints <= steps[static_cast<std::size_t>(done)].at) {
        const DamageStep& step = steps[static_cast<std::size_t>(done++)];
        switch (step.mark) {
        case DamageStep::Mark::Smoke:
        case DamageStep::Mark::Fire: {
            ae::Sprite* effect = step.mark == DamageStep::Mark::Smoke ? Smoke::smoke() : Fire::fire();
            effect->setPosition(parts::fromCentre(object, step.offset.x, step.offset.y));
            effect->setScale(step.scale);
            object->addChild(effect, step.z);
            break;
        }
        case DamageStep::Mark::Other:
            if (step.apply) step.apply(*this, object);
            break;
        }
    }
}
