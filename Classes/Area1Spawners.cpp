// Everything area 1 sends at the player before its boss, and its moving scenery.
#include "Classes/Area1Scene.h"

#include "Classes/Obstacles/BalloonObstacles.h"
#include "Classes/Obstacles/LandObstacles.h"
#include "Classes/Obstacles/MiniBosses.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"

namespace {

// A ground object becomes shootable at 40.67 % of its 4 s approach and a hazard at 75 %.
constexpr double kGroundShootable = 1.6268;
constexpr double kGroundHazard = 3.0;

// An enemy balloon's flight.
constexpr double kBalloonFlight = 3.0;

ae::Action* after(double seconds, ae::Action* then) { return ae::Sequence::create({ae::Delay::create(seconds), then}); }

} // namespace

void Area1Scene::addTrees(float) { addRoadside(); }

void Area1Scene::addObstacle(float) {
    // obstaclePool is the divisor, so it must stay above zero. It also sets the odds: a pool of 5
    // gives k from 0 to 4, which means LandObstacle3 and the roadside pair two times in five each
    // and LandObstacle4 once in five.
    const unsigned k = ae::arc4random() % static_cast<unsigned>(obstaclePool);
    const GroundLane& lane = roadLane(ae::arc4random());
    Obstacles* obstacle = nullptr;
    if (k <= 1) obstacle = LandObstacle3::landObstacle();
    else if (k <= 3) obstacle = ae::arc4random() % 2 ? LandObstacle1::landObstacle() : LandObstacle2::landObstacle();
    else if (k <= 5) obstacle = LandObstacle4::landObstacle();
    else if (k <= 7) obstacle = LandObstacle5::landObstacle();
    else if (k <= 9) obstacle = LandObstacle6::landObstacle();
    else obstacle = LandObstacle7::landObstacle();

    if (obstacle) {
        groundFlight(obstacle, lane);
        obstacle->runAction(after(kGroundHazard, callOn(&AreaScene::reorderChildFunc)));
        groundLayer->addChild(obstacle, -4, tagLive);
        blastables->addUnique(obstacle);
    }
    // Ground obstacles raise the count only as far as 20. Beyond that the balloon spawners alone
    // move it, so the later wave steps are paced by balloons. A kind that could not be built still
    // counts.
    if (waveCount <= 19) waveCount += 1;
    // Only the kinds that can be shot are numbered for the drops; a roadside kind drawn here is not.
    if (obstacle && obstacle->variant >= 3 && obstacle->variant <= 7) {
        // It can be shot for about 1.37 s before it turns into a hazard, 3.0 less 1.6268.
        obstacle->runAction(after(kGroundShootable, callOn(&AreaScene::addObject)));
        numberForDrops(obstacle);
    }
}

void Area1Scene::addBalloonObstacle1(float) {
    bool second = balloonMix == 2;
    // A mix of 1 or 2 fixes the kind. Another value, such as the 3 set at count 26, draws it, and
    // the second kind then comes one time in three.
    if (balloonMix != 1 && balloonMix != 2) second = ae::arc4random() % 3 == 2;
    const bool right = ae::arc4random() % 2 == 1;
    if (Obstacles* balloon = second ? BalloonObstacle2::ballObstacle() : BalloonObstacle1::ballObstacle()) {
        // The sign mirrors the sideways offsets: a balloon launched at 280 gets +200 as its last
        // one, a balloon launched at 200 gets -200.
        const float sign = right ? 1.0f : -1.0f;
        launchBalloon(balloon, right ? ae::Vec2{280, 160} : ae::Vec2{200, 160}, right);
        approachInSky(balloon, kBalloonFlight, {50 * sign, 70}, {100 * sign, 0}, {200 * sign, 10}, true);
    }
    // Outside the test on purpose of the count: a balloon that could not be built still moves the
    // waves on, so they cannot stall.
    waveCount += 1;
}

void Area1Scene::addBalloonObstacle2(float) {
    const bool right = ae::arc4random() % 2 == 1;
    if (Obstacles* balloon = BalloonObstacle3::ballObstacle()) {
        launchBalloon(balloon, right ? ae::Vec2{280, 160} : ae::Vec2{200, 160}, right);
        // Both targets lie 20 beyond an edge of the 480 wide design area, and the removal follows
        // the move in the same sequence, at about 3.2 s.
        const ae::Vec2 target = right ? ae::Vec2{500, 260} : ae::Vec2{-20, 260};
        balloon->runAction(ae::FadeIn::create(0.75));                                     // 25 %
        balloon->runAction(ae::Sequence::create({ae::Delay::create(0.2001),               // 6.67 %
                                                 ae::easeIn(ae::MoveTo::create(kBalloonFlight, target), 2),
                                                 callOn(&AreaScene::removeSprite)}));
        // Has the same delay, length and easing as the move, so the balloon reaches full size just
        // as it reaches its target.
        balloon->runAction(after(0.2001, ae::easeIn(ae::ScaleTo::create(kBalloonFlight, 1), 2)));
        // The shots leave at about 1.25 s and 1.35 s, shortly after the balloon has become
        // shootable at 1.2 s.
        balloon->runAction(ae::Sequence::create({ae::Delay::create(1.2501),               // 41.67 %
                                                 callOn(&Area1Scene::addCannonBall2a), ae::Delay::create(0.1),
                                                 callOn(&Area1Scene::addCannonBall2b)}));
        // Shootable from 0.4 of its flight; it never becomes a hazard itself, its shots do.
        balloon->runAction(after(1.2, callOn(&AreaScene::addObject)));
    }
    waveCount += 1;
}

void Area1Scene::addCannonBall2a(ae::Node* shooter) {
    // The side is read from where the shooter is now. One launched at 280 flies on towards 500 and
    // one launched at 200 towards -20, so neither crosses 240 and the test still gives the side it
    // started on.
    fireStraightMissile(shooter, {28, -40}, {28, -40}, {-25, -25}, shooter->x() > 240);
}

void Area1Scene::addCannonBall2b(ae::Node* shooter) {
    fireStraightMissile(shooter, {20, -40}, {-20, -40}, {-75, -25}, shooter->x() > 240);
}

void Area1Scene::addBalloonObstacle3(float) {
    // The balloon starts on the side away from the player. With the player at x 300 it is launched
    // at 170, 200, and the arc's end of -150, -250 takes it to 20, -50, below the screen, where it
    // is removed.
    const bool mirrored = playerBalloon->x() > 240;
    if (Obstacles* balloon = BalloonObstacle4::ballObstacle()) {
        const float sign = mirrored ? -1.0f : 1.0f;
        launchBalloon(balloon, mirrored ? ae::Vec2{170, 200} : ae::Vec2{310, 200}, mirrored);
        balloon->runAction(ae::Sequence::create({ae::Delay::create(0.1713),               // 5.71 %
                                                 ae::BezierBy::create(kBalloonFlight, {0, 0}, {170 * sign, 290},
                                                                      {150 * sign, -250}),
                                                 callOn(&AreaScene::removeSprite)}));
        balloon->runAction(ae::FadeIn::create(0.75));                                     // 25 %
        // This has no delay in front, so the full size of 1.1 is reached at 3.0 s, about 0.17 s
        // before the flight ends.
        balloon->runAction(ae::ScaleTo::create(kBalloonFlight, 1.1f));
        // The first shot comes 0.6 s into the 3 s arc, at a fifth of its time. The balloon has
        // then moved about 17.5 sideways, to 327.5 or 152.5, so it is still on its starting side
        // when the shots test x against 240.
        balloon->runAction(ae::Sequence::create({ae::Delay::create(0.7713),               // 25.71 %
                                                 callOn(&Area1Scene::addCannonBall3a), ae::Delay::create(0.1),
                                                 callOn(&Area1Scene::addCannonBall3b)}));
        // Both shots are away by about 0.87 s, so this balloon becomes shootable only after it has
        // fired.
        balloon->runAction(after(0.9, callOn(&AreaScene::addObject)));                   // 30 %
    }
    waveCount += 1;
}

void Area1Scene::addCannonBall3a(ae::Node* node) {
    // The cast is unchecked, so this may run only on an Obstacles; addBalloonObstacle3 attaches it
    // to the balloon it has just made.
    auto* shooter = static_cast<Obstacles*>(node);
    // Both shots of a shooter go to the band the first one found.
    shooter->variant = aimBand(playerBalloon->y());
    fireAimedMissile(shooter, {15, -60}, {15, -65}, shooter->x() > 240);
}

// Must run after addCannonBall3a, which stores the band. The player's height is not read again, so
// a move in the 0.1 s between the shots does not change the aim.
void Area1Scene::addCannonBall3b(ae::Node* shooter) {
    fireAimedMissile(shooter, {-45, -50}, {-45, -50}, shooter->x() > 240);
}

void Area1Scene::addMiniBoss() {
    // The last wave step calls this after a 3 s wait, and the run may have ended in the meantime.
    if (runOver) return;
    slideHudForBoss();
    Obstacles* miniBoss = MiniBoss1::miniBoss();
    if (!miniBoss) {
        miniBossGone();
        return;
    }
    // Half the width beyond the edge keeps it out of view at first: a width of 120 gives a start
    // at 540 or -60.
    const float w = miniBoss->contentSize().width;
    const bool fromRight = ae::arc4random() % 2 == 0;
    enterMiniBoss(miniBoss, fromRight ? ae::Vec2{w / 2 + 480, 320} : ae::Vec2{-w / 2, 320}, 0.8f,
                  fromRight ? ae::Vec2{435, 220} : ae::Vec2{45, 220}, callOn(&Area1Scene::balloonObstacle5Action));
}

void Area1Scene::balloonObstacle5Action(ae::Node* miniBoss) {
    auto arc = [](ae::Vec2 c2, ae::Vec2 end) { return ae::BezierBy::create(1.75, {0, 0}, c2, end); };
    auto A = [&] { return arc({0, -60}, {-65, -60}); };
    auto B = [&] { return arc({0, -60}, {65, -60}); };
    auto C = [&] { return arc({0, 80}, {-65, 80}); };
    auto D = [&] { return arc({0, 80}, {65, 80}); };
    auto rev = [](ae::Action* a) { return a->reverse(); };
    // Out to the other entry point and back, bobbing about its line: 21 s a cycle.
    std::vector<ae::Action*> sway;
    // Each leg moves 65 sideways, and a reversed leg undoes the height of the one before it. From
    // 45, six legs add 390 and reach 435, and the other six bring it back. The twelve must sum to
    // zero, or the endless repeat would drift off the screen.
    if (miniBoss->x() <= 240)
        sway = {D(), rev(C()), B(), rev(A()), D(), rev(C()), A(), rev(B()), C(), rev(D()), A(), rev(B())};
    else
        sway = {A(), rev(B()), C(), rev(D()), A(), rev(B()), D(), rev(C()), B(), rev(A()), D(), rev(C())};
    miniBoss->runAction(ae::RepeatForever::create(ae::Sequence::create(sway)));
    // The shot stands before the delay, so the first pair is fired at once and the next every 2 s,
    // whatever the sway is doing.
    miniBoss->runAction(ae::RepeatForever::create(
        ae::Sequence::create({callOn(&Area1Scene::addCannonBall5), ae::Delay::create(2)})));
}

void Area1Scene::addCannonBall5(ae::Node* miniBoss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    fireCannonBall(miniBoss, {13, -29}, 0.6f, 0, {30, 120}, {30, -320});
    fireCannonBall(miniBoss, {-18, -29}, 0.6f, 0, {-30, 120}, {-30, -320});
}

void Area1Scene::addMovingObjects() {
    static const char* const kFrames[3] = {"rocks.png", "grass.png", "rock.png"};
    // The 3 must match the length of kFrames, whose pictures are equally likely.
    addDecoration(kFrames[ae::arc4random() % 3]);
}
