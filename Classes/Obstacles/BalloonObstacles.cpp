/*
 * Builds the four enemy balloons through one shared function that takes the kind number. The
 * stored area and the kind go through lookFor, which answers with a form and perhaps a flame. The
 * form then decides the frame name and whether a moving copy is hung on the root.
 */
#include "Classes/Obstacles/BalloonObstacles.h"

#include "Classes/Keys.h"
#include "Classes/Obstacles/ObstacleParts.h"

#include "engine/actions/Intervals.h"
#include "engine/base/Random.h"
#include "engine/store/KeyValueStore.h"

#include <optional>
#include <string>

namespace {

enum class Form { Plain, Random, Floating };

struct Flame {
    float dy;
    float scale;
    ae::Color3B colour;
};

struct Look {
    Form form = Form::Plain;
    std::optional<Flame> flame;
};

// Any area outside 3 to 5, including the default 0 for a missing key, gets the plain look. Kind 3
// stays plain in area 3, and kind 4 never floats.
Look lookFor(int kind, int area) {
    switch (area) {
    case 3:
        return {kind == 3 ? Form::Plain : Form::Random, {}};
    case 4:
        if (kind == 1) return {Form::Floating, Flame{25, 0.65f, {156, 138, 129}}};
        if (kind == 2) return {Form::Floating, {}};
        if (kind == 3) return {Form::Floating, Flame{58, 0.85f, {232, 205, 156}}};
        return {};
    case 5:
        if (kind == 1 || kind == 2) return {Form::Floating, {}};
        return {};
    default:
        return {};
    }
}

void addFloatingCopy(Obstacles* root, const std::optional<Flame>& flame) {
    root->setOpacity(0);
    ae::Sprite* copy = ae::Sprite::createWithSpriteFrame(root->displayFrame());
    copy->setPosition(parts::fromCentre(root, 0, 0));
    copy->setOpacity(0);
    root->addChild(copy, 1, 1);
    // The two moves cancel out, so the copy is back at the root's centre after each 1 s cycle and
    // does not drift. The root itself stays still.
    copy->runAction(parts::forever(ae::MoveBy::create(0.5, {0, 10}), ae::MoveBy::create(0.5, {0, -10})));
    if (!flame) return;
    // The burner is a child of the copy, not of the root, so it bobs along with it.
    ae::Sprite* burner = parts::add(copy, "obs_e1.png", parts::fromCentre(copy, 0, flame->dy), 0);
    burner->setScale(flame->scale);
    burner->setColor(flame->colour);
    burner->runAction(parts::loopFrames("obs_e%d.png", 1, 3, 0.02f));
}

Obstacles* ballObstacle(int kind) {
    const int area = ae::KeyValueStore::shared().getInt(keys::AreaPlayed, 0);
    const Look look = lookFor(kind, area);
    std::string frame = parts::named("balloobstacle%d.png", kind);
    // For kind 2, a draw of 7 gives "balloobstacle2_1.png" and a draw of 8 gives
    // "balloobstacle2_2.png".
    if (look.form == Form::Random) {
        // An odd draw gives the first look, an even one the second.
        frame = parts::named("balloobstacle%d_%d.png", kind, ae::arc4random() % 2 == 1 ? 1 : 2);
    }
    const std::string kindName = parts::named("BalloonObstacle%d", kind);
    Obstacles* o = parts::root(frame, kindName, 1);
    if (o && look.form == Form::Floating) addFloatingCopy(o, look.flame);
    return o;
}

} // namespace

// The leading :: is needed: inside the class the bare name finds the static method, which takes no
// argument and hides the shared function.
Obstacles* BalloonObstacle1::ballObstacle() { return ::ballObstacle(1); }
Obstacles* BalloonObstacle2::ballObstacle() { return ::ballObstacle(2); }
Obstacles* BalloonObstacle3::ballObstacle() { return ::ballObstacle(3); }
Obstacles* BalloonObstacle4::ballObstacle() { return ::ballObstacle(4); }
