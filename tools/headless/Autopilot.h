#pragma once
// Plays like a person who looks at the screen.  In the menus it taps its way into the area shown
// (start, skip, play) and declines every question.  In an area it reads what is on screen (the
// hazards and how they approach, what can be shot, the pickups, its own lives, the boss) and steers
// by tilting the phone, nothing else: every ten frames or so (a person's reaction time) it tries the
// tilts that would carry the balloon to a grid of places over the next 0.6 s, through the game's own
// low-pass filter, and steers for the one whose path stays clear of harm and lines the guns up with
// targets and pickups.  It closes
// the tutorial pages, spends power-ups when a boss is up or lives run low, and on the result panel
// taps next after a win and replay after a loss.
//
// Every decision is a function of the game's state and of a seeded source of its own (reaction
// times, a steady hand's tremor); never of a clock, never of the game's random source.
#include "engine/base/Random.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "tools/headless/InputSource.h"

#include <cstdint>
#include <unordered_map>

class AreaScene;
namespace ae {
class Node;
}

namespace aerostat::headless {

class Autopilot : public InputSource {
public:
    explicit Autopilot(std::uint64_t seed);
    void decide(long frame, std::vector<tools::ScriptEvent>& out) override;

    // One object as the autopilot sees it this frame: where it is, how big, and how both change
    // per frame.
    struct Seen {
        ae::Vec2 position, velocity, acceleration;
        float scale = 0, scaleStep = 0, scaleAcceleration = 0;
    };

private:
    void inMenus(long frame, std::vector<tools::ScriptEvent>& out);
    void inArea(AreaScene& area, long frame, std::vector<tools::ScriptEvent>& out);
    void steer(AreaScene& area, std::vector<tools::ScriptEvent>& out);
    // Looks at what is on screen; with `replan`, also chooses the place to steer for.
    void plan(AreaScene& area, bool replan);
    bool usePowerUps(AreaScene& area, long frame, std::vector<tools::ScriptEvent>& out);
    // Sees `node` now and, from the previous frame, how it moves.
    Seen see(ae::Node* node);
    // A tap on the point once the reaction time has passed; true when it tapped.
    bool tapAfterReaction(long frame, ae::Vec2 point, std::vector<tools::ScriptEvent>& out);
    void tilt(long frame, double x, double y, std::vector<tools::ScriptEvent>& out);

    ae::Random rng_;
    // What a tap waits for: the frame from which it may come (-1: not waiting yet).
    long tapReadyAt_ = -1;
    long lastTap_ = -1000;
    long lastBlast_ = -1000;
    double lastTiltX_ = 1e9, lastTiltY_ = 1e9;

    struct Track {
        ae::WeakRef<ae::Node> node;
        ae::Vec2 position, velocity;
        float scale = 0, scaleStep = 0;
        bool moving = false; // velocity and scale step known
        long frame = 0;
        Seen seen;
    };
    std::unordered_map<const ae::Node*, Track> tracks_;
    std::unordered_map<const ae::Node*, Track> seenNow_;
    long frame_ = 0;
    // The place the balloon is being steered to, and when the autopilot looks again.
    int planColumn_ = 0, planRow_ = 0;
    long nextPlan_ = 0;
    ae::WeakRef<ae::Node> planArea_;
};

} // namespace aerostat::headless
