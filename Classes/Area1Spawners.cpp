// Everything area 1 sends at the player before its boss, and its moving scenery.
#include "Classes/Area1Scene.h"

#include "Classes/Obstacles/BalloonObstacles.h"
#include "Classes/Obstacles/LandObstacles.h"
#include "Classes/Obstacles/MiniBosses.h"
#include "Classes/Obstacles/ObstacleParts.h"
#include "Classes/Obstacles/Projectiles.h"
#include "Classes/PieceActions.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"

struct Area1Scene::GroundLane {
    ae::Vec2 start, c1, c2, end; // the path is relative to the start
};

namespace {

using Lane = Area1Scene::GroundLane;

// Ground lanes, in the ground layer's coordinates.
const Lane kLeft{{350, 130}, {-50, 207}, {-100, 0}, {-200, 10}};
const Lane kRight{{512, 130}, {50, 207}, {100, 0}, {200, 10}};
const Lane kCentre{{431, 130}, {0, 218}, {0, 0}, {0, 10}};
const Lane kInnerLeft{{390, 130}, {-25, 215}, {-50, 0}, {-100, 10}};
const Lane kInnerRight{{472, 130}, {25, 215}, {50, 0}, {100, 10}};
const Lane kDecorationCentre{{431, 130}, {0, 223}, {0, 0}, {0, 10}};

// A ground object's approach and the moments of it at which it becomes shootable and a hazard.
constexpr double kGroundFlight = 4.0;
constexpr double kGroundShootable = 1.6268; // 40.67 % of the flight
constexpr double kGroundHazard = 3.0;       // 75 %

// An enemy balloon's flight.
constexpr double kBalloonFlight = 3.0;

ae::Action* after(double seconds, ae::Action* then) { return ae::Sequence::create({ae::Delay::create(seconds), then}); }

} // namespace

const Area1Scene::GroundLane& Area1Scene::roadLane(unsigned draw) {
    switch (draw % 3) {
    case 1: return kLeft;
    case 2: return kRight;
    default: return kCentre;
    }
}

const Area1Scene::GroundLane& Area1Scene::decorationLane(unsigned draw) {
    switch (draw % 5) {
    case 1: return kLeft;
    case 2: return kRight;
    case 3: return kInnerLeft;
    case 4: return kInnerRight;
    default: return kDecorationCentre;
    }
}

void Area1Scene::addPuff(ae::Node* shooter, ae::Vec2 at, float scale, double wait) {
    ae::Sprite* p = pieces::frameSprite("puffeffect.png");
    p->setPosition(at);
    p->setScale(scale);
    shooter->addChild(p, 1);
    p->runAction(ae::Sequence::create({wait > 0 ? ae::Delay::create(wait) : nullptr, ae::FadeOut::create(0.5),
                                       callOn(&AreaScene::removeSprite)}));
}

void Area1Scene::groundFlight(ae::Node* object, const GroundLane& lane) {
    object->setScale(0.1f);
    object->setPosition(lane.start);
    object->runAction(ae::easeIn(ae::ScaleTo::create(kGroundFlight, 1), 2));
    object->runAction(ae::Sequence::create({ae::easeIn(ae::BezierBy::create(kGroundFlight, lane.c1, lane.c2, lane.end), 2),
                                            callOn(&AreaScene::removeSprite)}));
}

void Area1Scene::addTrees(float) {
    const bool second = ae::arc4random() % 3 == 2;
    const GroundLane& lane = roadLane(ae::arc4random());
    if (Obstacles* tree = second ? LandObstacle2::landObstacle() : LandObstacle1::landObstacle()) {
        groundLayer->addChild(tree, -4, tagLive);
        blastables->addUnique(tree);
        groundFlight(tree, lane);
        // Roadside obstacles are never shootable; only the blast reaches them.
        tree->runAction(after(kGroundHazard, callOn(&AreaScene::reorderChildFunc)));
    }
    if (waveCount <= 19) waveCount += 1;
}

void Area1Scene::addObstacle(float) {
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
    if (waveCount <= 19) waveCount += 1;
    // Only the kinds that can be shot are numbered for the drops; a roadside kind drawn here is not.
    if (obstacle && obstacle->variant >= 3 && obstacle->variant <= 7) {
        obstacle->runAction(after(kGroundShootable, callOn(&AreaScene::addObject)));
        spawnSerial += 1;
        obstacle->dropSerial = spawnSerial;
        if (nextDropSerial == spawnSerial) nextDropSerial += 5;
    }
}

namespace {

// The start of every enemy balloon: small, invisible, a tag-1 child of the scene at z 0.
void launchBalloon(Area1Scene& scene, Obstacles* balloon, ae::Vec2 at, bool flipped) {
    balloon->setScale(0.1f);
    balloon->setOpacity(0);
    balloon->setPosition(at);
    balloon->setFlipX(flipped);
    scene.addChild(balloon, 0, tagLive);
    scene.sceneNodes->addUnique(balloon);
    scene.blastables->addUnique(balloon);
}

} // namespace

void Area1Scene::addBalloonObstacle1(float) {
    bool second = balloonMix == 2;
    if (balloonMix != 1 && balloonMix != 2) second = ae::arc4random() % 3 == 2;
    const bool right = ae::arc4random() % 2 == 1;
    if (Obstacles* balloon = second ? BalloonObstacle2::ballObstacle() : BalloonObstacle1::ballObstacle()) {
        const float sign = right ? 1.0f : -1.0f;
        launchBalloon(*this, balloon, right ? ae::Vec2{280, 160} : ae::Vec2{200, 160}, right);
        balloon->runAction(ae::FadeIn::create(0.75));                                     // 25 %
        balloon->runAction(ae::easeIn(ae::ScaleTo::create(kBalloonFlight, 1), 2));
        balloon->runAction(ae::Sequence::create(
            {ae::easeIn(ae::BezierBy::create(kBalloonFlight, {50 * sign, 70}, {100 * sign, 0}, {200 * sign, 10}), 2),
             callOn(&AreaScene::removeSprite)}));
        balloon->runAction(after(1.05, callOn(&AreaScene::addObject)));           // 35 %
        balloon->runAction(after(2.25, callOn(&AreaScene::reorderChildFunc)));    // 75 %
    }
    waveCount += 1;
}

void Area1Scene::addBalloonObstacle2(float) {
    const bool right = ae::arc4random() % 2 == 1;
    if (Obstacles* balloon = BalloonObstacle3::ballObstacle()) {
        launchBalloon(*this, balloon, right ? ae::Vec2{280, 160} : ae::Vec2{200, 160}, right);
        const ae::Vec2 target = right ? ae::Vec2{500, 260} : ae::Vec2{-20, 260};
        balloon->runAction(ae::FadeIn::create(0.75));                                     // 25 %
        balloon->runAction(ae::Sequence::create({ae::Delay::create(0.2001),               // 6.67 %
                                                 ae::easeIn(ae::MoveTo::create(kBalloonFlight, target), 2),
                                                 callOn(&AreaScene::removeSprite)}));
        balloon->runAction(after(0.2001, ae::easeIn(ae::ScaleTo::create(kBalloonFlight, 1), 2)));
        balloon->runAction(ae::Sequence::create({ae::Delay::create(1.2501),               // 41.67 %
                                                 callOn(&Area1Scene::addCannonBall2a), ae::Delay::create(0.1),
                                                 callOn(&Area1Scene::addCannonBall2b)}));
        // Shootable from 0.4 of its flight; it never becomes a hazard itself, its shots do.
        balloon->runAction(after(1.2, callOn(&AreaScene::addObject)));
    }
    waveCount += 1;
}

void Area1Scene::addCannonBall2a(ae::Node* shooter) {
    ae::AudioEngine::instance().playEffect("missile.mp3");
    const bool mirrored = shooter->x() > 240;
    const float sign = mirrored ? -1.0f : 1.0f;
    const float s = shooter->scale();
    addPuff(shooter, parts::fromCentre(shooter, 28 * sign, -40), 1, 0.1);
    if (Obstacles* shot = ObstacleProjectiles::Projectile()) {
        shot->setScale(s / 4);
        shot->setPosition(shooter->x() + 28 * s * sign, shooter->y() - 40 * s);
        shot->setFlipX(mirrored);
        addChild(shot, 1, tagLive);
        sceneNodes->addUnique(shot);
        shot->runAction(
            ae::Sequence::create({ae::MoveBy::create(0.75, {-25 * sign, -25}), callOn(&AreaScene::removeSprite)}));
        shot->runAction(ae::ScaleTo::create(1, 1));
        shot->runAction(after(0.5, callOn(&AreaScene::reorderChildFunc)));
    }
}

void Area1Scene::addCannonBall2b(ae::Node* shooter) {
    ae::AudioEngine::instance().playEffect("missile.mp3");
    const bool mirrored = shooter->x() > 240;
    const float sign = mirrored ? -1.0f : 1.0f;
    const float s = shooter->scale();
    addPuff(shooter, parts::fromCentre(shooter, -20 * sign, -40), 1, 0.1);
    if (Obstacles* shot = ObstacleProjectiles::Projectile()) {
        shot->setScale(s / 4);
        shot->setPosition(shooter->x() + 20 * s * sign, shooter->y() - 40 * s);
        shot->setFlipX(mirrored);
        addChild(shot, 1, tagLive);
        sceneNodes->addUnique(shot);
        shot->runAction(
            ae::Sequence::create({ae::MoveBy::create(0.75, {-75 * sign, -25}), callOn(&AreaScene::removeSprite)}));
        shot->runAction(ae::ScaleTo::create(1, 1));
        shot->runAction(after(0.5, callOn(&AreaScene::reorderChildFunc)));
    }
}

void Area1Scene::addBalloonObstacle3(float) {
    const bool mirrored = playerBalloon->x() > 240;
    if (Obstacles* balloon = BalloonObstacle4::ballObstacle()) {
        const float sign = mirrored ? -1.0f : 1.0f;
        launchBalloon(*this, balloon, mirrored ? ae::Vec2{170, 200} : ae::Vec2{310, 200}, mirrored);
        balloon->runAction(ae::Sequence::create({ae::Delay::create(0.1713),               // 5.71 %
                                                 ae::BezierBy::create(kBalloonFlight, {0, 0}, {170 * sign, 290},
                                                                      {150 * sign, -250}),
                                                 callOn(&AreaScene::removeSprite)}));
        balloon->runAction(ae::FadeIn::create(0.75));                                     // 25 %
        balloon->runAction(ae::ScaleTo::create(kBalloonFlight, 1.1f));
        balloon->runAction(ae::Sequence::create({ae::Delay::create(0.7713),               // 25.71 %
                                                 callOn(&Area1Scene::addCannonBall3a), ae::Delay::create(0.1),
                                                 callOn(&Area1Scene::addCannonBall3b)}));
        balloon->runAction(after(0.9, callOn(&AreaScene::addObject)));                   // 30 %
    }
    waveCount += 1;
}

namespace {

// Where an aimed missile ends, by its band: 1 high, 2 middle, 3 low.
ae::Vec2 aimEnd(int band) {
    switch (band) {
    case 1: return {310, 80};
    case 2: return {320, -30};
    default: return {310, -180};
    }
}

// The band of a height: 106 or less low, 214 or more high, the middle between.
int aimBand(float y) {
    if (y <= 106) return 3;
    if (y >= 214) return 1;
    return 2;
}

} // namespace

void Area1Scene::addCannonBall3a(ae::Node* node) {
    auto* shooter = static_cast<Obstacles*>(node);
    // Both shots of a shooter go to the band the first one found.
    shooter->variant = aimBand(playerBalloon->y());
    ae::AudioEngine::instance().playEffect("missile.mp3");
    const bool mirrored = shooter->x() > 240;
    const float sign = mirrored ? -1.0f : 1.0f;
    const float s = shooter->scale();
    addPuff(shooter, parts::fromCentre(shooter, 15 * sign, -65), 1, 0.1);
    if (Obstacles* shot = ObstacleProjectiles::Projectile()) {
        shot->setScale(s / 4);
        shot->setPosition(shooter->x() + 15 * s * sign, shooter->y() - 60 * s);
        shot->setFlipX(mirrored);
        addChild(shot, playerBalloon->zOrder() - 1, tagLive);
        sceneNodes->addUnique(shot);
        const ae::Vec2 end = aimEnd(shooter->variant);
        shot->runAction(ae::Sequence::create(
            {ae::BezierBy::create(1.3, {20, -20}, {0, 0}, {end.x * sign, end.y}), callOn(&AreaScene::removeSprite)}));
        shot->runAction(ae::ScaleTo::create(1.3, 1));
        shot->runAction(after(0.8, callOn(&AreaScene::reorderChildFunc)));
    }
}

void Area1Scene::addCannonBall3b(ae::Node* node) {
    auto* shooter = static_cast<Obstacles*>(node);
    ae::AudioEngine::instance().playEffect("missile.mp3");
    const bool mirrored = shooter->x() > 240;
    const float sign = mirrored ? -1.0f : 1.0f;
    const float s = shooter->scale();
    addPuff(shooter, parts::fromCentre(shooter, -45 * sign, -50), 1, 0.1);
    if (Obstacles* shot = ObstacleProjectiles::Projectile()) {
        shot->setScale(s / 4);
        shot->setPosition(shooter->x() - 45 * s * sign, shooter->y() - 50 * s);
        shot->setFlipX(mirrored);
        addChild(shot, playerBalloon->zOrder() - 1, tagLive);
        sceneNodes->addUnique(shot);
        const ae::Vec2 end = aimEnd(shooter->variant);
        shot->runAction(ae::Sequence::create(
            {ae::BezierBy::create(1.3, {20, -20}, {0, 0}, {end.x * sign, end.y}), callOn(&AreaScene::removeSprite)}));
        shot->runAction(ae::ScaleTo::create(1.3, 1));
        shot->runAction(after(0.8, callOn(&AreaScene::reorderChildFunc)));
    }
}

void Area1Scene::addMiniBoss() {
    if (runOver) return;
    for (auto [node, to] : {std::pair<ae::Node*, ae::Vec2>{scoreShadow, {320, 256}},
                            {scoreLabel, {322, 257}},
                            {bossBarFrame, {395, 298}}})
        node->runAction(ae::easeIn(ae::MoveTo::create(0.5, to), 2));

    Obstacles* miniBoss = MiniBoss1::miniBoss();
    if (!miniBoss) {
        // Nothing to fight: it counts as destroyed at once, and the boss follows.
        stopPlayerFire();
        runAction(after(2.5, call(&AreaScene::addBoss)));
        return;
    }
    miniBoss->setScale(0.8f);
    addChild(miniBoss, 0, tagLive);
    sceneNodes->addUnique(miniBoss);
    blastables->addUnique(miniBoss);
    const float w = miniBoss->contentSize().width;
    const bool fromRight = ae::arc4random() % 2 == 0;
    miniBoss->setPosition(fromRight ? ae::Vec2{w / 2 + 480, 320} : ae::Vec2{-w / 2, 320});
    const ae::Vec2 to = fromRight ? ae::Vec2{435, 220} : ae::Vec2{45, 220};
    miniBoss->runAction(ae::Sequence::create({ae::easeInOut(ae::MoveTo::create(2, to), 2),
                                              callOn(&AreaScene::addObject),
                                              callOn(&Area1Scene::balloonObstacle5Action)}));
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
    if (miniBoss->x() <= 240)
        sway = {D(), rev(C()), B(), rev(A()), D(), rev(C()), A(), rev(B()), C(), rev(D()), A(), rev(B())};
    else
        sway = {A(), rev(B()), C(), rev(D()), A(), rev(B()), D(), rev(C()), B(), rev(A()), D(), rev(C())};
    miniBoss->runAction(ae::RepeatForever::create(ae::Sequence::create(sway)));
    miniBoss->runAction(ae::RepeatForever::create(
        ae::Sequence::create({callOn(&Area1Scene::addCannonBall5), ae::Delay::create(2)})));
}

void Area1Scene::addCannonBall5(ae::Node* miniBoss) {
    ae::AudioEngine::instance().playEffect("obs_cannon.mp3");
    const float s = miniBoss->scale();
    struct Ball {
        float dx;
        float bend;
    };
    for (const Ball ball : {Ball{13, 30}, Ball{-18, -30}}) {
        addPuff(miniBoss, parts::fromCentre(miniBoss, ball.dx, -29), 0.6f, 0);
        Obstacles* shot = ObstacleProjectiles::Projectile2();
        if (!shot) continue;
        shot->setScale(s / 10);
        shot->setPosition(miniBoss->x() + ball.dx * s, miniBoss->y() - 29 * s);
        addChild(shot, 1, tagLive);
        sceneNodes->addUnique(shot);
        reorderChild(playerBalloon, 2);
        shot->runAction(ae::Sequence::create(
            {ae::BezierBy::create(1, {0, 0}, {ball.bend, 120}, {ball.bend, -320}), callOn(&AreaScene::removeSprite)}));
        shot->runAction(ae::ScaleTo::create(1, 1));
        shot->runAction(after(0.5, callOn(&AreaScene::reorderChildFunc)));
    }
}

void Area1Scene::addMovingObjects() {
    static const char* const kFrames[3] = {"rocks.png", "grass.png", "rock.png"};
    const char* frame = kFrames[ae::arc4random() % 3];
    const bool flipped = ae::arc4random() % 2 == 1;
    const GroundLane& lane = decorationLane(ae::arc4random());
    ae::Sprite* piece = pieces::frameSprite(frame);
    piece->setFlipX(flipped);
    groundLayer->addChild(piece, -4, tagDecoration);
    groundFlight(piece, lane);
}

namespace {

// A sprite of a sky lane flies left from its start to just off screen in `seconds`, then goes;
// the lane's next one starts just off the right edge.
ae::Sprite* flySkyLane(Area1Scene& scene, const char* frame, int z, int& startX, float y, double seconds,
                              std::vector<ae::Action*> after) {
    ae::Sprite* sprite = pieces::frameSprite(frame);
    const float w = sprite->contentSize().width;
    sprite->setPosition(static_cast<float>(startX), y);
    scene.addChild(sprite, z);
    scene.sceneNodes->addUnique(sprite);
    std::vector<ae::Action*> steps{ae::MoveTo::create(seconds, {-w / 2, y})};
    steps.insert(steps.end(), after.begin(), after.end());
    sprite->runAction(ae::Sequence::create(steps));
    startX = static_cast<int>(w / 2 + 480);
    return sprite;
}

} // namespace

void Area1Scene::addFBalloon() {
    if (leavingScene) return;
    const float y = 150.0f + static_cast<float>(ae::arc4random() % 50);
    const int seconds = static_cast<int>(getSpeed({static_cast<float>(fBalloonX), y}, {120, y}));
    flySkyLane(*this, "flyingballoon.png", -21, fBalloonX, y, seconds, {callOn(&AreaScene::removeSprite)});
    // The next one waits on the scene, not on this balloon.
    runAction(after(seconds / 1.3, call(&Area1Scene::addFBalloon)));
}

void Area1Scene::addCloud1() {
    if (leavingScene) return;
    const float y = 140.0f + static_cast<float>(ae::arc4random() % 50);
    const float seconds = getSpeed({static_cast<float>(cloud1X), y}, {-90, y});
    flySkyLane(*this, "clouds1.png", -22, cloud1X, y, seconds,
               {callOn(&AreaScene::removeSprite), call(&Area1Scene::addCloud1)});
}

void Area1Scene::addCloud2() {
    if (leavingScene) return;
    const float y = 160.0f + static_cast<float>(ae::arc4random() % 60);
    const float seconds = getSpeed({static_cast<float>(cloud2X), y}, {-60, y});
    flySkyLane(*this, "clouds2.png", -22, cloud2X, y, seconds,
               {callOn(&AreaScene::removeSprite), call(&Area1Scene::addCloud2)});
}

void Area1Scene::addCloud3() {
    if (leavingScene) return;
    const float y = 250.0f + static_cast<float>(ae::arc4random() % 70);
    const int seconds = static_cast<int>(getSpeed({static_cast<float>(cloud3X), y}, {400, y}));
    ae::Sprite* cloud =
        flySkyLane(*this, "clouds2.png", -22, cloud3X, y, seconds, {callOn(&AreaScene::removeSprite)});
    // The next one waits on this cloud, halfway through its whole seconds.
    cloud->runAction(after(seconds / 2, call(&Area1Scene::addCloud3)));
}
