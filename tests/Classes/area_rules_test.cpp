// The per-frame rules on a running area-1 scene: shots, hazards, pickups, drops, the blast, game
// over, the boss bar's refill and the pose band.  Objects are placed by hand; the scene's own
// callbacks and actions are stopped, so the rules run only when a test calls them.  A deferred
// call shows as an action waiting on the node it was given to.
#include "Classes/Obstacles/BalloonObstacles.h"
#include "Classes/Obstacles/Bosses.h"
#include "Classes/Obstacles/LandObstacles.h"
#include "Classes/Obstacles/MineAndBox.h"
#include "Classes/Obstacles/MiniBosses.h"
#include "Classes/Obstacles/Projectiles.h"
#include "Classes/Pickups.h"
#include "Classes/Tags.h"
#include "tests/Classes/support/AreaTest.h"

#include <algorithm>
#include <cmath>

namespace game::test {
namespace {

// Fixture for driving the rules by hand: quiet() brings up a scene at rest, and shot(), flying()
// and ground() build objects and enter them in the lists the rules read. None of the three puts an
// object among the shootables or the hazards; a test does that itself with addObject() or
// balloonHazards, so it chooses which rule can reach the object. After that a call of update(0)
// runs the rules once with no time passing, and frames() lets the queued actions run.
class RulesTest : public AreaTest {
protected:
    // The balloon stays at (240, 160), in pose band 6: its envelope spans 170-310 × 180-230, its
    // basket 210-280 × 80-180.  With the ground mirror at rest a ground object at (x, y) is tested
    // at (x - 190, y - 55) on screen.
    Area1Scene* quiet(bool tutorialDone = true) {
        // The flag is stored before the scene is entered, so whatever the scene reads while it is
        // being built already sees it.
        store().setBool(keys::QcoinTutorial, tutorialDone);
        Area1Scene* a = enter();
        // Many tests compare the scene's running actions with plain numbers such as 0, 1 or 2, so
        // the actions left from entering must go first or those counts would be off.
        a->stopAllActions();
        a->unscheduleAllCallbacks();
        a->setAccelerometerEnabled(false);
        // Band 6 is the one that belongs to x = 240. With any other value the first update would
        // queue a pose change on the scene and add one to the action counts; PoseBands starts from
        // 0 to get just that.
        a->balloonPose = 6;
        return a;
    }

    // A player's shot with a 20-point box, its own shrinking stopped.
    static Obstacles* shot(Area1Scene* a, ae::Vec2 at, float scale = 0.5f) {
        Obstacles* s = BalloonProjectiles::Projectile2();
        // A shot's scale is compared with the target's, so a shot that went on shrinking would
        // change the outcome between frames.
        s->stopAllActions();
        s->setScale(scale);
        s->setPosition(at);
        s->setTag(tagLive);
        a->addChild(s, 2);
        // The shot counts for the rules through playerShots; being a child of the scene alone is
        // not what these tests rely on.
        a->sceneNodes->addUnique(s);
        a->playerShots->addUnique(s);
        return s;
    }
    // Objects without their own idle actions, so that what waits on them is what the rules left.
    static Obstacles* flying(Area1Scene* a, Obstacles* o, ae::Vec2 at, float scale, int hitPoints = 1) {
        // The object joins blastables, so the blast can reach it at once, but shots cannot until
        // the test calls addObject().
        o->stopAllActions();
        o->setPosition(at);
        o->setScale(scale);
        o->setTag(tagLive);
        o->hitPoints = hitPoints;
        a->addChild(o, 0);
        a->sceneNodes->addUnique(o);
        a->blastables->addUnique(o);
        return o;
    }
    // The object becomes a child of groundLayer, so its position is in the ground's coordinates,
    // not the scene's: (430, 280) is tested at (240, 225) on screen. Unlike flying(), this does
    // not enter it in sceneNodes.
    static Obstacles* ground(Area1Scene* a, Obstacles* o, ae::Vec2 at, float scale, int hitPoints = 1) {
        o->stopAllActions();
        o->setPosition(at);
        o->setScale(scale);
        o->setTag(tagLive);
        o->hitPoints = hitPoints;
        a->groundLayer->addChild(o, -4);
        a->blastables->addUnique(o);
        return o;
    }
    // Counts how often a sound was played since the trace was last cleared, so a test clears the
    // trace before the step it measures.
    static int sounds(const std::string& file) { return static_cast<int>(traced("sfx \"" + file + "\"").size()); }
};

// Both balloons stand at the same point within the shot's reach, so list order alone decides: b1
// was added first and takes the first hit. A hit takes the object out of the shootables, which is
// what lets the same shot reach b2 one update later.
TEST_F(RulesTest, AShotHitsOneObjectAFrameAndFliesOn) {
    Area1Scene* a = quiet();
    Obstacles* b1 = flying(a, BalloonObstacle1::ballObstacle(), {240, 250}, 0.5f, 3);
    Obstacles* b2 = flying(a, BalloonObstacle2::ballObstacle(), {240, 250}, 0.5f, 3);
    a->addObject(b1);
    a->addObject(b2);
    Obstacles* s = shot(a, {236, 252});

    // Zero time keeps everything where it was placed; one call stands for one frame of rules.
    a->update(0);
    EXPECT_EQ(b1->hitPoints, 2);
    EXPECT_EQ(b1->tag(), tagSpent);
    EXPECT_EQ(b1->runningActionCount(), 1) << "its explosion waits for the next frame";
    EXPECT_EQ(b2->hitPoints, 3) << "one object a frame";
    EXPECT_EQ(b2->tag(), tagLive);
    EXPECT_EQ(a->lastHitPoint, ae::Vec2(236, 252));
    EXPECT_EQ(a->score, 100);
    EXPECT_EQ(a->scoreShadow->string(), "100");
    EXPECT_EQ(a->scoreLabel->string(), "100");
    EXPECT_EQ(members(a->shootables), std::vector<ae::Node*>{b2});
    EXPECT_EQ(members(a->playerShots), std::vector<ae::Node*>{s}) << "a hit does not use a shot up";
    EXPECT_EQ(s->parent(), a);

    // The same shot, the next frame: the first object is no longer shootable.
    frames(1);
    // The frame before this let b1's explosion run. The shot is still listed and now finds b2
    // first; at the third update neither balloon is shootable, so the score stays at 200.
    a->update(0);
    EXPECT_EQ(b1->hitPoints, 2);
    EXPECT_EQ(b2->hitPoints, 2);
    EXPECT_EQ(a->score, 200);
    EXPECT_EQ(a->scoreLabel->string(), "200");
    a->update(0);
    EXPECT_EQ(a->score, 200);

    // Out of its depth or off its box, a shot hits nothing; at the same whole-number scale it does.
    // The balloon's box spans x 81.5-118.5; the shot's is 15 wide.
    Obstacles* b3 = flying(a, BalloonObstacle1::ballObstacle(), {100, 100}, 0.5f, 3);
    a->addObject(b3);
    // Depth is compared with the scales cut to whole numbers: 1.0 gives 1 and the balloon's 0.5
    // gives 0, so a shot dead on its centre misses. At 0.75 both give 0 and only the boxes decide.
    s->setScale(1.0f);
    s->setPosition(100, 100);
    a->update(0);
    s->setScale(0.75f);
    // Half the shot's 15 points is 7.5, and 118.5 + 7.5 = 126: at 126.01 there is a gap of a
    // hundredth of a point, at 126 the edges touch, and touching counts as a hit.
    s->setPosition(126.01f, 100);
    a->update(0);
    EXPECT_EQ(b3->hitPoints, 3);
    s->setPosition(126, 100); // the edges meet
    a->update(0);
    EXPECT_EQ(b3->hitPoints, 2);
}

// Each shot's hits leave the shootables before the next shot is tested.
TEST_F(RulesTest, ShotsInOneFrameTakeTurns) {
    // Both shots overlap the one balloon. If the list were changed only after all shots had been
    // tested, it would lose two hit points and score 200 in one frame.
    Area1Scene* a = quiet();
    Obstacles* b1 = flying(a, BalloonObstacle1::ballObstacle(), {240, 250}, 0.5f, 3);
    a->addObject(b1);
    shot(a, {235, 250});
    shot(a, {245, 250});
    a->update(0);
    EXPECT_EQ(b1->hitPoints, 2) << "the second shot finds it gone";
    EXPECT_EQ(a->score, 100);
    EXPECT_EQ(a->lastHitPoint, ae::Vec2(235, 250));

    // The two shots are still listed at x 235 and 245. The first takes b2 and the second b3,
    // adding 200 to the 100 already scored, and the hit point left behind is the second shot's.
    Obstacles* b2 = flying(a, BalloonObstacle1::ballObstacle(), {240, 250}, 0.5f, 3);
    Obstacles* b3 = flying(a, BalloonObstacle1::ballObstacle(), {240, 250}, 0.5f, 3);
    a->addObject(b2);
    a->addObject(b3);
    a->update(0);
    EXPECT_EQ(b2->hitPoints, 2);
    EXPECT_EQ(b3->hitPoints, 2) << "so the second shot takes the next one";
    EXPECT_EQ(a->score, 300);
    EXPECT_EQ(a->lastHitPoint, ae::Vec2(245, 250)) << "the frame's last hit";
    EXPECT_EQ(a->shootables->count(), 0u);
}

// Contrasts the two outcomes of a fatal hit: a flying enemy is removed, while a ground object
// stays on its layer as a wreck that may carry a pickup. Both follow-ups are queued as actions, so
// right after update() the object is still in place and shows just a count of waiting calls.
TEST_F(RulesTest, KillsByClass) {
    Area1Scene* a = quiet();
    // An enemy balloon goes in the next frame.
    Obstacles* b = flying(a, BalloonObstacle1::ballObstacle(), {240, 250}, 0.5f);
    a->addObject(b);
    Obstacles* s = shot(a, {240, 250});
    a->update(0);
    EXPECT_EQ(b->hitPoints, 0);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(b->runningActionCount(), 2) << "explosion, then removal";
    // A weak reference keeps nothing alive, so it turns empty only when the last owner has let go.
    // A list that still held the balloon would make this fail, even with the balloon off the
    // scene.
    ae::WeakRef<ae::Node> gone(b);
    frames(1);
    EXPECT_FALSE(gone) << "off the scene and out of every list";

    // A ground object turns into its wreck and, once more than four are numbered, leaves a drop.
    for (int serial : {4, 5}) {
        SCOPED_TRACE("spawnSerial " + std::to_string(serial));
        // The number of objects spawned so far decides whether a drop is queued at all: 4 gives
        // none, 5 gives one. The tree itself is given no dropSerial here, and what it leaves is a
        // coin.
        a->spawnSerial = serial;
        a->nextDropSerial = 10;
        Obstacles* tree = ground(a, LandObstacle3::landObstacle(), {430, 280}, 0.8f);
        a->addObject(tree);
        // The shot from the first part is reused. The tree shows at (240, 225), and 225 - 185 ×
        // 0.8 + 1 = 78, so a hit 147 points below its position still counts. The scales 0.5 and
        // 0.8 both cut to 0, so depth agrees.
        s->setPosition(240, 280 - 55 - 185 * 0.8f + 1);
        a->update(0);
        EXPECT_EQ(tree->hitPoints, 0);
        EXPECT_EQ(tree->runningActionCount(), serial > 4 ? 3 : 2) << "explosion, wreck frame and the drop";
        frames(1);
        EXPECT_EQ(tree->parent(), a->groundLayer) << "a wreck flies on";
        EXPECT_EQ(tree->tag(), serial > 4 ? tagPickupCoin : tagSpent);
        EXPECT_EQ(a->pickups->contains(tree), serial > 4);
        EXPECT_EQ(tree->childCount(), serial > 4 ? 1u : 0u);
        EXPECT_EQ(a->tutorialPage, 0) << "no page once the tutorial is done";
        // Takes the wreck off the layer and out of the lists, so the second pass does not meet the
        // first one's tree.
        a->removeSprite(tree);
    }
}

TEST_F(RulesTest, TheMiniBossesDeathDisarmsThePlayerAndCallsTheBoss) {
    Area1Scene* a = quiet();
    a->weaponLevel = 2;
    a->missileOn = true;
    // Empty callbacks are enough, because the rule takes the weapons off by these names and the
    // test asks only whether the names are still scheduled.
    a->schedule("addProjectile", [](float) {}, 0.14f);
    a->schedule("addBalloonMissile", [](float) {}, 0.5f);
    Obstacles* m = flying(a, MiniBoss1::miniBoss(), {240, 250}, 0.8f, 30);
    a->addObject(m);
    shot(a, {240, 250});

    a->update(0);
    EXPECT_EQ(m->hitPoints, 29);
    EXPECT_FLOAT_EQ(a->bossBar->percentage(), 96) << "29 × 100 / 30, an integer quotient";
    EXPECT_TRUE(a->blastables->contains(m));

    // The first hit took the mini-boss out of the shootables, so it has to be listed again before
    // the same shot can deliver the fatal one.
    m->hitPoints = 1;
    a->addObject(m);
    a->update(0);
    EXPECT_FLOAT_EQ(a->bossBar->percentage(), 0);
    EXPECT_FALSE(a->shootables->contains(m));
    EXPECT_FALSE(a->blastables->contains(m)) << "out of the blast's reach at once";
    EXPECT_FALSE(a->isScheduled("addProjectile"));
    EXPECT_FALSE(a->isScheduled("addBalloonMissile"));
    EXPECT_TRUE(a->fireStopped) << "no weapon change restarts it before the boss's first phase";
    // Each power menu must be disabled and also show its grey picture; checking isEnabled() alone
    // would miss a button that still looks usable.
    const struct {
        ae::Menu* menu;
        const char* grey;
    } buttons[] = {{a->shieldMenu, "powershield2_btn.png"},
                   {a->missileMenu, "powermissile2_btn.png"},
                   {a->blastMenu, "powerblast2_btn.png"}};
    for (const auto& button : buttons) {
        EXPECT_FALSE(button.menu->isEnabled()) << button.grey;
        auto* item = static_cast<ae::MenuItemSprite*>(button.menu->getChildByTag(tagPowerItem));
        EXPECT_EQ(frameOf(item->normalImage()), button.grey);
    }
    EXPECT_EQ(a->runningActionCount(), 1) << "the boss is called 2.5 s later";
    EXPECT_EQ(a->gameStatus, "no");

    ae::WeakRef<ae::Node> gone(m);
    // Runs the deferred calls: the mini-boss is released and the balloon's weapon gets its resting
    // frame. The same frame also starts the 2.5 s wait for the boss.
    frames(1);
    EXPECT_FALSE(gone);
    ae::Node* weapon = a->playerBalloon->getChildByTag(tagBalloonWeapon);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(frameOf(weapon), "weapon1_2_3.png");
    EXPECT_EQ(weapon->runningActionCount(), 1) << "its loop is stopped";
    // At 60 frames a second 2.5 s is 150 frames. With the one already run that makes 150, and the
    // wait is still there; it ends in the 151st, since the first frame merely starts its clock.
    frames(149);
    EXPECT_EQ(a->runningActionCount(), 1);
    frames(1);
    EXPECT_EQ(a->runningActionCount(), 0);
}

// The same fatal hit is run once on an open run ("no") and once on a lost one ("go"). In both the
// boss stops, leaves the lists and the weapons fall silent; the win itself, with its music, stored
// result and death chain, happens only from "no", so a late kill cannot turn a loss into a win.
TEST_F(RulesTest, TheBossesDeathWinsTheRunUnlessItIsDecided) {
    for (const char* before : {"no", "go"}) {
        SCOPED_TRACE(std::string("status ") + before);
        restartEngine();
        Area1Scene* a = quiet();
        a->gameStatus = before;
        a->schedule("addProjectile", [](float) {}, 0.14f);
        // Music is already playing, so the lost run can show that the kill leaves it alone: the
        // same track, still looping.
        ae::AudioEngine::instance().playBackgroundMusic("BigBossBGMusic.mp3", true);
        Obstacles* boss = flying(a, Boss1::boss(), {240, 230}, 0.75f);
        boss->setTag(tagExplosion);
        a->bossNode = boss;
        a->addObject(boss);
        // flying() has stopped the boss's own actions, so it is given an endless one; otherwise a
        // count of 0 after the hit would prove nothing.
        boss->runAction(ae::RepeatForever::create(ae::MoveBy::create(1, {5, 0})));
        shot(a, {240, 230});
        // Clears what the setup traced, so the store writes and flushes counted below come from
        // the boss's death alone.
        ae::Trace::instance().clear();

        a->update(0);
        const bool wins = std::string(before) == "no";
        EXPECT_EQ(a->score, 100);
        EXPECT_EQ(boss->runningActionCount(), 0) << "the fatal hit shows no explosion and the boss stops";
        EXPECT_EQ(boss->parent(), a) << "the death chain removes it";
        EXPECT_FALSE(a->shootables->contains(boss));
        EXPECT_FALSE(a->blastables->contains(boss));
        EXPECT_FALSE(a->isScheduled("addProjectile"));
        EXPECT_FALSE(a->blastMenu->isEnabled());
        EXPECT_EQ(a->gameStatus, wins ? "ac" : "go");
        const auto& audio = ae::AudioEngine::instance();
        EXPECT_EQ(audio.currentMusic(), wins ? "WinBGMusic.mp3" : "BigBossBGMusic.mp3");
        EXPECT_EQ(audio.isMusicLooping(), !wins);
        EXPECT_EQ(traced("store-set DHResult"), wins ? std::vector<std::string>{"store-set DHResult string \"ac\""}
                                                     : std::vector<std::string>{});
        EXPECT_EQ(traced("store-flush").size(), wins ? 1u : 0u);
        const auto entries = ae::Scheduler::instance().scheduled(a);
        // The death chain shows as a callback named bossExplosion with a 3 s interval. The search
        // compares name and interval together, so a changed interval fails here too.
        const bool chain = std::find(entries.begin(), entries.end(), std::pair<std::string, float>("bossExplosion", 3.0f)) !=
                           entries.end();
        EXPECT_EQ(chain, wins);
        if (wins) {
            EXPECT_FALSE(a->pauseMenu->isEnabled()) << "a decided run cannot be thrown away";
            EXPECT_FALSE(a->isKeypadEnabled());
        }

        // Nothing reaches it again.
        a->blastBand->setPosition(240, 230);
        a->blastAllFunc(0);
        a->addObject(boss);
        a->update(0);
        EXPECT_EQ(boss->hitPoints, 0);
        EXPECT_EQ(a->score, 100);
    }
}

// The blast ignores depth, takes one object a frame in list order, and takes it out of the shots'
// reach for that frame too.
TEST_F(RulesTest, TheBlastTakesOneObjectAFrame) {
    // The scales 0.3 and 1.1 cut to different whole numbers, so a shot could not reach both
    // balloons, but the band does. The objects enter blastables in the order b1, b2, tree, below,
    // and the blast works through them in that order, one call each.
    Area1Scene* a = quiet();
    Obstacles* b1 = flying(a, BalloonObstacle1::ballObstacle(), {100, 150}, 0.3f, 2);
    Obstacles* b2 = flying(a, BalloonObstacle4::ballObstacle(), {300, 140}, 1.1f, 2);
    Obstacles* tree = ground(a, LandObstacle3::landObstacle(), {430, 287.5f}, 0.5f, 2);
    Obstacles* below = flying(a, BalloonObstacle1::ballObstacle(), {240, 40}, 0.2f, 2);
    a->addObject(b1);
    a->addObject(b2);
    shot(a, {100, 150}, 0.5f);
    a->blastBand->setPosition(240, 150);

    // The blast runs before the shots here. The shot lies on b1 at a matching depth and would hit
    // it, so 1 hit point left instead of 0 shows that the blast had already taken b1 out of the
    // shootables.
    a->blastAllFunc(0);
    a->update(0);
    EXPECT_EQ(b1->hitPoints, 1) << "the shot finds it gone";
    EXPECT_EQ(b1->tag(), tagSpent);
    EXPECT_EQ(b1->runningActionCount(), 1);
    EXPECT_EQ(b2->hitPoints, 2);
    EXPECT_EQ(a->lastHitPoint, ae::Vec2(100, 150)) << "a blast hit is where the object is";
    EXPECT_EQ(a->score, 100);
    EXPECT_FALSE(a->shootables->contains(b1));
    // A blast hit strikes the object off blastables even though it survives, so the next call
    // moves on to the next object. A shot's hit leaves a survivor there, as the mini-boss test
    // shows.
    EXPECT_FALSE(a->blastables->contains(b1));

    a->blastAllFunc(0);
    EXPECT_EQ(b2->hitPoints, 1);
    a->blastAllFunc(0);
    EXPECT_EQ(tree->hitPoints, 1) << "ground objects too, by their blast row";
    EXPECT_EQ(a->lastHitPoint, ae::Vec2(430, 287.5f)) << "in the ground's own coordinates";
    // The fourth call finds just the balloon at y 40, which the band at y 150 does not reach:
    // three hits, 300 points.
    a->blastAllFunc(0);
    EXPECT_EQ(below->hitPoints, 2) << "out of the band";
    EXPECT_EQ(a->score, 300);
    EXPECT_EQ(members(a->blastables), std::vector<ae::Node*>{below});

    // At rest the band meets nothing on screen.
    a->blastBand->setPosition(240, -480);
    below->setPosition(240, 0);
    a->blastAllFunc(0);
    EXPECT_EQ(below->hitPoints, 2);
}

// A wreck can be hit again: it scores and shows its explosion, with no second kill, and it keeps the
// tag that names its pickup.
TEST_F(RulesTest, AWreckKeepsItsPickup) {
    Area1Scene* a = quiet();
    // With 9 objects numbered a kill would also queue a drop. The wreck starts at 0 hit points, so
    // a second kill would show as extra actions and, a frame later, as a second child.
    a->spawnSerial = 9;
    Obstacles* wreck = ground(a, LandObstacle3::landObstacle(), {430, 280}, 0.8f, 0);
    wreck->setTag(tagPickupWeapon);
    wreck->addChild(WeaponUp::weaponUp(), 1);
    a->addObject(wreck);
    shot(a, {240, 280 - 55 - 60});
    a->update(0);
    // Hit points go on below zero, so code that reads them must not take 0 as the lowest value. An
    // ordinary hit sets tagSpent; here that would erase the tag that says which pickup the wreck
    // carries.
    EXPECT_EQ(wreck->hitPoints, -1);
    EXPECT_EQ(wreck->tag(), tagPickupWeapon);
    EXPECT_EQ(wreck->runningActionCount(), 1) << "its explosion only";
    a->blastBand->setPosition(240, 280 - 55 - 60);
    a->blastAllFunc(0);
    EXPECT_EQ(wreck->hitPoints, -2);
    EXPECT_EQ(wreck->tag(), tagPickupWeapon);
    EXPECT_EQ(a->score, 200);
    frames(1);
    EXPECT_EQ(wreck->childCount(), 1u);
}

// The hazards are tried in list order. "far" does not touch the balloon and is passed over,
// "balloon" touches and ends the look, and "ball" waits for the next update. So two hazards
// touching at once cost two frames of damage rather than two hits in one.
TEST_F(RulesTest, OnlyTheFirstTouchingHazardCountsInAFrame) {
    Area1Scene* a = quiet();
    a->weaponLevel = 3;
    Obstacles* far = flying(a, BalloonObstacle1::ballObstacle(), {60, 300}, 1);
    Obstacles* balloon = flying(a, BalloonObstacle1::ballObstacle(), {240, 200}, 1);
    Obstacles* ball = flying(a, ObstacleProjectiles::Projectile2(), {240, 150}, 1);
    for (Obstacles* o : {far, balloon, ball}) a->balloonHazards->addUnique(o);
    // quiet() stops the scene's actions but not those of the player's balloon, so its count is
    // compared with this starting value.
    const int balloonActions = a->playerBalloon->runningActionCount();
    ASSERT_EQ(a->runningActionCount(), 0);

    a->update(0);
    EXPECT_EQ(members(a->balloonHazards), (std::vector<ae::Node*>{far, ball}));
    EXPECT_EQ(a->weaponLevel, 2);
    EXPECT_EQ(a->runningActionCount(), 2) << "a weapon change and a life lost, in the next frame";
    EXPECT_EQ(a->playerBalloon->runningActionCount(), balloonActions + 1) << "its explosion";
    EXPECT_EQ(balloon->runningActionCount(), 1) << "flying objects go";
    EXPECT_EQ(ball->runningActionCount(), 0);
    ae::WeakRef<ae::Node> gone(balloon);
    frames(1);
    EXPECT_FALSE(gone);

    // The other one counts in the next frame; at weapon level 1 only a life is lost.
    a->weaponLevel = 1;
    const int sceneActions = a->runningActionCount();
    a->update(0);
    EXPECT_EQ(members(a->balloonHazards), std::vector<ae::Node*>{far});
    EXPECT_EQ(a->weaponLevel, 1);
    EXPECT_EQ(a->runningActionCount(), sceneActions + 1);
    EXPECT_EQ(ball->runningActionCount(), 1);

    // A ground object turns into its wreck and flies on; a mine is left to its own blast.
    Obstacles* tree = ground(a, LandObstacle3::landObstacle(), {430, 300}, 1);
    Obstacles* mine = ground(a, Mine::Obstacle(), {430, 300}, 0.3f);
    for (Obstacles* o : {tree, mine}) {
        SCOPED_TRACE(o->kindName());
        // The count is read before the touch because an object may already have actions waiting.
        // The tree gains one, its change into a wreck; the mine gains none, though it too leaves
        // the hazards.
        const int before = o->runningActionCount();
        a->balloonHazards->addUnique(o);
        a->update(0);
        EXPECT_FALSE(a->balloonHazards->contains(o));
        EXPECT_EQ(o->runningActionCount(), before + (o == tree ? 1 : 0));
        frames(1);
        EXPECT_EQ(o->parent(), a->groundLayer);
    }
}

// Each touch under the shield uses up one of its three hits and a third of its opacity: 255 - 85 =
// 170, then 85, then 0. Weapon level, lives and the balloon's explosion are left out of it until
// the shield is gone.
TEST_F(RulesTest, TheShieldTakesThreeHitsThenGoes) {
    Area1Scene* a = quiet();
    a->weaponLevel = 2;
    a->shieldOn = true;
    a->shieldHits = 3;
    const std::vector<ae::Node*> shields = a->playerBalloon->childrenWithTag(tagBalloonShield);
    ASSERT_EQ(shields.size(), 2u);
    // Two nodes share the shield tag and must fade together. They are made fully visible by hand,
    // since the test sets shieldOn directly instead of picking a shield up.
    for (ae::Node* n : shields) {
        n->setOpacity(255);
        n->setScale(1);
    }
    const int balloonActions = a->playerBalloon->runningActionCount();
    for (int opacity : {170, 85, 0}) {
        SCOPED_TRACE("down to opacity " + std::to_string(opacity));
        // A hazard that has touched leaves the list whether or not a shield took the hit, so each
        // pass needs a new one.
        Obstacles* ball = flying(a, ObstacleProjectiles::Projectile(), {240, 150}, 1);
        a->balloonHazards->addUnique(ball);
        a->update(0);
        for (ae::Node* n : shields) EXPECT_EQ(n->opacity(), opacity);
        EXPECT_EQ(a->shieldOn, opacity != 0);
        EXPECT_EQ(a->weaponLevel, 2);
        EXPECT_EQ(a->runningActionCount(), 0) << "no life lost";
        EXPECT_EQ(a->playerBalloon->runningActionCount(), balloonActions);
        EXPECT_FALSE(a->balloonHazards->contains(ball));
    }
    EXPECT_EQ(a->shieldHits, 0);
    // 0.5 s is 30 frames, plus the one that starts the action.
    frames(31);
    for (ae::Node* n : shields) EXPECT_FLOAT_EQ(n->scale(), 0) << "shrunk away in 0.5 s";

    // Without it the next touch costs a level and a life.
    Obstacles* ball = flying(a, ObstacleProjectiles::Projectile(), {240, 150}, 1);
    a->balloonHazards->addUnique(ball);
    a->update(0);
    EXPECT_EQ(a->weaponLevel, 1);
    EXPECT_EQ(a->runningActionCount(), 2);
}

// Weapon level 2 leaves room for a loss, so an unchanged level means something. The hazard also
// stays listed: the rule does not look at it at all, rather than using it up without harm.
TEST_F(RulesTest, NothingHurtsOnceTheRunIsDecided) {
    for (const char* status : {"go", "ac"}) {
        SCOPED_TRACE(status);
        restartEngine();
        Area1Scene* a = quiet();
        a->gameStatus = status;
        a->weaponLevel = 2;
        Obstacles* ball = flying(a, ObstacleProjectiles::Projectile(), {240, 150}, 1);
        a->balloonHazards->addUnique(ball);
        a->update(0);
        EXPECT_TRUE(a->balloonHazards->contains(ball));
        EXPECT_EQ(ball->runningActionCount(), 0);
        EXPECT_EQ(a->weaponLevel, 2);
        EXPECT_EQ(a->runningActionCount(), 0);
    }
}

// Carriers: the first that touches the balloon ends the look, and only one grown past 0.6 is taken.
TEST_F(RulesTest, PickupsAreTakenOnlyAboveScaleSixTenths) {
    Area1Scene* a = quiet();
    // Builds a wreck with its pickup the way addPowerUps() leaves them: the pickup is a child of
    // the wreck and listed in sceneNodes, while the wreck, not the pickup, is listed in pickups
    // and carries the tag for the kind.
    auto carrier = [&](float scale, int tag, ae::Sprite* pickup) {
        // At (430, 200) the carrier box reaches the basket from scale 0.5 to 1.
        Obstacles* c = ground(a, LandObstacle3::landObstacle(), {430, 200}, scale, 0);
        c->setTag(tag);
        c->addChild(pickup, 1);
        a->sceneNodes->addUnique(pickup);
        a->pickups->addUnique(c);
        return c;
    };
    // First in the list but far from the balloon: a carrier that does not touch is passed over and
    // does not end the look.
    Obstacles* away = ground(a, LandObstacle3::landObstacle(), {100, 500}, 1, 0);
    away->setTag(tagPickupLife);
    a->pickups->addUnique(away);
    // The float nearest 0.6 lies above it; the one below does not.
    Obstacles* small = carrier(std::nextafter(0.6f, 0.0f), tagPickupCoin, QCoin::qCoin());
    Obstacles* big = carrier(0.8f, tagPickupCoin, QCoin::qCoin());
    ae::Trace::instance().clear();
    a->update(0);
    EXPECT_EQ(a->pickups->count(), 3u) << "the small one keeps the big one from being taken";
    EXPECT_EQ(a->coinsCollected, 0);

    // 0.6f widens to about 0.60000002, so it is above 0.6 when the limit is a double. Changing the
    // limit to 0.6f would make the two equal and the pickup would be refused here.
    small->setScale(0.6f);
    a->update(0);
    EXPECT_EQ(members(a->pickups), (std::vector<ae::Node*>{away, big}));
    EXPECT_EQ(small->childCount(), 0u);
    EXPECT_EQ(small->tag(), tagPickupCoin) << "it flies on as a wreck";
    EXPECT_EQ(small->parent(), a->groundLayer);
    EXPECT_EQ(small->runningActionCount(), 1) << "the flash on the balloon";
    EXPECT_EQ(a->coinsCollected, 1);
    EXPECT_EQ(a->coinShadow->string(), "1");
    EXPECT_EQ(a->coinLabel->string(), "1");
    EXPECT_EQ(sounds("powercoin.mp3"), 1);
    // The small carrier has left the list, so the big one is now the first that touches, and it is
    // taken.
    a->update(0);
    EXPECT_EQ(members(a->pickups), std::vector<ae::Node*>{away});
    EXPECT_EQ(a->coinsCollected, 2);

    // By the carrier's tag.
    const struct {
        int tag;
        const char* sound;
        int weaponBefore, weaponAfter;
        int sceneCalls;
    } kinds[] = {{tagPickupLife, "powerlife.mp3", 1, 1, 1},
                 {tagPickupWeapon, "powerweapon.mp3", 1, 2, 1},
                 {tagPickupWeapon, "powerweapon.mp3", 3, 3, 1},
                 {tagPickupShield, "powershield.mp3", 2, 2, 1}};
    a->pickups->remove(away);
    // The rider is a life pickup in each case, so the sound and the effect must come from the
    // carrier's tag, not from the child. The row that starts at weapon level 3 shows the cap: the
    // level stays at 3, but the sound and the scene call still come.
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.sound);
        a->weaponLevel = k.weaponBefore;
        Obstacles* c = carrier(1, k.tag, LifeUp::lifeUp());
        ae::Node* rider = c->children().at(0);
        // No frame runs inside this loop, so the calls of earlier cases are still waiting on the
        // scene; each case is measured from its own starting count.
        const int sceneActions = a->runningActionCount();
        ae::Trace::instance().clear();
        a->update(0);
        EXPECT_EQ(sounds(k.sound), 1);
        EXPECT_EQ(a->weaponLevel, k.weaponAfter);
        EXPECT_EQ(a->runningActionCount(), sceneActions + k.sceneCalls);
        EXPECT_EQ(c->runningActionCount(), 1);
        EXPECT_EQ(a->coinsCollected, 2);
        EXPECT_FALSE(a->sceneNodes->contains(rider));
        EXPECT_FALSE(a->pickups->contains(c));
    }
}

// What a destroyed numbered object leaves once the tutorial is done: a coin unless it is the latest
// multiple of five; then, by a seeded draw, the first kind in the drawn order that is not full.
TEST_F(RulesTest, TheDropRule) {
    Area1Scene* a = quiet();
    // A numbered object is due a special drop when its dropSerial is five below nextDropSerial: 20
    // here.
    a->nextDropSerial = 25;
    // A seed whose first draw modulo 3 is r.
    auto seedFor = [](unsigned r) {
        for (std::uint64_t seed = 1;; ++seed) {
            ae::Random probe(seed);
            if (probe.next() % 3 == r) return seed;
        }
    };
    // The draw picks where to start: 2 tries weapon, shield, life; 0 tries life, shield, weapon; 1
    // begins with life. A kind is full at weapon level 3, at 10 lives, or with the shield on. For
    // r 0 and 10 lives, life is skipped and the shield comes next, though the weapon is not full
    // either.
    const struct {
        unsigned r;
        int weapon, lives;
        bool shield;
        int tag; // -1: nothing
        ae::Color3B tint;
    } cases[] = {
        {2, 1, 5, false, tagPickupWeapon, {255, 227, 41}},
        {0, 1, 5, false, tagPickupLife, {0, 225, 0}},
        {1, 1, 5, false, tagPickupLife, {0, 225, 0}},
        {2, 3, 5, false, tagPickupShield, {0, 255, 255}},
        {2, 3, 5, true, tagPickupLife, {0, 225, 0}},
        {0, 1, 10, false, tagPickupShield, {0, 255, 255}},
        {1, 2, 10, true, tagPickupWeapon, {255, 227, 41}},
        {1, 3, 9, true, tagPickupLife, {0, 225, 0}},
        {0, 3, 10, true, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << ", weapon " << c.weapon << ", lives " << c.lives
                                        << (c.shield ? ", shield" : ""));
        a->weaponLevel = c.weapon;
        a->lives = c.lives;
        a->shieldOn = c.shield;
        Obstacles* wreck = ground(a, LandObstacle4::landObstacle(), {430, 300}, 0.9f, 0);
        wreck->setTag(tagSpent);
        wreck->dropSerial = 20;
        // The game's generator is seeded anew for each case, right before the call, so that the
        // drop's draw is the first one after the seed.
        ae::Random::game().seed(seedFor(c.r));
        const auto draws = ae::Random::game().draws();
        a->addPowerUps(wreck);
        // With all three kinds full nothing is drawn at all, so the random sequence that follows
        // is not shifted by a drop that gives nothing.
        EXPECT_EQ(ae::Random::game().draws(), draws + (c.tag < 0 ? 0 : 1));
        if (c.tag < 0) {
            EXPECT_EQ(wreck->tag(), tagSpent) << "not even a coin";
            EXPECT_EQ(wreck->childCount(), 0u);
            EXPECT_FALSE(a->pickups->contains(wreck));
            continue;
        }
        EXPECT_EQ(wreck->tag(), c.tag);
        ASSERT_EQ(wreck->childCount(), 1u);
        ae::Node* pickup = wreck->children()[0];
        EXPECT_EQ(pickup->color(), c.tint);
        const ae::Size size = wreck->contentSize();
        EXPECT_EQ(pickup->position(), ae::Vec2(size.width / 2, size.height / 2 - 80));
        EXPECT_EQ(pickup->zOrder(), 1);
        EXPECT_TRUE(a->sceneNodes->contains(pickup));
        EXPECT_TRUE(a->pickups->contains(wreck));
    }

    // Any other number leaves a coin, without a draw, full or not.
    for (int serial : {15, 0, 25}) {
        Obstacles* wreck = ground(a, LandObstacle4::landObstacle(), {430, 300}, 0.9f, 0);
        wreck->dropSerial = serial;
        const auto draws = ae::Random::game().draws();
        a->addPowerUps(wreck);
        EXPECT_EQ(ae::Random::game().draws(), draws);
        EXPECT_EQ(wreck->tag(), tagPickupCoin) << serial;
        ASSERT_EQ(wreck->childCount(), 1u);
        EXPECT_EQ(wreck->children()[0]->color(), ae::colors::white);
        EXPECT_TRUE(a->pickups->contains(wreck));
    }
    EXPECT_EQ(a->runningActionCount(), 0) << "no tutorial page";
}

// While the first-run tutorial lasts its two drops are fixed, the first coin shows its page, and a
// drop due at any other number leaves nothing.
TEST_F(RulesTest, TheTutorialsDrops) {
    // The order of the steps matters: the weapon drop stores the tutorial as done, and from then
    // on the same area follows the ordinary rule. So the coin, the missed drop and the life drop
    // have to come before it.
    Area1Scene* a = quiet(false);
    auto wreckWithSerial = [&](int serial) {
        Obstacles* wreck = ground(a, LandObstacle3::landObstacle(), {430, 300}, 0.9f, 0);
        wreck->setTag(tagSpent);
        wreck->dropSerial = serial;
        return wreck;
    };

    // The first coin brings page 2 after 0.15 s; later coins bring nothing.
    a->nextDropSerial = 30;
    Obstacles* coin = wreckWithSerial(0);
    a->addPowerUps(coin);
    EXPECT_EQ(coin->tag(), tagPickupCoin);
    EXPECT_EQ(a->tutorialPage, 2);
    EXPECT_EQ(a->coinTutorialStep, 2);
    EXPECT_EQ(a->runningActionCount(), 1);
    // 0.15 s is 9 frames, and one more starts the wait, so the call goes in the tenth.
    frames(9);
    EXPECT_EQ(a->runningActionCount(), 1);
    frames(1);
    EXPECT_EQ(a->runningActionCount(), 0);
    // Set to a value that no coin gives, so that a second coin changing the page would show.
    a->tutorialPage = 3;
    a->addPowerUps(wreckWithSerial(0));
    EXPECT_EQ(a->tutorialPage, 3);
    EXPECT_EQ(a->runningActionCount(), 0);

    // A drop missed: nothing at all.
    a->nextDropSerial = 20;
    Obstacles* missed = wreckWithSerial(15);
    a->addPowerUps(missed);
    EXPECT_EQ(missed->tag(), tagSpent);
    EXPECT_EQ(missed->childCount(), 0u);
    EXPECT_FALSE(a->pickups->contains(missed));
    EXPECT_EQ(a->runningActionCount(), 0);

    // The life drop, whatever the draw, then the weapon drop, which ends the tutorial.
    a->lives = 10;
    a->nextDropSerial = 10;
    ae::Trace::instance().clear();
    Obstacles* life = wreckWithSerial(5);
    a->addPowerUps(life);
    EXPECT_EQ(life->tag(), tagPickupLife);
    EXPECT_EQ(life->children().at(0)->color(), (ae::Color3B{0, 225, 0}));
    EXPECT_EQ(a->tutorialPage, 4);
    EXPECT_EQ(a->runningActionCount(), 1);
    EXPECT_TRUE(traced("store-set DHQcoinTutorial").empty());

    a->nextDropSerial = 15;
    Obstacles* weapon = wreckWithSerial(10);
    a->addPowerUps(weapon);
    EXPECT_EQ(weapon->tag(), tagPickupWeapon);
    EXPECT_EQ(weapon->children().at(0)->color(), (ae::Color3B{255, 227, 41}));
    EXPECT_EQ(a->tutorialPage, 5);
    EXPECT_EQ(a->runningActionCount(), 2);
    // The flag is written with the weapon drop and flushed once. The life drop before it wrote
    // nothing, so a player who stops between the two has not finished the tutorial.
    EXPECT_TRUE(store().getBool(keys::QcoinTutorial, false));
    EXPECT_EQ(traced("store-set DHQcoinTutorial").size(), 1u);
    EXPECT_EQ(traced("store-flush").size(), 1u);

    // From then on the drawn order holds.
    a->nextDropSerial = 20;
    a->weaponLevel = 3;
    a->shieldOn = true;
    a->lives = 9;
    Obstacles* after = wreckWithSerial(15);
    a->addPowerUps(after);
    EXPECT_EQ(after->tag(), tagPickupLife) << "the one kind not full";
}

// Here the scene's own schedule runs the rules, because game over has to take update off it from
// inside the call. That same call still finishes: the shot listed before the frame takes its hit
// after the run was lost.
TEST_F(RulesTest, GameOverAtNoLivesThenTheResultAfterADelay) {
    Area1Scene* a = quiet();
    a->schedule("update", [a](float dt) { a->update(dt); });
    a->schedule("updateZOrder", [a](float dt) { a->updateZOrder(dt); });
    Obstacles* b = flying(a, BalloonObstacle1::ballObstacle(), {240, 250}, 0.5f, 3);
    // The hit points are read again after the result has come; without this reference the balloon
    // could be freed by then.
    const ae::RefPtr<Obstacles> keep(b); // the result clears the scene's enemies
    a->addObject(b);
    shot(a, {240, 250});
    a->lives = 0;
    ae::Trace::instance().clear();

    frames(1);
    EXPECT_EQ(a->gameStatus, "go");
    EXPECT_FALSE(a->isScheduled("update"));
    EXPECT_TRUE(a->isScheduled("updateZOrder"));
    EXPECT_EQ(ae::AudioEngine::instance().currentMusic(), "LoseBGMusic.mp3");
    EXPECT_TRUE(ae::AudioEngine::instance().isMusicLooping());
    EXPECT_EQ(store().getString(keys::Result, ""), "go");
    const std::vector<std::string> expected = {"music-stop", "music-play \"LoseBGMusic.mp3\" loop",
                                               "store-set DHResult string \"go\"", "store-flush"};
    std::vector<std::string> got;
    // Keeps the events that begin with "music" or "store", so sounds and other traces do not
    // disturb the order being checked: the old music stops before the new starts, and the result
    // is written before the flush.
    for (const std::string& e : events())
        if (e.rfind("music", 0) == 0 || e.rfind("store", 0) == 0) got.push_back(e);
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(a->pauseMenu->isEnabled());
    EXPECT_FALSE(a->isKeypadEnabled());
    EXPECT_EQ(b->hitPoints, 2) << "the rest of the frame still runs";

    // The result comes 0.35 s later, once.
    EXPECT_EQ(a->runningActionCount(), 1);
    // 0.35 s is 21 frames. The wait was queued during the frame above, so it starts in the next
    // one and ends in the 22nd from there.
    frames(21);
    EXPECT_EQ(a->runningActionCount(), 1);
    frames(1);
    EXPECT_EQ(a->runningActionCount(), 0);
    EXPECT_EQ(b->hitPoints, 2) << "no rules after game over";

    // A run already won stays won.
    restartEngine();
    // The pointer is taken again because the engine was restarted; from here on it must mean the
    // newly entered scene.
    a = quiet();
    a->gameStatus = "ac";
    a->schedule("update", [a](float dt) { a->update(dt); });
    a->lives = 0;
    ae::Trace::instance().clear();
    frames(1);
    EXPECT_EQ(a->gameStatus, "ac");
    // With the run won, zero lives change nothing: the rules stay scheduled and no result or music
    // replaces the win's.
    EXPECT_TRUE(a->isScheduled("update"));
    EXPECT_TRUE(traced("store-set").empty());
    EXPECT_TRUE(traced("music-play").empty());
    EXPECT_EQ(a->runningActionCount(), 0);
}

TEST_F(RulesTest, TheBossBarRefillsOnce) {
    Area1Scene* a = quiet();
    a->bossBar->setPercentage(0);
    // The interval of 0.01 s is shorter than a frame, and the callback still runs once a frame, so
    // the bar gains one percent a frame and takes 100 frames to fill.
    a->schedule("updateLifeBar", [a](float dt) { a->updateLifeBar(dt); }, 0.01f);
    frames(1);
    EXPECT_FLOAT_EQ(a->bossBar->percentage(), 1);
    frames(99);
    EXPECT_FLOAT_EQ(a->bossBar->percentage(), 100);
    EXPECT_TRUE(a->isScheduled("updateLifeBar"));
    // The step that ends the refill is the 101st: the counter passes 100, the callback takes
    // itself off the schedule, and the bar stays at 100.
    frames(1);
    EXPECT_EQ(a->bossBarFill, 101);
    EXPECT_FALSE(a->isScheduled("updateLifeBar"));
    EXPECT_FLOAT_EQ(a->bossBar->percentage(), 100);
}

TEST_F(RulesTest, PoseBands) {
    Area1Scene* a = quiet();
    a->balloonPose = 0;
    // Between x 105 and 375 the bands are 30 points wide, and a border belongs to the band on its
    // right. For 240, (240 - 105) / 30 = 4.5, cut to 4, plus 2 gives band 6. Everything left of
    // 105 is band 1 and everything from 375 on is band 11, so 0 and 430 stay within 1 to 11.
    const struct {
        float x;
        int band;
    } cases[] = {{50, 1},      {104.99f, 1}, {105, 2},   {134.99f, 2}, {135, 3}, {240, 6},
                 {344.99f, 9}, {345, 10},    {374.99f, 10}, {375, 11},  {430, 11}, {0, 1}};
    int before = 0;
    for (const auto& c : cases) {
        a->playerBalloon->setPosition(c.x, 160);
        // Earlier pose changes are still waiting, as no frame runs here. A new action appears only
        // when the band differs from the last one: moving from 50 to 104.99 queues nothing, moving
        // on to 105 queues one.
        const int actions = a->runningActionCount();
        a->update(0);
        EXPECT_EQ(a->balloonPose, c.band) << c.x;
        EXPECT_EQ(a->runningActionCount(), actions + (c.band != before ? 1 : 0)) << "a new pose at " << c.x;
        before = c.band;
    }
}

} // namespace
} // namespace game::test
