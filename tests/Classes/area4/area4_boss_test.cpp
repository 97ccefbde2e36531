// Area 4's fights on the frame clock: the mini-boss's entry, sway, volleys and marks; the boss that
// rises from behind the ground while the ground holds still, unfolds and fights in three phases,
// each begun exactly once; the gun's swing and the ground blasts of the last phase with its
// crates; and the death chain into the result that opens area 5.
#include "tests/Classes/area4/Area4Test.h"

#include "Classes/Obstacles/Bosses.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/input/Input.h"

#include <cmath>

namespace game::test {
namespace {

// Drives area 4's mini-boss and boss frame by frame and compares positions, actions, list
// membership and phase state with fixed numbers. The helpers build on one another: quiet()
// prepares the scene, callBoss() adds the boss, bossInFight() plays its whole entry, and
// damageAt() then moves it to a later phase. Time passes only through frames() and the helpers
// that call it, so a test has to count the frames they use when it works out when something is
// due. Objects are reached through raw pointers into the scene; where a test reads one after its
// removal, it holds a RefPtr to it.
class Area4Boss : public Area4Test {
protected:
    // The pose is set after enterQuiet(), on the scene that call leaves in `a`, so a test that
    // restarts the engine has to come through here again.
    Area4Scene* quiet() {
        enterQuiet();
        a->balloonPose = 6;
        return a;
    }
    // Reads the boss back from the scene's bossNode, so it hands out the same object that the
    // scene itself drives.
    Obstacles* callBoss() {
        a->addBoss();
        return asObject(a->bossNode.get());
    }
    // A boss that has risen and fights (its first phase from the step of 10.5 s).
    Obstacles* bossInFight() {
        quiet();
        a->stopPlayerFire(); // as the mini-boss's death leaves it
        Obstacles* boss = callBoss();
        frames(stepOf(10.5));
        EXPECT_TRUE(listed(a->shootables, boss));
        return boss;
    }
    // The enemy shots that a frame adds to the scene.
    std::vector<ae::RefPtr<Obstacles>> shotsOfNextFrame() {
        std::vector<ae::RefPtr<Obstacles>> out;
        for (ae::Node* n : added(a, [] { frames(1); }))
            if (kindOf(n) == "ObstacleProjectiles") out.emplace_back(asObject(n));
        return out;
    }
    // Enemy shots over `n` frames, by the frame they came in.
    std::vector<std::pair<long, ae::RefPtr<Obstacles>>> shotsOver(long n) {
        std::vector<std::pair<long, ae::RefPtr<Obstacles>>> out;
        for (long i = 1; i <= n; ++i)
            for (ae::RefPtr<Obstacles>& s : shotsOfNextFrame()) out.emplace_back(i, s);
        return out;
    }
    // The boss's damage check at a hit-point count.
    void damageAt(Obstacles* boss, int hitPoints) {
        boss->hitPoints = hitPoints;
        a->bossDamage(boss);
        frames(1);
    }
};

TEST_F(Area4Boss, TheMiniBossFliesInSwaysAndDropsFourBallsEveryTwoSeconds) {
    quiet();
    Obstacles* m = nullptr;
    for (ae::Node* n : added(a, [&] { a->addMiniBoss(); }))
        if (kindOf(n) == "MiniBoss4") m = asObject(n);
    ASSERT_NE(m, nullptr);
    ae::RefPtr<Obstacles> keep(m);
    EXPECT_EQ(m->position(), ae::Vec2(m->contentSize().width / 2 + 480, 320));
    EXPECT_FLOAT_EQ(m->scale(), 0.6f);
    EXPECT_EQ(m->zOrder(), 0);
    EXPECT_EQ(m->tag(), tagLive);
    EXPECT_TRUE(listed(a->sceneNodes, m));
    EXPECT_TRUE(listed(a->blastables, m)) << "the blast reaches it from the start";
    EXPECT_FALSE(listed(a->shootables, m));

    // Stopping one frame short of the arrival and then playing a single frame pins the exact frame
    // in which the mini-boss joins the shootables; a check after the full 2 s would also accept an
    // early entry.
    frames(stepOf(2.0) - 1);
    EXPECT_EQ(a->scoreShadow->position(), ae::Vec2(320, 256)) << "the HUD made room";
    EXPECT_EQ(a->bossBarFrame->position(), ae::Vec2(395, 298));
    EXPECT_FALSE(listed(a->shootables, m));
    frames(1);
    EXPECT_EQ(m->position(), ae::Vec2(400, 220));
    EXPECT_TRUE(listed(a->shootables, m)) << "shootable on arrival";
    // The first volley at the loop's first step.
    std::vector<ae::RefPtr<Obstacles>> volley = shotsOfNextFrame();
    ASSERT_EQ(volley.size(), 4u);
    // Offsets from the mini-boss's centre before scaling. At (400, 220) and scale 0.6 the first
    // muzzle is 400 - 67.2 = 332.8 across and 220 - 10.8 = 209.2 up.
    const ae::Vec2 muzzles[4] = {{-112, -18}, {112, -18}, {-45, -22}, {45, -22}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(volley[i]->position(), ae::Vec2(400 + muzzles[i].x * 0.6f, 220 + muzzles[i].y * 0.6f));
        EXPECT_FLOAT_EQ(volley[i]->scale(), 0.6f / 10);
        EXPECT_EQ(volley[i]->zOrder(), 1);
    }
    // Straight down through the screen in 1 s; the next volley 2 s later.
    const ae::Vec2 from = volley[0]->position();
    const auto later = shotsOver(ae::framesFor(2.0));
    // Exactly four shots in the window, the earliest in its last frame, means that the whole
    // second volley came in that one frame and nothing came between the two.
    ASSERT_EQ(later.size(), 4u);
    EXPECT_EQ(later[0].first, ae::framesFor(2.0)) << "every 2 s";
    EXPECT_NEAR(volley[0]->x(), from.x, 1e-3);
    EXPECT_NEAR(volley[0]->y(), from.y - 320, 1e-3);

    // The sway, from its first step with the first volley: over to (240, 255), (80, 220),
    // (240, 255) and back to (400, 220), 20 s a cycle.
    long sinceSway = 1 + ae::framesFor(2.0);
    const ae::Vec2 stops[4] = {{240, 255}, {80, 220}, {240, 255}, {400, 220}};
    for (int k = 1; k <= 4; ++k) {
        const long due = 1 + ae::framesFor(5.0 * k);
        frames(due - sinceSway);
        sinceSway = due;
        EXPECT_NEAR(m->x(), stops[k - 1].x, 0.01);
        EXPECT_NEAR(m->y(), stops[k - 1].y, 0.01);
    }
}

TEST_F(Area4Boss, TheMiniBossShowsNoMarkBefore27AndEachMarkOnce) {
    quiet();
    a->addMiniBoss();
    Obstacles* m = nullptr;
    for (ae::Node* n : a->children())
        if (kindOf(n) == "MiniBoss4") m = asObject(n);
    ASSERT_NE(m, nullptr);
    const struct {
        int hitPoints;
        std::size_t marks;
        const char* look;
    } steps[] = {{34, 0, "balloobstacle5_1.png"}, {28, 0, "balloobstacle5_1.png"}, {27, 0, "balloobstacle5_2.png"},
                 {26, 0, "balloobstacle5_2.png"}, {25, 1, "balloobstacle5_2.png"}, {25, 1, "balloobstacle5_2.png"},
                 {16, 3, "balloobstacle5_2.png"}, {4, 7, "balloobstacle5_2.png"},  {1, 7, "balloobstacle5_2.png"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.hitPoints);
        m->hitPoints = s.hitPoints;
        a->obstacleDamage(m);
        frames(1);
        EXPECT_EQ(marksOn(m), s.marks);
        EXPECT_EQ(frameOf(m), s.look);
    }
    // The first smoke at (70, 2) from the centre, at 0.8.
    for (ae::Node* part : m->children())
        if (frameOf(part).rfind("smoke_fx", 0) == 0) {
            EXPECT_EQ(part->position(), ae::Vec2(m->contentSize().width / 2 + 70, m->contentSize().height / 2 + 2));
            EXPECT_FLOAT_EQ(part->scale(), 0.8f);
            break;
        }
}

TEST_F(Area4Boss, TheBossRisesFromBehindTheGroundWhileTheGroundHoldsStill) {
    // Shields get a stock while missiles are left alone; the two button checks at the end of the
    // entry rely on this difference.
    store().setInt(keys::PowerShield, 2);
    quiet();
    a->setAccelerometerEnabled(true);
    // Starts the ground off its rest place and tilted, otherwise its return to (240, 80) would
    // prove nothing. The layer and its mirror are set apart in opposite directions, by (60, 2) and
    // (-60, -2).
    a->groundLayer->setPosition(300, 82);
    a->groundMirror->setPosition(180, 78);
    a->groundLayer->setRotation(4);
    a->stopPlayerFire();
    Obstacles* boss = callBoss();
    ASSERT_NE(boss, nullptr);
    ae::RefPtr<Obstacles> keep(boss);
    EXPECT_TRUE(a->bossEntering);
    EXPECT_EQ(boss->kindName, "Boss4");
    EXPECT_EQ(boss->position(), ae::Vec2(240, 20));
    EXPECT_FLOAT_EQ(boss->scale(), 0.1f);
    EXPECT_EQ(boss->zOrder(), -10) << "behind the ground";
    EXPECT_LT(boss->zOrder(), a->groundLayer->zOrder());
    // During the entry the boss carries the explosion tag instead of the live one and is missing
    // from the shootables, yet it is already among the blastables.
    EXPECT_EQ(boss->tag(), tagExplosion);
    EXPECT_TRUE(listed(a->sceneNodes, boss));
    EXPECT_TRUE(listed(a->blastables, boss));
    EXPECT_FALSE(listed(a->shootables, boss));
    EXPECT_EQ(ae::AudioEngine::instance().currentMusic(), "BigBossBGMusic.mp3");
    EXPECT_TRUE(a->isScheduled("updateLifeBar"));

    // The ground comes back level and centred in 0.3 s, and tilting leaves it there.
    frames(stepOf(0.3));
    EXPECT_EQ(a->groundLayer->position(), ae::Vec2(240, 80));
    EXPECT_EQ(a->groundMirror->position(), ae::Vec2(240, 80));
    EXPECT_FLOAT_EQ(a->groundLayer->rotation(), 0);
    // The tilt stays set for the rest of the test. The far hills moving under it shows that the
    // input arrives, so a ground at rest is being held on purpose and is not just missing a
    // sample.
    ae::Input::instance().setTilt({0.4, -0.2, 0, 0});
    frames(30);
    EXPECT_EQ(a->groundLayer->position(), ae::Vec2(240, 80));
    EXPECT_NE(a->farLayer->x(), 240) << "the far hills steer on";
    // Counts frames since addBoss(). to() takes a step on that same clock and plays the
    // difference, so its steps have to be given in rising order.
    long now = stepOf(0.3) + 30;
    auto to = [&now](long step) {
        frames(step - now);
        now = step;
    };

    std::vector<ae::Node*> rotors = boss->childrenWithTag(bossparts::kBoss4Rotor);
    std::vector<ae::Node*> fires = boss->childrenWithTag(bossparts::kBoss4Fire);
    ASSERT_EQ(rotors.size(), 2u);
    ASSERT_EQ(fires.size(), 2u);
    to(stepOf(7.0));
    EXPECT_EQ(boss->position(), ae::Vec2(240, 145));
    to(stepOf(8.0));
    EXPECT_FLOAT_EQ(boss->scale(), 0.4f);
    // Only the size of the angle is checked here, so either direction of folding passes; the two
    // rotors are compared with 0 once unfolded.
    EXPECT_FLOAT_EQ(std::fabs(rotors[0]->rotation()), 90) << "folded until 8 s";
    EXPECT_EQ(fires[0]->opacity(), 0);
    // The frame before the change still shows the old depth of -10. The move in front of the
    // ground, the unfolding and the lit fires are all checked in the one frame that follows.
    to(stepOf(8.5) - 1);
    EXPECT_EQ(boss->zOrder(), -10);
    to(stepOf(8.5));
    EXPECT_EQ(boss->zOrder(), a->groundLayer->zOrder() + 1) << "in front of the ground";
    EXPECT_FLOAT_EQ(rotors[0]->rotation(), 0);
    EXPECT_FLOAT_EQ(rotors[1]->rotation(), 0);
    EXPECT_EQ(fires[1]->opacity(), 255);
    EXPECT_EQ(boss->position(), ae::Vec2(240, 145)) << "it waited";
    to(stepOf(10.5) - 1);
    EXPECT_FALSE(listed(a->shootables, boss));
    EXPECT_TRUE(a->bossEntering);
    EXPECT_EQ(a->groundLayer->position(), ae::Vec2(240, 80));
    to(stepOf(10.5));
    EXPECT_EQ(boss->position(), ae::Vec2(240, 220));
    EXPECT_FLOAT_EQ(boss->scale(), 0.65f);
    EXPECT_TRUE(listed(a->shootables, boss));
    EXPECT_FALSE(a->bossEntering);
    EXPECT_EQ(a->bossPhase, 1);
    EXPECT_TRUE(running(a->bossLoop1));
    EXPECT_FALSE(a->fireStopped);
    EXPECT_TRUE(a->isScheduled("addProjectile")) << "the fire starts again in the phase's own frame";
    EXPECT_TRUE(a->shieldMenu->isEnabled()) << "a stocked button comes back";
    EXPECT_FALSE(a->missileMenu->isEnabled()) << "an empty one stays off";
    // The next sample steers the ground again.
    frames(1);
    EXPECT_NE(a->groundLayer->position(), ae::Vec2(240, 80));
}

TEST_F(Area4Boss, PhaseOneLobsTwoBallsEvery1Point5sAndBobs) {
    Obstacles* boss = bossInFight();
    const ae::Vec2 rest = boss->position();
    // Up 10 points in 0.8 s and down again.
    frames(stepOf(0.8));
    EXPECT_NEAR(boss->y(), rest.y + 10, 1e-3);
    // Together with the frames already played for the bob and the one inside shotsOfNextFrame(),
    // this adds up to stepOf(1.5) from the start of the phase.
    frames(stepOf(1.5) - stepOf(0.8) - 1);
    std::vector<ae::RefPtr<Obstacles>> pair = shotsOfNextFrame();
    ASSERT_EQ(pair.size(), 2u) << "the first pair 1.5 s into the phase";
    const float s = boss->scale();
    // Muzzles scale with the boss but the flight does not. At scale 0.65 the left ball starts at
    // 240 - 55.25 = 184.75 and ends 40 further left, at 144.75; the right one starts at 297.2 and
    // ends at 337.2, so the pair spreads.
    const struct {
        ae::Vec2 muzzle, end;
    } balls[2] = {{{-85, -13}, {-40, -320}}, {{88, -13}, {40, -320}}};
    std::vector<ae::Vec2> from;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Obstacles* ball = pair[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(frameOf(ball), "cannonball.png");
        EXPECT_FLOAT_EQ(ball->scale(), s / 2.5f);
        EXPECT_EQ(ball->zOrder(), 1);
        EXPECT_EQ(ball->tag(), tagLive);
        EXPECT_FLOAT_EQ(ball->x(), 240 + balls[i].muzzle.x * s);
        // The bob steps after the fire loop in the same frame.
        EXPECT_NEAR(ball->y(), boss->y() + balls[i].muzzle.y * s, 0.3);
        from.push_back(ball->position());
    }
    const Track t = track(pair[0].get(), 100);
    EXPECT_EQ(t.hazard, stepOf(0.5));
    EXPECT_EQ(t.gone, stepOf(1.0));
    for (int i = 0; i < 2; ++i) {
        Obstacles* ball = pair[static_cast<std::size_t>(i)].get();
        EXPECT_NEAR(ball->x(), from[static_cast<std::size_t>(i)].x + balls[i].end.x, 1e-3);
        EXPECT_NEAR(ball->y(), from[static_cast<std::size_t>(i)].y + balls[i].end.y, 1e-3);
    }
    const auto next = shotsOver(40);
    ASSERT_EQ(next.size(), 2u);
    // track() has used stepOf(1.0) frames up to the ball's removal, so the next pair is due after
    // what remains of the 1.5 s. The window of 40 frames is long enough for that pair and too
    // short for another.
    EXPECT_EQ(next[0].first, ae::framesFor(1.5) - stepOf(1.0)) << "every 1.5 s";
}

TEST_F(Area4Boss, PhasesBeginOnceEachAtTheirCountsAndTogetherWhenOneCheckSeesBoth) {
    {
        Obstacles* boss = bossInFight();
        damageAt(boss, 41);
        EXPECT_EQ(a->bossPhase, 1);
        damageAt(boss, 40);
        EXPECT_EQ(a->bossPhase, 2);
        EXPECT_FALSE(running(a->bossLoop1));
        EXPECT_TRUE(running(a->bossLoop2));
        // The handle identifies the running loop. If a later check began the phase again, the
        // scene would hold a new handle and the comparison would fail.
        const ae::ActionHandle loop2 = a->bossLoop2;
        damageAt(boss, 40);
        damageAt(boss, 39);
        EXPECT_EQ(a->bossLoop2, loop2) << "phase 2 begins once";
        damageAt(boss, 20);
        EXPECT_EQ(a->bossPhase, 3);
        EXPECT_FALSE(running(a->bossLoop2));
        EXPECT_TRUE(running(a->bossLoop3));
        const ae::ActionHandle loop3 = a->bossLoop3;
        damageAt(boss, 20);
        damageAt(boss, 5);
        EXPECT_EQ(a->bossLoop3, loop3) << "phase 3 begins once";
        EXPECT_EQ(marksOn(boss), 7u) << "every mark down to 7 once";
        EXPECT_EQ(frameOf(boss), "boss4_2.png");
    }
    // A check that finds 19 left runs both changes, the second after the first.
    restartEngine();
    Obstacles* boss = bossInFight();
    // One check passes both 40 and 20. Phase three has to end up alone: if loop 1 or 2 were left
    // running, the boss would fire the shots of two phases at once.
    damageAt(boss, 19);
    EXPECT_EQ(a->bossPhase, 3);
    EXPECT_FALSE(running(a->bossLoop1));
    EXPECT_FALSE(running(a->bossLoop2));
    EXPECT_TRUE(running(a->bossLoop3));
    EXPECT_EQ(marksOn(boss), 5u);
}

TEST_F(Area4Boss, PhaseTwoAimsMissilePairsAtThePlayersBand) {
    // The player's height picks the climb or drop: 106 gives -180, 150 gives -30, 214 and 250 give
    // 80. The side turns between 241, which sends the pair right, and 240, which sends it left.
    // The mirrored picture has a limit of its own: 210 is still unmirrored and 209 is mirrored.
    const struct {
        ae::Vec2 player;
        bool mirrored;
        ae::Vec2 end; // of the first missile; the second lands 40 further right
    } cases[] = {{{300, 106}, false, {310, -180}}, {{300, 150}, false, {320, -30}}, {{241, 214}, false, {310, 80}},
                 {{240, 150}, false, {-320, -30}}, {{210, 150}, false, {-320, -30}}, {{209, 150}, true, {-320, -30}},
                 {{100, 250}, true, {-310, 80}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "player at (" << c.player.x << ", " << c.player.y << ")");
        // Each player position needs a boss that has not yet entered phase two, since that phase
        // begins only once per fight.
        restartEngine();
        Obstacles* boss = bossInFight();
        a->playerBalloon->setPosition(c.player);
        damageAt(boss, 40);
        boss->stopAllActions(); // held still for the sums; the loop runs again below
        boss->setPosition(240, 220);
        // Stopping all actions also ended the scene's own loop, so the 1.25 s here is this test's
        // period. The checks that follow cover where the missiles start, how they look and where
        // they go, not how often the scene fires them.
        a->bossLoop2 = boss->runAction(ae::RepeatForever::create(ae::Sequence::create(
            {ae::Delay::create(1.25), ae::CallFunc::create(std::function<void(ae::Node*)>(
                                          [this](ae::Node* n) { a->addCannonBall6b(n); }))})));
        frames(stepOf(1.25) - 1);
        std::vector<ae::RefPtr<Obstacles>> pair = shotsOfNextFrame();
        ASSERT_EQ(pair.size(), 2u);
        const float s = boss->scale();
        const ae::Vec2 muzzles[2] = {{-20, 45}, {25, 45}};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            Obstacles* m = pair[static_cast<std::size_t>(i)].get();
            EXPECT_EQ(frameOf(m), "missile.png");
            EXPECT_FLOAT_EQ(m->scale(), s / 6);
            EXPECT_EQ(m->zOrder(), boss->zOrder() + 5);
            EXPECT_EQ(m->isFlipX(), c.mirrored);
            EXPECT_EQ(m->position(), ae::Vec2(240 + muzzles[i].x * s, 220 + muzzles[i].y * s));
        }
        const ae::Vec2 from0 = pair[0]->position(), from1 = pair[1]->position();
        // Following the second missile to its end also finishes the first, which left in the same
        // frame. The ends are offsets from the muzzles: the first starts at x = 240 - 13 = 227 and
        // with 310 ends at 537, past the right edge.
        const Track t = track(pair[1].get(), 100);
        EXPECT_EQ(t.hazard, stepOf(0.615));
        EXPECT_EQ(t.gone, stepOf(1.0));
        EXPECT_NEAR(pair[0]->x(), from0.x + c.end.x, 0.01);
        EXPECT_NEAR(pair[0]->y(), from0.y + c.end.y, 0.01);
        EXPECT_NEAR(pair[1]->x(), from1.x + c.end.x + 40, 0.01);
    }
}

TEST_F(Area4Boss, PhaseThreeSwingsTheGunAndBlastsFourGroundPointsInTurn) {
    Obstacles* boss = bossInFight();
    damageAt(boss, 20);
    ASSERT_EQ(a->bossPhase, 3);
    EXPECT_EQ(a->shotHitMode, 1) << "until the first ground blast";
    ae::Node* gun = boss->getChildByTag(bossparts::kBoss4Gun);
    ASSERT_NE(gun, nullptr);

    // The gun turns to 50 degrees for the left point and -50 for the right. The flight takes 0.5 s
    // to the outer points and 0.6 s to the middle, which comes up twice in a round of four.
    const ae::Vec2 targets[4] = {{50, 50}, {240, 50}, {430, 50}, {240, 50}};
    const float angles[4] = {50, 0, -50, 0};
    const double times[4] = {0.5, 0.6, 0.5, 0.6};
    long now = 0;
    for (int shot = 0; shot < 8; ++shot) {
        SCOPED_TRACE(testing::Message() << "shot " << shot + 1);
        const int k = shot % 4;
        // 1.4 s into the phase, then every 1.6 s, as each turn's recoil squash ends.
        const long due = stepOf(1.4) + ae::framesFor(1.6) * shot;
        frames(due - 1 - now);
        std::vector<ae::RefPtr<Obstacles>> balls;
        for (ae::RefPtr<Obstacles>& b : shotsOfNextFrame())
            if (frameOf(b.get()) == "cannonball.png") balls.push_back(b);
        now = due;
        ASSERT_EQ(balls.size(), 1u);
        EXPECT_NEAR(gun->rotation(), angles[k], 1e-3);
        EXPECT_NEAR(gun->scaleY(), 0.9f, 1e-3);
        EXPECT_EQ(a->shotHitMode, 2);
        // After a shot bossGun already names the next turn: 2, 3 and 4 after the first three
        // shots, then 1 again after the fourth.
        EXPECT_EQ(a->bossGun, k == 3 ? 1 : k + 2);
        Obstacles* ball = balls[0].get();
        EXPECT_FLOAT_EQ(ball->scale(), boss->scale() / 1.5f);
        EXPECT_FALSE(listed(a->balloonHazards, ball)) << "no hazard in flight";
        // The first round follows each ball to its burst; the second only shows that the cycle
        // repeats with the same angles and timing.
        if (shot >= 4) continue;
        // It lands on its point and bursts there; a hazard from 0.2 s to 0.4 s of the burst.
        const long land = stepOf(times[k]);
        frames(land);
        EXPECT_EQ(ball->position(), targets[k]);
        EXPECT_FLOAT_EQ(ball->rotation(), 0);
        EXPECT_FALSE(listed(a->balloonHazards, ball));
        frames(stepOf(0.2));
        EXPECT_TRUE(listed(a->balloonHazards, ball));
        EXPECT_NEAR(ball->y(), targets[k].y + 10, 1e-3);
        frames(stepOf(0.4) - stepOf(0.2) - 1);
        EXPECT_TRUE(listed(a->balloonHazards, ball));
        frames(1);
        // Adds the frames spent on the landing and the burst. The longest case takes 0.6 + 0.4 =
        // 1.0 s, which ends before the next shot 1.6 s after the last, so the wait at the top of
        // the loop stays positive.
        now += land + stepOf(0.4);
        EXPECT_FALSE(listed(a->balloonHazards, ball));
        EXPECT_FALSE(onStage(ball));
    }
}

TEST_F(Area4Boss, CratesFallBehindTheGroundEverySecondAndRollInOnTheLanes) {
    Obstacles* boss = bossInFight();
    damageAt(boss, 20);
    std::vector<ae::RefPtr<ae::Node>> falling;
    for (ae::Node* n : added(a, [] { frames(1); }))
        if (frameOf(n) == "box.png") falling.emplace_back(n);
    ASSERT_EQ(falling.size(), 1u) << "the first crate falls at once";
    ae::Node* box = falling[0].get();
    EXPECT_EQ(box->zOrder(), -10);
    EXPECT_FLOAT_EQ(box->scale(), 0.5f);
    EXPECT_TRUE(listed(a->sceneNodes, box)) << "the pause freezes it";
    const ae::Vec2 from = box->position();

    // Taken while the crate is still falling, so the checks below show that the serial goes up on
    // landing and that the wave count, which drives the spawn steps, stays the same.
    const int serial = a->spawnSerial, wave = a->waveCount;
    std::vector<ae::RefPtr<Obstacles>> crates;
    // The falling box is a child of the scene, while the crate that rolls in is a new object on
    // the ground layer. The loop steps frame by frame and stops at the landing, so the tracking
    // below starts from the crate's first frame.
    for (long n = 1; n <= stepOf(0.8) && crates.empty(); ++n)
        for (ae::Node* c : added(a->groundLayer, [] { frames(1); }))
            if (kindOf(c) == "Box") crates.emplace_back(asObject(c));
    ASSERT_EQ(crates.size(), 1u);
    EXPECT_FALSE(onStage(box));
    EXPECT_NEAR(box->x(), from.x, 1e-3);
    EXPECT_NEAR(box->y(), from.y - 250, 1e-3);
    EXPECT_FLOAT_EQ(box->rotation(), 180);
    Obstacles* crate = crates[0].get();
    EXPECT_EQ(crate->tag(), tagLive);
    EXPECT_FLOAT_EQ(crate->scale(), 0.1f);
    EXPECT_TRUE(listed(a->blastables, crate));
    EXPECT_EQ(a->spawnSerial, serial + 1);
    EXPECT_EQ(crate->dropSerial, a->spawnSerial);
    EXPECT_EQ(a->waveCount, wave) << "crates do not count";
    const Track t = track(crate, 300);
    EXPECT_EQ(t.shootable, stepOf(1.6268));
    EXPECT_EQ(t.unshootable, stepOf(4.0)) << "shootable to its end";
    EXPECT_EQ(t.hazard, -1) << "never a hazard";
}

TEST_F(Area4Boss, AFallingCrateHoldsStillWhileTheGameIsFrozen) {
    Obstacles* boss = bossInFight();
    damageAt(boss, 20);
    std::vector<ae::RefPtr<ae::Node>> falling;
    // Ten frames leave the box in mid-air, well within its fall of 0.8 s.
    for (ae::Node* n : added(a, [] { frames(10); }))
        if (frameOf(n) == "box.png") falling.emplace_back(n);
    ASSERT_EQ(falling.size(), 1u);
    ae::Node* box = falling[0].get();
    const ae::Vec2 at = box->position();
    const float turn = box->rotation();
    a->freezeGame();
    // Sixty frames are longer than the whole fall, so a box that ignored the freeze would have
    // landed by now.
    frames(60);
    EXPECT_EQ(box->position(), at) << "the pause freezes the fall";
    EXPECT_FLOAT_EQ(box->rotation(), turn);
    EXPECT_TRUE(onStage(box));
    a->unfreezeGame();
    frames(stepOf(0.8));
    EXPECT_FALSE(onStage(box)) << "it lands once play goes on";
}

TEST_F(Area4Boss, TheKillingShotStartsTheDeathChainAndTheResultOpensArea5) {
    Obstacles* boss = bossInFight();
    // The boss, and with it its gun, is looked at after the chain removes it.
    ae::RefPtr<ae::Node> keepBoss(boss);
    damageAt(boss, 20);
    // Plays up to the first shot of phase three, so that the gun's swing is under way when the
    // boss dies.
    frames(stepOf(1.4));
    ae::Node* gun = boss->getChildByTag(bossparts::kBoss4Gun);
    ASSERT_NE(gun, nullptr);
    // Only the test's shot flies.
    a->unschedule("addProjectile");
    for (ae::Ref* s : a->playerShots->snapshot()) a->removeSprite(static_cast<ae::Node*>(s));

    // The last hit point, by a shot at the boss's depth.
    boss->hitPoints = 1;
    a->shootables->addUnique(boss);
    Obstacles* shot = place("BalloonProjectiles", boss->position(), 0.5f, false);
    shot->hitSize = 20;
    a->playerShots->addUnique(shot);
    // A step of zero time runs the hit check without moving anything.
    a->update(0);
    a->removeSprite(shot);
    EXPECT_EQ(boss->hitPoints, 0);
    EXPECT_EQ(a->gameStatus, "ac");
    EXPECT_EQ(store().getString(keys::Result, ""), "ac");
    EXPECT_EQ(ae::AudioEngine::instance().currentMusic(), "WinBGMusic.mp3");
    EXPECT_FALSE(listed(a->shootables, boss));
    // This counts the actions on the boss node itself. The gun is a child with actions of its own,
    // which is why it can swing on afterwards.
    EXPECT_EQ(boss->runningActionCount(), 0) << "its loops, bob and fire stop at once";
    const ae::Vec2 at = boss->position();
    const float s = boss->scale();

    // Six blasts a second apart from 3 s on; the gun swings on until the first and stops there.
    const ae::Vec2 offsets[6] = {{-90, 15}, {90, 15}, {0, -20}, {-40, 30}, {40, 30}, {0, 20}};
    std::vector<long> when;
    std::vector<std::pair<float, float>> swing;
    long since = 0;
    // Plays one frame at a time until the result is up, with 700 frames as the limit. Entry i of
    // `swing` holds the gun after frame i + 1, so index 179 is frame 180, that of the first blast.
    while (since < 700 && !a->runOver) {
        ++since;
        for (ae::Node* e : added(a, [] { frames(1); })) {
            if (frameOf(e).rfind("explo_c", 0) != 0) continue;
            const std::size_t k = when.size();
            SCOPED_TRACE(testing::Message() << "blast " << k + 1);
            when.push_back(since);
            EXPECT_EQ(e->position(), at + offsets[k]);
            // The first five blasts are drawn 0.2 smaller than the boss, 0.45 for a boss at 0.65,
            // and the last one at full size.
            EXPECT_FLOAT_EQ(e->scale(), k < 5 ? s - 0.2f : 1.0f);
            EXPECT_EQ(e->zOrder(), boss->zOrder() + 1);
        }
        swing.emplace_back(gun->rotation(), gun->scaleY());
    }
    ASSERT_EQ(when.size(), 6u);
    EXPECT_EQ(when, (std::vector<long>{180, 240, 300, 360, 420, 480}));
    bool moved = false;
    // Compares frames 2 to 179 with frame 1; one difference is enough to show movement before the
    // first blast.
    for (long i = 1; i < 179; ++i) moved |= swing[static_cast<std::size_t>(i)] != swing[0];
    EXPECT_TRUE(moved) << "the gun swings on after the kill";
    for (std::size_t i = 180; i < swing.size(); ++i) EXPECT_EQ(swing[i], swing[179]) << "still from the first blast";
    EXPECT_TRUE(a->runOver);
    EXPECT_EQ(since, 480 + stepOf(0.5)) << "the result half a second after the last blast";
    EXPECT_NE(a->resultPanel1, nullptr);
    EXPECT_TRUE(store().getBool(keys::areaUnlock(5), false));
    EXPECT_FALSE(store().getBool(keys::areaUnlock(4), false)) << "only the next area";
}

TEST_F(Area4Boss, WithoutABossTheRunEndsAsALossAndTheGroundSteersOn) {
    quiet();
    // With the sheet's frames out of the cache addBoss() adds nothing to the scene, and the run is
    // set to a loss instead of waiting for a fight that cannot start.
    ae::SpriteFrameCache::instance().removeSpriteFramesFromFile("Obstacle4Elems.plist");
    EXPECT_TRUE(added(a, [&] { a->addBoss(); }).empty());
    // The frame cache is a shared instance, so the sheet is put back at once for whatever uses it
    // next.
    ASSERT_TRUE(ae::SpriteFrameCache::instance().addSpriteFramesWithFile("Obstacle4Elems.plist"));
    EXPECT_FALSE(a->bossEntering);
    EXPECT_EQ(a->gameStatus, "go");
    EXPECT_EQ(stepsUntil([&] { return a->runOver; }), stepOf(0.35));
    EXPECT_FALSE(store().getBool(keys::areaUnlock(5), false));
}

} // namespace
} // namespace game::test
