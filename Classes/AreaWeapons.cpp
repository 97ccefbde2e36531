// Automatic fire by weapon level and pilot, the missile stream, and the three power-up buttons.
#include "Classes/AreaScene.h"

#include "Classes/Keys.h"
#include "Classes/Obstacles/Projectiles.h"
#include "Classes/PieceActions.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Seconds between volleys, by weapon level (rows) and pilot (columns).
constexpr float kFireInterval[3][5] = {
    {0.24f, 0.10f, 0.10f, 0.10f, 0.10f},
    {0.10f, 0.14f, 0.14f, 0.14f, 0.14f},
    {0.14f, 0.12f, 0.08f, 0.08f, 0.08f},
};

enum class Gun { Cannon, MachineGun, Spreader, Spreader2, MachineGun4, Flame, Laser };

Obstacles* makeShot(Gun gun) {
    switch (gun) {
    case Gun::Cannon: return BalloonProjectiles::Projectile1();
    case Gun::MachineGun: return BalloonProjectiles::Projectile2();
    case Gun::Spreader: return BalloonProjectiles::Projectile3();
    case Gun::Spreader2: return BalloonProjectiles::Projectile4();
    case Gun::MachineGun4: return BalloonProjectiles::Projectile5();
    case Gun::Flame: return BalloonFireThrower::Projectile();
    case Gun::Laser: return BalloonFireThrower::Projectile2();
    }
    return nullptr;
}

// One shot of a volley.  The start is (x + dx, base + dy) where base is the bottom of the
// basket (y - h/2) or the balloon's centre y; spin is +1 clockwise, -1 anticlockwise, 0 none.
struct ShotForm {
    Gun gun;
    float dx, dy;
    bool fromBasket;
    bool mirrored;
    int spin;
    float rotation;
    ae::Vec2 move;
};

struct Volley {
    const char* sound;
    std::vector<ShotForm> shots;
};

const Volley kCannonPair{"cannon.mp3",
                         {{Gun::Cannon, 15, 40, true, false, 0, 0, {-10, 0}},
                          {Gun::Cannon, -15, 40, true, false, 0, 0, {10, 0}}}};
const Volley kMachineGunPair{"machinegun.mp3",
                             {{Gun::MachineGun, 15, 35, true, true, +1, 0, {-5, 0}},
                              {Gun::MachineGun, -15, 35, true, false, -1, 0, {5, 0}}}};
const Volley kSpreader{"spreader.mp3",
                       {{Gun::Spreader, 18, -41, false, false, 0, 0, {5, 0}},
                        {Gun::Spreader, -20, -41, false, false, 0, 0, {-5, 0}},
                        {Gun::Spreader2, 35, -53, false, false, 0, 0, {15, 0}},
                        {Gun::Spreader2, -35, -53, false, true, 0, 0, {-15, 0}}}};
const Volley kSixShotSpread{"spreader.mp3",
                            {{Gun::Spreader, 20, -48, false, false, 0, 0, {5, 20}},
                             {Gun::Spreader, -20, -48, false, false, 0, 0, {-5, 20}},
                             {Gun::Spreader, 32, -55, false, false, 0, 45, {18, 18}},
                             {Gun::Spreader, -32, -55, false, false, 0, -45, {-18, 18}},
                             {Gun::Spreader, 38, -68, false, false, 0, 90, {24, 5}},
                             {Gun::Spreader, -36, -68, false, false, 0, -90, {-24, 5}}}};
// Flames drift for 1 s and turn, and fade out from 1 s to 1.8 s.
const Volley kFlamePair{"flames.mp3",
                        {{Gun::Flame, -18, -41, false, false, -1, 0, {-5, 5}},
                         {Gun::Flame, 20, -41, false, false, +1, 0, {5, 5}}}};
const Volley kLaserPair{"laser.mp3",
                        {{Gun::Laser, 31, 39, true, true, 0, 0, {-10, 0}},
                         {Gun::Laser, -31, 39, true, false, 0, 0, {10, 0}}}};
const Volley kMachineGunFour{"machinegun.mp3",
                             {{Gun::MachineGun4, 15, 40, true, true, +1, 0, {-10, 10}},
                              {Gun::MachineGun4, -15, 40, true, false, -1, 0, {10, 10}},
                              {Gun::MachineGun4, 25, 40, true, true, +1, 0, {10, 10}},
                              {Gun::MachineGun4, -25, 40, true, false, -1, 0, {-10, 10}}}};

// Pilot 1's volleys lag one level behind; pilots 2 to 5 differ only at level 3.
const Volley& volleyFor(int level, int pilot) {
    if (pilot == 1) {
        if (level <= 1) return kCannonPair;
        return level == 2 ? kMachineGunPair : kSpreader;
    }
    if (level <= 1) return kMachineGunPair;
    if (level == 2) return kSpreader;
    switch (pilot) {
    case 2: return kSixShotSpread;
    case 3: return kFlamePair;
    case 4: return kLaserPair;
    default: return kMachineGunFour;
    }
}

float intervalFor(int level, int pilot) {
    return kFireInterval[std::clamp(level, 1, 3) - 1][std::clamp(pilot, 1, 5) - 1];
}

std::string weaponFrame(int level, int frame) {
    char name[64];
    std::snprintf(name, sizeof name, "weapon1_%d_%d.png", level, frame);
    return name;
}

// A power-up button and what it shows.
struct PowerButton {
    ae::Menu* menu;
    ae::LabelTTF* shadow;
    ae::LabelTTF* label;
    const char* frame;
    const char* greyFrame;
};

// The three buttons in the order shield, missile, blast.
std::array<PowerButton, 3> buttonsOf(const AreaScene& a) {
    return {{
        {a.shieldMenu, a.shieldCountShadow, a.shieldCountLabel, "powershield_btn.png", "powershield2_btn.png"},
        {a.missileMenu, a.missileCountShadow, a.missileCountLabel, "powermissile_btn.png", "powermissile2_btn.png"},
        {a.blastMenu, a.blastCountShadow, a.blastCountLabel, "powerblast_btn.png", "powerblast2_btn.png"},
    }};
}
enum { shieldButton, missileButton, blastButton };

ae::MenuItemSprite* powerItem(ae::Menu* menu) {
    return dynamic_cast<ae::MenuItemSprite*>(menu->getChildByTag(tagPowerItem));
}

void switchOff(const PowerButton& b) {
    b.menu->setEnabled(false);
    if (ae::MenuItemSprite* item = powerItem(b.menu)) item->setNormalImage(pieces::frameSprite(b.greyFrame));
}

void switchOn(const PowerButton& b) {
    b.menu->setEnabled(true);
    if (ae::MenuItemSprite* item = powerItem(b.menu)) item->setNormalImage(pieces::frameSprite(b.frame));
}

// Steps 1 to 4 of a press: the tap, one less in stock, the labels, and the grey button at 0.
void spend(int& stock, const PowerButton& b) {
    ae::AudioEngine::instance().playEffect("tap.wav");
    stock -= 1;
    const std::string text = std::to_string(stock);
    b.shadow->setString(text);
    b.label->setString(text);
    if (stock == 0) {
        switchOff(b);
        b.shadow->setString("");
        b.label->setString("");
    }
}

// The stock is written at once, so a spent power-up is gone even if the run is then lost or left.
void save(const char* key, int stock) {
    ae::KeyValueStore& store = ae::KeyValueStore::shared();
    store.setInt(key, stock);
    store.flush();
}

} // namespace

void AreaScene::upgradeWeapon() {
    // Stopped between the mini-boss's kill and the boss's first phase, after the boss's kill, and
    // for good once the result shows.
    if (fireStopped || runOver) return;
    const float interval = intervalFor(weaponLevel, pilot);
    // Scheduling the running stream again only sets its interval; it is never doubled.
    if (missileOn) schedule("addBalloonMissile", [this](float dt) { addBalloonMissile(dt); }, 0.5f);
    unschedule("addProjectile");
    schedule("addProjectile", [this](float dt) { addProjectile(dt); }, interval);

    // The weapon cycles once per volley.
    const int level = std::clamp(weaponLevel, 1, 3);
    for (ae::Node* weapon : playerBalloon->childrenWithTag(tagBalloonWeapon)) {
        weapon->stopAllActions();
        ae::Animation* cycle =
            ae::Animation::create(ae::framesNamed({weaponFrame(level, 1), weaponFrame(level, 2)}), interval / 2);
        weapon->runAction(ae::RepeatForever::create(ae::Animate::create(cycle)));
    }
}

void AreaScene::addProjectile(float) {
    const Volley& volley = volleyFor(weaponLevel, pilot);
    ae::AudioEngine::instance().playEffect(volley.sound);
    const ae::Vec2 at = playerBalloon->position();
    const float basket = at.y - playerBalloon->contentSize().height / 2;

    for (const ShotForm& shotData : volley.shots) {
        Obstacles* shot = makeShot(shotData.gun);
        if (!shot) continue;
        shot->setPosition(at.x + shotData.dx, (shotData.fromBasket ? basket : at.y) + shotData.dy);
        if (shotData.mirrored) shot->setFlipX(true);
        shot->setRotation(shotData.rotation);
        shot->setTag(tagLive);
        addChild(shot, 2);
        sceneNodes->addUnique(shot);
        playerShots->addUnique(shot);

        if (shotData.gun == Gun::Flame) {
            shot->runAction(ae::MoveBy::create(1, shotData.move));
            shot->runAction(ae::RepeatForever::create(ae::RotateBy::create(0.5, 180.0f * static_cast<float>(shotData.spin))));
            shot->runAction(ae::Sequence::create(
                {ae::Delay::create(1), ae::FadeOut::create(0.8), callOn(&AreaScene::removeSprite)}));
            continue;
        }
        if (shotData.spin != 0)
            shot->runAction(
                ae::RepeatForever::create(ae::RotateBy::create(0.08, 180.0f * static_cast<float>(shotData.spin))));
        shot->runAction(ae::Sequence::create({ae::MoveBy::create(0.5, shotData.move), callOn(&AreaScene::removeSprite)}));
    }
    // The balloon is drawn in front of the shots just made.
    reorderChild(playerBalloon, 2);
}

void AreaScene::addBalloonMissile(float) {
    ae::AudioEngine::instance().playEffect("missile.mp3");
    const ae::Vec2 at = playerBalloon->position();
    const float y = at.y - playerBalloon->contentSize().height / 2 + 30;
    // The left missile first: each drops and spreads while straightening, then curves up and out.
    for (const float side : {-1.0f, 1.0f}) {
        Obstacles* missile = BalloonMissile::Projectile();
        if (!missile) continue;
        missile->setPosition(at.x + 25 * side, y);
        missile->setRotation(-50 * side);
        missile->setTag(tagLive);
        addChild(missile, 2);
        sceneNodes->addUnique(missile);
        playerShots->addUnique(missile);
        missile->runAction(ae::MoveBy::create(0.5, {25 * side, -10}));
        missile->runAction(ae::RotateTo::create(0.5, 0));
        missile->runAction(ae::Sequence::create({
            ae::Delay::create(0.5),
            ae::BezierBy::create(1, {0, 0}, {50 * side, 20}, {30 * side, 35}),
            callOn(&AreaScene::removeSprite),
        }));
    }
    reorderChild(playerBalloon, 2);
}

void AreaScene::powerShield() {
    spend(shieldCount, buttonsOf(*this)[shieldButton]);
    ae::AudioEngine::instance().playEffect("powershield.mp3");
    runAction(call(&AreaScene::addShield));
    save(keys::PowerShield, shieldCount);
}

void AreaScene::powerMissile() {
    // The stream runs for the rest of the run once started; a second press spends nothing.
    if (missileOn) {
        ae::AudioEngine::instance().playEffect("tap.wav");
        return;
    }
    spend(missileCount, buttonsOf(*this)[missileButton]);
    schedule("addBalloonMissile", [this](float dt) { addBalloonMissile(dt); }, 0.5f);
    missileOn = true;
    save(keys::PowerMissile, missileCount);
}

void AreaScene::powerBlast() {
    spend(blastCount, buttonsOf(*this)[blastButton]);
    // A press during a sweep starts it again from the bottom.
    blastBand->stopAllActions();
    blastBand->setPosition(240, 25);
    blastBand->runAction(ae::Sequence::create({ae::MoveTo::create(0.5, {240, 300}), ae::MoveTo::create(0, {240, -480})}));
    // Pressed over a frozen game (pause panel, tutorial page), the sweep waits for play to resume
    // instead of passing unseen.
    if (callbacksPaused()) blastBand->pauseSchedulerAndActions();
    save(keys::PowerBlast, blastCount);
}

void AreaScene::stopPlayerFire() {
    fireStopped = true;
    unschedule("addProjectile");
    if (missileOn) unschedule("addBalloonMissile");
    for (const PowerButton& b : buttonsOf(*this)) switchOff(b);
    // The weapon rests on its last frame.
    const int level = std::clamp(weaponLevel, 1, 3);
    for (ae::Node* weapon : playerBalloon->childrenWithTag(tagBalloonWeapon)) {
        weapon->stopAllActions();
        weapon->runAction(ae::Animate::create(ae::Animation::create(ae::framesNamed({weaponFrame(level, 3)}), 0.1f)));
    }
}

void AreaScene::resumePlayerFire(FireRestart restart) {
    fireStopped = false;
    const auto buttons = buttonsOf(*this);
    const int stocks[] = {shieldCount, missileCount, blastCount};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (stocks[i] != 0) switchOn(buttons[i]);
    if (restart == FireRestart::AtOnce)
        upgradeWeapon();
    else
        runAction(call(&AreaScene::upgradeWeapon));
}
