// Everything area 3 sends at the player before its mini-boss: the ground obstacles and the four
// enemy balloons, and the aimed missile pair of the third.
#include "Classes/Area3Scene.h"

#include "Classes/Obstacles/BalloonObstacles.h"
#include "Classes/Obstacles/LandObstacles.h"
#include "Classes/Obstacles/ObstacleParts.h"
#include "Classes/PieceActions.h"
#include "Classes/Tags.h"

namespace {

ae::Action* after(double seconds, ae::Action* then) {
    return ae::Sequence::create({ae::Delay::create(seconds), then});
}

} // namespace

void Area3Scene::addTrees(float) {
    addRoadside();
}

void Area3Scene::addObstacle(float) {
    const unsigned k = ae::arc4random() % static_cast<unsigned>(obstaclePool);
    const GroundLane& lane = roadLane(ae::arc4random());
    const unsigned pick = ae::arc4random() % 3;
    Obstacles* obstacle = nullptr;
    if (k <= 1)
        obstacle = pick == 1   ? LandObstacle1::landObstacle()
                   : pick == 2 ? LandObstacle2::landObstacle()
                               : LandObstacle3::landObstacle();
    else if (k <= 3)
        obstacle = LandObstacle4::landObstacle();
    else if (k <= 5)
        obstacle = LandObstacle5::landObstacle();
    else if (k <= 7)
        obstacle = LandObstacle6::landObstacle();
    else if (k <= 9)
        obstacle = LandObstacle7::landObstacle();
    else
        obstacle = LandObstacle8::landObstacle();

    // The three roadside kinds drawn here are never shootable and never numbered.
    if (obstacle) approachOnGround(obstacle, lane, obstacle->variant >= 4);
    if (waveCount <= 19) waveCount += 1;
}

void Area3Scene::addBalloonObstacle1(float) {
    if (Obstacles* balloon = BalloonObstacle1::ballObstacle()) {
        const bool right = ae::arc4random() % 2 == 1;
        const float sign = right ? 1.0f : -1.0f;
        launchBalloon(balloon, right ? ae::Vec2{280, 160} : ae::Vec2{200, 160}, right);
        approachInSky(balloon, 3, {50 * sign, 70}, {100 * sign, 0}, {200 * sign, 10}, true);
    }
    waveCount += 1;
}

void Area3Scene::addBalloonObstacle2(float) {
    // Faster and wider than the first, from the other side.
    if (Obstacles* balloon = BalloonObstacle2::ballObstacle()) {
        const bool right = ae::arc4random() % 2 == 1;
        const float sign = right ? 1.0f : -1.0f;
        launchBalloon(balloon, right ? ae::Vec2{200, 160} : ae::Vec2{280, 160}, right);
        approachInSky(balloon, 2, {70 * sign, 70}, {140 * sign, 0}, {280 * sign, 10}, true);
    }
    waveCount += 1;
}

void Area3Scene::addBalloonObstacle3(float) {
    // It comes up on the far side from the player, and aims instead of ramming.
    if (Obstacles* balloon = BalloonObstacle3::ballObstacle()) {
        const bool playerRight = playerBalloon->x() > 240;
        launchBalloon(balloon, playerRight ? ae::Vec2{200, 160} : ae::Vec2{280, 160}, !playerRight);
        if (playerRight)
            approachInSky(balloon, 3, {-50, 70}, {-100, 0}, {-200, 10}, false);
        else
            approachInSky(balloon, 3, {50, 70}, {100, 0}, {200, 100}, false);
        balloon->runAction(
            ae::Sequence::create({ae::Delay::create(0.75), callOn(&Area3Scene::addCannonBall3a),
                                  ae::Delay::create(0.1), callOn(&Area3Scene::addCannonBall3b)}));
    }
    waveCount += 1;
}

void Area3Scene::addCannonBall3a(ae::Node* shooter) {
    // Both missiles of a pair go to the band the first one found.
    if (auto* o = Obstacles::of(shooter)) o->variant = aimBand(playerBalloon->y());
    fireAimedMissile(shooter, {36, -14}, {36, -14}, shooter->x() > 240);
}

void Area3Scene::addCannonBall3b(ae::Node* shooter) {
    fireAimedMissile(shooter, {-33, 5}, {-33, 5}, shooter->x() > 240);
}

void Area3Scene::addBalloonObstacle4(float) {
    if (Obstacles* balloon = BalloonObstacle4::ballObstacle()) {
        // Large and near from its first frame, and dangerous until it is gone; it shrinks away
        // across the screen.
        balloon->setScale(1.1f);
        addChild(balloon, 0, tagLive);
        sceneNodes->addUnique(balloon);
        balloonHazards->addUnique(balloon);
        blastables->addUnique(balloon);

        const bool fromLeft = ae::arc4random() % 2 == 1;
        const float sign = fromLeft ? 1.0f : -1.0f;
        balloon->setPosition(fromLeft ? ae::Vec2{-80, 130} : ae::Vec2{560, 130});
        balloon->setRotation(10 * sign);
        balloon->setFlipX(fromLeft);

        balloon->runAction(ae::Sequence::create(
            {ae::easeOut(ae::BezierBy::create(2, {75 * sign, 70}, {150 * sign, 100}, {380 * sign, 50}), 2),
             callOn(&AreaScene::removeSprite)}));
        // Gone at 2 s, before the fade has ended.
        balloon->runAction(after(1.8, ae::FadeOut::create(0.5)));
        balloon->runAction(ae::easeIn(ae::ScaleTo::create(2, 0.05f), 2));
        balloon->runAction(ae::easeInOut(ae::RotateTo::create(1.7778, 20 * sign), 2)); // 88.89 % of 2 s
        balloon->runAction(after(0.6, callOn(&AreaScene::addObject)));                 // 30 %
    }
    waveCount += 1;
}

void Area3Scene::atBalloonDepth(ae::Node* object) {
    static const kinds::Kind opening = kinds::of("LandObstacle3");
    auto* o = Obstacles::of(object);
    if (!o || o->kind() != opening) return;
    // It opens and closes once as it passes the balloon, and stays closed.
    ae::Sprite* overlay = pieces::frameSprite("obstacle3_1.png");
    overlay->setPosition(parts::fromCentre(o, 0, 0));
    o->addChild(overlay, 0);
    ae::Action* open = ae::Animate::create(pieces::numberedAnimation("obstacle3_%d.png", 3, 5, 0.1f));
    overlay->runAction(ae::Sequence::create({open, ae::Delay::create(0.3), open->reverse()}));
}
