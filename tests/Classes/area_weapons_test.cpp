// Weapons and power-ups on a running area-1 scene: the fire interval by level and pilot, every
// volley's shots and flights, the missile stream, and the three power-up buttons with their store
// writes, all on the frame clock.
#include "Classes/Tags.h"
#include "tests/Classes/support/AreaTest.h"

#include <algorithm>
#include <set>

namespace game::test {
namespace {

// Drives a real area-1 scene one frame at a time and checks what its weapons leave behind:
// scheduled callbacks, nodes, recorded sound calls and store lines. Tests either let the scene's
// own schedule run or unschedule it and call a weapon method directly, so that only the shots
// under test are new. Pilot, level and shield hits are set straight on the scene's fields, while
// stocks go into the store before the scene is entered. Timing is counted in frames of 1/60 s, and
// an action's first frame adds no time, so a 0.5 s action ends on frame 31.
class AreaWeaponsTest : public AreaTest {
protected:
    // Played after the first-run tutorial, so that no tutorial page freezes the game.
    void SetUp() override {
        AreaTest::SetUp();
        store().setBool(keys::QcoinTutorial, true);
    }

    // A scene past its first weapon call, the balloon held at (200, 150): the bottom of its basket
    // is then at y 70.
    Area1Scene* playing() {
        Area1Scene* a = enter();
        // The automatic fire is scheduled on frame 181 and sends its first pair 15 frames later,
        // on frame 196. That pair is still flying when this returns, so tests must tell their own
        // shots from it.
        frames(200);
        // With the accelerometer off, tilt cannot move the balloon, and the start positions
        // expected of the shots stay exact.
        a->setAccelerometerEnabled(false);
        a->playerBalloon->setPosition(200, 150);
        return a;
    }

    // Counts whole recorded calls, quotes included, over everything played so far. The total never
    // restarts within a scene, so callers compare it with an earlier reading or use a sound that
    // has not played yet.
    static int heard(const std::string& sound) {
        const std::string call = "sfx \"" + sound + "\"";
        const auto& calls = ae::AudioEngine::instance().calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    // Taps a point and lets the frame deliver it.
    static void tap(ae::Vec2 p) {
        // Down and up are queued together, so the one frame delivers a complete press. That frame
        // also counts towards every timer and action already running, and the timing sums in the
        // tests include it.
        ae::Input::instance().queueTouchDown(p);
        ae::Input::instance().queueTouchUp(p);
        frames(1);
    }

    // The members of playerShots that were not there before.
    static std::vector<ae::Node*> newShots(const Area1Scene* a, const std::vector<ae::Node*>& before) {
        // Keeps the order of playerShots, which lets callers match the result by index with a
        // table of expected shots. Nodes are compared by address, so the earlier list must be
        // taken just before the shots are made.
        std::vector<ae::Node*> out;
        for (ae::Node* n : members(a->playerShots))
            if (std::find(before.begin(), before.end(), n) == before.end()) out.push_back(n);
        return out;
    }

    // The store's lines of the captured trace.
    static std::vector<std::string> storeLines() {
        std::vector<std::string> out;
        for (const std::string& e : events())
            if (e.rfind("store-", 0) == 0) out.push_back(e);
        return out;
    }
};

// --- Automatic fire ---

TEST_F(AreaWeaponsTest, FireIntervalByLevelAndPilot) {
    // Frames between volleys: the first frame at which the interval has passed.
    const int period[3][5] = {
        {15, 6, 6, 6, 6},  // 0.24, 0.10 ...
        {6, 9, 9, 9, 9},   // 0.10, 0.14 ...
        {9, 8, 5, 5, 5},   // 0.14, 0.12, 0.08 ...
    };
    // Indexed like the periods, by level - 1 and then pilot - 1. The sound also identifies the
    // weapon: pilot 3 goes from machine gun to spreader to flames.
    const char* sound[3][5] = {
        {"cannon.mp3", "machinegun.mp3", "machinegun.mp3", "machinegun.mp3", "machinegun.mp3"},
        {"machinegun.mp3", "spreader.mp3", "spreader.mp3", "spreader.mp3", "spreader.mp3"},
        {"spreader.mp3", "spreader.mp3", "flames.mp3", "laser.mp3", "machinegun.mp3"},
    };
    Area1Scene* a = playing();
    for (int pilot = 1; pilot <= 5; ++pilot) {
        for (int level = 1; level <= 3; ++level) {
            SCOPED_TRACE("pilot " + std::to_string(pilot) + ", level " + std::to_string(level));
            const int p = period[level - 1][pilot - 1];
            const std::string s = sound[level - 1][pilot - 1];
            a->pilot = pilot;
            a->weaponLevel = level;
            // Pilot and level must be set before this call, which schedules the fire anew from
            // them. A leftover interval from the previous pair would show up as a volley on a
            // wrong frame.
            a->upgradeWeapon();
            ASSERT_TRUE(a->isScheduled("addProjectile"));

            std::vector<int> volleys;
            std::set<std::string> weaponFrames;
            ae::Node* weapon = a->playerBalloon->getChildByTag(tagBalloonWeapon);
            int last = heard(s);
            // The window is exactly three intervals long. An interval of 0.24 s is 14.4 frames, so
            // the volley falls on frame 15, and the next ones on 30 and 45 because the timer
            // starts from zero after each. Carrying the remainder over would put the second volley
            // on frame 29.
            for (int f = 1; f <= 3 * p; ++f) {
                frames(1);
                if (heard(s) > last) volleys.push_back(f);
                last = heard(s);
                weaponFrames.insert(frameOf(weapon));
                if (f == 1) {
                    EXPECT_EQ(frameOf(weapon), "weapon1_" + std::to_string(level) + "_1.png");
                }
            }
            // A new level starts a fresh interval: the first volley one interval after the call.
            EXPECT_EQ(volleys, (std::vector<int>{p, 2 * p, 3 * p}));
            // The weapon shows its two frames of the level, cycling once per volley.
            const std::string w = "weapon1_" + std::to_string(level) + "_";
            EXPECT_EQ(weaponFrames, (std::set<std::string>{w + "1.png", w + "2.png"}));
        }
    }
}

// After 180 frames only 179/60 s have passed, just under 3 s; frame 181 reaches 3 s and schedules
// the fire without a shot. The first volley then needs its own 0.24 s, which is 15 more frames.
TEST_F(AreaWeaponsTest, FireStartsThreeSecondsAfterEntryAsACannonPair) {
    Area1Scene* a = enter();
    frames(180);
    EXPECT_FALSE(a->isScheduled("addProjectile"));
    frames(1);
    EXPECT_TRUE(a->isScheduled("addProjectile"));
    EXPECT_EQ(heard("cannon.mp3"), 0);
    frames(15);
    EXPECT_EQ(heard("cannon.mp3"), 1);
    EXPECT_EQ(a->playerShots->count(), 2u);
}

// What one shot must look like when made and how it must fly. Rotation is in degrees, positive
// clockwise: the spread shot leaving up and to the right has 45, its mirror image -45. The move is
// the whole offset from the start, covered in 0.5 s, or in 1 s for flames.
struct ShotExpect {
    const char* frame;
    const char* kind;
    ae::Vec2 start;
    bool mirrored;
    float rotation;
    ae::Vec2 move;
    int spin; // +1 clockwise, -1 anticlockwise
};

// One kind of volley with the level and pilot pairs that fire it. Across the table the pairs cover
// all 15 combinations of three levels and five pilots, each once. The shots stand in the order in
// which the scene adds them.
struct VolleyExpect {
    const char* name;
    std::vector<std::pair<int, int>> firedBy; // (level, pilot)
    const char* sound;
    // Chooses the flight that is checked: a slower spin, a 1 s drift and a fade for flames, or a
    // plain 0.5 s move for the others, lasers included.
    bool flames;
    std::vector<ShotExpect> shots;
};

const char* BP = "BalloonProjectiles";
// The laser shots carry this kind name as well as the flames, so the kind alone does not tell how
// a shot flies.
const char* BF = "BalloonFireThrower";

// The balloon at (200, 150), 160 high.
const VolleyExpect kVolleys[] = {
    {"cannon pair", {{1, 1}}, "cannon.mp3", false,
     {{"projectile1_1.png", BP, {215, 110}, false, 0, {-10, 0}, 0},
      {"projectile1_1.png", BP, {185, 110}, false, 0, {10, 0}, 0}}},
    {"machine-gun pair", {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}}, "machinegun.mp3", false,
     {{"projectile2.png", BP, {215, 105}, true, 0, {-5, 0}, +1},
      {"projectile2.png", BP, {185, 105}, false, 0, {5, 0}, -1}}},
    {"spreader", {{2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 1}}, "spreader.mp3", false,
     {{"projectile3_1.png", BP, {218, 109}, false, 0, {5, 0}, 0},
      {"projectile3_1.png", BP, {180, 109}, false, 0, {-5, 0}, 0},
      {"projectile3_2.png", BP, {235, 97}, false, 0, {15, 0}, 0},
      {"projectile3_2.png", BP, {165, 97}, true, 0, {-15, 0}, 0}}},
    {"six-shot spread", {{3, 2}}, "spreader.mp3", false,
     {{"projectile3_1.png", BP, {220, 102}, false, 0, {5, 20}, 0},
      {"projectile3_1.png", BP, {180, 102}, false, 0, {-5, 20}, 0},
      {"projectile3_1.png", BP, {232, 95}, false, 45, {18, 18}, 0},
      {"projectile3_1.png", BP, {168, 95}, false, -45, {-18, 18}, 0},
      {"projectile3_1.png", BP, {238, 82}, false, 90, {24, 5}, 0},
      {"projectile3_1.png", BP, {164, 82}, false, -90, {-24, 5}, 0}}},
    {"flame pair", {{3, 3}}, "flames.mp3", true,
     {{"ft1.png", BF, {182, 109}, false, 0, {-5, 5}, -1}, {"ft1.png", BF, {220, 109}, false, 0, {5, 5}, +1}}},
    {"laser pair", {{3, 4}}, "laser.mp3", false,
     {{"laser3.png", BF, {231, 109}, true, 0, {-10, 0}, 0}, {"laser3.png", BF, {169, 109}, false, 0, {10, 0}, 0}}},
    {"machine-gun four", {{3, 5}}, "machinegun.mp3", false,
     {{"projectile3.png", BP, {215, 110}, true, 0, {-10, 10}, +1},
      {"projectile3.png", BP, {185, 110}, false, 0, {10, 10}, -1},
      {"projectile3.png", BP, {225, 110}, true, 0, {10, 10}, +1},
      {"projectile3.png", BP, {175, 110}, false, 0, {-10, 10}, -1}}},
};

// Fires each volley by hand, compares every shot with its table entry, then follows the flight to
// its last frame. Each pass ends with its shots removed, so the next one starts without them.
TEST_F(AreaWeaponsTest, EveryVolleyOfEveryLevelAndPilot) {
    Area1Scene* a = playing();
    // Without this, the schedule would add volleys of its own during the flights, and the sound
    // and shot counts could not be tied to a single call.
    a->unschedule("addProjectile");
    for (const VolleyExpect& v : kVolleys) {
        for (const auto& [level, pilot] : v.firedBy) {
            SCOPED_TRACE(std::string(v.name) + " at level " + std::to_string(level) + ", pilot " +
                         std::to_string(pilot));
            a->weaponLevel = level;
            a->pilot = pilot;
            // On the first pass the automatic cannon pair from the end of playing() is still in
            // this list. Leaving it out is what makes the count of new shots exact.
            const std::vector<ae::Node*> before = members(a->playerShots);
            const int sounds = heard(v.sound);
            a->addProjectile(0);
            EXPECT_EQ(heard(v.sound), sounds + 1) << "one sound per volley";
            const std::vector<ae::Node*> shots = newShots(a, before);
            // A hard stop, because the loops below index both lists with the same i.
            ASSERT_EQ(shots.size(), v.shots.size());

            const std::vector<ae::Node*> drawn = a->childrenInDrawOrder();
            const auto balloonAt = std::find(drawn.begin(), drawn.end(), a->playerBalloon);
            std::vector<ae::WeakRef<ae::Node>> alive;
            for (std::size_t i = 0; i < shots.size(); ++i) {
                SCOPED_TRACE("shot " + std::to_string(i + 1));
                const ShotExpect& e = v.shots[i];
                auto* shot = dynamic_cast<Obstacles*>(shots[i]);
                ASSERT_NE(shot, nullptr);
                EXPECT_EQ(frameOf(shot), e.frame);
                EXPECT_EQ(shot->kindName(), e.kind);
                EXPECT_EQ(shot->position(), e.start);
                EXPECT_EQ(shot->isFlipX(), e.mirrored);
                EXPECT_EQ(shot->rotation(), e.rotation);
                EXPECT_EQ(shot->tag(), tagLive);
                EXPECT_EQ(shot->zOrder(), 2);
                EXPECT_EQ(shot->parent(), a);
                EXPECT_TRUE(a->sceneNodes->contains(shot));
                // The balloon is drawn in front of the shots just made.
                EXPECT_LT(std::find(drawn.begin(), drawn.end(), shot), balloonAt);
                // The weak references tell later whether a shot still exists. The raw pointers in
                // shots outlive their nodes and may be dereferenced only while the matching
                // reference is set.
                alive.emplace_back(shot);
            }

            auto eachShot = [&](auto check) {
                for (std::size_t i = 0; i < shots.size(); ++i) {
                    SCOPED_TRACE("shot " + std::to_string(i + 1));
                    // A shot that has gone too early fails here, and the lambda returns before
                    // check can touch the destroyed node.
                    ASSERT_TRUE(alive[i].get());
                    check(shots[i], v.shots[i]);
                }
            };
            // The first step comes in the next frame with no time gone; each frame adds 1/60 s.
            frames(2);
            eachShot([&](ae::Node* s, const ShotExpect& e) {
                // Spins: 180 degrees per 0.08 s; flames turn 180 degrees per 0.5 s.
                const float perFrame = v.flames ? 6.0f : 37.5f;
                EXPECT_NEAR(s->rotation(), e.rotation + perFrame * static_cast<float>(e.spin), 1e-3);
            });
            if (!v.flames) {
                frames(14); // halfway through the 0.5 s move
                eachShot([&](ae::Node* s, const ShotExpect& e) {
                    EXPECT_NEAR(s->x(), e.start.x + e.move.x / 2, 1e-3);
                    EXPECT_NEAR(s->y(), e.start.y + e.move.y / 2, 1e-3);
                });
                frames(14);
                // The empty check leaves only the test that the shot exists: 30 frames have run,
                // 29/60 s have passed, and the move is one frame from its end.
                eachShot([](ae::Node*, const ShotExpect&) {});
                frames(1); // 0.5 s: the move ends and takes the shot with it
            } else {
                frames(29); // halfway through the 1 s drift
                eachShot([&](ae::Node* s, const ShotExpect& e) {
                    EXPECT_NEAR(s->x(), e.start.x + e.move.x / 2, 1e-3);
                    EXPECT_NEAR(s->y(), e.start.y + e.move.y / 2, 1e-3);
                    EXPECT_EQ(s->opacity(), 255);
                });
                frames(30); // 1 s: drifted all the way, the fade begins
                eachShot([&](ae::Node* s, const ShotExpect& e) {
                    EXPECT_NEAR(s->x(), e.start.x + e.move.x, 1e-3);
                    EXPECT_NEAR(s->y(), e.start.y + e.move.y, 1e-3);
                    EXPECT_NEAR(s->rotation(), 360.0f * static_cast<float>(e.spin), 1e-2);
                    EXPECT_EQ(s->opacity(), 255);
                });
                // 85 frames in all, or 1.4 s: halfway through a fade that runs from 1 s to 1.8 s.
                // Half of 255 is 127.5, so either rounding is accepted.
                frames(24);
                eachShot([](ae::Node* s, const ShotExpect&) { EXPECT_NEAR(s->opacity(), 127, 1); });
                frames(23);
                eachShot([&](ae::Node* s, const ShotExpect& e) {
                    EXPECT_NEAR(s->x(), e.start.x + e.move.x, 1e-3) << "the drift has ended";
                });
                frames(1); // 1.8 s: faded out and gone
            }
            for (std::size_t i = 0; i < shots.size(); ++i) {
                EXPECT_FALSE(alive[i].get()) << "shot " << i + 1;
                // The pointers are only compared as addresses here. The shot has to leave both
                // collections when its flight ends, or they would go on holding a node that is
                // finished.
                EXPECT_FALSE(a->playerShots->contains(shots[i]));
                EXPECT_FALSE(a->sceneNodes->contains(shots[i]));
            }
        }
    }
}

// --- Missiles ---

TEST_F(AreaWeaponsTest, MissilesDropAndStraightenThenCurveUpAndOut) {
    Area1Scene* a = playing();
    a->unschedule("addProjectile");
    const std::vector<ae::Node*> before = members(a->playerShots);
    a->addBalloonMissile(0);
    EXPECT_EQ(heard("missile.mp3"), 1);
    const std::vector<ae::Node*> missiles = newShots(a, before);
    ASSERT_EQ(missiles.size(), 2u);
    struct Expect {
        ae::Vec2 start;
        float rotation;
        // Both are scene positions. The curve is relative to the end of the drop: the left missile
        // goes from (150, 90) by (-22.5, 11.875) to (127.5, 101.875) at its half.
        ae::Vec2 dropped, halfway;
    };
    // Left first.  Halfway along the curve: 3/8 of the second control point and 1/8 of the end.
    const Expect e[] = {
        {{175, 100}, 50, {150, 90}, {127.5f, 101.875f}},
        {{225, 100}, -50, {250, 90}, {272.5f, 101.875f}},
    };
    std::vector<ae::WeakRef<ae::Node>> alive;
    for (int i = 0; i < 2; ++i) {
        auto* m = dynamic_cast<Obstacles*>(missiles[static_cast<std::size_t>(i)]);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->kindName(), "BalloonMissile");
        EXPECT_EQ(frameOf(m), "pmissile.png");
        EXPECT_EQ(m->position(), e[i].start);
        EXPECT_EQ(m->rotation(), e[i].rotation);
        EXPECT_EQ(m->tag(), tagLive);
        EXPECT_EQ(m->zOrder(), 2);
        EXPECT_TRUE(a->sceneNodes->contains(m));
        alive.emplace_back(m);
    }
    const std::vector<ae::Node*> drawn = a->childrenInDrawOrder();
    for (ae::Node* m : missiles)
        EXPECT_LT(std::find(drawn.begin(), drawn.end(), m), std::find(drawn.begin(), drawn.end(), a->playerBalloon));

    frames(31); // 0.5 s
    for (int i = 0; i < 2; ++i) {
        ae::Node* m = missiles[static_cast<std::size_t>(i)];
        EXPECT_NEAR(m->x(), e[i].dropped.x, 1e-3);
        EXPECT_NEAR(m->y(), e[i].dropped.y, 1e-3);
        EXPECT_NEAR(m->rotation(), 0, 1e-4);
    }
    frames(30); // 1 s: halfway along the curve
    for (int i = 0; i < 2; ++i) {
        ae::Node* m = missiles[static_cast<std::size_t>(i)];
        EXPECT_NEAR(m->x(), e[i].halfway.x, 1e-3);
        EXPECT_NEAR(m->y(), e[i].halfway.y, 1e-3);
    }
    // 90 frames have run in all, so 89/60 s have passed and both missiles must still exist. The
    // next frame completes 1.5 s and removes them.
    frames(29);
    EXPECT_TRUE(alive[0].get() && alive[1].get());
    frames(1); // 1.5 s
    EXPECT_FALSE(alive[0].get() || alive[1].get());
    EXPECT_FALSE(a->playerShots->contains(missiles[0]));
}

// --- Power-up buttons ---

struct ButtonCase {
    const char* name;
    const char* key;
    ae::Menu* Area1Scene::*menu;
    ae::LabelTTF* Area1Scene::*shadow;
    ae::LabelTTF* Area1Scene::*label;
    int Area1Scene::*count;
    const char* frame;
    const char* grey;
    ae::Vec2 at;
};

const ButtonCase kButtons[] = {
    {"shield", keys::PowerShield, &Area1Scene::shieldMenu, &Area1Scene::shieldCountShadow,
     &Area1Scene::shieldCountLabel, &Area1Scene::shieldCount, "powershield_btn.png", "powershield2_btn.png",
     {31, 140}},
    {"missile", keys::PowerMissile, &Area1Scene::missileMenu, &Area1Scene::missileCountShadow,
     &Area1Scene::missileCountLabel, &Area1Scene::missileCount, "powermissile_btn.png", "powermissile2_btn.png",
     {31, 85}},
    {"blast", keys::PowerBlast, &Area1Scene::blastMenu, &Area1Scene::blastCountShadow, &Area1Scene::blastCountLabel,
     &Area1Scene::blastCount, "powerblast_btn.png", "powerblast2_btn.png", {31, 30}},
};

// The cast is unchecked, so it relies on tagPowerItem marking a MenuItemSprite in each of the
// three menus.
ae::MenuItemSprite* itemOf(ae::Menu* menu) { return static_cast<ae::MenuItemSprite*>(menu->getChildByTag(tagPowerItem)); }

TEST_F(AreaWeaponsTest, EachPressSpendsOneWritesTheStockAndGoesGreyAtZero) {
    for (const ButtonCase& b : kButtons) {
        // A stock of 3 leaves 2 and the button stays on; a stock of 1 reaches zero, where the
        // label is emptied and the button turns grey.
        for (const int stock : {3, 1}) {
            SCOPED_TRACE(std::string(b.name) + " from " + std::to_string(stock));
            // Every case gets a new engine and an empty store, which also drops what SetUp wrote.
            // The tutorial flag therefore has to be set again, and all of it before enter().
            restartEngine();
            freshStore();
            store().setInt(keys::BalloonLife, 5);
            store().setInt(keys::PilotPlayed, 1);
            store().setBool(keys::QcoinTutorial, true);
            store().setInt(b.key, stock);
            Area1Scene* a = enter();
            frames(5);
            // Drops the lines written during entry, so that the exact comparison below sees only
            // the press.
            ae::Trace::instance().clear();
            const int taps = heard("tap.wav");

            tap(b.at);
            const int left = stock - 1;
            const std::string text = left == 0 ? "" : std::to_string(left);
            EXPECT_EQ(heard("tap.wav"), taps + 1);
            EXPECT_EQ(a->*b.count, left);
            EXPECT_EQ((a->*b.shadow)->string(), text);
            EXPECT_EQ((a->*b.label)->string(), text);
            EXPECT_EQ((a->*b.menu)->isEnabled(), left != 0);
            EXPECT_EQ(frameOf(itemOf(a->*b.menu)->normalImage()), left == 0 ? b.grey : b.frame);
            // Written and flushed at once, after the effect.
            EXPECT_EQ(storeLines(), (std::vector<std::string>{
                                        "store-set " + std::string(b.key) + " int " + std::to_string(left),
                                        "store-flush"}));
            EXPECT_EQ(store().getInt(b.key, -1), left);

            if (left == 0) {
                // Off for the rest of the run: a touch reaches nothing.
                ae::Trace::instance().clear();
                tap(b.at);
                // Clearing the trace does not clear the audio record, so the total from the first
                // tap still stands. An unchanged total shows that the second touch did not reach
                // the button.
                EXPECT_EQ(heard("tap.wav"), taps + 1);
                EXPECT_EQ(a->*b.count, 0);
                EXPECT_TRUE(storeLines().empty());
            }
        }
    }
}

TEST_F(AreaWeaponsTest, ShieldButtonRaisesTheShieldAtTheNextFrame) {
    store().setInt(keys::PowerShield, 2);
    Area1Scene* a = enter();
    frames(5);
    tap({31, 140});
    EXPECT_EQ(heard("powershield.mp3"), 1);
    // The sound comes with the press itself, but the shield goes up one frame later. Code that
    // reads shieldOn in the frame of the press still finds it off.
    EXPECT_FALSE(a->shieldOn);
    frames(1);
    EXPECT_TRUE(a->shieldOn);
    EXPECT_EQ(a->shieldHits, 3);

    // Pressed again while up, it restores the shield and spends another.
    a->shieldHits = 1;
    tap({31, 140});
    frames(1);
    EXPECT_EQ(a->shieldHits, 3);
    EXPECT_EQ(a->shieldCount, 0);
}

// The stream belongs to the run, not to the press: while missileOn is set, further presses must
// neither spend stock nor start a second schedule.
TEST_F(AreaWeaponsTest, MissileButtonStartsOneStreamForTheRun) {
    store().setInt(keys::PowerMissile, 3);
    Area1Scene* a = enter();
    frames(5);
    tap({31, 85});
    EXPECT_TRUE(a->missileOn);
    ASSERT_TRUE(a->isScheduled("addBalloonMissile"));
    EXPECT_EQ(a->missileCount, 2);

    // A second press while the stream runs only taps: nothing spent, written or changed.
    ae::Trace::instance().clear();
    const int taps = heard("tap.wav");
    tap({31, 85});
    EXPECT_EQ(heard("tap.wav"), taps + 1);
    EXPECT_EQ(a->missileCount, 2);
    EXPECT_EQ(a->missileCountLabel->string(), "2");
    EXPECT_EQ(a->missileCountShadow->string(), "2");
    EXPECT_TRUE(a->missileMenu->isEnabled());
    EXPECT_TRUE(storeLines().empty());
    EXPECT_EQ(store().getInt(keys::PowerMissile, -1), 2);

    // One pair every 0.5 s, also after the weapon call at 3 s and a level change.
    auto pairsIn = [&](int n) {
        const int start = heard("missile.mp3");
        frames(n);
        return heard("missile.mp3") - start;
    };
    // The first pair 0.5 s after the first press; the second press took one of those frames.
    EXPECT_EQ(pairsIn(28), 0);
    EXPECT_EQ(pairsIn(1), 1);
    // Carries the run past frame 181, where the scene makes its own weapon call while the stream
    // is already running.
    frames(200);
    a->weaponLevel = 2;
    a->upgradeWeapon();
    // Called twice in a row to show that repeated weapon calls do not stack streams. One stream
    // gives 300 / 30 = 10 pairs, two would give 20.
    a->upgradeWeapon();
    EXPECT_EQ(pairsIn(300), 10);
}

TEST_F(AreaWeaponsTest, BlastButtonSweepsTheBandUpTheScreen) {
    store().setInt(keys::PowerBlast, 2);
    Area1Scene* a = enter();
    frames(5);
    EXPECT_EQ(a->blastBand->position(), ae::Vec2(240, -480));
    tap({31, 30});
    // The press itself moves the band from its place below the screen to the bottom of the sweep;
    // the movement starts with the next frame.
    EXPECT_EQ(a->blastBand->position(), ae::Vec2(240, 25));
    frames(16);
    // 16 frames are 15/60 s, half of the 0.5 s sweep. The band climbs 275 from y 25, so it stands
    // at 25 + 137.5 = 162.5.
    EXPECT_NEAR(a->blastBand->y(), 162.5, 1e-3);
    EXPECT_EQ(a->blastBand->x(), 240);

    // A second press during the sweep starts it again from the bottom.
    tap({31, 30});
    EXPECT_EQ(a->blastBand->position(), ae::Vec2(240, 25));
    frames(15);
    // The first sweep would have ended by now, 32 frames after its press, and sent the band away.
    // A height of 14/30 of the climb shows that only the new sweep is moving it.
    EXPECT_NEAR(a->blastBand->y(), 25 + 275 * 14.0f / 30, 1e-3);
    frames(15);
    EXPECT_NEAR(a->blastBand->y(), 25 + 275 * 29.0f / 30, 1e-3);
    frames(1); // 0.5 s: at the top, and back out of sight in the same step
    EXPECT_EQ(a->blastBand->position(), ae::Vec2(240, -480));
    // Waits out another sweep's length to show that nothing left over brings the band back.
    frames(30);
    EXPECT_EQ(a->blastBand->position(), ae::Vec2(240, -480));
}

TEST_F(AreaWeaponsTest, BlastPressedOverAFrozenGameSweepsWhenPlayResumes) {
    store().setInt(keys::PowerBlast, 1);
    Area1Scene* a = enter();
    frames(5);
    // Freezing holds the sweep but not the touches: the press is still taken, the stock written
    // and the band placed at the bottom.
    a->freezeGame();
    tap({31, 30});
    EXPECT_EQ(a->blastCount, 0) << "the stock is spent at once";
    EXPECT_EQ(store().getInt(keys::PowerBlast, -1), 0);
    frames(60);
    EXPECT_EQ(a->blastBand->position(), ae::Vec2(240, 25)) << "the sweep waits";
    a->unfreezeGame();
    // The 60 frozen frames add nothing to the sweep. It takes 16 frames to its half and 15 more to
    // its end, as if pressed at the moment of resuming.
    frames(16);
    EXPECT_NEAR(a->blastBand->y(), 162.5, 1e-3);
    frames(15);
    EXPECT_EQ(a->blastBand->position(), ae::Vec2(240, -480));
}

// --- The stop of the player's fire ---

TEST_F(AreaWeaponsTest, StoppedFireIgnoresWeaponCallsUntilTheStopIsLifted) {
    // The stocks give each button its own case for the resume: shield still has some, missile is
    // used up by the tap below while its stream runs, and blast starts with none.
    store().setInt(keys::PowerShield, 2);
    store().setInt(keys::PowerMissile, 1);
    store().setInt(keys::PowerBlast, 0);
    Area1Scene* a = enter();
    frames(5);
    tap({31, 85}); // the missile stream runs
    ASSERT_EQ(a->missileCount, 0);
    frames(200);
    a->weaponLevel = 2;
    a->upgradeWeapon();
    ASSERT_TRUE(a->isScheduled("addProjectile"));

    a->stopPlayerFire();
    EXPECT_FALSE(a->isScheduled("addProjectile"));
    EXPECT_FALSE(a->isScheduled("addBalloonMissile"));
    for (const ButtonCase& b : kButtons) {
        // The stop turns off every button whatever its stock, so the shield goes grey with 2 left.
        EXPECT_FALSE((a->*b.menu)->isEnabled()) << b.name;
        EXPECT_EQ(frameOf(itemOf(a->*b.menu)->normalImage()), b.grey) << b.name;
    }
    frames(1);
    ae::Node* weapon = a->playerBalloon->getChildByTag(tagBalloonWeapon);
    // The third frame of the level is the resting one; the firing cycle uses the first two.
    EXPECT_EQ(frameOf(weapon), "weapon1_2_3.png");
    frames(30);
    EXPECT_EQ(frameOf(weapon), "weapon1_2_3.png") << "it rests there";

    // A weapon pickup or a lost level while the fire is stopped changes nothing.
    a->weaponLevel = 3;
    a->upgradeWeapon();
    EXPECT_FALSE(a->isScheduled("addProjectile"));
    EXPECT_FALSE(a->isScheduled("addBalloonMissile"));
    // Both sounds are counted because either weapon could be firing here: pilot 1 has the machine
    // gun at level 2 and the spreader at level 3.
    const int volleys = heard("spreader.mp3") + heard("machinegun.mp3");
    frames(60);
    EXPECT_EQ(heard("spreader.mp3") + heard("machinegun.mp3"), volleys);

    // The boss's first phase: the stocked buttons come back, the fire and the stream a frame later.
    a->resumePlayerFire();
    EXPECT_TRUE(a->shieldMenu->isEnabled());
    EXPECT_EQ(frameOf(itemOf(a->shieldMenu)->normalImage()), "powershield_btn.png");
    // Resuming does not refill anything: a button without stock stays off and grey. The missile
    // stream still returns below, because it depends on the earlier press and not on what is left.
    EXPECT_FALSE(a->missileMenu->isEnabled());
    EXPECT_EQ(frameOf(itemOf(a->missileMenu)->normalImage()), "powermissile2_btn.png");
    EXPECT_FALSE(a->blastMenu->isEnabled());
    EXPECT_FALSE(a->isScheduled("addProjectile"));
    frames(1);
    EXPECT_TRUE(a->isScheduled("addProjectile"));
    EXPECT_TRUE(a->isScheduled("addBalloonMissile"));
    frames(9);
    // 0.14 s is 8.4 frames, so the first volley comes on the ninth. The total can be compared with
    // 1 directly, since no spreader has been fired before in this scene.
    EXPECT_EQ(heard("spreader.mp3"), 1) << "pilot 1 at level 3, every 0.14 s";
}

TEST_F(AreaWeaponsTest, AWeaponCallQueuedPastTheResultDoesNothing) {
    Area1Scene* a = enter();
    frames(200);
    // The entry's own weapon call has already scheduled the fire. Taking it off first means that a
    // schedule found afterwards could only come from the call under test.
    a->unschedule("addProjectile");
    a->runOver = true;
    a->weaponLevel = 2;
    a->upgradeWeapon();
    EXPECT_FALSE(a->isScheduled("addProjectile"));
    // Set by hand, so that the stream counts as started and runOver is what keeps the call from
    // scheduling it.
    a->missileOn = true;
    a->upgradeWeapon();
    EXPECT_FALSE(a->isScheduled("addBalloonMissile"));
}

} // namespace
} // namespace game::test
