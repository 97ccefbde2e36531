// The referee of a run: the rules of one frame, the power blast's sweep, the depth order of the
// ground, the boss bar's refill, what a destroyed ground object leaves, and the hit boxes.
//
// Most consequences of a hit are deferred: an instant callback action on a node that runs the
// operation at the start of the next frame, and is dropped when that node's actions are stopped
// first.  Fields, tags, lists, labels, sounds and schedules change at once.
#include "Classes/AreaScene.h"

#include "Classes/Keys.h"
#include "Classes/Obstacles/Obstacles.h"
#include "Classes/Pickups.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Op = void (AreaScene::*)();
using NodeOp = void (AreaScene::*)(ae::Node*);

// Runs op(node) at the next action step, on `node`.
void deferOn(ae::Node* node, AreaScene* scene, NodeOp op) {
    node->runAction(ae::CallFunc::create([scene, op](ae::Node* n) { (scene->*op)(n); }));
}

// Runs op() at the next action step, on the scene.
void defer(AreaScene* scene, Op op) {
    scene->runAction(ae::CallFunc::create([scene, op] { (scene->*op)(); }));
}

// Runs op() on the scene after `seconds`.
void later(AreaScene* scene, double seconds, Op op) {
    scene->runAction(
        ae::Sequence::create({ae::Delay::create(seconds), ae::CallFunc::create([scene, op] { (scene->*op)(); })}));
}

bool carriesPickup(const ae::Node* node) { return node->tag() >= tagPickupLife && node->tag() <= tagPickupCoin; }

bool isMiniBoss(const AreaScene& s, const Obstacles* o) { return o->kind() == s.contentKinds().miniBoss; }
bool isBoss(const AreaScene& s, const Obstacles* o) { return o->kind() == s.contentKinds().boss; }
bool isBossKind(const AreaScene& s, const Obstacles* o) { return isMiniBoss(s, o) || isBoss(s, o); }

// A destroyed mini-boss or boss is never hit again.
bool hittable(const AreaScene& s, const Obstacles* o) { return !(isBossKind(s, o) && o->hitPoints <= 0); }

void showScore(AreaScene& s) {
    const std::string text = std::to_string(s.score);
    s.scoreShadow->setString(text);
    s.scoreLabel->setString(text);
}

void showCoins(AreaScene& s) {
    const std::string text = std::to_string(s.coinsCollected);
    s.coinShadow->setString(text);
    s.coinLabel->setString(text);
}

// The run is decided: the pause button and the back key go off now, as the result panel leaves them.
void decide(AreaScene& s, const char* status) {
    ae::KeyValueStore& store = ae::KeyValueStore::shared();
    store.setString(keys::Result, status);
    store.flush();
    s.gameStatus = status;
    s.pauseMenu->setEnabled(false);
    s.setKeypadEnabled(false);
}

// What follows a hit that brought the object to 0 hit points, for its class.
void kill(AreaScene& s, Obstacles* object, int hitClass) {
    if (hitClass != 2) {
        deferOn(object, &s, &AreaScene::changeSprite);
        if (s.spawnSerial > 4) deferOn(object, &s, &AreaScene::addPowerUps);
        return;
    }
    if (!isBossKind(s, object)) {
        deferOn(object, &s, &AreaScene::removeSprite);
        return;
    }
    // Out of reach at once: neither shots nor the blast touch it again.
    s.shootables->remove(object);
    s.blastables->remove(object);

    if (isMiniBoss(s, object)) {
        deferOn(object, &s, &AreaScene::removeSprite);
        s.stopPlayerFire();
        later(&s, 2.5, &AreaScene::addBoss);
        return;
    }

    s.stopPlayerFire();
    // The first final result wins: a boss that dies after game over only stops.
    const bool wins = s.gameStatus.undecided();
    if (wins) {
        ae::AudioEngine& audio = ae::AudioEngine::instance();
        audio.stopBackgroundMusic();
        audio.playBackgroundMusic("WinBGMusic.mp3", false);
    }
    // This also drops the hit explosion just deferred on it: the fatal hit shows none.
    ae::Node* boss = s.bossNode ? s.bossNode.get() : object;
    boss->stopAllActions();
    s.bossKilled();
    if (wins) {
        s.schedule("bossExplosion", [&s](float dt) { s.bossExplosion(dt); }, 3.0f);
        decide(s, "ac");
    }
}

// One hit on an object, by a shot or by the blast; the caller has set lastHitPoint.
void hit(AreaScene& s, Obstacles* object, int hitClass) {
    object->hitPoints -= 1;
    deferOn(object, &s, &AreaScene::obstacleExplosion);
    // A wreck keeps the tag that names its pickup.
    if (!carriesPickup(object)) object->setTag(tagSpent);

    const AreaContent& c = s.content();
    if (isMiniBoss(s, object))
        s.bossBar->setPercentage(static_cast<float>(object->hitPoints * 100 / c.miniBossBarDivisor));
    else if (isBoss(s, object))
        s.bossBar->setPercentage(static_cast<float>(object->hitPoints * 100 / c.bossBarDivisor));

    if (object->hitPoints == 0) kill(s, object, hitClass);
}

void shieldHit(AreaScene& s) {
    s.shieldHits -= 1;
    const std::vector<ae::Node*> shields = s.playerBalloon->childrenWithTag(tagBalloonShield);
    if (s.shieldHits == 2) {
        for (ae::Node* n : shields) n->setOpacity(170);
    } else if (s.shieldHits == 1) {
        for (ae::Node* n : shields) n->setOpacity(85);
    } else if (s.shieldHits < 1) {
        s.shieldOn = false;
        for (ae::Node* n : shields) {
            n->setOpacity(0);
            n->runAction(ae::easeBackOut(ae::ScaleTo::create(0.5, 0)));
        }
    }
}

// The hazard that touched the balloon this frame.
void contact(AreaScene& s, Obstacles* object, int hitClass) {
    if (hitClass == 1)
        deferOn(object, &s, &AreaScene::changeSprite);
    else if (hitClass == 2)
        deferOn(object, &s, &AreaScene::removeSprite);

    if (s.shieldOn) {
        shieldHit(s);
    } else {
        if (s.weaponLevel > 1) {
            s.weaponLevel -= 1;
            defer(&s, &AreaScene::upgradeWeapon);
        }
        defer(&s, &AreaScene::lessLife);
        deferOn(s.playerBalloon, &s, &AreaScene::balloonExplosion);
    }
    s.balloonHazards->remove(object);
}

// The carrier the balloon took this frame.
void take(AreaScene& s, ae::Node* carrier) {
    // The pickup goes; the wreck keeps its tag and flies on.
    const std::vector<ae::Node*> riders = carrier->children();
    for (ae::Node* rider : riders) s.removeSprite(rider);

    ae::AudioEngine& audio = ae::AudioEngine::instance();
    switch (carrier->tag()) {
    case tagPickupLife:
        audio.playEffect("powerlife.mp3");
        defer(&s, &AreaScene::addLife);
        break;
    case tagPickupWeapon:
        audio.playEffect("powerweapon.mp3");
        if (s.weaponLevel < 3) s.weaponLevel += 1;
        defer(&s, &AreaScene::upgradeWeapon);
        break;
    case tagPickupShield:
        audio.playEffect("powershield.mp3");
        defer(&s, &AreaScene::addShield);
        break;
    case tagPickupCoin:
        audio.playEffect("powercoin.mp3");
        s.coinsCollected += 1;
        showCoins(s);
        break;
    default:
        break;
    }
    deferOn(carrier, &s, &AreaScene::addPowerEffect);
    s.pickups->remove(carrier);
}

Obstacles* objectIn(ae::Ref* member) { return Obstacles::of(static_cast<ae::Node*>(member)); }

// The pose band of a balloon at x: 1 below 105, one band per 30 points, 11 from 375.
int poseBand(float x) {
    if (x < 105) return 1;
    for (int k = 2; k <= 10; ++k)
        if (x < static_cast<float>(105 + 30 * (k - 1))) return k;
    return 11;
}

} // namespace

// --- Hit boxes ---

HitRow::HitRow(const std::vector<std::string>& kindNames, HitBox box_, int hitClass_, HitBox second_, int phase_)
    : box(box_), hitClass(hitClass_), second(second_), phase(phase_) {
    for (const std::string& name : kindNames) kindNumbers.push_back(kinds::of(name));
}

float AreaScene::hitTerm(float value, float s, float over) const {
    if (content_.hitTermsInHundredths) return s * 100 * value / over;
    return (over == 100 ? value : value * 100 / over) * s;
}

ae::Rect AreaScene::landRect(ae::Node* object, const HitBox& box) const {
    const float s = object->scale();
    const ae::Vec2 p = object->position();
    const ae::Vec2 m = groundMirror->position();
    return {p.x - hitTerm(box.a, s) / 2 - (m.x - 50), p.y - hitTerm(box.b, s) - (m.y - 25),
            hitTerm(box.w, s, box.wOver), hitTerm(box.h, s)};
}

ae::Rect AreaScene::centredRect(ae::Node* object, const HitBox& box) const {
    const float s = object->scale();
    const ae::Vec2 p = object->position();
    return {p.x - hitTerm(box.a, s) / 2, p.y - hitTerm(box.b, s) / 2, hitTerm(box.w, s, box.wOver),
            hitTerm(box.h, s)};
}

ae::Rect AreaScene::shotRect(ae::Node* shot) const {
    const Obstacles* o = Obstacles::of(shot);
    const float side = static_cast<float>(o ? o->hitSize : 0) * shot->scale();
    return {shot->x() - side / 2, shot->y() - side / 2, side, side};
}

ae::Rect AreaScene::bandRect() const { return {blastBand->x() - 240, blastBand->y() - 25, 480, 50}; }

bool AreaScene::depthMatch(ae::Node* shot, ae::Node* object) {
    return static_cast<int>(shot->scale()) == static_cast<int>(object->scale());
}

const HitRow* AreaScene::hitRow(const HitTable& table, ae::Node* object, int phase) {
    const Obstacles* o = Obstacles::of(object);
    if (!o) return nullptr;
    for (const HitRow& row : table) {
        if (row.phase != 0 && row.phase != phase) continue;
        if (row.serves(o->kind())) return &row;
    }
    return nullptr;
}

const HitRow* AreaScene::touchingRow(const HitTable& table, ae::Node* object,
                                     std::initializer_list<ae::Rect> others) const {
    const HitRow* row = hitRow(table, object, bossPhase);
    if (!row) return nullptr;
    for (const HitBox* box : {&row->box, &row->second}) {
        if (box->rule == HitBox::Rule::None) continue;
        const ae::Rect r = box->rule == HitBox::Rule::Land ? landRect(object, *box) : centredRect(object, *box);
        for (const ae::Rect& other : others)
            if (r.intersects(other)) return row;
    }
    return nullptr;
}

void AreaScene::listShotTargets() {
    shotTargets_.clear();
    for (ae::Ref* member : shootables->items()) {
        Obstacles* object = objectIn(member);
        if (!object || !hittable(*this, object)) continue;
        const HitRow* row = hitRow(content_.shotTable, object, bossPhase);
        if (!row) continue;
        ShotTarget t{object, row, {}, 0, static_cast<int>(object->scale())};
        for (const HitBox* box : {&row->box, &row->second})
            if (box->rule != HitBox::Rule::None)
                t.boxes[t.boxCount++] = box->rule == HitBox::Rule::Land ? landRect(object, *box) : centredRect(object, *box);
        shotTargets_.push_back(t);
    }
}

// --- The rules of one frame ---

void AreaScene::update(float) {
    // 1. Game over; the rest of this frame still runs.
    if (lives <= 0 && gameStatus.undecided()) {
        unschedule("update");
        ae::AudioEngine& audio = ae::AudioEngine::instance();
        audio.stopBackgroundMusic();
        audio.playBackgroundMusic("LoseBGMusic.mp3", true);
        decide(*this, "go");
        later(this, 0.35, &AreaScene::getResult);
    }

    // 2. The balloon's boxes: fixed, neither scaled nor turned with it.
    const ae::Vec2 b = playerBalloon->position();
    envelopeRect = ae::Rect(b.x - 70, b.y + 20, 140, 50);
    basketRect = ae::Rect(b.x - 30, b.y - 80, 70, 100);

    // 3. Shots: each hits at most one object a frame and flies on, the first of the shootables
    // at its depth that one of its boxes touches.  What it hit leaves the shootables before the
    // next shot is tested, and the list is made again (a hit may change what can be hit).
    if (playerShots->count() > 0) listShotTargets();
    for (std::size_t i = 0; i < playerShots->count(); ++i) {
        ae::Node* shot = playerShots->get<ae::Node>(i);
        const ae::Rect box = shotRect(shot);
        const int depth = static_cast<int>(shot->scale());
        Obstacles* struck = nullptr;
        for (const ShotTarget& t : shotTargets_) {
            if (t.depth != depth) continue;
            bool touches = false;
            for (int k = 0; k < t.boxCount && !touches; ++k) touches = t.boxes[k].intersects(box);
            if (!touches) continue;
            lastHitPoint = shot->position();
            struck = t.object;
            hit(*this, struck, t.row->hitClass);
            break;
        }
        if (struck) {
            score += 100;
            showScore(*this);
            shootables->remove(struck);
            listShotTargets();
        }
    }

    // 4. Hazards: the first that touches the balloon, while the run is undecided.
    if (gameStatus.undecided()) {
        const HitTable& hazards = hazardTableNow();
        for (ae::Ref* member : balloonHazards->items()) {
            Obstacles* object = objectIn(member);
            if (!object) continue;
            const HitRow* row = touchingRow(hazards, object, {envelopeRect, basketRect});
            if (!row) continue;
            contact(*this, object, row->hitClass);
            break;
        }
    }

    // 5. Pickups: the first carrier that touches the balloon ends the look, taken or not.
    ae::Node* taken = nullptr;
    for (ae::Ref* member : pickups->items()) {
        auto* carrier = static_cast<ae::Node*>(member);
        const ae::Rect r = landRect(carrier, content_.carrierBox);
        if (!r.intersects(envelopeRect) && !r.intersects(basketRect)) continue;
        if (static_cast<double>(carrier->scale()) > 0.6) taken = carrier;
        break;
    }
    if (taken) take(*this, taken);

    // 6. Depth of the flying objects, from their scale.
    for (ae::Ref* member : sceneNodes->items()) {
        auto* node = static_cast<ae::Node*>(member);
        if (node->tag() != tagLive && node->tag() != tagSpent) continue;
        const kinds::Kind kind = node->objectKind();
        if (kinds::among(contentKinds_.depthKept, kind)) continue;
        ae::Node* boss = bossNode.get();
        if (boss && kinds::among(contentKinds_.bossDepth, kind))
            reorderChild(node, static_cast<int>(static_cast<float>(boss->zOrder()) + 10.0f * node->scale()));
        else
            reorderChild(node, static_cast<int>(10.0f * node->scale() - 12.0f));
    }

    // 7. The wave table: its steps in order, each once, as soon as the count has reached it while
    // armed; the re-arm counts the same way.
    const std::vector<WaveStep>& steps = content_.waveTable;
    if (waveArmed && waveStepsFired < steps.size() && waveCount >= steps[waveStepsFired].count) {
        waveArmed = false;
        steps[waveStepsFired++].fire(*this);
    }
    const std::vector<int>& rearms = content_.waveRearmCounts;
    if (!waveArmed && waveRearmsUsed < rearms.size() && waveCount >= rearms[waveRearmsUsed]) {
        waveArmed = true;
        ++waveRearmsUsed;
    }

    // 8. The balloon's pose band.
    const int band = poseBand(playerBalloon->x());
    if (band != balloonPose) {
        balloonPose = band;
        defer(this, &AreaScene::changeBalloon);
    }
}

void AreaScene::blastAllFunc(float) {
    // The band ignores depth and takes one object a frame.
    const ae::Rect band = bandRect();
    Obstacles* struck = nullptr;
    for (ae::Ref* member : blastables->items()) {
        Obstacles* object = objectIn(member);
        if (!object || !hittable(*this, object)) continue;
        const HitRow* row = touchingRow(content_.blastTable, object, {band});
        if (!row) continue;
        lastHitPoint = object->position();
        struck = object;
        hit(*this, object, row->hitClass);
        break;
    }
    if (struck) {
        score += 100;
        showScore(*this);
        shootables->remove(struck);
        blastables->remove(struck);
    }
}

void AreaScene::updateZOrder(float) {
    if (!groundLayer) return;
    // Far objects sit behind the ground's own pictures; near ones in front, by their scale.
    for (ae::Node* child : groundLayer->children()) {
        const float s = child->scale();
        const int z0 = static_cast<int>(10.0f * s - 4.0f);
        groundLayer->reorderChild(child, z0 < 0 ? z0 : static_cast<int>(100.0f * s));
    }
}

void AreaScene::updateLifeBar(float) {
    bossBarFill += 1;
    if (bossBarFill <= 100)
        bossBar->setPercentage(static_cast<float>(bossBarFill));
    else
        unschedule("updateLifeBar");
}

void AreaScene::addPowerUps(ae::Node* node) {
    Obstacles* object = Obstacles::of(node);
    if (!object) return;
    ae::KeyValueStore& store = ae::KeyValueStore::shared();
    const bool tutorial = content_.firstRunTutorial;

    ae::Sprite* pickup = nullptr;
    int tag = tagPickupCoin;
    if (object->dropSerial == nextDropSerial - 5) {
        const bool weaponFull = weaponLevel >= 3, lifeFull = lives >= 10, shieldFull = shieldOn;
        if (weaponFull && lifeFull && shieldFull) return;
        const unsigned r = ae::arc4random() % 3;
        if (!tutorial || store.getBool(keys::QcoinTutorial, false)) {
            struct Kind {
                bool full;
                ae::Sprite* (*make)();
                int tag;
            };
            const Kind weapon{weaponFull, &WeaponUp::weaponUp, tagPickupWeapon};
            const Kind shield{shieldFull, &ShieldUp::shieldUp, tagPickupShield};
            const Kind life{lifeFull, &LifeUp::lifeUp, tagPickupLife};
            const Kind weaponFirst[] = {weapon, shield, life};
            const Kind lifeFirst[] = {life, shield, weapon};
            for (const Kind& k : r == 2 ? weaponFirst : lifeFirst) {
                if (k.full) continue;
                pickup = k.make();
                tag = k.tag;
                break;
            }
        } else if (nextDropSerial == 10) {
            tutorialPage = 4;
            later(this, 0.15, &AreaScene::tut);
            pickup = LifeUp::lifeUp();
            tag = tagPickupLife;
        } else if (nextDropSerial == 15) {
            tutorialPage = 5;
            later(this, 0.15, &AreaScene::tut);
            pickup = WeaponUp::weaponUp();
            tag = tagPickupWeapon;
            store.setBool(keys::QcoinTutorial, true);
            store.flush();
        } else {
            // The tutorial's drops were missed: this one leaves nothing.
            return;
        }
    } else {
        if (tutorial && coinTutorialStep == 1 && !store.getBool(keys::QcoinTutorial, false)) {
            tutorialPage = 2;
            later(this, 0.15, &AreaScene::tut);
            coinTutorialStep = 2;
        }
        pickup = QCoin::qCoin();
    }
    if (!pickup) return;

    object->setTag(tag);
    const ae::Size size = object->contentSize();
    pickup->setPosition(size.width / 2, size.height / 2 - 80);
    object->addChild(pickup, 1);
    sceneNodes->addUnique(pickup);
    pickups->addUnique(object);
}
