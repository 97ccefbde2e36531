/*
 * Builds five mini-bosses from one root frame, hangs wing and flame children on four of them and
 * starts the endless actions that move those parts. Each of these four returns early when
 * parts::root gives null, because the positions are measured from the root and the children are
 * added to it. A negative z puts a part behind the root, a positive one in front.
 */
#include "Classes/Obstacles/MiniBosses.h"

#include "Classes/Obstacles/ObstacleParts.h"

#include "engine/actions/Intervals.h"

using parts::add;
using parts::forever;
using parts::fromCentre;

namespace {

constexpr int kWing = 1;
constexpr const char* kRoot = "balloobstacle5_1.png";
constexpr const char* kWingFrame = "balloobstacle5_w1.png";

// The scales are absolute, so the wing returns to the same two poses without drifting: (0.6, 0.5,
// 1, 0.6, 1, 1) narrows it to half width in 0.6 s and opens it again in 0.6 s.
ae::Action* flap(double d1, float sx1, float sy1, double d2, float sx2, float sy2) {
    return forever(ae::ScaleTo::create(d1, sx1, sy1), ae::ScaleTo::create(d2, sx2, sy2));
}

void addFlame(Obstacles* boss, ae::Vec2 pos, float scale, float rotation) {
    ae::Sprite* flame = add(boss, "obs_e1.png", pos, 0);
    flame->setColor({168, 130, 56});
    flame->setScale(scale);
    flame->setRotation(rotation);
    // Three frames of 0.02 s make one flicker last 0.06 s.
    flame->runAction(parts::loopFrames("obs_e%d.png", 1, 3, 0.02f));
}

} // namespace

Obstacles* MiniBoss1::miniBoss() {
    Obstacles* o = parts::root(kRoot, "MiniBoss1", 30);
    if (!o) return nullptr;
    // Placed at a fixed point of the root, not from its centre.
    add(o, kWingFrame, {67, 35}, -1, kWing)->runAction(flap(0.6, 0.6f, 1, 0.6, 1, 1));
    return o;
}

Obstacles* MiniBoss2::miniBoss() {
    Obstacles* o = parts::root(kRoot, "MiniBoss2", 30);
    if (!o) return nullptr;
    add(o, kWingFrame, fromCentre(o, 64, -86), 1, kWing)->runAction(flap(0.6, 0.5f, 1, 0.6, 1, 1));
    // The rear wing is smaller: its height stays at 0.8 while its width swings between 0.4 and
    // 0.8.
    add(o, kWingFrame, fromCentre(o, 35, -80), -1, kWing)->runAction(flap(0.6, 0.4f, 0.8f, 0.6, 0.8f, 0.8f));
    return o;
}

Obstacles* MiniBoss3::miniBoss() {
    Obstacles* o = parts::root(kRoot, "MiniBoss3", 30);
    if (!o) return nullptr;
    ae::Sprite* front = add(o, kWingFrame, fromCentre(o, 24, -50), 1, kWing);
    front->setRotation(-14);
    // This wing folds in height, down to 0.2, and keeps its full width.
    front->runAction(flap(0.8, 1, 0.2f, 0.8, 1, 1));
    ae::Sprite* back = add(o, "balloobstacle5_w2.png", fromCentre(o, 3, -48), -1, kWing);
    back->setRotation(-14);
    // The back wing opens faster than it folds.
    back->runAction(flap(0.8, 1, 0.2f, 0.6, 1, 1));
    return o;
}

Obstacles* MiniBoss4::miniBoss() {
    Obstacles* o = parts::root(kRoot, "MiniBoss4", 35);
    if (!o) return nullptr;
    ae::Sprite* left = add(o, kWingFrame, fromCentre(o, 0, 25), -1, kWing);
    left->setRotation(-14);
    // RotateTo takes absolute angles, so the -14 above matters for the first swing alone; after
    // that the wing moves between 10 and -50.
    left->runAction(forever(ae::RotateTo::create(0.8, 10), ae::RotateTo::create(0.8, -50)));
    ae::Sprite* right = add(o, kWingFrame, fromCentre(o, 0, 25), -1, kWing);
    right->setFlipX(true);
    // The flipped image and negated angles mirror the left wing, and equal times keep the two
    // beating together from one point.
    right->runAction(forever(ae::RotateTo::create(0.8, -10), ae::RotateTo::create(0.8, 50)));
    addFlame(o, fromCentre(o, 0, 72), 1, 0);
    addFlame(o, fromCentre(o, -93, 18), 0.6f, -5);
    addFlame(o, fromCentre(o, 93, 18), 0.6f, 5);
    return o;
}

Obstacles* MiniBoss5::miniBoss() { return parts::root(kRoot, "MiniBoss5", 40); }
