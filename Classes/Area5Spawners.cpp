// Everything area 5 sends at the player before its mini-boss: the roadside trees, the ground
// obstacles, the late mortars and their shells, and the four enemy balloons with their missiles.
#include "Classes/Area5Scene.h"

#include "Classes/Obstacles/BalloonObstacles.h"
#include "Classes/Obstacles/LandObstacles.h"
#include "Classes/Obstacles/ObstacleParts.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"

namespace {

// An enemy balloon's flight.
constexpr double kBalloonFlight = 3.0;

ae::Action* after(double seconds, ae::Action* then) {
    return ae::Sequence::create({ae::Delay::create(seconds), then});
}

// Kinds 1 and 2 are invisible carriers of a bobbing copy; the copy is what shows.
ae::Node* visibleCopy(Obstacles* balloon) {
    ae::Node* copy = balloon->getChildByTag(tagLive);
    return copy ? copy : balloon;
}

} // namespace

void Area5Scene::addTrees(float) {
    Obstacles* tree = LandObstacle1::landObstacle();
    const GroundLane& lane = roadLane(ae::arc4random());
    // Never shootable and never blasted: only a hazard.
    if (tree) approachOnGround(tree, lane, false);
    if (waveCount <= 19) waveCount += 1;
}

void Area5Scene::addObstacle(float) {
    const unsigned k = ae::arc4random() % static_cast<unsigned>(obstaclePool);
    Obstacles* obstacle = nullptr;
    if (k <= 1)
        obstacle = LandObstacle2::landObstacle();
    else if (k <= 3)
        obstacle = LandObstacle1::landObstacle();
    else if (k <= 5)
        obstacle = LandObstacle3::landObstacle();
    else
        obstacle = LandObstacle4::landObstacle();
    const GroundLane& lane = roadLane(ae::arc4random());
    // A tree drawn here gets no number and is never shootable.
    static const kinds::Kind tree = kinds::of("LandObstacle1");
    if (obstacle) approachOnGround(obstacle, lane, obstacle->kind() != tree);
    if (waveCount <= 19) waveCount += 1;
}

void Area5Scene::addObstacle2(float) {
    Obstacles* mortar = LandObstacle5::landObstacle();
    const GroundLane& lane = roadLane(ae::arc4random());
    if (mortar) {
        approachOnGround(mortar, lane, true);
        // It fires even as a wreck.
        mortar->runAction(after(1.6, callOn(&Area5Scene::addCannonBall1))); // 40 % of the flight
    }
    waveCount += 1;
}

void Area5Scene::addCannonBall1(ae::Node* mortar) {
    // Nothing is built from sheets that are on their way out.
    if (leavingScene) return;
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    const float s = mortar->scale();
    addPuff(mortar, parts::fromCentre(mortar, 23, -13), 2 - s, 0);
    // The shell starts from the mortar's place on the screen, lobbed 310 up and as far below.
    const ae::Vec2 m = groundMirror->position();
    const ae::Vec2 at{mortar->x() + 2.5f * s - (m.x - 50), mortar->y() - (m.y - 25)};
    launchCannonBall(at, s / 2, 2, {0, 310}, {0, -310});
}

void Area5Scene::addBalloonObstacle1(float) {
    if (Obstacles* balloon = BalloonObstacle1::ballObstacle()) {
        const bool right = (ae::arc4random() & 1) == 1;
        const bool mirrored = (ae::arc4random() & 1) == 0;
        const float sign = right ? 1.0f : -1.0f;
        launchBalloon(balloon, right ? ae::Vec2{280, 160} : ae::Vec2{200, 160}, false);
        ae::Node* copy = visibleCopy(balloon);
        if (auto* sprite = dynamic_cast<ae::Sprite*>(copy)) sprite->setFlipX(mirrored);
        copy->runAction(ae::FadeIn::create(0.75)); // 25 %
        balloon->runAction(ae::easeIn(ae::ScaleTo::create(kBalloonFlight, 0.8f), 2));
        balloon->runAction(ae::Sequence::create(
            {ae::easeIn(
                 ae::BezierBy::create(kBalloonFlight, {50 * sign, 70}, {100 * sign, 0}, {200 * sign, 10}), 2),
             callOn(&AreaScene::removeSprite)}));
        balloon->runAction(after(1.05, callOn(&AreaScene::addObject)));        // 35 %
        balloon->runAction(after(2.25, callOn(&AreaScene::reorderChildFunc))); // 75 %
    }
    waveCount += 1;
}

void Area5Scene::addBalloonObstacle2(float) {
    if (Obstacles* balloon = BalloonObstacle2::ballObstacle()) {
        const bool right = (ae::arc4random() & 1) == 1;
        const float sign = right ? 1.0f : -1.0f;
        // It faces the same way on either side.
        launchBalloon(balloon, right ? ae::Vec2{280, 160} : ae::Vec2{200, 160}, false);
        balloon->setScale(0.05f);
        visibleCopy(balloon)->runAction(ae::FadeIn::create(0.75));
        balloon->runAction(ae::easeIn(ae::ScaleTo::create(kBalloonFlight, 1), 2));
        balloon->runAction(
            ae::Sequence::create({ae::easeIn(ae::BezierBy::create(kBalloonFlight, {50 * sign, 70},
                                                                  {100 * sign, 0}, {200 * sign, -20}),
                                             2),
                                  callOn(&AreaScene::removeSprite)}));
        balloon->runAction(after(1.05, callOn(&AreaScene::addObject)));
        // Listed as a hazard, but it has no hazard box: it never hurts.
        balloon->runAction(after(2.25, callOn(&AreaScene::reorderChildFunc)));
    }
    waveCount += 1;
}

void Area5Scene::addBalloonObstacle3(float) {
    if (Obstacles* balloon = BalloonObstacle3::ballObstacle()) {
        // It flies away from the player's half and shoots back across it.
        const bool left = playerBalloon->x() > 240;
        const float sign = left ? -1.0f : 1.0f;
        launchBalloon(balloon, left ? ae::Vec2{200, 160} : ae::Vec2{280, 160}, !left);
        balloon->runAction(ae::FadeIn::create(0.75));
        balloon->runAction(ae::easeIn(ae::ScaleTo::create(kBalloonFlight, 1), 2));
        balloon->runAction(ae::Sequence::create(
            {ae::easeIn(
                 ae::BezierBy::create(kBalloonFlight, {50 * sign, 70}, {100 * sign, 0}, {200 * sign, 10}), 2),
             callOn(&AreaScene::removeSprite)}));
        balloon->runAction(
            ae::Sequence::create({ae::Delay::create(0.75), callOn(&Area5Scene::addCannonBall3a),
                                  ae::Delay::create(0.1), callOn(&Area5Scene::addCannonBall3b)}));
        balloon->runAction(after(1.05, callOn(&AreaScene::addObject))); // 35 %
    }
    waveCount += 1;
}

void Area5Scene::addCannonBall3a(ae::Node* shooter) {
    // Both shots of a shooter go to the band the first one found.
    if (auto* o = Obstacles::of(shooter)) o->variant = aimBand(playerBalloon->y());
    if (shooter->x() <= 240)
        fireAimedMissile(shooter, {30, -5}, {30, -5}, false);
    else
        fireAimedMissile(shooter, {33, -5}, {33, -5}, true);
}

void Area5Scene::addCannonBall3b(ae::Node* shooter) {
    if (shooter->x() <= 240)
        fireAimedMissile(shooter, {-30, -5}, {-30, -5}, false);
    else
        fireAimedMissile(shooter, {-33, -5}, {-33, -5}, true);
}

void Area5Scene::addBalloonObstacle4(float) {
    if (Obstacles* balloon = BalloonObstacle4::ballObstacle()) {
        const bool left = playerBalloon->x() > 240;
        const float sign = left ? -1.0f : 1.0f;
        launchBalloon(balloon, left ? ae::Vec2{190, 190} : ae::Vec2{290, 190}, left);
        balloon->setScale(0);
        balloon->runAction(ae::FadeIn::create(0.75));
        balloon->runAction(ae::easeIn(ae::ScaleTo::create(kBalloonFlight, 1), 2));
        // A high arc, after a short wait.
        balloon->runAction(ae::Sequence::create(
            {ae::Delay::create(0.1713), // 5.71 %
             ae::BezierBy::create(kBalloonFlight, {0, 0}, {170 * sign, 290}, {150 * sign, -250}),
             callOn(&AreaScene::removeSprite)}));
        balloon->runAction(
            ae::Sequence::create({ae::Delay::create(0.7713), callOn(&Area5Scene::addCannonBall4a),
                                  ae::Delay::create(0.1), callOn(&Area5Scene::addCannonBall4b)}));
        balloon->runAction(after(0.9, callOn(&AreaScene::addObject))); // 30 %
    }
    waveCount += 1;
}

void Area5Scene::addCannonBall4a(ae::Node* shooter) {
    if (auto* o = Obstacles::of(shooter)) o->variant = aimBand(playerBalloon->y());
    if (shooter->x() <= 240)
        fireAimedMissile(shooter, {18, 60}, {18, 55}, false);
    else
        fireAimedMissile(shooter, {15, 60}, {15, 55}, true);
}

void Area5Scene::addCannonBall4b(ae::Node* shooter) {
    if (shooter->x() <= 240)
        fireAimedMissile(shooter, {-15, 60}, {-15, 55}, false);
    else
        fireAimedMissile(shooter, {-18, 60}, {-18, 55}, true);
}
