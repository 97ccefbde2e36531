// Everything area 4 sends at the player before its mini-boss: the roadside and ground obstacles,
// the late cannons that lob a ball across the field, and the four enemy balloons.
#include "Classes/Area4Scene.h"

#include "Classes/Obstacles/BalloonObstacles.h"
#include "Classes/Obstacles/LandObstacles.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"

namespace {

ae::Action* after(double seconds, ae::Action* then) { return ae::Sequence::create({ae::Delay::create(seconds), then}); }

// An enemy balloon's flight, and the side it heads to.
constexpr double kBalloonFlight = 3.0;
float sign(bool rightward) { return rightward ? 1.0f : -1.0f; }

// The visible copy that a floating balloon carries, or the balloon itself.
ae::Node* visibleCopy(Obstacles* balloon) {
    ae::Node* copy = balloon->getChildByTag(tagLive);
    return copy ? copy : balloon;
}

void mirror(ae::Node* node, bool flipped) {
    if (auto* sprite = dynamic_cast<ae::Sprite*>(node)) sprite->setFlipX(flipped);
}

} // namespace

void Area4Scene::addTrees(float) { addRoadside(); }

void Area4Scene::addObstacle(float) {
    const unsigned r = ae::arc4random() % static_cast<unsigned>(obstaclePool);
    const GroundLane& lane = roadLane(ae::arc4random());
    Obstacles* obstacle = nullptr;
    if (r <= 1)
        obstacle = LandObstacle3::landObstacle();
    else if (r <= 3)
        obstacle = ae::arc4random() % 2 == 1 ? LandObstacle1::landObstacle() : LandObstacle2::landObstacle();
    else if (r <= 5)
        obstacle = LandObstacle4::landObstacle();
    else
        obstacle = LandObstacle5::landObstacle();
    // The roadside kinds get no number and are never shootable.
    if (obstacle) approachOnGround(obstacle, lane, obstacle->variant >= 3);
    if (waveCount <= 19) waveCount += 1;
}

void Area4Scene::addObstacle2(float) {
    Obstacles* cannon = LandObstacle6::landObstacle();
    const bool left = (ae::arc4random() & 1) == 1;
    if (cannon) {
        // The right-hand cannon faces the other way; each lobs across the field.
        cannon->setFlipX(!left);
        cannon->runAction(after(1.6, left ? callOn(&Area4Scene::addCannonBall1) : callOn(&Area4Scene::addCannonBall2)));
        approachOnGround(cannon, roadLane(left ? 1 : 2), true);
    }
    // The cannons carry the count from 64 to the mini-boss.
    waveCount += 1;
}

namespace {

// A ground cannon's shot: sign 1 for the left-hand cannon, which lobs to the right, -1 for the
// right-hand one.
void lobFromCannon(Area4Scene& a, ae::Node* cannon, float sign) {
    // A ground cannon moves on past the result panel; nothing is built from sheets on their way out.
    if (a.leavingScene) return;
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    const float s = cannon->scale();
    const ae::Size size = cannon->contentSize();
    a.addPuff(cannon, {size.width / 2 + 19 * sign, size.height / 2 - 90}, (1 - s) + 1, 0);
    // The muzzle in ground coordinates, seen through the ground mirror.
    const ae::Vec2 m = a.groundMirror->position();
    const ae::Vec2 at{cannon->x() + 4.5f * s * -sign - (m.x - 50), cannon->y() - 70 * s - (m.y - 25)};
    a.launchCannonBall(at, s / 2, 6, {220 * sign, 310}, {240 * sign, -310});
}

} // namespace

void Area4Scene::addCannonBall1(ae::Node* cannon) { lobFromCannon(*this, cannon, 1); }

void Area4Scene::addCannonBall2(ae::Node* cannon) { lobFromCannon(*this, cannon, -1); }

namespace {

// Enemy balloons 1-3 differ in kind and in which way their art is drawn facing.
template <class Kind> void sendFloating(Area4Scene& a, bool mirroredRightward) {
    Obstacles* balloon = Kind::ballObstacle();
    const bool rightward = (ae::arc4random() & 1) == 1;
    if (balloon) {
        ae::Node* copy = visibleCopy(balloon);
        mirror(copy, rightward == mirroredRightward);
        a.launchBalloon(balloon, rightward ? ae::Vec2{280, 160} : ae::Vec2{200, 160}, false);
        a.approachInSky(balloon, kBalloonFlight, {50 * sign(rightward), 70}, {100 * sign(rightward), 0},
                        {200 * sign(rightward), 10}, true, copy);
    }
    a.waveCount += 1;
}

} // namespace

void Area4Scene::addBalloonObstacle1(float) { sendFloating<BalloonObstacle1>(*this, true); }

void Area4Scene::addBalloonObstacle2(float) { sendFloating<BalloonObstacle2>(*this, false); }

void Area4Scene::addBalloonObstacle3(float) { sendFloating<BalloonObstacle3>(*this, true); }

void Area4Scene::addBalloonObstacle4(float) {
    if (Obstacles* balloon = BalloonObstacle4::ballObstacle()) {
        // It comes from the side away from the player and fires across.
        const bool rightward = playerBalloon->x() <= 240;
        launchBalloon(balloon, rightward ? ae::Vec2{280, 160} : ae::Vec2{200, 160}, rightward);
        approachInSky(balloon, kBalloonFlight, {50 * sign(rightward), 70}, {100 * sign(rightward), 0},
                      {200 * sign(rightward), 10}, true);
        balloon->runAction(ae::Sequence::create({ae::Delay::create(0.9), callOn(&Area4Scene::addCannonBall4a),
                                                 ae::Delay::create(0.1), callOn(&Area4Scene::addCannonBall4b)}));
    }
    waveCount += 1;
}

// The two muzzles swap between the shots when the shooter is right of the middle: its first shot
// always comes from the muzzle nearer the player.
void Area4Scene::addCannonBall4a(ae::Node* shooter) {
    // Both shots of a shooter go to the band the first one found.
    if (auto* o = dynamic_cast<Obstacles*>(shooter)) o->variant = aimBand(playerBalloon->y());
    const float puff = (1 - shooter->scale()) + 0.5f;
    if (shooter->x() <= 240)
        fireAimedMissile(shooter, {55, 10}, {55, 10}, false, puff);
    else
        fireAimedMissile(shooter, {45, 15}, {45, 15}, true, puff);
}

void Area4Scene::addCannonBall4b(ae::Node* shooter) {
    const float puff = (1 - shooter->scale()) + 0.5f;
    if (shooter->x() <= 240)
        fireAimedMissile(shooter, {-45, 15}, {-45, 15}, false, puff);
    else
        fireAimedMissile(shooter, {-55, 10}, {-55, 10}, true, puff);
}
