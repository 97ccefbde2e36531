/*
 * Assembles the five bosses. Each factory makes a root sprite, gives up with null if that fails,
 * and then hangs the parts on it as children, placed by their offset from the root's centre.
 * Moving parts get their endless actions here, so the caller receives a boss that is already
 * animated.
 */
#include "Classes/Obstacles/Bosses.h"

#include "Classes/Obstacles/ObstacleParts.h"

#include "engine/actions/Intervals.h"

using namespace bossparts;
using parts::add;
using parts::forever;
using parts::fromCentre;

namespace {

// The angles are absolute, not steps, so the swing cannot drift. With swing(10, -40) a wing first
// turns from 0 to 10, then sweeps 50 degrees each way, 1.6 s for a full cycle.
ae::Action* swing(float first, float second) {
    return forever(ae::RotateTo::create(0.8, first), ae::RotateTo::create(0.8, second));
}

// Hands the sprite back so that the call can wrap add() and still be chained.
ae::Sprite* flipped(ae::Sprite* s) {
    s->setFlipX(true);
    return s;
}

} // namespace

Obstacles* Boss1::boss() {
    Obstacles* o = parts::root("boss1_1.png", "Boss1", 65);
    if (!o) return nullptr;
    add(o, "boss1_e.png", fromCentre(o, -176, 7), 5)->runAction(parts::spin(0.2));
    add(o, "boss1_e.png", fromCentre(o, 176, 7), 5)->runAction(parts::spin(0.2));
    add(o, "boss1_w1.png", fromCentre(o, -72, 10), -2, kBoss1Wing)->runAction(swing(10, -40));
    // Flipping mirrors only the picture, so the angles are negated as well to make both wings beat
    // in step. Both carry the same tag, which therefore does not tell left from right.
    flipped(add(o, "boss1_w1.png", fromCentre(o, 72, 10), -2, kBoss1Wing))->runAction(swing(-10, 40));
    add(o, "boss1_t1.png", fromCentre(o, 0, 60), -3, kBoss1Turret);
    add(o, "boss1_c1.png", fromCentre(o, -16, -60), -1, kBoss1Cannon);
    flipped(add(o, "boss1_c1.png", fromCentre(o, 16, -60), -1, kBoss1Cannon));
    // The fires sit at -98 and 100, so one offset is not simply the other negated.
    ae::Sprite* leftFire = add(o, "fireblust_1.png", fromCentre(o, -98, -140), -1, kBoss1Fire);
    ae::Sprite* rightFire = flipped(add(o, "fireblust_1.png", fromCentre(o, 100, -140), -1, kBoss1Fire));
    for (ae::Sprite* fire : {leftFire, rightFire}) {
        fire->setScale(1.3f);
        fire->runAction(parts::loopFrames("fireblust_%d.png", 1, 2, 0.1f));
    }
    return o;
}

Obstacles* Boss2::boss() {
    Obstacles* o = parts::root("boss2_1.png", "Boss2", 65);
    if (!o) return nullptr;
    for (float dx : {-81.0f, 84.0f}) {
        ae::Sprite* prop = add(o, "boss2_e.png", fromCentre(o, dx, 75), 0);
        prop->setScale(0.82f);
        prop->runAction(parts::spin(0.2));
    }
    add(o, "boss2_w1.png", fromCentre(o, -72, 20), -2, kBoss2Wing)->runAction(swing(10, -40));
    flipped(add(o, "boss2_w1.png", fromCentre(o, 72, 20), -2, kBoss2Wing))->runAction(swing(-10, 40));
    add(o, "boss2_f1.png", fromCentre(o, 0, 0), 1, kBoss2Face);
    flipped(add(o, "boss2_ft.png", fromCentre(o, -2.5f, -11), 1, kBoss2Arm));
    return o;
}

Obstacles* Boss3::boss() {
    Obstacles* o = parts::root("boss3.png", "Boss3", 70);
    if (!o) return nullptr;
    add(o, "boss3_t.png", fromCentre(o, 0, 0), -1, kBoss3Top);
    add(o, "boss3_b.png", fromCentre(o, 0, 0), -2, kBoss3Body);
    add(o, "boss3_r.png", fromCentre(o, 0, -90), -2, kBoss3Lower);
    add(o, "boss3_w.png", fromCentre(o, 0, 0), 0, kBoss3Wall);
    add(o, "boss3_g2.png", fromCentre(o, 61, -72), 0, kBoss3Gear)->runAction(parts::spin(1.6, false));
    add(o, "boss3_g1.png", fromCentre(o, 39, -87), 0, kBoss3Gear)->runAction(parts::spin(1.6));
    add(o, "boss3_g3.png", fromCentre(o, 70, -105), 0, kBoss3Gear)->runAction(parts::spin(1.6));
    add(o, "boss3_l.png", fromCentre(o, 85, -76), 0, kBoss3Side);
    ae::Sprite* splash = add(o, "boss3_w1.png", fromCentre(o, 0, -115), 1, kBoss3Splash);
    splash->setScale(0.8f);
    splash->setRotation(5);
    // Only the height changes, from 0.8 to 0.2 and back. The starting scale of 0.8 matches the end
    // of the cycle, so the loop has no jump.
    splash->runAction(forever(ae::ScaleTo::create(0.8, 0.8f, 0.2f), ae::ScaleTo::create(0.8, 0.8f, 0.8f)));
    return o;
}

Obstacles* Boss4::boss() {
    Obstacles* o = parts::root("boss4_1.png", "Boss4", 65);
    if (!o) return nullptr;
    // One pass builds each side. For side -1 the wing sits at x -145 and the rotor is turned by
    // 90, unflipped; for side 1 they are at 145 and -90, with the pictures flipped.
    for (int side : {-1, 1}) {
        const bool right = side > 0;
        ae::Sprite* wing = add(o, "boss4_w.png", fromCentre(o, side * 145.0f, -5), -3, kBoss4Wing);
        ae::Sprite* rotor = add(o, "boss4_r2.png", fromCentre(o, side * 80.0f, -60), -1, kBoss4Rotor);
        rotor->setRotation(right ? -90 : 90);
        rotor->runAction(parts::loopFrames("boss4_r%d.png", 1, 2, 0.08f));
        ae::Sprite* fire = add(o, "boss4_f1.png", fromCentre(o, side * 80.0f, -140), -2, kBoss4Fire);
        fire->setOpacity(0);
        // The frames keep looping while the fire is invisible, so raising its opacity is enough to
        // show it burning.
        fire->runAction(parts::loopFrames("boss4_f%d.png", 1, 3, 0.07f));
        for (ae::Sprite* s : {wing, rotor, fire}) s->setFlipX(right);
    }
    add(o, "boss4_l.png", fromCentre(o, 0, -70), -3, kBoss4Lower);
    add(o, "boss4_g.png", fromCentre(o, 0, -20), 1, kBoss4Gun);
    return o;
}

Obstacles* Boss5::boss() {
    Obstacles* o = parts::root("boss5_1.png", "Boss5", 70);
    if (!o) return nullptr;
    // The scale applies to the children too, so the offsets below are in the root's unscaled
    // units: a part 110 above the centre appears 82.5 above it.
    o->setScale(0.75f);
    add(o, "boss5_m1.png", fromCentre(o, 0, -85), 1, kBoss5Guns);
    add(o, "boss5_c1.png", fromCentre(o, 0, -60), -1, kBoss5Plate);
    // This part and the next exist from the start under their tags, so they can be found and
    // revealed without being created later.
    add(o, "boss5_w1.png", fromCentre(o, 0, 0), -1, kBoss5Wings)->setOpacity(0);
    add(o, "boss5_e1.png", fromCentre(o, 0, 110), 1, kBoss5Top)->setOpacity(0);
    return o;
}
