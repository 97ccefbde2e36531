// The steps that every area's spawners share: the ground lanes and the 4 s ground flight, the
// roadside spawner, the enemy-balloon start, muzzle puffs, the enemy shots' flights and the sky
// lanes.  Each area picks kinds, places and muzzles; the flights themselves are the same.
#include "Classes/AreaScene.h"

#include "Classes/Obstacles/LandObstacles.h"
#include "Classes/Obstacles/ObstacleParts.h"
#include "Classes/Obstacles/Projectiles.h"
#include "Classes/PieceActions.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"

namespace {

// Ground lanes, in the ground layer's coordinates.
const GroundLane kLeft{{350, 130}, {-50, 207}, {-100, 0}, {-200, 10}};
// The right-hand lanes mirror the left-hand ones about x = 431: kLeft starts 81 to the left of it
// and kRight 81 to the right, with the x offsets negated. The last three points are offsets from
// the start, so moving a start moves its whole curve.
const GroundLane kRight{{512, 130}, {50, 207}, {100, 0}, {200, 10}};
const GroundLane kCentre{{431, 130}, {0, 218}, {0, 0}, {0, 10}};
const GroundLane kInnerLeft{{390, 130}, {-25, 215}, {-50, 0}, {-100, 10}};
const GroundLane kInnerRight{{472, 130}, {25, 215}, {50, 0}, {100, 10}};
// Differs from kCentre only in its first control point, 223 high instead of 218, so scenery rises
// slightly higher on the middle lane.
const GroundLane kDecorationCentre{{431, 130}, {0, 223}, {0, 0}, {0, 10}};

constexpr double kGroundFlight = 4.0;
constexpr double kGroundHazard = 3.0; // 75 % of the flight

ae::Action* after(double seconds, ae::Action* then) { return ae::Sequence::create({ae::Delay::create(seconds), then}); }

} // namespace

// Any draw is valid because the remainder picks the lane: 7 leaves 1 and gives the left lane, 9
// leaves 0 and gives the centre.
const GroundLane& AreaScene::roadLane(unsigned draw) {
    switch (draw % 3) {
    case 1: return kLeft;
    case 2: return kRight;
    default: return kCentre;
    }
}

const GroundLane& AreaScene::decorationLane(unsigned draw) {
    switch (draw % 5) {
    case 1: return kLeft;
    case 2: return kRight;
    case 3: return kInnerLeft;
    case 4: return kInnerRight;
    default: return kDecorationCentre;
    }
}

// Growth and curve share one duration and one easing, so size and place stay in step; change them
// together. Nothing is attached here: the callers add the object to the ground layer themselves.
void AreaScene::groundFlight(ae::Node* object, const GroundLane& lane) {
    object->setScale(0.1f);
    object->setPosition(lane.start);
    object->runAction(ae::easeIn(ae::ScaleTo::create(kGroundFlight, 1), 2));
    object->runAction(ae::Sequence::create(
        {ae::easeIn(ae::BezierBy::create(kGroundFlight, lane.c1, lane.c2, lane.end), 2), callOn(&AreaScene::removeSprite)}));
}

// Gives the object the next serial. The drop mark moves on only on an exact match: with
// nextDropSerial at 10, the tenth numbered object moves it to 15. A mark that spawnSerial has
// already passed would never move again.
void AreaScene::numberForDrops(Obstacles* object) {
    spawnSerial += 1;
    object->dropSerial = spawnSerial;
    if (nextDropSerial == spawnSerial) nextDropSerial += 5;
}

void AreaScene::approachOnGround(Obstacles* object, const GroundLane& lane, bool shootable) {
    groundFlight(object, lane);
    object->runAction(after(kGroundHazard, callOn(&AreaScene::reorderChildFunc)));
    groundLayer->addChild(object, -4, tagLive);
    // Done before the shootable test, so objects that can't be shot are still registered for the
    // blast.
    blastables->addUnique(object);
    // Leaving here skips both the addObject timer and the numbering, so an unshootable object uses
    // up no drop serial.
    if (!shootable) return;
    object->runAction(after(1.6268, callOn(&AreaScene::addObject))); // 40.67 % of the flight
    numberForDrops(object);
}

void AreaScene::addRoadside() {
    // One remainder in three picks the second kind. The lane comes from a separate draw, so kind
    // and lane don't depend on each other.
    const bool second = ae::arc4random() % 3 == 2;
    const GroundLane& lane = roadLane(ae::arc4random());
    // Never shootable: only the blast reaches it.
    if (Obstacles* tree = second ? LandObstacle2::landObstacle() : LandObstacle1::landObstacle())
        approachOnGround(tree, lane, false);
    // The count stops at 20: 19 still becomes 20, and 20 stays. It also goes up when the factory
    // gave no obstacle.
    if (waveCount <= 19) waveCount += 1;
}

void AreaScene::addDecoration(const std::string& frame) {
    const bool flipped = ae::arc4random() % 2 == 1;
    const GroundLane& lane = decorationLane(ae::arc4random());
    placeDecoration(frame, flipped, lane);
}

// Scenery takes the same flight as the obstacles but joins no blast list, gets no serial and
// starts neither of their two timers.
void AreaScene::placeDecoration(const std::string& frame, bool flipped, const GroundLane& lane) {
    ae::Sprite* piece = pieces::frameSprite(frame);
    piece->setFlipX(flipped);
    groundFlight(piece, lane);
    groundLayer->addChild(piece, -4, tagDecoration);
}

// Sets only the starting state. The balloon is fully transparent and a tenth of its size until a
// flight such as approachInSky fades it in and enlarges it.
void AreaScene::launchBalloon(Obstacles* balloon, ae::Vec2 at, bool flipped) {
    balloon->setScale(0.1f);
    balloon->setOpacity(0);
    balloon->setPosition(at);
    balloon->setFlipX(flipped);
    addChild(balloon, 0, tagLive);
    sceneNodes->addUnique(balloon);
    blastables->addUnique(balloon);
}

// Every step is a share of the flight time. With 8 seconds, the fade-in ends at 2, addObject runs
// at 2.8, reorderChildFunc at 6 if hazard is set, and removeSprite at 8. When a fader is given, it
// is faded in instead of the balloon, whose own opacity is then left alone.
void AreaScene::approachInSky(Obstacles* balloon, double seconds, ae::Vec2 c1, ae::Vec2 c2, ae::Vec2 end,
                              bool hazard, ae::Node* fader) {
    (fader ? fader : balloon)->runAction(ae::FadeIn::create(0.25 * seconds));
    balloon->runAction(ae::easeIn(ae::ScaleTo::create(seconds, 1), 2));
    balloon->runAction(ae::Sequence::create(
        {ae::easeIn(ae::BezierBy::create(seconds, c1, c2, end), 2), callOn(&AreaScene::removeSprite)}));
    balloon->runAction(after(0.35 * seconds, callOn(&AreaScene::addObject)));
    if (hazard) balloon->runAction(after(0.75 * seconds, callOn(&AreaScene::reorderChildFunc)));
}

// The puff is a child of the shooter, so it moves and scales with it, and its position is in the
// shooter's own space. A wait of zero or less leaves out the delay; a wait of 0.1 ends the puff
// after 0.6 seconds.
void AreaScene::addPuff(ae::Node* shooter, ae::Vec2 at, float scale, double wait) {
    ae::Sprite* puff = pieces::frameSprite("puffeffect.png");
    puff->setPosition(at);
    puff->setScale(scale);
    shooter->addChild(puff, 1);
    std::vector<ae::Action*> steps;
    if (wait > 0) steps.push_back(ae::Delay::create(wait));
    steps.push_back(ae::FadeOut::create(0.5));
    steps.push_back(callOn(&AreaScene::removeSprite));
    puff->runAction(ae::Sequence::create(steps));
}

void AreaScene::fireCannonBall(ae::Node* shooter, ae::Vec2 muzzle, float puffScale, double puffWait, ae::Vec2 c2,
                               ae::Vec2 end, float ballDivisor) {
    addPuff(shooter, parts::fromCentre(shooter, muzzle.x, muzzle.y), puffScale, puffWait);
    const float s = shooter->scale();
    // The ball is a child of the scene, not of the shooter, so the muzzle offset must be scaled by
    // hand. A shooter at x 300 with scale 0.5 and muzzle x -40 launches from 280. ballDivisor must
    // not be zero.
    launchCannonBall({shooter->x() + muzzle.x * s, shooter->y() + muzzle.y * s}, s / ballDivisor, 1, c2, end);
}

// Returns null when no projectile could be made, so a caller that uses the result must check it.
Obstacles* AreaScene::launchCannonBall(ae::Vec2 at, float scale, int z, ae::Vec2 c2, ae::Vec2 end) {
    Obstacles* ball = ObstacleProjectiles::Projectile2();
    if (!ball) return nullptr;
    ball->setScale(scale);
    ball->setPosition(at);
    addChild(ball, z, tagLive);
    sceneNodes->addUnique(ball);
    // The balloon is re-ordered last among its equals, so it stays in front of the ball.
    reorderChild(playerBalloon, 2);
    // The first control point equals the start, so the ball leaves the muzzle slowly and then
    // gathers speed.
    ball->runAction(
        ae::Sequence::create({ae::BezierBy::create(1, {0, 0}, c2, end), callOn(&AreaScene::removeSprite)}));
    ball->runAction(ae::ScaleTo::create(1, 1));
    ball->runAction(after(0.5, callOn(&AreaScene::reorderChildFunc)));
    return ball;
}

void AreaScene::fireStraightMissile(ae::Node* shooter, ae::Vec2 start, ae::Vec2 puff, ae::Vec2 move, bool mirrored) {
    ae::AudioEngine::instance().playEffect("missile.mp3");
    // The sign flips the x of the puff, the start and the move together, while heights stay as
    // given. All three must use it, or a mirrored shooter would fire from the wrong side.
    const float sign = mirrored ? -1.0f : 1.0f;
    addPuff(shooter, parts::fromCentre(shooter, puff.x * sign, puff.y), 1, 0.1);
    Obstacles* shot = ObstacleProjectiles::Projectile();
    if (!shot) return;
    const float s = shooter->scale();
    shot->setScale(s / 4);
    shot->setPosition(shooter->x() + start.x * s * sign, shooter->y() + start.y * s);
    shot->setFlipX(mirrored);
    addChild(shot, 1, tagLive);
    sceneNodes->addUnique(shot);
    shot->runAction(
        ae::Sequence::create({ae::MoveBy::create(0.75, {move.x * sign, move.y}), callOn(&AreaScene::removeSprite)}));
    // Growth is timed for 1 second but the flight for 0.75, so a shot from a full-size shooter
    // goes from 0.25 to about 0.81 by the end of its move.
    shot->runAction(ae::ScaleTo::create(1, 1));
    shot->runAction(after(0.5, callOn(&AreaScene::reorderChildFunc)));
}

// Band 1 is high, 2 the middle and 3 low. Both limits belong to the outer bands: 106 gives 3, 107
// gives 2 and 214 gives 1.
int AreaScene::aimBand(float y) {
    if (y <= 106) return 3;
    if (y >= 214) return 1;
    return 2;
}

// These are offsets from the shot's start for a flight to the right; callers negate x for the
// left. Any band other than 1 or 2 gets the low path.
ae::Vec2 AreaScene::aimEnd(int band) {
    switch (band) {
    case 1: return {310, 80};
    case 2: return {320, -30};
    default: return {310, -180};
    }
}

void AreaScene::fireAimedMissile(ae::Node* shooter, ae::Vec2 start, ae::Vec2 puff, bool mirrored, float puffScale) {
    ae::AudioEngine::instance().playEffect("missile.mp3");
    const float sign = mirrored ? -1.0f : 1.0f;
    addPuff(shooter, parts::fromCentre(shooter, puff.x * sign, puff.y), puffScale, 0.1);
    Obstacles* shot = ObstacleProjectiles::Projectile();
    if (!shot) return;
    const float s = shooter->scale();
    shot->setScale(s / 4);
    shot->setPosition(shooter->x() + start.x * s * sign, shooter->y() + start.y * s);
    shot->setFlipX(mirrored);
    // One below the player's balloon, so the shot is drawn behind it.
    addChild(shot, playerBalloon->zOrder() - 1, tagLive);
    sceneNodes->addUnique(shot);
    // The band comes from the shooter's stored variant, not from the player's height at this
    // moment. A shooter that isn't an obstacle falls back to band 3.
    auto* aimed = Obstacles::of(shooter);
    const ae::Vec2 end = aimEnd(aimed ? aimed->variant : 3);
    // The first control point is never mirrored.
    shot->runAction(ae::Sequence::create(
        {ae::BezierBy::create(1.3, {20, -20}, {0, 0}, {end.x * sign, end.y}), callOn(&AreaScene::removeSprite)}));
    shot->runAction(ae::ScaleTo::create(1.3, 1));
    shot->runAction(after(0.8, callOn(&AreaScene::reorderChildFunc)));
}

void AreaScene::fireBossMissile(ae::Node* boss, ae::Vec2 start, ae::Vec2 puff) {
    ae::AudioEngine::instance().playEffect("missile.mp3");
    addPuff(boss, parts::fromCentre(boss, puff.x, puff.y), 1, 0.1);
    Obstacles* missile = ObstacleProjectiles::Projectile();
    if (!missile) return;
    const float s = boss->scale();
    missile->setScale(s / 4);
    missile->setPosition(boss->x() + start.x * s, boss->y() + start.y * s);
    addChild(missile, boss->zOrder() + 2, tagLive);
    sceneNodes->addUnique(missile);

    // The player's position is read once, at firing, so the missile doesn't follow later moves.
    const float px = playerBalloon->x(), py = playerBalloon->y();
    // x = 240 divides the sides and counts as left for both.
    const bool bossLeft = boss->x() <= 240, playerLeft = px <= 240;
    // On the player's side it drops straight down to the player's height; across the middle it
    // curves to the player's height band.
    ae::Vec2 c1{0, -20}, end{0, py - boss->y()};
    if (bossLeft != playerLeft) {
        c1 = {20, -20};
        end = aimEnd(aimBand(py));
        // The offsets point right, so a boss on the right needs x negated: with the player on the
        // left at height 150, band 2 gives (-320, -30).
        if (!bossLeft) end.x = -end.x;
    }
    missile->setFlipX(boss->x() > px);
    missile->runAction(
        ae::Sequence::create({ae::BezierBy::create(1, c1, {0, 0}, end), callOn(&AreaScene::removeSprite)}));
    missile->runAction(ae::ScaleTo::create(1, 1));
    missile->runAction(after(0.615, callOn(&AreaScene::reorderChildFunc))); // 61.5 % of the flight
}

namespace {

// A sprite of a sky lane flies left from (startX, y) to just off the left edge in `seconds`, then
// runs `then`; the lane's next one starts just off the right edge.
ae::Sprite* flySkyLane(AreaScene& scene, const char* frame, int z, int& startX, float y, double seconds,
                       std::vector<ae::Action*> then) {
    ae::Sprite* sprite = pieces::frameSprite(frame);
    const float w = sprite->contentSize().width;
    // The old startX must be used before it is overwritten below. Callers likewise work out the
    // flight time before calling, because the call changes their lane's start.
    sprite->setPosition(static_cast<float>(startX), y);
    scene.addChild(sprite, z);
    scene.sceneNodes->addUnique(sprite);
    std::vector<ae::Action*> steps{ae::MoveTo::create(seconds, {-w / 2, y})};
    steps.insert(steps.end(), then.begin(), then.end());
    sprite->runAction(ae::Sequence::create(steps));
    // Half the width puts the next sprite just outside the 480-wide view; the fraction is dropped,
    // so a width of 101 gives 530.
    startX = static_cast<int>(w / 2 + 480);
    return sprite;
}

} // namespace

// Each lane starts its own successor, so one call keeps all four going. A second call would add a
// second chain to each lane.
void AreaScene::queueSkyLanes() {
    runAction(call(&AreaScene::addCloud1));
    runAction(call(&AreaScene::addCloud2));
    runAction(call(&AreaScene::addCloud3));
    runAction(call(&AreaScene::addFBalloon));
}

void AreaScene::addFBalloon() {
    // Returning before anything is scheduled ends the lane for good; the other lanes stop the same
    // way.
    if (leavingScene) return;
    const float y = 150.0f + static_cast<float>(ae::arc4random() % 50);
    // The time is worked out for the stretch to x = 120 but used for the whole flight, and cut to
    // whole seconds. With 13 seconds, the next balloon comes after 10, while this one is still
    // flying.
    const int seconds = static_cast<int>(getSpeed({static_cast<float>(fBalloonX), y}, {120, y}));
    flySkyLane(*this, "flyingballoon.png", -21, fBalloonX, y, seconds, {callOn(&AreaScene::removeSprite)});
    // The next one waits on the scene, not on this balloon.
    runAction(after(seconds / 1.3, call(&AreaScene::addFBalloon)));
}

// The successor is the last step of this cloud's own sequence, so the lane starts a new cloud only
// when the old one has finished its flight.
void AreaScene::addCloud1() {
    if (leavingScene) return;
    const float y = 140.0f + static_cast<float>(ae::arc4random() % 50);
    const float seconds = getSpeed({static_cast<float>(cloud1X), y}, {-90, y});
    flySkyLane(*this, "clouds1.png", -22, cloud1X, y, seconds,
               {callOn(&AreaScene::removeSprite), call(&AreaScene::addCloud1)});
}

void AreaScene::addCloud2() {
    if (leavingScene) return;
    const float y = 160.0f + static_cast<float>(ae::arc4random() % 60);
    const float seconds = getSpeed({static_cast<float>(cloud2X), y}, {-60, y});
    flySkyLane(*this, "clouds2.png", -22, cloud2X, y, seconds,
               {callOn(&AreaScene::removeSprite), call(&AreaScene::addCloud2)});
}

void AreaScene::addCloud3() {
    if (leavingScene) return;
    const float y = 250.0f + static_cast<float>(ae::arc4random() % 70);
    // Whole seconds matter for the wait below, which divides integers: a flight of 9 seconds
    // starts the next cloud after 4, so clouds overlap in this lane.
    const int seconds = static_cast<int>(getSpeed({static_cast<float>(cloud3X), y}, {400, y}));
    ae::Sprite* cloud = flySkyLane(*this, "clouds2.png", -22, cloud3X, y, seconds, {callOn(&AreaScene::removeSprite)});
    // The next one waits on this cloud, for half its whole seconds.
    cloud->runAction(after(seconds / 2, call(&AreaScene::addCloud3)));
}
