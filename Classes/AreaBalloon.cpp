// The player's balloon: tilt steering with the scenery's parallax, pose frames, lives and their
// icons, damage marks, the explosion at a lost life, the shield and the pickup flash.
#include "Classes/AreaScene.h"

#include "Classes/Fire.h"
#include "Classes/PieceActions.h"
#include "Classes/PowerEffect.h"
#include "Classes/Smoke.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Damage marks on the balloon, by tag.
constexpr int tagSmoke = 5;
// Both fires sit on the balloon together at one life, so each needs its own tag: clearDamage then
// removes just the one that the regained life undoes.
constexpr int tagFirstFire = 6;
constexpr int tagSecondFire = 7;

std::string poseFrame(int pose, int frame) {
    char name[64];
    std::snprintf(name, sizeof name, "balloon_%d_%d.png", pose, frame);
    return name;
}

// The two damage overlays of the balloon piece carry no tag; they are its untagged children at
// z 2 and z 3.  Nothing shows them, but they follow the pose and are kept hidden.
ae::Node* damageOverlay(ae::Node* balloon, int z) {
    // The tag test matters because Fire marks also sit at z 2, but carry tags 6 and 7. Without it
    // a burning balloon could have its flame hidden in place of the overlay.
    for (ae::Node* child : balloon->children())
        if (child->tag() == -1 && child->zOrder() == z) return child;
    return nullptr;
}

void hideDamageOverlays(ae::Node* balloon) {
    for (int z : {2, 3})
        if (ae::Node* overlay = damageOverlay(balloon, z)) overlay->setVisible(false);
}

// Icons are scaled between 0 and 1 and never removed here, so the same node can come back when a
// life is regained.
ae::Action* showIcon() { return ae::easeBackOut(ae::ScaleTo::create(0.4, 1)); }
ae::Action* hideIcon() { return ae::easeBackIn(ae::ScaleTo::create(0.4, 0)); }

} // namespace

// Turns one sensor sample into positions for the whole scene: filter, angle, clamped sine, then
// offsets. With a weight of 0.03 for the new sample, a sudden change of tilt is about half
// followed after 23 samples.
void AreaScene::didAccelerate(const ae::Acceleration& acceleration) {
    // A slow low-pass filter: the balloon drifts after the phone rather than jumping with it.
    smoothedTiltX = static_cast<float>(acceleration.x * 0.03 + smoothedTiltX * 0.97);
    smoothedTiltY = static_cast<float>(acceleration.y * 0.03 + smoothedTiltY * 0.97);

    // y = -0.5 (the phone held tilted back) is the neutral height.
    tiltAngleXRad = std::atan2(smoothedTiltX, 0.7f);
    tiltAngleYRad = std::atan2(smoothedTiltY + 0.5f, 0.7f);
    tiltAngleXDeg = tiltAngleXRad * 57.29578f;
    tiltAngleYDeg = tiltAngleYRad * 57.29578f;
    // Tripling the angle means full travel at 30 degrees of tilt, and the clamp stops the sine
    // from turning back beyond that. A filtered x of about 0.404 gives 30 degrees, a roll of -90
    // and s = -1, so balloonX is 430 and groundX is 110.
    rollAngle = std::clamp(-3 * tiltAngleXDeg, -90.0f, 90.0f);
    pitchAngle = std::clamp(3 * tiltAngleYDeg, -90.0f, 90.0f);
    const float s = std::sin(rollAngle * 0.0174533f);
    const float t = std::sin(pitchAngle * 0.0174533f);

    const AreaContent& c = content();
    // The sideways travel grows with nearness (50, 55, 130), which gives the parallax. The scenery
    // moves against the balloon, whose own term has the opposite sign.
    farX = 240 + 50 * s;
    farY = c.far.position.y + c.farTiltRise * t;
    midX = 240 + 55 * s;
    midY = c.mid.position.y + 2 * t;
    groundX = 240 + 130 * s;
    groundY = c.ground.position.y + 2 * t;
    // The mirror moves exactly opposite to the ground. Subtracting its position from a ground
    // object's, as obstacleExplosion does, therefore adds the ground's shift: at s = -1 the mirror
    // is 130 to the right and the result lands 130 further left.
    mirrorX = 240 - 130 * s;
    mirrorY = c.ground.position.y - 2 * t;
    balloonX = 240 - 190 * s;
    balloonY = c.balloonBaseY - 100 * t;

    farLayer->setPosition(farX, farY);
    midLayer->setPosition(midX, midY);
    // The ground holds still while something else places it.
    const bool steerGround = groundSteers();
    if (steerGround) {
        // Ground and mirror are placed together or not at all, since positions worked out from the
        // mirror would otherwise drift from what the ground shows.
        groundLayer->setPosition(groundX, groundY);
        groundMirror->setPosition(mirrorX, mirrorY);
    }
    playerBalloon->setPosition(balloonX, balloonY);

    tiltExtras(tiltAngleXDeg);
    farLayer->setRotation(tiltAngleXDeg / 15);
    midLayer->setRotation(tiltAngleXDeg / 15);
    if (steerGround) groundLayer->setRotation(tiltAngleXDeg / 15);
    playerBalloon->setRotation(tiltAngleXDeg / 4);
}

// Expects balloonPose to be set already. The pose's first frame is shown at once, then balloonIdle
// takes over with the loop.
void AreaScene::changeBalloon() {
    ae::Animation* first = ae::Animation::create(ae::framesNamed({poseFrame(balloonPose, 1)}), 0.01f);
    playerBalloon->stopAllActions();
    playerBalloon->runAction(ae::Sequence::create({ae::Animate::create(first), call(&AreaScene::balloonIdle)}));

    if (ae::Node* overlay = damageOverlay(playerBalloon, 3)) {
        // First and last number are the same, so this is a one-frame animation that just swaps the
        // overlay's picture.
        ae::Animation* look = pieces::numberedAnimation("damage_%d.png", balloonPose, balloonPose, 0.01f);
        overlay->stopAllActions();
        overlay->runAction(ae::Animate::create(look));
    }
}

void AreaScene::balloonIdle() {
    // The upright pose has four frames, the leaning ones two.
    const int frames = balloonPose == 6 ? 4 : 2;
    std::vector<std::string> names;
    for (int i = 1; i <= frames; ++i) names.push_back(poseFrame(balloonPose, i));
    ae::Animation* idle = ae::Animation::create(ae::framesNamed(names), 0.15f);
    // The previous loop has to end first, or two animations would keep setting the balloon's
    // frame. When changeBalloon leads here, this call is the last step of its sequence, so the
    // stop cuts off nothing still due.
    playerBalloon->stopAllActions();
    playerBalloon->runAction(ae::RepeatForever::create(ae::Animate::create(idle)));
}

void AreaScene::addLife() {
    // Ten lives are the most a balloon carries: a life taken at ten keeps ten.
    if (lives >= 10) return;
    // The count changes before anything else because clearDamage picks its case from the new
    // value.
    lives += 1;
    const int l = lives;
    // Icon indexes run one below the life count: going from 4 to 5 shows icon 4, the same one
    // lessLife hides on the way from 5 to 4.
    if (l >= 2 && l <= 10) lifeIcons[static_cast<std::size_t>(l - 1)]->runAction(showIcon());
    if (l >= 2 && l <= 5) playerBalloon->runAction(call(&AreaScene::clearDamage));
}

void AreaScene::lessLife() {
    // Further hits at zero change nothing, which also keeps the icon index below from going
    // negative.
    if (lives <= 0) return;
    lives -= 1;
    const int l = lives;
    if (l >= 0 && l <= 9) lifeIcons[static_cast<std::size_t>(l)]->runAction(hideIcon());
    if (l >= 1 && l <= 4) playerBalloon->runAction(call(&AreaScene::balloonDamage));
}

// Each case adds only its own mark, so the marks pile up as lives fall: smoke at 3, a small fire
// at 2, a larger one at 1. They are children of the balloon and so move and tilt with it.
void AreaScene::balloonDamage() {
    const ae::Size size = playerBalloon->contentSize();
    const float w = size.width, h = size.height;
    switch (lives) {
    case 4:
        hideDamageOverlays(playerBalloon);
        break;
    case 3: {
        // The flame sound repeats five times a second until clearDamage unschedules it by this
        // name at 4 lives.
        schedule("fireSFX", [this](float) { fireSFX(); }, 0.2f);
        ae::Sprite* smoke = Smoke::smoke();
        smoke->setPosition(w / 2 + 55, h / 2);
        playerBalloon->addChild(smoke, 4, tagSmoke);
        break;
    }
    case 2: {
        ae::Sprite* fire = Fire::fire();
        fire->setPosition(w / 2 + 13, h / 2 - 40);
        fire->setScale(0.5f);
        playerBalloon->addChild(fire, 2, tagFirstFire);
        break;
    }
    case 1: {
        ae::Sprite* fire = Fire::fire();
        fire->setPosition(w / 2 - 15, h / 2 + 50);
        fire->setScale(1);
        playerBalloon->addChild(fire, 2, tagSecondFire);
        break;
    }
    default:
        break;
    }
}

// Undoes balloonDamage one step at a time, with cases one higher: the smoke added on falling to 3
// goes on climbing back to 4.
void AreaScene::clearDamage() {
    switch (lives) {
    case 5:
        hideDamageOverlays(playerBalloon);
        break;
    case 4:
        unschedule("fireSFX");
        playerBalloon->removeChildByTag(tagSmoke, true);
        break;
    case 3:
        playerBalloon->removeChildByTag(tagFirstFire, true);
        break;
    case 2:
        playerBalloon->removeChildByTag(tagSecondFire, true);
        break;
    default:
        break;
    }
}

void AreaScene::fireSFX() { ae::AudioEngine::instance().playEffect("flames.mp3"); }

void AreaScene::balloonExplosion(ae::Node* node) {
    ae::AudioEngine::instance().playEffect("balloon_explosion.mp3");
    const ae::Vec2 at = node->position();
    auto explode = [this](ae::Vec2 where, float rotation) {
        ae::Sprite* blast = pieces::frameSprite("explo_a1.png");
        blast->setPosition(where);
        blast->setRotation(rotation);
        // The blast belongs to the scene, not the balloon, so it stays where the life was lost
        // while the balloon moves on.
        addChild(blast, 3, tagExplosion);
        blast->runAction(ae::Sequence::create({
            ae::Animate::create(pieces::numberedAnimation("explo_a%d.png", 1, 4, 0.1f)),
            callOn(&AreaScene::removeSprite),
        }));
        sceneNodes->addUnique(blast);
    };
    explode({at.x, at.y - 50}, 0);
    // The last life goes with a second blast, upside down above the basket.
    if (lives <= 0) {
        // r is 0 to 29, so the second blast lands between 20 left and 9 right of the balloon's
        // centre line.
        const int r = static_cast<int>(ae::arc4random() % 30);
        explode({at.x - 20 + static_cast<float>(r), at.y + 43}, 180);
    }
}

void AreaScene::addShield() {
    // Set, not added: a shield taken while one is still up refills it to three hits.
    shieldHits = 3;
    shieldOn = true;
    for (ae::Node* shield : playerBalloon->childrenWithTag(tagBalloonShield)) {
        shield->setOpacity(255);
        shield->runAction(ae::easeBackOut(ae::ScaleTo::create(0.5, 1)));
    }
}

void AreaScene::addPowerEffect(ae::Node* carrier) {
    ae::Sprite* glow = PowerEffect::object1();
    ae::Sprite* burst = PowerEffect::object2();
    const float w = playerBalloon->contentSize().width;
    const float g = glow->contentSize().height;
    const ae::Vec2 at{w / 2 + 2, g / 2 + 1};

    glow->setPosition(at);
    playerBalloon->addChild(glow, 1);
    sceneNodes->addUnique(glow);
    // The pulse never ends by itself; the separate two-second sequence below removes the glow
    // after two full pulses.
    glow->runAction(ae::RepeatForever::create(
        ae::Sequence::create({ae::FadeIn::create(0.5), ae::FadeOut::create(0.5)})));
    glow->runAction(ae::Sequence::create({ae::Delay::create(2), callOn(&AreaScene::removeSprite)}));

    burst->setScale(0);
    burst->setPosition(at);
    playerBalloon->addChild(burst, 10);
    sceneNodes->addUnique(burst);
    // The burst lasts 2.5 s in all (1 in, 0.5 held, 1 out), half a second longer than the glow.
    burst->runAction(ae::Sequence::create({
        ae::easeElasticOut(ae::ScaleTo::create(1, 0.8f), 0.3f),
        ae::Delay::create(0.5),
        ae::easeElasticIn(ae::ScaleTo::create(1, 0), 0.3f),
        callOn(&AreaScene::removeSprite),
    }));

    // A coin flashes in the pieces' own colours.
    switch (carrier->tag()) {
    case tagPickupLife:
        glow->setColor({0, 255, 0});
        burst->setColor({0, 255, 0});
        break;
    case tagPickupWeapon:
        glow->setColor({255, 227, 41});
        burst->setColor({255, 227, 41});
        break;
    case tagPickupShield:
        glow->setColor({0, 227, 255});
        burst->setColor({0, 255, 255});
        break;
    default:
        break;
    }
}
