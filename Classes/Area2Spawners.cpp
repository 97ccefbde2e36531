// Everything area 2 sends at the player before its boss, and its moving scenery.
#include "Classes/Area2Scene.h"

#include "Classes/Obstacles/BalloonObstacles.h"
#include "Classes/Obstacles/LandObstacles.h"
#include "Classes/Obstacles/MiniBosses.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"

namespace {

// An enemy balloon's flight.
constexpr double kBalloonFlight = 3.0;

// The wait counts from the moment the result is run on a node. Actions started on one node run
// side by side, so the delays passed in the spawners below are all times since the spawn, not
// since the previous action.
ae::Action* after(double seconds, ae::Action* then) { return ae::Sequence::create({ae::Delay::create(seconds), then}); }

} // namespace

void Area2Scene::addTrees(float) { addRoadside(); }

void Area2Scene::addObstacle(float) {
    // The size of `obstaclePool` decides which kinds can turn up: with 4, k is 0 to 3 and gives
    // kinds 3, 1 and 2; with 8, kinds 4 and 5 join in; kind 6 needs at least 9. It must not be 0,
    // as it is the divisor.
    const unsigned k = ae::arc4random() % static_cast<unsigned>(obstaclePool);
    const GroundLane& lane = roadLane(ae::arc4random());
    Obstacles* obstacle = nullptr;
    // Each step up to 7 covers two values of k. Kinds 1 and 2 share one step by a second draw, so
    // each comes half as often as kind 3.
    if (k <= 1)
        obstacle = LandObstacle3::landObstacle();
    else if (k <= 3)
        obstacle = ae::arc4random() % 2 ? LandObstacle1::landObstacle() : LandObstacle2::landObstacle();
    else if (k <= 5)
        obstacle = LandObstacle4::landObstacle();
    else if (k <= 7)
        obstacle = LandObstacle5::landObstacle();
    else
        obstacle = LandObstacle6::landObstacle();

    // A roadside kind drawn here gets no number and is never shootable.
    if (obstacle) approachOnGround(obstacle, lane, obstacle->variant >= 3 && obstacle->variant <= 6);
    // Ground spawns raise the count to 20 at most, while the balloon spawners below add to it
    // without a limit.
    if (waveCount <= 19) waveCount += 1;
}

void Area2Scene::addBalloonObstacle1(float) {
    // One draw picks the side, and start, heading and curve all follow from it.
    const bool right = ae::arc4random() % 2 == 1;
    if (Obstacles* balloon = BalloonObstacle1::ballObstacle()) {
        const float sign = right ? 1.0f : -1.0f;
        launchBalloon(balloon, right ? ae::Vec2{280, 160} : ae::Vec2{200, 160}, right);
        approachInSky(balloon, kBalloonFlight, {50 * sign, 70}, {100 * sign, 0}, {200 * sign, 10}, true);
    }
    // Counted even when the factory returned null, so a failed spawn still moves the count on.
    waveCount += 1;
}

void Area2Scene::addBalloonObstacle2(float) {
    // The one heading left is the mirrored one.
    const bool right = ae::arc4random() % 2 == 1;
    if (Obstacles* balloon = BalloonObstacle2::ballObstacle()) {
        launchBalloon(balloon, right ? ae::Vec2{280, 160} : ae::Vec2{200, 160}, !right);
        // Absolute points, 20 beyond the left or right edge of the 480-wide design, so the balloon
        // is out of view when its sprite is removed.
        const ae::Vec2 target = right ? ae::Vec2{500, 260} : ae::Vec2{-20, 260};
        balloon->runAction(ae::FadeIn::create(0.75));
        balloon->runAction(ae::Sequence::create({ae::Delay::create(0.2001),
                                                 ae::easeIn(ae::MoveTo::create(kBalloonFlight, target), 2),
                                                 callOn(&AreaScene::removeSprite)}));
        balloon->runAction(after(0.2001, ae::easeIn(ae::ScaleTo::create(kBalloonFlight, 1), 2)));
        // The first shot leaves 0.05 s after addObject has run at 1.2 s, the second 0.1 s later.
        balloon->runAction(ae::Sequence::create({ae::Delay::create(1.2501), callOn(&Area2Scene::addCannonBall2a),
                                                 ae::Delay::create(0.1), callOn(&Area2Scene::addCannonBall2b)}));
        // Never a hazard itself: its shots are.
        balloon->runAction(after(1.2, callOn(&AreaScene::addObject)));
    }
    waveCount += 1;
}

void Area2Scene::addCannonBall2a(ae::Node* shooter) {
    // The side is read when the shot leaves. The balloon flies outwards from x 200 or 280, so this
    // is still the half it started in.
    fireStraightMissile(shooter, {-37, -32}, {-37, -32}, {25, -25}, shooter->x() <= 240);
}

void Area2Scene::addCannonBall2b(ae::Node* shooter) {
    fireStraightMissile(shooter, {30, -45}, {30, -45}, {75, -25}, shooter->x() <= 240);
}

void Area2Scene::addBalloonObstacle3(float) {
    // It curves away from the player's half.
    const bool playerRight = playerBalloon->x() > 240;
    if (Obstacles* balloon = BalloonObstacle3::ballObstacle()) {
        // With the player on the right it runs from x 200 to 0, otherwise from 280 to 480.
        ae::Action* path = playerRight ? ae::BezierBy::create(kBalloonFlight, {-50, 70}, {-100, 0}, {-200, 10})
                                       : ae::BezierBy::create(kBalloonFlight, {50, 70}, {100, 0}, {200, 100});
        launchBalloon(balloon, playerRight ? ae::Vec2{200, 160} : ae::Vec2{280, 160}, !playerRight);
        balloon->runAction(ae::FadeIn::create(0.75)); // 25 %
        balloon->runAction(ae::easeIn(ae::ScaleTo::create(kBalloonFlight, 1.1f), 2));
        balloon->runAction(ae::Sequence::create({ae::easeIn(path, 2), callOn(&AreaScene::removeSprite)}));
        // Both shots, at 0.75 s and 0.85 s, are away before addObject runs at 1.05 s.
        balloon->runAction(ae::Sequence::create({ae::Delay::create(0.75), callOn(&Area2Scene::addCannonBall3a),
                                                 ae::Delay::create(0.1), callOn(&Area2Scene::addCannonBall3b)}));
        balloon->runAction(after(1.05, callOn(&AreaScene::addObject))); // 35 %
    }
    waveCount += 1;
}

void Area2Scene::addCannonBall3a(ae::Node* shooter) {
    // Both shots of a shooter go to the band the first one found.
    if (auto* o = Obstacles::of(shooter)) o->variant = aimBand(playerBalloon->y());
    fireAimedMissile(shooter, {45, 25}, {45, 25}, shooter->x() > 240);
}

// Sets no band itself, so addCannonBall3a must have run on this shooter first.
void Area2Scene::addCannonBall3b(ae::Node* shooter) {
    fireAimedMissile(shooter, {-28, 43}, {-28, 43}, shooter->x() > 240);
}

void Area2Scene::addBalloonObstacle4(float) {
    if (Obstacles* balloon = BalloonObstacle4::ballObstacle()) {
        // Near and large from the first frame, and dangerous at once; it shrinks away.
        const float h = balloon->contentSize().height;
        // The player's height picks the side. With the player at x 200 and y 150 it starts at x
        // 100 and ends at 450; at y 300 it starts at 300 and ends at -50.
        const bool low = playerBalloon->y() <= 240;
        const float px = playerBalloon->x();
        balloon->setScale(1.1f);
        balloon->setFlipX(low);
        balloon->setPosition(low ? px - 100 : px + 100, -h / 3);
        addChild(balloon, 0, tagLive);
        sceneNodes->addUnique(balloon);
        balloonHazards->addUnique(balloon);
        blastables->addUnique(balloon);

        ae::Action* path = low ? ae::BezierBy::create(1.3, {0, 0}, {100, 200}, {350, 200})
                               : ae::BezierBy::create(1.3, {0, 0}, {-100, 200}, {-350, 200});
        // This 1.3 s path sets the balloon's lifetime: the longer shrink and turn below are cut
        // off with it, and about 0.74 s remain after addObject.
        balloon->runAction(ae::Sequence::create({ae::easeOut(path, 2), callOn(&AreaScene::removeSprite)}));
        balloon->runAction(ae::easeInOut(ae::ScaleTo::create(2, 0.05f), 2));
        balloon->runAction(ae::easeInOut(ae::RotateTo::create(1.7778, low ? 25.0f : -25.0f), 2)); // 88.89 % of 2 s
        // Shootable from 28 % of 2 s; becoming shootable ends its time as a hazard.
        balloon->runAction(after(0.56, callOn(&AreaScene::addObject)));
    }
    waveCount += 1;
}

void Area2Scene::addMiniBoss() {
    if (runOver) return;
    slideHudForBoss();
    Obstacles* miniBoss = MiniBoss2::miniBoss();
    if (!miniBoss) {
        // Without a mini-boss the run carries on as if it were gone, whereas addBoss loses the run
        // when its boss can't be made.
        miniBossGone();
        return;
    }
    // Always from the right.
    enterMiniBoss(miniBoss, {miniBoss->contentSize().width / 2 + 480, 320}, 0.85f, {400, 220},
                  callOn(&Area2Scene::balloonObstacle5Action));
}

void Area2Scene::balloonObstacle5Action(ae::Node* miniBoss) {
    // The first volley comes the moment it arrives.
    miniBoss->runAction(
        ae::RepeatForever::create(ae::Sequence::create({callOn(&Area2Scene::addCannonBall5), ae::Delay::create(2)})));
    // The sway runs beside the volley loop, so each volley leaves from wherever the sway has
    // brought the mini-boss.
    swayMiniBoss(miniBoss);
}

void Area2Scene::addCannonBall5(ae::Node* miniBoss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    // The three balls fan out: left, right and straight down the middle.
    fireCannonBall(miniBoss, {-25, -43}, 0.6f, 0, {-100, 200}, {-100, -320});
    fireCannonBall(miniBoss, {83, -25}, 0.6f, 0, {100, 200}, {100, -320});
    fireCannonBall(miniBoss, {22, -41}, 0.6f, 0, {0, 200}, {0, -320});
}

// Runs once from queueDecoration, then every 0.25 s from scheduleDecoration, with equal odds for
// the four pictures.
void Area2Scene::addMovingObjects() {
    static const char* const kFrames[4] = {"rock.png", "grass.png", "cactus1.png", "cactus2.png"};
    addDecoration(kFrames[ae::arc4random() % 4]);
}
