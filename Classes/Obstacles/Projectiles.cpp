/*
 * Builds shots as a root sprite with its effects already running. Enemy shots come straight from
 * parts::root and may get glows; the player's go through playerShot, which adds a start scale and
 * a hit size, and then get a ScaleTo and perhaps sparks. When the root's frame is missing, a
 * factory returns null before it touches parts or actions.
 */
#include "Classes/Obstacles/Projectiles.h"

#include "Classes/Obstacles/ObstacleParts.h"

#include "engine/actions/Composites.h"
#include "engine/actions/Instants.h"
#include "engine/actions/Intervals.h"

#include <string>
#include <vector>

using parts::add;
using parts::fromCentre;
using parts::spin;

namespace {

constexpr const char* kGlow = "cannonball_e.png";

// Two glows under an enemy shot, turning opposite ways once a second; optionally fading out.
void addGlows(Obstacles* shot, double fadeSeconds) {
    // Depth -1 puts both behind the shot's own image. A fadeSeconds of 0 leaves them visible;
    // otherwise the fade runs alongside the spin, which goes on unseen.
    for (bool clockwise : {true, false}) {
        ae::Sprite* glow = add(shot, kGlow, fromCentre(shot, 0, 0), -1);
        glow->runAction(spin(1.0, clockwise));
        if (fadeSeconds > 0) glow->runAction(ae::FadeOut::create(fadeSeconds));
    }
}

// hitSize counts before scaling, so the box shrinks with the sprite: 25 at scale 0.9 is 22.5 a
// side, and 2.5 once the scale is 0.1.
Obstacles* playerShot(const char* frame, const char* kindName, float startScale, int hitSize) {
    Obstacles* o = parts::root(frame, kindName);
    if (!o) return nullptr;
    o->setScale(startScale);
    o->hitSize = hitSize;
    return o;
}

// The spreader's and the missile's trail: a glow and a flickering ring, turning opposite ways; the
// missile's glow also fades out.
void addSparks(Obstacles* shot, float glowScale, float ringScale, double glowFadeSeconds = 0) {
    ae::Sprite* glow = add(shot, kGlow, fromCentre(shot, 0, 0), 1);
    glow->setScale(glowScale);
    if (glowFadeSeconds > 0) glow->runAction(ae::FadeOut::create(glowFadeSeconds));
    glow->runAction(spin(1.0));
    ae::Sprite* ring = add(shot, "projectile3_e2.png", fromCentre(shot, 0, 0), 1);
    ring->setScale(ringScale);
    static const std::vector<std::string> kRingFrames = {"projectile3_e1.png", "projectile3_e2.png"};
    ring->runAction(parts::loopFrames(kRingFrames, 0.1f));
    ring->runAction(spin(1.0, false));
}

Obstacles* spreader(const char* frame) {
    Obstacles* o = playerShot(frame, "BalloonProjectiles", 0.8f, 20);
    if (!o) return nullptr;
    // The sparks are children and shrink with the shot: a glow of 0.5 shows at 0.4 under the start
    // scale 0.8 and at 0.05 under 0.1.
    o->runAction(ae::ScaleTo::create(0.5, 0.1f));
    addSparks(o, 0.5f, 0.9f);
    return o;
}

} // namespace

Obstacles* ObstacleProjectiles::Projectile() {
    Obstacles* o = parts::root("missile.png", "ObstacleProjectiles");
    if (!o) return nullptr;
    addGlows(o, 0);
    return o;
}

Obstacles* ObstacleProjectiles::Projectile2() {
    Obstacles* o = parts::root("cannonball.png", "ObstacleProjectiles");
    if (!o) return nullptr;
    // The glows are children, so the ball's two turns a second add to theirs: one makes three
    // clockwise turns a second, the other one.
    o->runAction(spin(0.5));
    addGlows(o, 1.0);
    return o;
}

Obstacles* ObstacleProjectiles::Projectile3() {
    Obstacles* o = parts::root("missiles.png", "ObstacleProjectiles");
    if (!o) return nullptr;
    // The flip is a one-off step in a sequence, so the missile stays mirrored afterwards.
    o->runAction(ae::Sequence::create({ae::Delay::create(0.75), ae::FlipX::create(true)}));
    addGlows(o, 2.0);
    return o;
}

Obstacles* FireThrower::Projectile() { return parts::root("firethrower1.png", "FireThrower"); }

Obstacles* FireThrower::Projectile2() { return parts::root("machinegun.png", "FireThrower"); }

Obstacles* BalloonProjectiles::Projectile1() {
    Obstacles* o = playerShot("projectile1_1.png", "BalloonProjectiles", 0.9f, 25);
    if (!o) return nullptr;
    static const std::vector<std::string> kFrames = {"projectile1_3.png", "projectile1_2.png", "projectile1_1.png"};
    o->runAction(parts::loopFrames(kFrames, 0.1f));
    o->runAction(ae::ScaleTo::create(0.5, 0.1f));
    return o;
}

Obstacles* BalloonProjectiles::Projectile2() {
    Obstacles* o = playerShot("projectile2.png", "BalloonProjectiles", 0.9f, 20);
    if (!o) return nullptr;
    o->runAction(ae::ScaleTo::create(0.5, 0.1f));
    return o;
}

Obstacles* BalloonProjectiles::Projectile3() { return spreader("projectile3_1.png"); }

Obstacles* BalloonProjectiles::Projectile4() { return spreader("projectile3_2.png"); }

Obstacles* BalloonProjectiles::Projectile5() {
    Obstacles* o = playerShot("projectile3.png", "BalloonProjectiles", 1.0f, 25);
    if (!o) return nullptr;
    o->runAction(ae::ScaleTo::create(0.5, 0.2f));
    return o;
}

// Grows where the other player shots shrink: from nothing to half size in 0.6 s, which takes the
// hit box from 0 to 60 a side.
Obstacles* BalloonFireThrower::Projectile() {
    Obstacles* o = playerShot("ft1.png", "BalloonFireThrower", 0.0f, 120);
    if (!o) return nullptr;
    o->runAction(parts::loopFrames("ft%d.png", 1, 5, 0.3f));
    o->runAction(ae::ScaleTo::create(0.6, 0.5f));
    return o;
}

Obstacles* BalloonFireThrower::Projectile2() {
    Obstacles* o = playerShot("laser3.png", "BalloonFireThrower", 1.0f, 80);
    if (!o) return nullptr;
    o->runAction(parts::loopFrames("laser%d.png", 1, 3, 0.3f));
    o->runAction(ae::ScaleTo::create(0.5, 0.2f));
    return o;
}

Obstacles* BalloonMissile::Projectile() {
    Obstacles* o = playerShot("pmissile.png", "BalloonMissile", 1.0f, 30);
    if (!o) return nullptr;
    // Shrinking ends 1.3 s after the actions start, with the box down from 30 to 6, while the
    // glow's 2 s fade still has 0.7 s to run.
    o->runAction(ae::Sequence::create({ae::Delay::create(0.5), ae::ScaleTo::create(0.8, 0.2f)}));
    addSparks(o, 0.4f, 0.7f, 2.0);
    return o;
}
