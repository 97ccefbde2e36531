// Area 1's boss on the frame clock: its entry, the phase changes at their thresholds (each once,
// also when a blast lands inside a shot's return window), the fire loops each change stops, the
// mines of the last phase, and the death chain that ends in the result panel.
#include "tests/Classes/area1/Area1Test.h"

#include "Classes/Obstacles/Bosses.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"

namespace game::test {
namespace {

// Drives the boss by hand-set state and exact frame counts, at 60 frames a second. The helpers
// step the scene one frame or one window at a time, so a changed duration in the scene shows up
// here as a shifted frame.
class Area1Boss : public Area1Test {
protected:
    // A boss that has come in and fights (phase 1 from its 601st frame).
    Obstacles* bossInFight() {
        // The full 10 s entry is played, which leaves the boss at (240, 230), scale 0.75, with the
        // phase 1 loop running. The check is an EXPECT because gtest's fatal ASSERT cannot be used
        // in a function that returns a value.
        enterQuiet();
        Obstacles* boss = callBoss();
        frames(stepOf(10.0));
        EXPECT_TRUE(listed(a->shootables, boss));
        return boss;
    }
    // Reads the boss back from the scene's bossNode, so a test sees the same object that the
    // scene's own steps work on.
    Obstacles* callBoss() {
        a->addBoss();
        return asObject(a->bossNode.get());
    }

    // Enemy shots of a kind added to the scene over `n` frames, by the frame they came in (kept
    // alive for the test).
    std::vector<std::pair<long, ae::RefPtr<ae::Node>>> shotsOver(long n, const std::string& frame) {
        // Runs one frame per pass, so the number stored with a shot is the frame it appeared in,
        // counted from 1 at the call. The RefPtr matters: a shot may leave the scene before the
        // loop ends, and the caller still reads it afterwards.
        std::vector<std::pair<long, ae::RefPtr<ae::Node>>> out;
        for (long i = 1; i <= n; ++i)
            for (ae::Node* s : added(a, [] { frames(1); }))
                if (kindOf(s) == "ObstacleProjectiles" && frameOf(s) == frame) out.emplace_back(i, ae::RefPtr<ae::Node>(s));
        return out;
    }

    // A hit, then the frames to the end of its return window (weapon level 1: 0.6 s).
    void hitAndReturn(Obstacles* boss) {
        // Ends in the frame where the boss is back in the shootable list and its damage has been
        // checked. A phase change due from that check runs one frame later, so tests that want the
        // new phase add frames(1).
        hit(boss);
        frames(1 + stepOf(0.6));
    }

    // What the kill steps leave for the death chain: the boss stopped where it is, the chain due in
    // 3 s, the area cleared.
    void killBoss(Obstacles* boss) {
        // Sets the outcome directly and does not go through the damage check. The chain is
        // scheduled on the scene and not on the boss, so stopping the boss's actions does not
        // touch it. The status goes to both the scene and the store.
        boss->hitPoints = 0;
        a->shootables->remove(boss);
        a->blastables->remove(boss);
        boss->stopAllActions();
        a->schedule("bossExplosion", [this](float dt) { a->bossExplosion(dt); }, 3.0f);
        a->gameStatus = "ac";
        store().setString(keys::Result, "ac");
    }
};

TEST_F(Area1Boss, EntryComesDownGrowsShootableAt10sAndSettlesByThePlayersSideAt16s) {
    // Stock for the shield and none set for the missile: this is what makes the two buttons differ
    // once phase 1 gives the controls back.
    store().setInt(keys::PowerShield, 2);
    // 240 is the midline and counts as the left side: at 240 the boss settles at x 100, at 241 at
    // x 380.
    for (const float playerX : {240.0f, 241.0f}) {
        SCOPED_TRACE(testing::Message() << "player x " << playerX);
        restartEngine();
        enterQuiet();
        a->playerBalloon->setPosition(playerX, 160);
        a->stopPlayerFire(); // as the mini-boss's death leaves it
        Obstacles* boss = callBoss();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->kindName(), "Boss1");
        EXPECT_EQ(boss->parent(), a);
        EXPECT_EQ(boss->position(), ae::Vec2(240, 500));
        EXPECT_FLOAT_EQ(boss->scale(), 1);
        EXPECT_EQ(boss->zOrder(), -5);
        EXPECT_EQ(boss->tag(), tagExplosion);
        EXPECT_TRUE(listed(a->sceneNodes, boss));
        EXPECT_TRUE(listed(a->blastables, boss)) << "the blast reaches it from the start";
        EXPECT_FALSE(listed(a->shootables, boss));
        EXPECT_EQ(ae::AudioEngine::instance().currentMusic(), "BigBossBGMusic.mp3");
        EXPECT_TRUE(ae::AudioEngine::instance().isMusicLooping());
        EXPECT_TRUE(a->isScheduled("updateLifeBar"));

        std::vector<ae::Node*> fires = boss->childrenWithTag(bossparts::kBoss1Fire);
        ASSERT_EQ(fires.size(), 2u);
        // Kept before anything moves, because both later checks are relative to it: 15 below while
        // flaring, 15 above once settled.
        const ae::Vec2 fireAt = fires[0]->position();
        // now holds the frames run since the boss was called, and to() runs just the difference to
        // an absolute step. The steps must therefore be given in rising order.
        long now = 0;
        auto to = [&now](long step) {
            frames(step - now);
            now = step;
        };
        // Stopping one frame short and then on the step itself pins the flare to that exact frame;
        // the 10 s change below is pinned the same way.
        to(stepOf(3.0) - 1);
        EXPECT_EQ(boss->childrenWithTag(6).size(), 0u);
        to(stepOf(3.0));
        EXPECT_EQ(boss->childrenWithTag(6).size(), 2u) << "the thruster fires flare at 3 s";
        to(stepOf(3.0) + 1);
        EXPECT_EQ(frameOf(fires[0]), "fireblust_3.png");
        to(stepOf(3.0) + stepOf(0.2));
        EXPECT_NEAR(fires[0]->scaleX(), 1.1f, 1e-5);
        EXPECT_NEAR(fires[0]->scaleY(), 1.2f, 1e-5);
        EXPECT_NEAR(fires[0]->y(), fireAt.y - 15, 1e-4);

        to(stepOf(5.0));
        EXPECT_EQ(boss->position(), ae::Vec2(240, 320));
        to(stepOf(6.0));
        EXPECT_EQ(boss->position(), ae::Vec2(240, 320)) << "it waits a second";
        to(stepOf(10.0) - 1);
        EXPECT_FALSE(listed(a->shootables, boss));
        EXPECT_FALSE(running(a->bossLoop1));
        to(stepOf(10.0));
        EXPECT_EQ(boss->position(), ae::Vec2(240, 230));
        EXPECT_FLOAT_EQ(boss->scale(), 0.75f);
        EXPECT_TRUE(listed(a->shootables, boss)) << "shootable at 10 s";
        EXPECT_TRUE(running(a->bossLoop1));
        EXPECT_FALSE(a->fireStopped) << "phase 1 gives the fire back";
        EXPECT_TRUE(a->shieldMenu->isEnabled()) << "a stocked button comes back";
        EXPECT_FALSE(a->missileMenu->isEnabled()) << "an empty one stays off";
        to(stepOf(10.0) + 1);
        EXPECT_EQ(frameOf(fires[0]), "fireblust_1.png");
        to(stepOf(10.0) + stepOf(0.4));
        EXPECT_NEAR(fires[0]->scaleX(), 1.1f, 1e-5);
        EXPECT_NEAR(fires[0]->scaleY(), 0.8f, 1e-5);
        EXPECT_NEAR(fires[0]->y(), fireAt.y + 15, 1e-4) << "and settle at 10 s";

        to(stepOf(16.0));
        const float settledX = playerX <= 240 ? 100.0f : 380.0f;
        EXPECT_NEAR(boss->x(), settledX, 1e-3);
        EXPECT_NEAR(boss->y(), 190, 1e-3);
        // The sway: to the other side and back in 20 s, 40 up and down.
        const float sign = playerX <= 240 ? 1.0f : -1.0f;
        // With the player at 240, sign is 1 and the stops are (240, 230), (380, 190), (240, 230),
        // (100, 190). Each leg takes 300 frames, 5 s, so four legs make the 20 s cycle.
        const ae::Vec2 stops[4] = {{240, 230}, {240 + 140 * sign, 190}, {240, 230}, {settledX, 190}};
        // The sway's first frame only starts it, at zero elapsed time. Without this frame each
        // stop would be read one frame early.
        frames(1);
        for (const ae::Vec2& stop : stops) {
            frames(300);
            EXPECT_NEAR(boss->x(), stop.x, 0.05);
            EXPECT_NEAR(boss->y(), stop.y, 0.05);
        }
    }
}

TEST_F(Area1Boss, PhaseOneFiresFourBallsEvery1Point5s) {
    Obstacles* boss = bossInFight();
    // Long enough for two volleys of two pairs: the last expected pair comes at 90 frames plus
    // stepOf(0.3) after the first, and a third volley would start 180 frames after it, outside the
    // window.
    const auto balls = shotsOver(stepOf(1.5) + 90 + 30, "cannonball.png");
    // The loop starts in the frame the boss becomes shootable: a pair 1.5 s later and one more
    // 0.3 s after that.
    std::vector<long> at;
    for (const auto& [frame, ball] : balls) at.push_back(frame);
    const long first = stepOf(1.5), second = first + stepOf(0.3);
    // Each frame number stands twice because the balls come in pairs. The 90 is the 1.5 s loop
    // period in frames.
    EXPECT_EQ(at, (std::vector<long>{first, first, second, second, first + 90, first + 90, second + 90, second + 90}));
    EXPECT_EQ(a->playerBalloon->zOrder(), 2);
    for (const auto& [frame, ball] : balls) {
        EXPECT_EQ(ball->zOrder(), 1);
        EXPECT_EQ(ball->tag(), tagLive);
        // By the end of the window the early balls may have finished their flight, so a ball has
        // to be in the list only while it is still on stage.
        EXPECT_TRUE(listed(a->sceneNodes, ball.get()) || !onStage(ball.get()));
    }
    (void)boss;
}

TEST_F(Area1Boss, CannonBallPairsStartAtTheMuzzles) {
    Obstacles* boss = bossInFight();
    // Stops the sway and the cannon loop: the muzzle positions need a boss that stands still, and
    // the loop's own balls would mix with the pair fired here.
    boss->stopAllActions();
    boss->setPosition(200, 230);
    const float s = boss->scale();
    // dx and dy are in the boss's own unscaled units. The puffs are its children and use them as
    // they are, while the balls live in the scene and need them multiplied by the boss's scale. At
    // 0.75 the first case puts its balls 66 to either side of x 200, at 266 and 134, and at y
    // 271.25.
    struct Case {
        void (Area1Scene::*fire)(ae::Node*);
        float dx, dy, bend, puffScale;
    };
    for (const Case& c : {Case{&Area1Scene::addCannonBall6a, 88, 55, 30, 0.9f}, Case{&Area1Scene::addCannonBall6b, 65, 66, 0, 0.7f}}) {
        std::vector<ae::Node*> puffs;
        Area1Scene* scene = a;
        auto fire = c.fire;
        // One shot is recorded twice: the inner call collects the puffs added to the boss, the
        // outer one the balls added to the scene. Firing once for each list would give two
        // different volleys.
        std::vector<ae::Node*> balls =
            added(a, [scene, fire, boss, &puffs] { puffs = added(boss, [scene, fire, boss] { (scene->*fire)(boss); }); });
        ASSERT_EQ(balls.size(), 2u);
        ASSERT_EQ(puffs.size(), 2u);
        // Balls and puffs are held from here on, since the balls are still read after they have
        // left the stage.
        std::vector<ae::RefPtr<ae::Node>> keep(balls.begin(), balls.end());
        keep.insert(keep.end(), puffs.begin(), puffs.end());
        const ae::Size sz = boss->contentSize();
        for (int i = 0; i < 2; ++i) {
            // The right-hand ball is expected first, then its mirror image on the left.
            const float side = i == 0 ? 1.0f : -1.0f;
            ae::Node* ball = balls[static_cast<std::size_t>(i)];
            EXPECT_NEAR(ball->x(), 200 + c.dx * s * side, 1e-4);
            EXPECT_NEAR(ball->y(), 230 + c.dy * s, 1e-4);
            EXPECT_FLOAT_EQ(ball->scale(), s / 10);
            EXPECT_EQ(puffs[static_cast<std::size_t>(i)]->position(),
                      ae::Vec2(sz.width / 2 + c.dx * side, sz.height / 2 + c.dy));
            EXPECT_FLOAT_EQ(puffs[static_cast<std::size_t>(i)]->scale(), c.puffScale);
        }
        const ae::Vec2 start = balls[0]->position();
        // The first frame starts the flight at zero elapsed time and 30 more make 0.5 s, so after
        // 31 frames a 1 s flight is exactly half done. The 30 frames further down finish it.
        frames(31);
        // The points are offsets from the start. Halfway along a cubic curve they weigh 3/8, 3/8
        // and 1/8, so a bend of 30 gives x + 11.25 + 3.75 = + 15 and y + 45 - 40 = + 5.
        const ae::Vec2 mid = bezier(start, {0, 0}, {c.bend, 120}, {c.bend, -320}, 0.5f);
        EXPECT_NEAR(balls[0]->x(), mid.x, 1e-2);
        EXPECT_NEAR(balls[0]->y(), mid.y, 1e-2);
        EXPECT_TRUE(listed(a->balloonHazards, balls[0]));
        frames(30);
        EXPECT_FALSE(onStage(balls[0]));
    }
}

TEST_F(Area1Boss, PhaseTwoAt45StopsTheCannonsAndAimsAMissileEvery1Point5sOnce) {
    Obstacles* boss = bossInFight();
    // A copy of the handle, so that the checks below follow this very loop whatever the scene's
    // field holds later.
    const ae::ActionHandle loop1 = a->bossLoop1;
    // One above the threshold: the hit takes one point at this weapon level, so the next check
    // sees exactly 45.
    boss->hitPoints = 46;
    hitAndReturn(boss);
    EXPECT_EQ(boss->hitPoints, 45);
    EXPECT_TRUE(listed(a->shootables, boss));
    // The phase call runs in the frame after the damage check.
    EXPECT_TRUE(running(loop1));
    frames(1);
    EXPECT_FALSE(running(loop1)) << "phase 2 stops the cannon loop";
    ASSERT_TRUE(running(a->bossLoop2));
    const ae::ActionHandle loop2 = a->bossLoop2;

    // Further hits start nothing again.
    for (int i = 0; i < 3; ++i) hitAndReturn(boss);
    frames(1);
    EXPECT_EQ(a->bossLoop2, loop2);
    EXPECT_TRUE(running(loop2));
    EXPECT_EQ(marksOn(boss), 1u) << "only the mark at 42, a smoke";

    // With a period of 90 frames, 180 frames hold two missiles wherever in the period the count
    // starts.
    const auto missiles = shotsOver(180, "missile.png");
    EXPECT_EQ(missiles.size(), 2u) << "one missile every 1.5 s";
    // 120 frames are more than one cannon period of 90, so a loop left running would show up here.
    EXPECT_TRUE(shotsOver(120, "cannonball.png").empty());
}

TEST_F(Area1Boss, ABlastInsideAShotsReturnWindowStillStartsPhaseTwoOnce) {
    Obstacles* boss = bossInFight();
    const ae::ActionHandle loop1 = a->bossLoop1;
    boss->hitPoints = 46;
    hit(boss); // a shot: 45
    frames(10);
    // This second hit opens a return window of its own, 10 frames behind the first. When the first
    // window ends the boss already stands at 44, so a check that compared for exactly 45 would
    // miss the phase.
    hit(boss); // the blast reaches it while it is out of the shootable list: 44
    // Together with the 10 frames above this makes stepOf(0.6) + 1, the same wait as in
    // hitAndReturn.
    frames(stepOf(0.6) - 9);
    EXPECT_TRUE(listed(a->shootables, boss)) << "back after the first hit's window";
    frames(1);
    EXPECT_FALSE(running(loop1)) << "the check at 44 applied the phase of 45";
    const ae::ActionHandle loop2 = a->bossLoop2;
    EXPECT_TRUE(running(loop2));
    // The second window ends 10 frames after the first and its phase call would follow one frame
    // later. One frame has run already, so 12 more go past both.
    frames(12);
    EXPECT_EQ(a->bossLoop2, loop2) << "the second window's check starts nothing more";
    const auto missiles = shotsOver(90, "missile.png");
    EXPECT_EQ(missiles.size(), 1u);
}

TEST_F(Area1Boss, AimedMissileBySidesOfBossAndPlayer) {
    Obstacles* boss = bossInFight();
    // Otherwise the sway would carry the boss off the x set for each case, and its own loop would
    // add shots.
    boss->stopAllActions();
    struct Case {
        float bossX, playerX, playerY;
        ae::Vec2 c1, end;
        bool flipped;
    };
    const float bossY = 230;
    // The rows sit on the edges of each choice. An x of 240 still counts as left and 241 as right,
    // for boss and player alike. When they are on opposite sides, the end height changes between
    // player y 106 and 107 and again between 213 and 214. The missile is flipped when the player
    // is on the left.
    const Case cases[] = {
        {200, 100, 150, {0, -20}, {0, 150 - bossY}, true},  // same side: straight down to the player's height
        {300, 400, 120, {0, -20}, {0, 120 - bossY}, false},
        {240, 241, 106, {20, -20}, {310, -180}, false},     // boss left, player right
        {240, 300, 107, {20, -20}, {320, -30}, false},
        {240, 300, 214, {20, -20}, {310, 80}, false},
        {241, 240, 213, {20, -20}, {-320, -30}, true},      // boss right, player left
        {300, 100, 300, {20, -20}, {-310, 80}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "boss x " << c.bossX << ", player " << c.playerX << ", " << c.playerY);
        boss->setPosition(c.bossX, bossY);
        a->playerBalloon->setPosition(c.playerX, c.playerY);
        std::vector<ae::Node*> made = added(a, [&] { a->addCannonBall6c(boss); });
        ASSERT_EQ(made.size(), 1u);
        ae::Node* m = made[0];
        ae::RefPtr<ae::Node> keep(m);
        const float s = boss->scale();
        // The missile starts above the boss's centre by 62 of the boss's own units: at scale 0.75
        // that is 46.5, so y is 276.5.
        const ae::Vec2 start{c.bossX, bossY + 62 * s};
        EXPECT_EQ(m->position(), start);
        EXPECT_FLOAT_EQ(m->scale(), s / 4);
        EXPECT_EQ(m->zOrder(), boss->zOrder() + 2);
        EXPECT_EQ(static_cast<ae::Sprite*>(m)->isFlipX(), c.flipped);
        // Half of the 1 s flight, and still before the point where the missile can hurt the
        // balloon.
        frames(31);
        const ae::Vec2 mid = bezier(start, c.c1, {0, 0}, c.end, 0.5f);
        EXPECT_NEAR(m->x(), mid.x, 1e-2);
        EXPECT_NEAR(m->y(), mid.y, 1e-2);
        EXPECT_FALSE(listed(a->balloonHazards, m));
        // The 31 frames already run are taken off, so the check falls on the step counted from
        // launch.
        frames(stepOf(0.615) - 31);
        EXPECT_TRUE(listed(a->balloonHazards, m)) << "a hazard from 61.5 % of its flight";
        frames(stepOf(1.0) - stepOf(0.615));
        EXPECT_FALSE(onStage(m));
        // The node is off the stage by now but held by keep, so its last position can still be
        // compared with the end of the path.
        EXPECT_NEAR(m->x(), start.x + c.end.x, 1e-3);
        EXPECT_NEAR(m->y(), start.y + c.end.y, 1e-3);
    }
}

TEST_F(Area1Boss, PhaseThreeAt25RecentresLaysMinesAndNeverStrandsTheBoss) {
    Obstacles* boss = bossInFight();
    // Phase 2 is brought on first, so that there is a missile loop for phase 3 to stop.
    boss->hitPoints = 46;
    hitAndReturn(boss);
    frames(1);
    const ae::ActionHandle loop2 = a->bossLoop2;
    ASSERT_TRUE(running(loop2));
    boss->hitPoints = 26;
    hitAndReturn(boss);
    EXPECT_EQ(boss->hitPoints, 25);
    ASSERT_TRUE(listed(a->shootables, boss));
    // A shot hits again in the frame the boss came back, before its phase change runs: the phase's
    // stop of every action would drop that hit's way back.
    hit(boss);
    // Both the new hit and the pending phase change are handled in this frame. The boss must come
    // out of it unlisted but with its way back still to run, or it could not be shot again.
    frames(1);
    EXPECT_FALSE(running(loop2)) << "phase 3 stops the missile loop and the sway";
    EXPECT_FALSE(listed(a->shootables, boss));
    frames(stepOf(0.6));
    EXPECT_TRUE(listed(a->shootables, boss)) << "the hit's return runs again after the stop";

    // Re-centred and smaller in 2 s, mines from 2.3 s, the sway from 5 s.
    a->playerBalloon->setPosition(100, 160);
    // Times from here on count from the phase change, and stepOf(0.6) of them has already passed.
    frames(stepOf(2.0) - stepOf(0.6));
    EXPECT_EQ(boss->position(), ae::Vec2(240, 250));
    EXPECT_FLOAT_EQ(boss->scale(), 0.6f);
    for (ae::Node* cannon : boss->childrenWithTag(bossparts::kBoss1Cannon)) EXPECT_FLOAT_EQ(cannon->rotation(), 0);
    frames(stepOf(2.3) - stepOf(2.0));
    for (ae::Node* cannon : boss->childrenWithTag(bossparts::kBoss1Cannon)) {
        const bool flipped = static_cast<ae::Sprite*>(cannon)->isFlipX();
        // Mirrored cannons turn the opposite way, so the pair stays symmetrical.
        EXPECT_FLOAT_EQ(cannon->rotation(), flipped ? -40 : 40) << "the cannons turn after 2 s";
    }
    ASSERT_TRUE(running(a->bossLoop3));
    // The first bomb falls at once, then one a second.
    std::size_t bombs = 0;
    // Sixty-one frames reach from the first bomb to the one a second later. Other parts added to
    // the boss are ruled out by their picture.
    for (int i = 0; i < 61; ++i)
        for (ae::Node* part : added(boss, [] { frames(1); })) bombs += frameOf(part) == "minebomb.png";
    EXPECT_EQ(bombs, 2u);
}

TEST_F(Area1Boss, PhaseThreeSwayTakesItsSideFromThePlayerAtTheChange) {
    for (const float playerX : {240.0f, 241.0f}) {
        SCOPED_TRACE(testing::Message() << "player x " << playerX);
        restartEngine();
        Obstacles* boss = bossInFight();
        a->playerBalloon->setPosition(playerX, 160);
        boss->hitPoints = 25;
        // Marks the earlier steps as done, so that the check below applies phase 3 alone and the
        // test need not play the fight down to 25.
        a->bossStepsDone = 6; // phase 2 and the marks above 25 are behind it
        a->bossDamage(boss);
        frames(1); // the phase call
        // In the second round 241 becomes 239, which is across the midline. A sway that read the
        // player's position later than the change would go to the wrong side.
        a->playerBalloon->setPosition(480 - playerX, 160); // no longer counts
        frames(stepOf(5.0));
        // A player at 240 or less sends the boss to x 100, otherwise to 380. For 240 the stops
        // below are (240, 250), (380, 220), (240, 250), (100, 220), at 180 frames or 3 s a leg.
        const float sign = playerX <= 240 ? -1.0f : 1.0f;
        const float settledX = 240 + 140 * sign;
        EXPECT_NEAR(boss->x(), settledX, 1e-3);
        EXPECT_NEAR(boss->y(), 220, 1e-3);
        // Over to the other side and back, 30 up and down, 12 s a cycle.
        const ae::Vec2 stops[4] = {{240, 250}, {240 - 140 * sign, 220}, {240, 250}, {settledX, 220}};
        frames(1); // the sway starts in the frame after the arc ends
        for (const ae::Vec2& stop : stops) {
            frames(180);
            EXPECT_NEAR(boss->x(), stop.x, 0.05);
            EXPECT_NEAR(boss->y(), stop.y, 0.05);
        }
    }
}

TEST_F(Area1Boss, PhasesInOneCheckAllApplyInOrder) {
    // A blast during the entry can bring the boss below both thresholds before its first phase.
    enterQuiet();
    // Takes the fire away as it would be before a normal entry, so that finding it given back
    // below means something.
    a->stopPlayerFire();
    Obstacles* boss = callBoss();
    // Well inside the 10 s entry: phase 1 has not run and the boss is not yet shootable.
    frames(100);
    boss->hitPoints = 26;
    hitAndReturn(boss);
    EXPECT_EQ(boss->hitPoints, 25);
    EXPECT_TRUE(listed(a->shootables, boss)) << "the return makes it shootable";
    // One check at 25 finds both thresholds passed. The order matters: phase 3 has to come last,
    // because its stop of all actions is what ends the loop phase 2 has just started.
    frames(1); // phase 2, then phase 3
    EXPECT_FALSE(running(a->bossLoop2)) << "phase 3's stop also ends what phase 2 started";
    EXPECT_FALSE(a->fireStopped) << "cut short in its entry, the boss still gives the fire back";
    EXPECT_EQ(a->bossPhase, 3);
    // Every mark above 25 shows: the pictures, three smokes and a fire.
    EXPECT_EQ(frameOf(boss), "boss1_2.png");
    EXPECT_EQ(marksOn(boss), 3u);
    frames(stepOf(2.3));
    EXPECT_TRUE(running(a->bossLoop3));
    EXPECT_FALSE(running(a->bossLoop1)) << "phase 1's loop never starts after a later phase";
    // Carries the clock past the 10 s at which the interrupted entry would have started phase 1.
    frames(600);
    EXPECT_FALSE(running(a->bossLoop1));
}

TEST_F(Area1Boss, MinesFallFromTheBossAndApproachOnAGroundLane) {
    Obstacles* boss = bossInFight();
    // A still boss at the pose of phase 3, with no loop of its own laying further bombs.
    boss->stopAllActions();
    boss->setScale(0.6f);
    boss->setPosition(240, 250);
    std::vector<ae::Node*> bombs = added(boss, [&] { a->addMineBomb(); });
    ASSERT_EQ(bombs.size(), 1u);
    ae::Node* bomb = bombs[0];
    ae::RefPtr<ae::Node> keepBomb(bomb);
    EXPECT_EQ(frameOf(bomb), "minebomb.png");
    EXPECT_FLOAT_EQ(bomb->scale(), 0.7f);
    EXPECT_EQ(bomb->zOrder(), -1);
    const ae::Size sz = boss->contentSize();
    // The bomb is a child of the boss, so its place is given in the boss's unscaled content: the
    // centre, 50 lower.
    EXPECT_EQ(bomb->position(), ae::Vec2(sz.width / 2, sz.height / 2 - 50));
    // Read before the mine exists. The mine takes the number after the count goes up, so from 7
    // both the mine and the scene's counter would show 8.
    const int serial = a->spawnSerial;
    std::vector<ae::Node*> mines;
    // Goes frame by frame to show that no mine appears before the bomb's 0.6 s are over and that
    // exactly one does on that step.
    for (long n = 1; n <= stepOf(0.6); ++n) {
        for (ae::Node* m : added(a->groundLayer, [] { frames(1); })) mines.push_back(m);
        if (n < stepOf(0.6)) {
            EXPECT_TRUE(mines.empty());
        }
    }
    EXPECT_FALSE(onStage(bomb));
    EXPECT_FLOAT_EQ(bomb->rotation(), 180);
    ASSERT_EQ(mines.size(), 1u);
    Obstacles* mine = asObject(mines[0]);
    ae::RefPtr<ae::Node> keep(mine);
    EXPECT_EQ(mine->kindName(), "Mine");
    EXPECT_EQ(mine->tag(), tagLive);
    EXPECT_EQ(mine->zOrder(), -4);
    EXPECT_FLOAT_EQ(mine->scale(), 0.1f);
    EXPECT_TRUE(listed(a->blastables, mine));
    EXPECT_EQ(mine->dropSerial, serial + 1);
    EXPECT_EQ(a->spawnSerial, serial + 1);

    // -1 means not seen yet, and each variable keeps the first frame its event was seen in. The
    // limit of 400 frames ends the loop even if the mine stays on stage.
    long shootable = -1, hazard = -1, gone = -1;
    for (long n = 1; n <= 400 && gone < 0; ++n) {
        frames(1);
        if (listed(a->shootables, mine) && shootable < 0) shootable = n;
        if (listed(a->balloonHazards, mine) && hazard < 0) hazard = n;
        if (!onStage(mine)) gone = n;
    }
    EXPECT_EQ(shootable, stepOf(1.6268));
    EXPECT_EQ(hazard, stepOf(3.0) + stepOf(0.2)) << "only its blast is a hazard, 0.2 s after it goes off";
    EXPECT_EQ(gone, stepOf(3.0) + stepOf(0.4)) << "the blast's four frames end it";
    EXPECT_FALSE(listed(a->balloonHazards, mine));
}

TEST_F(Area1Boss, AShotMineNeverBlowsUpAndNothingIsLaidWhileLeaving) {
    enterQuiet();
    std::vector<ae::Node*> mines = added(a->groundLayer, [&] { a->addMovingMines(); });
    ASSERT_EQ(mines.size(), 1u);
    ae::RefPtr<ae::Node> keep(mines[0]);
    // The tag of a mine that has been shot, set by hand. It is put on while the mine is still
    // approaching, before its 3 s are up.
    mines[0]->setTag(tagSpent);
    // The log of audio calls serves as the witness: an unchanged length means that no blast was
    // heard.
    const std::size_t sounds = ae::AudioEngine::instance().calls().size();
    // An exploding mine would be a hazard 0.2 s after the 3 s and gone after 0.4 s. Thirty more
    // frames cover both.
    frames(stepOf(3.0) + 30);
    EXPECT_EQ(ae::AudioEngine::instance().calls().size(), sounds);
    EXPECT_FALSE(listed(a->balloonHazards, mines[0]));
    EXPECT_TRUE(onStage(mines[0])) << "it flies on as a wreck would";

    a->leavingScene = true;
    EXPECT_TRUE(added(a->groundLayer, [&] { a->addMovingMines(); }).empty());
    // The flag is lifted just for the call, so that a mine exists, and is set again while it
    // approaches. This shows that leaving is checked when the mine is due to go off as well as
    // when it is laid.
    std::vector<ae::Node*> live = added(a->groundLayer, [&] {
        a->leavingScene = false;
        a->addMovingMines();
        a->leavingScene = true;
    });
    ASSERT_EQ(live.size(), 1u);
    ae::RefPtr<ae::Node> keepLive(live[0]);
    frames(stepOf(3.0) + 30);
    EXPECT_TRUE(onStage(live[0])) << "no blast once the scene is being left";
    EXPECT_FALSE(listed(a->balloonHazards, live[0]));
}

TEST_F(Area1Boss, DeathChainSixBlastsASecondApartThenTheResult) {
    Obstacles* boss = bossInFight();
    // Copied because the boss has left the scene by the time the result shows.
    const ae::Vec2 at = boss->position();
    killBoss(boss);
    const float s = boss->scale();
    // Relative to the boss and in firing order: with the boss at (240, 230) the first blast is at
    // (170, 245).
    const ae::Vec2 offsets[6] = {{-70, 15}, {70, 15}, {0, -30}, {-40, 40}, {40, 40}, {10, 10}};
    std::vector<long> when;
    int step = 0;
    // Stops with the result; the limit of 600 frames is for a chain that does not finish.
    for (long n = 1; n <= 600 && !a->runOver; ++n) {
        for (ae::Node* e : added(a, [] { frames(1); })) {
            // rfind from position 0 tests for a prefix, so other nodes added during the chain are
            // not counted as blasts.
            if (frameOf(e).rfind("explo_c", 0) != 0) continue;
            SCOPED_TRACE(testing::Message() << "blast " << step + 1);
            when.push_back(n);
            EXPECT_EQ(e->position(), at + offsets[step]);
            // The first five are 0.2 smaller than the boss, 0.55 at its scale of 0.75; the last is
            // full size.
            EXPECT_FLOAT_EQ(e->scale(), step < 5 ? s - 0.2f : 1.0f);
            EXPECT_EQ(e->zOrder(), boss->zOrder() + 1);
            EXPECT_EQ(e->tag(), tagExplosion);
            EXPECT_TRUE(listed(a->sceneNodes, e));
            ++step;
            // The scene counts from 1 and has already moved on: after the first blast step is 1
            // and the scene's counter 2.
            EXPECT_EQ(a->bossExplosionStep, step + 1);
        }
        // The sixth blast: 180 frames of delay and five gaps of 60. The boss is hidden here but
        // stays on stage until the result.
        if (n == 480) {
            EXPECT_FALSE(boss->isVisible()) << "hidden with the last blast";
            EXPECT_TRUE(onStage(boss));
        }
        if (a->runOver) {
            EXPECT_EQ(n, 480 + stepOf(0.5)) << "the result comes half a second after the last blast";
            EXPECT_EQ(a->bossNode.get(), nullptr) << "the boss has gone in the same step";
        }
    }
    EXPECT_EQ(when, (std::vector<long>{180, 240, 300, 360, 420, 480}));
    EXPECT_TRUE(a->runOver);
    EXPECT_NE(a->resultPanel1, nullptr);
    // The win opens area 2; the loss in the next test must leave it closed.
    EXPECT_TRUE(store().getBool(keys::areaUnlock(2), false));
    EXPECT_FALSE(a->isScheduled("bossExplosion"));
    std::size_t booms = 0;
    for (const std::string& call : ae::AudioEngine::instance().calls()) booms += call == "sfx \"boss_explosion.mp3\"";
    EXPECT_EQ(booms, 6u);
}

TEST_F(Area1Boss, WithoutABossTheRunEndsAsALoss) {
    enterQuiet();
    // Without its sheet the boss's root frame cannot be found, so its factory returns null. The
    // sheet is put back right after the call, before any frame runs.
    ae::SpriteFrameCache::instance().removeSpriteFramesFromFile("Obstacle1Elems.plist");
    EXPECT_TRUE(added(a, [&] { a->addBoss(); }).empty());
    ASSERT_TRUE(ae::SpriteFrameCache::instance().addSpriteFramesWithFile("Obstacle1Elems.plist"));
    EXPECT_EQ(a->gameStatus, "go");
    EXPECT_EQ(store().getString(keys::Result, ""), "go");
    // The end comes through a short delay and not inside addBoss, so the frames until then are
    // counted.
    EXPECT_EQ(stepsUntil([&] { return a->runOver; }), stepOf(0.35));
    EXPECT_FALSE(store().getBool(keys::areaUnlock(2), false));
}

TEST_F(Area1Boss, WithoutAMiniBossTheBossFollowsAtOnce) {
    enterQuiet();
    ae::SpriteFrameCache::instance().removeSpriteFramesFromFile("Obstacle1Elems.plist");
    EXPECT_TRUE(added(a, [&] { a->addMiniBoss(); }).empty());
    ASSERT_TRUE(ae::SpriteFrameCache::instance().addSpriteFramesWithFile("Obstacle1Elems.plist"));
    // With no mini-boss to kill, the scene goes on as if it had just died: the fire and the
    // buttons are off until the boss's phase 1 gives them back.
    EXPECT_TRUE(a->fireStopped) << "its kill steps ran";
    EXPECT_FALSE(a->shieldMenu->isEnabled());
    // The boss is called by the same scene 2.5 s later, with no further call from the test.
    EXPECT_EQ(stepsUntil([&] { return a->bossNode.get() != nullptr; }), stepOf(2.5));
}

TEST_F(Area1Boss, NothingEntersOnceTheResultShows) {
    enterQuiet();
    // Set by hand, with no result panel built: the flag alone must keep both entries out.
    a->runOver = true;
    EXPECT_TRUE(added(a, [&] {
                    a->addMiniBoss();
                    a->addBoss();
                }).empty());
    EXPECT_EQ(a->bossNode.get(), nullptr);
}

} // namespace
} // namespace game::test
