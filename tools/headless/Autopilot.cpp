#include "tools/headless/Autopilot.h"

#include "Classes/AreaScene.h"
#include "Classes/Obstacles/Obstacles.h"
#include "Classes/Tags.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Menu.h"
#include "tools/headless/GameView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace aerostat::headless {

using tools::ScriptEvent;
using K = ScriptEvent::Kind;

namespace {

constexpr std::uint64_t kAutopilotSalt = 0x6175746f70696c6fULL;

// --- The game's steering, as the player learns it: where a filtered tilt puts the balloon ---
constexpr float kDegrees = 57.29578f;
constexpr float kRadians = 0.0174533f;
constexpr float kFilterNew = 0.03f;
constexpr float kFilterOld = 0.97f;
// A phone held in the hand reads at most about 1 g on an axis.
constexpr float kMaxTilt = 1.0f;

float clampf(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }

float balloonXFor(float sx) {
    const float alpha = std::atan2(sx, 0.7f) * kDegrees;
    const float roll = clampf(-3 * alpha, -90, 90);
    return 240 - 190 * std::sin(roll * kRadians);
}

float balloonYFor(float sy, float baseY) {
    const float beta = std::atan2(sy + 0.5f, 0.7f) * kDegrees;
    const float pitch = clampf(3 * beta, -90, 90);
    return baseY - 100 * std::sin(pitch * kRadians);
}

// The filtered tilt that holds the balloon at x (or y).
float tiltXFor(float x) {
    const float roll = std::asin(clampf((240 - x) / 190, -1, 1)) * kDegrees;
    return 0.7f * std::tan(-roll / 3 * kRadians);
}

float tiltYFor(float y, float baseY) {
    const float pitch = std::asin(clampf((baseY - y) / 100, -1, 1)) * kDegrees;
    return 0.7f * std::tan(pitch / 3 * kRadians) - 0.5f;
}

// The reading that brings the filtered value from `now` to `want` as fast as a hand can.
float readingFor(float now, float want) { return clampf((want - kFilterOld * now) / kFilterNew, -kMaxTilt, kMaxTilt); }

// --- The plan: candidate places and the samples of the next frames at which they are judged ---
// Every frame at first, where a quick hand changes most, then more sparsely.
constexpr std::array<int, 15> kSampleFrames = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 18, 22, 26, 30, 36};
constexpr int kSamples = static_cast<int>(kSampleFrames.size());
constexpr int kHorizon = kSampleFrames.back();
constexpr float kMinX = 50, kMaxX = 430, kMinY = 75, kMaxY = 275;
constexpr int kColumns = 20, kRows = 9;
// Frames between two looks at the screen (a few more at random): about a person's reaction time.
constexpr long kLookEvery = 10;
// How far the balloon keeps from harm, in points.
constexpr float kMargin = 7;

// The balloon's two hit boxes at (x, y), widened by the margin.
ae::Rect envelopeAt(float x, float y, float m) { return {x - 70 - m, y + 20 - m, 140 + 2 * m, 50 + 2 * m}; }
ae::Rect basketAt(float x, float y, float m) { return {x - 30 - m, y - 80 - m, 70 + 2 * m, 100 + 2 * m}; }

float overlap1(float a0, float a1, float b0, float b1) { return std::max(0.0f, std::min(a1, b1) - std::max(a0, b0)); }

const HitRow* rowFor(const HitTable& table, kinds::Kind kind) {
    for (const HitRow& row : table)
        if (row.serves(kind)) return &row;
    return nullptr;
}

std::string frameNameOf(const ae::MenuItem* item) {
    auto* sprite = dynamic_cast<const ae::MenuItemSprite*>(item);
    if (!sprite) return {};
    auto* image = dynamic_cast<ae::Sprite*>(sprite->normalImage());
    if (!image || !image->displayFrame()) return {};
    return image->displayFrame()->name();
}

// The first item on screen that takes a tap and shows this frame.
const TapTarget* findItem(const std::vector<TapTarget>& targets, const std::string& frame) {
    for (const TapTarget& t : targets)
        if (frameNameOf(t.item) == frame) return &t;
    return nullptr;
}

bool menuTakes(ae::Menu* menu) {
    if (!menu) return false;
    for (ae::MenuItem* item : menu->items())
        if (takesTap(menu, item)) return true;
    return false;
}

ae::Vec2 firstItemCentre(ae::Menu* menu) {
    for (ae::MenuItem* item : menu->items())
        if (takesTap(menu, item)) return itemCentre(menu, item);
    return {};
}

const Obstacles* asObject(const ae::Ref* r) { return Obstacles::of(static_cast<const ae::Node*>(r)); }

} // namespace

Autopilot::Autopilot(std::uint64_t seed) : rng_(seed ^ kAutopilotSalt) {}

Autopilot::Seen Autopilot::see(ae::Node* node) {
    if (auto done = seenNow_.find(node); done != seenNow_.end()) return done->second.seen;
    Seen s;
    s.position = node->position();
    s.scale = node->scale();
    Track now;
    auto it = tracks_.find(node);
    if (it != tracks_.end() && it->second.node.get() == node && it->second.frame == frame_ - 1) {
        // Two looks tell the speed, three how it changes: the game's curves and growth are smooth.
        const Track& t = it->second;
        s.velocity = {s.position.x - t.position.x, s.position.y - t.position.y};
        s.scaleStep = s.scale - t.scale;
        if (t.moving) {
            s.acceleration = {s.velocity.x - t.velocity.x, s.velocity.y - t.velocity.y};
            s.scaleAcceleration = s.scaleStep - t.scaleStep;
        }
        now.moving = true;
    }
    now.node = ae::WeakRef<ae::Node>(node);
    now.position = s.position;
    now.velocity = s.velocity;
    now.scale = s.scale;
    now.scaleStep = s.scaleStep;
    now.frame = frame_;
    now.seen = s;
    seenNow_[node] = now;
    return s;
}

bool Autopilot::tapAfterReaction(long frame, ae::Vec2 point, std::vector<ScriptEvent>& out) {
    // A person takes a moment to see a button and reach it, and never taps twice at once.
    if (tapReadyAt_ < 0) tapReadyAt_ = frame + 12 + static_cast<long>(rng_.next() % 30);
    if (frame < tapReadyAt_ || frame - lastTap_ < 20) return false;
    ScriptEvent e;
    e.frame = frame;
    e.kind = K::Tap;
    // Fingers land a little off the centre.
    e.x = std::round(point.x) + static_cast<double>(rng_.next() % 5) - 2;
    e.y = std::round(point.y) + static_cast<double>(rng_.next() % 5) - 2;
    out.push_back(e);
    tapReadyAt_ = -1;
    lastTap_ = frame;
    return true;
}

void Autopilot::tilt(long frame, double x, double y, std::vector<ScriptEvent>& out) {
    // The accelerometer reads in steps of a thousandth of a g.
    x = std::round(std::clamp(x, -1.0, 1.0) * 1000) / 1000;
    y = std::round(std::clamp(y, -1.0, 1.0) * 1000) / 1000;
    if (x == lastTiltX_ && y == lastTiltY_) return;
    lastTiltX_ = x;
    lastTiltY_ = y;
    ScriptEvent e;
    e.frame = frame;
    e.kind = K::Tilt;
    e.x = x;
    e.y = y;
    out.push_back(e);
}

void Autopilot::decide(long frame, std::vector<ScriptEvent>& out) {
    frame_ = frame;
    seenNow_.clear();
    auto& boxes = ae::MessageBoxService::instance();
    if (boxes.showing()) {
        // Nothing to buy and nowhere to leave to: every question gets a no.
        if (tapReadyAt_ < 0) tapReadyAt_ = frame + 20 + static_cast<long>(rng_.next() % 40);
        if (frame >= tapReadyAt_) {
            ScriptEvent e;
            e.frame = frame;
            e.kind = K::Decline;
            out.push_back(e);
            tapReadyAt_ = -1;
        }
    } else if (ae::Director::instance().transitionRunning()) {
        // Nothing takes input during a fade.
    } else if (AreaScene* area = runningArea(); area && area->isRunning()) {
        inArea(*area, frame, out);
    } else {
        inMenus(frame, out);
    }
    tracks_.swap(seenNow_);
}

void Autopilot::inMenus(long frame, std::vector<ScriptEvent>& out) {
    const std::vector<TapTarget> targets = tapTargets();
    const std::string scene = sceneName();
    const TapTarget* go = nullptr;
    if (scene == "MainMenu") go = findItem(targets, "start.png");
    else if (scene == "SelectionScene") go = findItem(targets, "play.png");
    else if (scene == "StoryBoard" && !targets.empty()) go = &targets.front(); // its one button: Skip
    if (go) tapAfterReaction(frame, go->point, out);
    else tapReadyAt_ = -1;
}

void Autopilot::inArea(AreaScene& area, long frame, std::vector<ScriptEvent>& out) {
    // The result panel: on to the next area after a win, another go after a loss.
    if (area.resultMenu) {
        const std::vector<TapTarget> targets = tapTargets(area.resultMenu);
        const bool atRest = area.resultPanel1 && area.resultPanel1->runningActionCount() == 0 && area.resultPanel2 &&
                            area.resultPanel2->runningActionCount() == 0;
        const TapTarget* go = findItem(targets, area.gameStatus == "ac" ? "next.png" : "replay.png");
        if (go && atRest) tapAfterReaction(frame, go->point, out);
        return;
    }
    // A tutorial page: read it, then close it.
    if (area.tutorialShowing) {
        if (menuTakes(area.tutorialCloseMenu)) tapAfterReaction(frame, firstItemCentre(area.tutorialCloseMenu), out);
        return;
    }
    // Paused (the autopilot never pauses, but a trip to the background may leave the panel up).
    if (area.pausePanelMenu && menuTakes(area.pausePanelMenu) && !menuTakes(area.pauseMenu)) {
        const std::vector<TapTarget> targets = tapTargets(area.pausePanelMenu);
        if (const TapTarget* go = findItem(targets, "resume.png")) tapAfterReaction(frame, go->point, out);
        return;
    }
    if (!usePowerUps(area, frame, out)) tapReadyAt_ = -1;
    if (area.playerBalloon && area.gameStatus == "no") steer(area, out);
}

bool Autopilot::usePowerUps(AreaScene& area, long frame, std::vector<ScriptEvent>& out) {
    ae::Node* boss = area.bossNode.get();
    const bool bossUp = boss && area.sceneNodes && area.sceneNodes->contains(boss);
    // Looked for only when it would decide something.
    auto miniBossUp = [&area] {
        const kinds::Kind miniBoss = area.contentKinds().miniBoss;
        if (!area.sceneNodes || miniBoss == kinds::notAnObject) return false;
        for (ae::Ref* r : area.sceneNodes->items())
            if (const Obstacles* o = asObject(r); o && o->kind() == miniBoss && o->hitPoints > 0) return true;
        return false;
    };
    const bool livesLow = area.lives <= 2;

    ae::Menu* want = nullptr;
    if (area.shieldCount > 0 && !area.shieldOn && (bossUp || livesLow)) want = area.shieldMenu;
    else if (area.missileCount > 0 && !area.missileOn && (bossUp || livesLow || miniBossUp())) want = area.missileMenu;
    else if (area.blastCount > 0 && frame - lastBlast_ > 150 &&
             (livesLow || (bossUp && area.blastables && area.blastables->contains(boss))))
        want = area.blastMenu;
    if (!want || !menuTakes(want)) return false;
    if (!tapAfterReaction(frame, firstItemCentre(want), out)) return true;
    if (want == area.blastMenu) lastBlast_ = frame;
    return true;
}

namespace {

// A hit box of the table, where an object seen now will be k frames on, with the balloon at
// (bx, by): a box on the ground moves with the ground's mirror, which the balloon's tilt drives.
struct Box {
    Autopilot::Seen seen;
    HitBox box;
    float mirrorBaseY = 0, balloonBaseY = 0;

    float scaleAt(float k) const { return seen.scale + (seen.scaleStep + seen.scaleAcceleration * k / 2) * k; }
    ae::Rect at(float k, float bx, float by) const {
        const float s = std::max(0.0f, scaleAt(k));
        const float x = seen.position.x + (seen.velocity.x + seen.acceleration.x * k / 2) * k;
        const float y = seen.position.y + (seen.velocity.y + seen.acceleration.y * k / 2) * k;
        if (box.rule == HitBox::Rule::Land) {
            const float mx = 240 - 130 * (240 - bx) / 190;
            const float my = mirrorBaseY - 2 * (balloonBaseY - by) / 100;
            return {x - box.a * s / 2 - (mx - 50), y - box.b * s - (my - 25), box.w * s, box.h * s};
        }
        return {x - box.a * s / 2, y - box.b * s / 2, box.w * s, box.h * s};
    }
};

float goalXOf(int column) { return kMinX + (kMaxX - kMinX) * static_cast<float>(column) / (kColumns - 1); }
float goalYOf(int row) { return kMinY + (kMaxY - kMinY) * static_cast<float>(row) / (kRows - 1); }

// The balloon's places at the samples on its way to each column and row: each axis follows the
// filter towards its goal on its own.
struct Paths {
    std::array<std::array<float, kSamples>, kColumns> xs{};
    std::array<std::array<float, kSamples>, kRows> ys{};

    Paths(float sx0, float sy0, float baseY) {
        for (int c = 0; c < kColumns; ++c) {
            const float want = tiltXFor(goalXOf(c));
            float s = sx0;
            for (int f = 1, i = 0; f <= kHorizon; ++f) {
                s = kFilterNew * readingFor(s, want) + kFilterOld * s;
                if (f == kSampleFrames[i]) xs[c][i++] = balloonXFor(s);
            }
        }
        for (int r = 0; r < kRows; ++r) {
            const float want = tiltYFor(goalYOf(r), baseY);
            float s = sy0;
            for (int f = 1, i = 0; f <= kHorizon; ++f) {
                s = kFilterNew * readingFor(s, want) + kFilterOld * s;
                if (f == kSampleFrames[i]) ys[r][i++] = balloonYFor(s, baseY);
            }
        }
    }
};

// How deep two rectangles overlap (0 when apart): the smaller of the overlaps on the two axes.
float depth(const ae::Rect& a, const ae::Rect& b) {
    return std::min(overlap1(a.minX(), a.maxX(), b.minX(), b.maxX()), overlap1(a.minY(), a.maxY(), b.minY(), b.maxY()));
}

} // namespace

void Autopilot::steer(AreaScene& area, std::vector<ScriptEvent>& out) {
    const AreaContent& content = area.content();
    const float baseY = content.balloonBaseY;
    const float sx0 = area.smoothedTiltX, sy0 = area.smoothedTiltY;

    // A person looks again only every few frames and keeps to the last plan in between; the two
    // looks before a plan tell how things move.
    const bool replan = frame_ >= nextPlan_ || planArea_.get() != &area;
    if (replan || frame_ + 2 >= nextPlan_) plan(area, replan);

    // A steady hand still trembles by a few thousandths of a g.
    const double tremorX = (static_cast<double>(rng_.next() % 7) - 3) / 1000.0;
    const double tremorY = (static_cast<double>(rng_.next() % 7) - 3) / 1000.0;
    tilt(frame_, readingFor(sx0, tiltXFor(goalXOf(planColumn_))) + tremorX,
         readingFor(sy0, tiltYFor(goalYOf(planRow_), baseY)) + tremorY, out);
}

void Autopilot::plan(AreaScene& area, bool replan) {
    const AreaContent& content = area.content();
    const float baseY = content.balloonBaseY;
    const float mirrorY = content.ground.position.y;
    auto boxFor = [&](ae::Node* node, const HitBox& box) {
        Box b;
        b.seen = see(node);
        b.box = box;
        b.mirrorBaseY = mirrorY;
        b.balloonBaseY = baseY;
        return b;
    };

    // What can hurt: the hazards now, and the live objects that become hazards as they come close.
    struct Threat {
        Box box;
        float fromScale = 0, toScale = 1e9f; // the scales at which it hurts
    };
    std::vector<Threat> threats;
    // What the guns should meet, and what is worth picking up.
    struct Aim {
        Box box;
        float worth = 0;
    };
    std::vector<Aim> targets, pickups;

    static const kinds::Kind mine = kinds::of("Mine"), enemyShot = kinds::of("ObstacleProjectiles");
    const AreaScene::ContentKinds& contentKinds = area.contentKinds();
    auto consider = [&](ae::Node* node) {
        const auto* o = Obstacles::of(node);
        if (!o || o->kindName().empty()) return;
        const bool hazardNow = area.balloonHazards && area.balloonHazards->contains(node);
        const bool live = node->tag() == tagLive;
        const HitRow* hazardRow = rowFor(content.hazardTable, o->kind());
        if (hazardRow && hazardRow->box.rule != HitBox::Rule::None && (hazardNow || live)) {
            Threat t;
            t.box = boxFor(node, hazardRow->box);
            if (!hazardNow) {
                if (o->kind() == mine) {
                    // A mine hurts only while it blows up, late in its approach.
                    t.fromScale = 0.6f;
                    t.toScale = 0.8f;
                } else if (o->kind() == enemyShot) {
                    t.fromScale = 0.42f;
                } else {
                    t.fromScale = 0.55f;
                }
            }
            threats.push_back(t);
        }
        if (area.shootables && area.shootables->contains(node)) {
            const HitRow* shotRow = rowFor(content.shotTable, o->kind());
            if (shotRow && shotRow->box.rule != HitBox::Rule::None) {
                Aim a;
                a.box = boxFor(node, shotRow->box);
                const bool boss = o->kind() == contentKinds.boss || o->kind() == contentKinds.miniBoss;
                a.worth = boss ? 6.0f : (live && hazardRow ? 4.0f : 2.5f);
                if (o->kind() == mine) a.worth = 5.0f;
                targets.push_back(a);
                // The boss's second box counts as well.
                if (shotRow->second.rule != HitBox::Rule::None) {
                    a.box.box = shotRow->second;
                    targets.push_back(a);
                }
            }
        }
    };
    if (area.sceneNodes)
        for (ae::Ref* r : area.sceneNodes->items()) consider(static_cast<ae::Node*>(r));
    if (area.groundLayer)
        for (ae::Node* child : area.groundLayer->children()) consider(child);
    if (area.pickups)
        for (ae::Ref* r : area.pickups->items()) {
            auto* carrier = static_cast<ae::Node*>(r);
            Aim a;
            a.box = boxFor(carrier, content.carrierBox);
            switch (carrier->tag()) {
            case tagPickupLife: a.worth = area.lives >= 10 ? 0.5f : (area.lives <= 3 ? 12.0f : 8.0f); break;
            case tagPickupWeapon: a.worth = area.weaponLevel >= 3 ? 0.5f : 7.0f; break;
            case tagPickupShield: a.worth = area.shieldOn ? 2.0f : 6.0f; break;
            default: a.worth = 3.0f; break;
            }
            pickups.push_back(a);
        }

    if (!replan) return;

    const Paths paths(area.smoothedTiltX, area.smoothedTiltY, baseY);
    const float nowX = area.playerBalloon->x(), nowY = area.playerBalloon->y();
    float best = 1e30f;
    int bestC = planColumn_, bestR = planRow_;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            float cost = 0;
            for (int i = 0; i < kSamples; ++i) {
                const float k = static_cast<float>(kSampleFrames[i]);
                const float x = paths.xs[c][i], y = paths.ys[r][i];
                // Sooner harm weighs more: there is less time to change the plan.
                const float soon = 1.0f - 0.6f * k / kHorizon;
                const ae::Rect env = envelopeAt(x, y, kMargin), basket = basketAt(x, y, kMargin);
                for (const Threat& t : threats) {
                    const float s = t.box.scaleAt(k);
                    if (s < t.fromScale || s > t.toScale) continue;
                    const ae::Rect h = t.box.at(k, x, y);
                    const float d = std::max(depth(env, h), depth(basket, h));
                    if (d > 0) cost += soon * (1000.0f + 40.0f * d);
                }
                // The guns: the volley starts a little below the balloon, left and right of it.
                const ae::Rect guns{x - 22, y - 56, 44, 30};
                for (const Aim& a : targets)
                    if (guns.intersects(a.box.at(k, x, y))) cost -= soon * a.worth * 10.0f;
                const ae::Rect reachEnv = envelopeAt(x, y, 0), reachBasket = basketAt(x, y, 0);
                for (const Aim& a : pickups) {
                    if (a.box.scaleAt(k) <= 0.6f) continue;
                    const ae::Rect h = a.box.at(k, x, y);
                    if (reachEnv.intersects(h) || reachBasket.intersects(h)) cost -= soon * a.worth * 10.0f;
                }
            }
            // A calm hand: rather high and near the middle, and not far from where it is.
            const float gx = goalXOf(c), gy = goalYOf(r);
            cost += 0.002f * ((gx - 240) * (gx - 240)) + 0.004f * ((gy - 235) * (gy - 235));
            cost += 0.003f * ((gx - nowX) * (gx - nowX) + (gy - nowY) * (gy - nowY));
            if (cost < best) {
                best = cost;
                bestC = c;
                bestR = r;
            }
        }

    planColumn_ = bestC;
    planRow_ = bestR;
    planArea_ = ae::WeakRef<ae::Node>(&area);
    nextPlan_ = frame_ + kLookEvery + static_cast<long>(rng_.next() % 3);
}

} // namespace aerostat::headless
