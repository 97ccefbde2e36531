// Area 2's fights on the frame clock: the mini-boss's marks, the boss's entry, its three phases at
// their thresholds (each once, also when one return window passes several), the volleys each phase
// fires, the spinning arm, the fire thrower and its flames, the crates, and the death chain that
// ends in the result panel and opens area 3.
#include "tests/Classes/area2/Area2Test.h"

#include "Classes/Obstacles/Bosses.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"

namespace game::test {
namespace {

// Each test drives the real scene frame by frame and counts from the call that begins an action,
// since the timings are checked to the exact frame. Tests that loop over a starting position call
// restartEngine at the top of the pass, so no boss, phase or sound record carries over from the
// pass before.
class Area2Boss : public Area2Test {
protected:
    // A boss that has come in and fights (phase 1 from its 601st frame).
    Obstacles* bossInFight() {
        enterQuiet();
        a->stopPlayerFire(); // as the mini-boss's death leaves the player
        a->addBoss();
        Obstacles* boss = asObject(a->bossNode.get());
        frames(stepOf(10.0));
        // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value; a
        // boss that came in wrongly is reported here and the test goes on.
        EXPECT_TRUE(listed(a->shootables, boss));
        return boss;
    }
    // Enemy objects of a kind added to the scene over `n` frames: the frame they came in and where
    // they stood then.
    struct Made {
        long frame;
        // The reference keeps the node readable after the scene has dropped it, so a test can
        // still ask where a shot ended.
        ae::RefPtr<ae::Node> node;
        // A copy taken in the frame of entry, as the node itself moves on while the remaining
        // frames run.
        ae::Vec2 at;
    };
    // Runs the scene one frame at a time, which is what ties each new node to its exact frame,
    // counted from 1 at the call. The scene is n frames further on afterwards, so later waits must
    // allow for that. Two nodes of one frame give two entries with the same number.
    std::vector<Made> madeOver(long n, const std::string& kind) {
        std::vector<Made> out;
        for (long i = 1; i <= n; ++i)
            for (ae::Node* s : added(a, [] { frames(1); }))
                if (kindOf(s) == kind) out.push_back({i, ae::RefPtr<ae::Node>(s), s->position()});
        return out;
    }
    // A hit, then the frames to the end of its return window (weapon level 1: 0.6 s) and one more,
    // in which the calls that the damage step queued (a new look, a phase change) have run.
    void hitAndReturn(Obstacles* o) {
        hit(o);
        frames(2 + stepOf(0.6));
    }
    // Frames already run in the sway test; its `at` helper subtracts them from the frame it wants.
    double elapsed_ = 0;
    // Brings the boss to its third phase; returns in the frame in which the phase began.
    void toPhaseThree(Obstacles* boss) {
        // A hit takes one point, so 26 becomes 25, the threshold of the third phase. From the full
        // 65 this also passes the earlier looks, marks and the second phase, which are applied in
        // the same check.
        boss->hitPoints = 26;
        hit(boss);
        // The phase change is queued by the damage step, so it is waited for and not expected
        // straight after the hit. A failed ASSERT leaves this helper alone; the calling test runs
        // on.
        ASSERT_GT(stepsUntil([&] { return a->bossPhase == 3; }, 100), 0);
    }
};

TEST_F(Area2Boss, MiniBossMarksAtTheirHitPointsEachOnce) {
    enterQuiet();
    a->addMiniBoss();
    Obstacles* mini = nullptr;
    // The scene is searched by kind, and mini stays null if nothing matches, which the ASSERT
    // below catches before its first use.
    for (ae::Node* c : a->children())
        if (kindOf(c) == "MiniBoss2") mini = asObject(c);
    ASSERT_NE(mini, nullptr);
    frames(stepOf(2.0));
    mini->stopAllActions();
    // Recorded before the first hit, to compare with the wings after the body has changed its
    // frame at 27 points.
    const std::vector<std::string> wings = [&] {
        std::vector<std::string> f;
        for (ae::Node* w : mini->childrenWithTag(1)) f.push_back(frameOf(w));
        return f;
    }();
    // One damage mark: the hit points left when it appears, smoke or fire, its offset from the
    // middle of the mini-boss, its scale and its z-order among the children.
    struct Mark {
        int at;
        bool smoke;
        ae::Vec2 offset;
        float scale;
        int z;
    };
    const Mark marks[] = {{25, true, {95, 20}, 0.8f, 1},  {21, false, {-50, 40}, 0.7f, 1},
                          {18, true, {-20, 5}, 0.7f, 1},   {15, false, {-5, -40}, 0.75f, 2},
                          {12, true, {30, -10}, 0.6f, 2},  {8, false, {40, 40}, 0.8f, 1},
                          {4, false, {50, -30}, 0.75f, 2}};
    // Marks are measured from the middle of this size, taken before the first hit: the one at 25
    // points must sit at width / 2 + 95, height / 2 + 20.
    const ae::Size sz = mini->contentSize();
    std::size_t expected = 0;
    // Stops at 1 point, so the mini-boss is never killed here and its death steps don't mix with
    // the marks. One point a pass means that no threshold is jumped over.
    while (mini->hitPoints > 1) {
        // A copy of the children before the hit; a child that isn't in it afterwards was added by
        // this hit.
        const std::vector<ae::Node*> before = mini->children();
        hitAndReturn(mini);
        SCOPED_TRACE(testing::Message() << "at " << mini->hitPoints);
        EXPECT_TRUE(listed(a->shootables, mini)) << "back after its return window";
        if (mini->hitPoints == 27) {
            EXPECT_EQ(frameOf(mini), "balloobstacle5_2.png");
            std::vector<std::string> now;
            for (ae::Node* w : mini->childrenWithTag(1)) now.push_back(frameOf(w));
            EXPECT_EQ(now, wings) << "its wings keep their frames";
        }
        for (const Mark& m : marks) {
            if (m.at != mini->hitPoints) continue;
            ++expected;
            ae::Node* mark = nullptr;
            for (ae::Node* c : mini->children())
                if (std::find(before.begin(), before.end(), c) == before.end() && marksOn(mini) && c->zOrder() == m.z &&
                    (frameOf(c).rfind(m.smoke ? "smoke_fx" : "fire_fx", 0) == 0))
                    mark = c;
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->position(), ae::Vec2(sz.width / 2 + m.offset.x, sz.height / 2 + m.offset.y));
            EXPECT_FLOAT_EQ(mark->scale(), m.scale);
        }
        // Checked after every hit, also those without a row in the table, so a mark that comes
        // twice or at the wrong moment fails at once.
        EXPECT_EQ(marksOn(mini), expected);
    }
    EXPECT_EQ(expected, 7u);
}

TEST_F(Area2Boss, EntryComesDownGrowsShootableAt10sAndSettlesByThePlayersSideAt16s) {
    // The two values lie on either side of the choice: at 240 or less the boss settles at x 100,
    // above it at 380.
    for (const float playerX : {240.0f, 241.0f}) {
        SCOPED_TRACE(testing::Message() << "player x " << playerX);
        restartEngine();
        enterQuiet();
        a->stopPlayerFire();
        a->playerBalloon->setPosition(playerX, 160);
        // Clears the sounds of the scene's start, so that the list compared below holds just what
        // addBoss played.
        ae::AudioEngine::instance().reset();
        a->addBoss();
        auto* boss = asObject(a->bossNode.get());
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->kindName(), "Boss2");
        EXPECT_EQ(boss->hitPoints, 65);
        EXPECT_EQ(boss->position(), ae::Vec2(240, 500));
        EXPECT_EQ(boss->zOrder(), -5);
        EXPECT_EQ(boss->tag(), tagExplosion);
        EXPECT_TRUE(listed(a->sceneNodes, boss));
        EXPECT_TRUE(listed(a->blastables, boss));
        EXPECT_FALSE(listed(a->shootables, boss));
        EXPECT_EQ(ae::AudioEngine::instance().calls(),
                  (std::vector<std::string>{"music-stop", "music-play \"BigBossBGMusic.mp3\" loop"}));
        EXPECT_TRUE(a->isScheduled("updateLifeBar"));

        frames(stepOf(5.0));
        EXPECT_EQ(boss->position(), ae::Vec2(240, 320));
        // Stops one frame short of 10 s to show that the boss is still out of reach and the
        // player's fire still off; the single frame after it must change both.
        frames(stepOf(10.0) - stepOf(5.0) - 1);
        EXPECT_FALSE(listed(a->shootables, boss));
        EXPECT_TRUE(a->fireStopped);
        frames(1);
        EXPECT_EQ(boss->position(), ae::Vec2(240, 230));
        EXPECT_FLOAT_EQ(boss->scale(), 0.75f);
        EXPECT_TRUE(listed(a->shootables, boss));
        EXPECT_FALSE(a->fireStopped) << "the first phase gives the player the fire back";
        EXPECT_EQ(a->bossPhase, 1);

        frames(stepOf(16.0) - stepOf(10.0));
        EXPECT_NEAR(boss->x(), playerX <= 240 ? 100 : 380, 1e-3);
        EXPECT_NEAR(boss->y(), 190, 1e-3);
        // The sway: over to the other side and back in 20 s.
        frames(20 * 60);
        // After 1200 more frames the boss must be back where the sway began. The tolerance is ten
        // times wider than before, as small rounding errors add up over the steps.
        EXPECT_NEAR(boss->x(), playerX <= 240 ? 100 : 380, 1e-2);
        EXPECT_NEAR(boss->y(), 190, 1e-2);
    }
}

TEST_F(Area2Boss, PhaseOneFiresFourBallsEvery1Point25sFromItsFarGuns) {
    Obstacles* boss = bossInFight();
    // Ends the entry and the volleys already running, so that the boss stands still at a known
    // point and the frames count from the bossAction1a call alone.
    boss->stopAllActions();
    boss->setPosition(240, 230);
    a->bossAction1a();
    // Long enough for two full rounds of two pairs, which shows the 75 frames between rounds as
    // well as the delay inside one.
    const auto balls = madeOver(stepOf(2.5) + 20, "ObstacleProjectiles");
    std::vector<long> when;
    for (const Made& m : balls) when.push_back(m.frame);
    // The second pair's wait is a sequence of its own, begun by the first pair's call.
    const long first = stepOf(1.25), second = first + ae::framesFor(0.3) + 1;
    EXPECT_EQ(when, (std::vector<long>{first, first, second, second, first + 75, first + 75, second + 75, second + 75}));
    // From the far guns, scaled with the boss: the first pair crosses inwards, the second falls.
    const float s = 0.75f;
    // Offsets from the boss before scaling, in firing order. The first ball starts at x 240 + 160
    // * 0.75 = 360 and y 230 + 35 * 0.75 = 256.25.
    const ae::Vec2 muzzles[4] = {{160, 35}, {-155, 35}, {175, 11}, {-170, 11}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(balls[i].at.x, 240 + muzzles[i].x * s, 1e-3) << i;
        EXPECT_NEAR(balls[i].at.y, 230 + muzzles[i].y * s, 1e-3) << i;
    }
    frames(60);
    // Balls 4 to 7 belong to the second round, 4 and 5 being its first pair. Ball 4 goes from x
    // 360 to 310 and ball 5 from 123.75 to 173.75.
    EXPECT_NEAR(balls[4].node->x(), 240 + 160 * s - 50, 1e-2) << "the first pair crosses inwards";
    EXPECT_NEAR(balls[5].node->x(), 240 - 155 * s + 50, 1e-2);
    EXPECT_NEAR(balls[6].node->x(), 240 + 175 * s, 1e-2) << "the second falls straight";
    EXPECT_NEAR(balls[6].node->y(), 230 + 11 * s - 320, 1e-2);
}

TEST_F(Area2Boss, PhasesComeAtTheirThresholdsOnceWithTheirOwnLoops) {
    Obstacles* boss = bossInFight();
    // Kept because phase two has a loop handle of its own; this one must be running now and
    // stopped once 35 points are reached.
    const ae::ActionHandle loop1 = a->bossLoop1;
    EXPECT_TRUE(running(loop1));
    int phase2 = 0, phase3 = 0;
    std::size_t marks = 0;
    while (boss->hitPoints > 20) {
        const int before = a->bossPhase;
        hitAndReturn(boss);
        SCOPED_TRACE(testing::Message() << "at " << boss->hitPoints);
        // Compares with the phase before the hit, so a change is counted once however long the
        // phase then lasts.
        if (a->bossPhase == 2 && before != 2) ++phase2;
        if (a->bossPhase == 3 && before != 3) ++phase3;
        if (boss->hitPoints == 54) {
            for (ae::Node* face : boss->childrenWithTag(bossparts::kBoss2Face)) EXPECT_EQ(frameOf(face), "boss2_f2.png");
        }
        if (boss->hitPoints == 46) {
            for (ae::Node* wing : boss->childrenWithTag(bossparts::kBoss2Wing)) EXPECT_EQ(frameOf(wing), "boss2_w2.png");
        }
        if (boss->hitPoints == 36) {
            EXPECT_EQ(frameOf(boss), "boss2_2.png") << "one hit before the second phase";
            EXPECT_EQ(a->bossPhase, 1);
        }
        if (boss->hitPoints == 35) {
            EXPECT_EQ(marksOn(boss), marks) << "a phase change is no mark";
            EXPECT_FALSE(running(loop1));
            EXPECT_TRUE(running(a->bossLoop2));
        }
        if (boss->hitPoints == 25) {
            EXPECT_EQ(marksOn(boss), marks);
        }
        // Stored at the end of the pass, so in the next one it is the count before that hit; equal
        // counts at 35 and 25 mean that the phase change added no mark.
        marks = marksOn(boss);
    }
    EXPECT_EQ(phase2, 1);
    EXPECT_EQ(phase3, 1);
    EXPECT_EQ(marks, 4u) << "at 50, 42, 30 and 24";
}

TEST_F(Area2Boss, PhaseTwoFiresAMissileFromEachGunEvery2Point2s) {
    Obstacles* boss = bossInFight();
    boss->stopAllActions();
    boss->setPosition(200, 230);
    a->playerBalloon->setPosition(100, 150);
    a->bossAction2Func();
    // The 140 frames after the first missile take in the next round's first one, 132 frames later,
    // but not its second, which needs another 0.7 s.
    const auto missiles = madeOver(stepOf(1.5) + 140, "ObstacleProjectiles");
    std::vector<long> when;
    for (const Made& m : missiles) when.push_back(m.frame);
    const long c = stepOf(1.5), d = c + ae::framesFor(0.7);
    ASSERT_GE(when.size(), 3u);
    EXPECT_EQ(when[0], c);
    EXPECT_EQ(when[1], d);
    EXPECT_EQ(when[2], c + 132) << "2.2 s a round";
    const float s = 0.75f;
    // Both on the player's side: straight down from the guns.
    EXPECT_NEAR(missiles[0].at.x, 200 - 60 * s, 1e-3);
    EXPECT_NEAR(missiles[0].at.y, 230 - 10 * s, 1e-3);
    EXPECT_NEAR(missiles[1].at.x, 200 + 74 * s, 1e-3);
    EXPECT_EQ(missiles[0].node->zOrder(), boss->zOrder() + 2);
    // Both on the player's side: straight down by the boss's height above the player.
    frames(60);
    // The first missile starts at (155, 222.5). The boss is 230 - 150 = 80 above the player, so it
    // ends at y 142.5 with its x unchanged.
    EXPECT_NEAR(missiles[0].node->x(), 200 - 60 * s, 1e-2);
    EXPECT_NEAR(missiles[0].node->y(), 150 - 10 * s, 1e-2);
}

TEST_F(Area2Boss, PassedThresholdsAllApplyInOrderInOneCheck) {
    Obstacles* boss = bossInFight();
    // This hit takes the boss from 65 to 36 in one check: the looks at 54, 46 and 36 and the marks
    // at 50 and 42 make five steps. The four of the next check bring the count to nine.
    boss->hitPoints = 37;
    hitAndReturn(boss); // 36
    boss->hitPoints = 25;
    hitAndReturn(boss); // 24: the look at 36 is done; 35, 30, 25 and 24 come now
    EXPECT_EQ(a->bossPhase, 3);
    EXPECT_EQ(a->bossStepsDone, 9);
    EXPECT_EQ(marksOn(boss), 4u) << "50, 42, 30 and 24; the phases and the looks are no marks";
    EXPECT_TRUE(listed(a->shootables, boss)) << "the phase's stop does not strand the boss";
    EXPECT_NE(a->bossFireThrower.get(), nullptr);
    hitAndReturn(boss);
    EXPECT_EQ(a->bossStepsDone, 9) << "nothing twice";
}

TEST_F(Area2Boss, PhaseThreeRecentresSpinsTheArmAndLightsTheFireThrower) {
    for (const float playerX : {200.0f, 300.0f}) {
        SCOPED_TRACE(testing::Message() << "player x " << playerX);
        restartEngine();
        Obstacles* boss = bossInFight();
        a->playerBalloon->setPosition(playerX, 150);
        const bool left = playerX <= 240;
        ae::Node* arm = boss->childrenWithTag(bossparts::kBoss2Arm).at(0);
        // The arm may already be turned when the phase begins, so the turn is measured against
        // this angle and not against zero.
        const float armStart = arm->rotation();
        toPhaseThree(boss);
        ae::Node* thrower = a->bossFireThrower.get();
        ASSERT_NE(thrower, nullptr);
        EXPECT_EQ(frameOf(thrower), "firethrower1.png");
        EXPECT_FALSE(thrower->isVisible());
        EXPECT_FLOAT_EQ(thrower->scale(), 0.4f);
        EXPECT_EQ(thrower->zOrder(), -5) << "the boss's z-order of that moment";
        EXPECT_TRUE(listed(a->sceneNodes, thrower));
        EXPECT_NE(thrower->tag(), tagLive);
        // Placed for where the boss will be in 2 s, (240, 260), not for where it is now: 8 to the
        // right or 14 to the left, and 5 below. The same offsets hold at the end of the arc, 100 +
        // 8 and 380 - 14.
        EXPECT_NEAR(thrower->x(), left ? 248 : 226, 1e-3);
        EXPECT_NEAR(thrower->y(), 255, 1e-3);

        // Back to the middle at 0.6 in 2 s; the flames from 2.3 s, then the sway from 5 s.
        frames(stepOf(2.0));
        EXPECT_NEAR(boss->x(), 240, 1e-3);
        EXPECT_NEAR(boss->y(), 260, 1e-3);
        EXPECT_FLOAT_EQ(boss->scale(), 0.6f);
        EXPECT_FALSE(thrower->isVisible());
        const auto flames = madeOver(stepOf(2.3) - stepOf(2.0) + 30, "FireThrower");
        // The flame loop is begun by the call at 2.3 s, so its first flame comes a frame later.
        EXPECT_EQ(flames.at(0).frame, stepOf(2.3) - stepOf(2.0) + 1);
        EXPECT_TRUE(thrower->isVisible());
        EXPECT_EQ(boss->zOrder(), static_cast<int>(10.0f * 0.6f - 12.0f)) << "-6, then the depth sort";
        ASSERT_GE(flames.size(), 2u);
        EXPECT_EQ(flames[1].frame - flames[0].frame, ae::framesFor(0.15));
        // The arm has turned half about and swung 70 one way.
        const float turned = arm->rotation() - armStart;
        // A swing in the direction of the half turn gives 180 + 70 = 250, one against it 180 - 70
        // = 110. Either is accepted, with either sign.
        EXPECT_TRUE(std::abs(std::abs(turned) - 180 - 70) < 1e-2 || std::abs(std::abs(turned) - 110) < 1e-2) << turned;

        // At the end of the arc, 5 s into the phase, the thrower still hangs at the boss.
        frames(stepOf(5.0) - stepOf(2.0) - (stepOf(2.3) - stepOf(2.0) + 30));
        EXPECT_NEAR(boss->x(), left ? 100 : 380, 1e-2);
        EXPECT_NEAR(boss->y(), 230, 1e-2);
        EXPECT_NEAR(thrower->x(), left ? 108 : 366, 1e-2);
        EXPECT_NEAR(thrower->y(), 225, 1e-2);
    }
}

TEST_F(Area2Boss, ThePhaseThreeSwayCarriesTheThrowerAndSwingsTheArm) {
    for (const float bossX : {100.0f, 380.0f}) {
        SCOPED_TRACE(testing::Message() << "boss x " << bossX);
        restartEngine();
        Obstacles* boss = bossInFight();
        toPhaseThree(boss);
        // One frame before the sway would begin by itself. Boss, thrower and arm are then stopped
        // and placed by hand, so that the sway begun below is the only thing that moves them.
        frames(stepOf(5.0) - 1);
        boss->stopAllActions();
        ae::Node* thrower = a->bossFireThrower.get();
        ASSERT_NE(thrower, nullptr);
        thrower->stopAllActions();
        const bool fromLeft = bossX <= 240;
        const float dir = fromLeft ? 1.0f : -1.0f;
        boss->setPosition(bossX, 230);
        thrower->setPosition(bossX + 8 * dir, 225);
        ae::Node* arm = boss->childrenWithTag(bossparts::kBoss2Arm).at(0);
        arm->stopAllActions();
        arm->setRotation(0);
        a->bossAction3c(boss);
        const long start = 1; // the sway's first step
        // Runs up to time t after the bossAction3c call, not for t more seconds: at(1.3) after
        // at(0.5) runs just the 0.8 s between them. The times must therefore rise within a pass.
        auto at = [&](double t) { frames(start + ae::framesFor(t) - static_cast<long>(elapsed_)); elapsed_ = start + ae::framesFor(t); };
        // A member outlives the pass of the loop, so it has to be zeroed before the first `at`.
        elapsed_ = 0;
        at(0.5);
        EXPECT_NEAR(boss->x(), bossX, 1e-2) << "the boss waits";
        // From the left the thrower goes from 108 to 85 while the boss waits at 100, then rides
        // along to 365 as the boss reaches 380, and shifts to 388 for the way back. From the right
        // it is mirrored.
        EXPECT_NEAR(thrower->x(), bossX + 8 * dir - 23 * dir, 1e-2) << "the thrower shifts behind it";
        at(1.3); // the swing begun by the call takes its first step a frame later
        EXPECT_NEAR(arm->rotation(), fromLeft ? -70 : 70, 1e-2) << "the first swing";
        at(6.5);
        EXPECT_NEAR(boss->x(), bossX + 280 * dir, 1e-2);
        EXPECT_NEAR(boss->y(), 230, 1e-2);
        EXPECT_NEAR(thrower->x(), bossX + 8 * dir - 23 * dir + 280 * dir, 1e-2);
        EXPECT_NEAR(arm->rotation(), 0, 1e-2) << "and back late in the second arc";
        at(7.0);
        EXPECT_NEAR(thrower->x(), bossX + 8 * dir + 280 * dir, 1e-2) << "hangs the other side for the way back";
        at(7.8);
        EXPECT_NEAR(arm->rotation(), fromLeft ? 70 : -70, 1e-2);
        at(13.0);
        EXPECT_NEAR(boss->x(), bossX, 1e-2) << "back after 13 s";
        EXPECT_NEAR(thrower->x(), bossX + 8 * dir, 1e-2);
        EXPECT_NEAR(arm->rotation(), 0, 1e-2);
    }
}

TEST_F(Area2Boss, AFlameLeavesTheThrowerHurtsFrom0Point9sAndIsGoneAt1Point8s) {
    Obstacles* boss = bossInFight();
    toPhaseThree(boss);
    boss->stopAllActions();
    ae::Node* thrower = a->bossFireThrower.get();
    ASSERT_NE(thrower, nullptr);
    thrower->stopAllActions();
    thrower->setPosition(250, 240);
    // Moved away from 2 first, so that the check below proves that addFire sets the balloon's
    // z-order.
    a->reorderChild(a->playerBalloon, 7);
    ae::AudioEngine::instance().reset();
    std::vector<ae::Node*> made = added(a, [&] { a->addFire(boss); });
    ASSERT_EQ(made.size(), 1u);
    Obstacles* flame = asObject(made[0]);
    EXPECT_EQ(flame->kindName(), "FireThrower");
    EXPECT_EQ(flame->position(), ae::Vec2(250, 240));
    EXPECT_FLOAT_EQ(flame->scale(), boss->scale() / 2);
    EXPECT_EQ(flame->tag(), tagLive);
    EXPECT_EQ(a->playerBalloon->zOrder(), 2);
    EXPECT_TRUE(listed(a->sceneNodes, flame));
    EXPECT_FALSE(listed(a->shootables, flame));
    EXPECT_FALSE(listed(a->blastables, flame));
    EXPECT_EQ(ae::AudioEngine::instance().calls(), (std::vector<std::string>{"sfx \"flames.mp3\""}));
    // The flame leaves the scene at 1.8 s, but its last position and scale are read after that.
    ae::RefPtr<ae::Node> keepFlame(flame);
    // Gives the frame in which the flame first became a hazard, could be shot and was gone, with
    // -1 for what never happened in the 200 frames.
    const Track t = track(flame, 200);
    EXPECT_EQ(t.hazard, stepOf(0.9));
    EXPECT_EQ(t.gone, stepOf(1.8));
    EXPECT_EQ(t.shootable, -1);
    EXPECT_NEAR(flame->y(), 240 - 35, 1e-3);
    EXPECT_FLOAT_EQ(flame->scale(), 0.6f);
}

TEST_F(Area2Boss, WithoutItsFireThrowerNothingBreaks) {
    Obstacles* boss = bossInFight();
    // Flames and the kill's stop look for the thrower before they touch it.
    EXPECT_TRUE(added(a, [&] { a->addFire(boss); }).empty());
    a->bossAction3b();
    toPhaseThree(boss);
    a->removeSprite(a->bossFireThrower.get());
    frames(1);
    EXPECT_EQ(a->bossFireThrower.get(), nullptr);
    EXPECT_TRUE(added(a, [&] { a->addFire(boss); }).empty());
    a->bossAction3c(boss);
    a->gameStatus = "go";
    a->getResult();
    // Lets whatever the calls above have started take its steps without the thrower.
    frames(2);
}

TEST_F(Area2Boss, CratesFallFromTheBossAndRollPastUnlessShot) {
    Obstacles* boss = bossInFight();
    boss->stopAllActions();
    // The crate falls as a child of the boss, so its place, scale and z-order are in the boss's
    // own space; only on landing does a new object appear in the ground layer.
    std::vector<ae::Node*> drops = added(boss, [&] { a->addBox(); });
    ASSERT_EQ(drops.size(), 1u);
    ae::Node* falling = drops[0];
    EXPECT_EQ(frameOf(falling), "box.png");
    EXPECT_FLOAT_EQ(falling->scale(), 0.75f);
    EXPECT_EQ(falling->zOrder(), -1);
    const ae::Size sz = boss->contentSize();
    EXPECT_EQ(falling->position(), ae::Vec2(sz.width / 2, sz.height / 2 - 50));
    ae::RefPtr<ae::Node> keep(falling);
    const int serial = a->spawnSerial;
    std::vector<ae::Node*> landed;
    // Stops in the very frame of landing, so the crate's start values are read before it has
    // rolled on.
    for (long n = 1; n <= stepOf(0.6) && landed.empty(); ++n) landed = added(a->groundLayer, [] { frames(1); });
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_FALSE(onStage(falling));
    EXPECT_FLOAT_EQ(falling->rotation(), 180);
    Obstacles* crate = asObject(landed[0]);
    EXPECT_EQ(crate->kindName(), "Box");
    EXPECT_EQ(crate->tag(), tagLive);
    EXPECT_EQ(crate->zOrder(), -4);
    EXPECT_FLOAT_EQ(crate->scale(), 0.1f);
    EXPECT_TRUE(listed(a->blastables, crate));
    EXPECT_EQ(crate->dropSerial, serial + 1);
    bool onALane = false;
    // Any lane will do; the crate just has to begin exactly at the start of one of them.
    for (const Lane* lane : kDecoLanes) onALane = onALane || crate->position() == lane->start;
    EXPECT_TRUE(onALane);
    ae::RefPtr<ae::Node> keepCrate(crate);
    const Track t = track(crate, 300);
    EXPECT_EQ(t.shootable, stepOf(1.6268));
    EXPECT_EQ(t.hazard, -1) << "a crate never hurts";
    EXPECT_EQ(t.gone, stepOf(4.0));

    // Nothing is laid while the scene is being left.
    a->leavingScene = true;
    EXPECT_TRUE(added(a->groundLayer, [&] { a->addMovingBox(); }).empty());
}

TEST_F(Area2Boss, AKillByAShotStopsTheThrowerAndTheChainOpensArea3) {
    Obstacles* boss = bossInFight();
    toPhaseThree(boss);
    // Past 2.3 s, when the flames begin, so there is a visible, burning thrower for the kill to
    // stop.
    frames(stepOf(2.5));
    ae::Node* thrower = a->bossFireThrower.get();
    ASSERT_NE(thrower, nullptr);
    ASSERT_TRUE(thrower->isVisible());

    boss->hitPoints = 1;
    // A real shot, laid on the boss with a wide hit size, sends the kill through the scene's own
    // collision check in update, without any time passing.
    Obstacles* shot = object("BalloonProjectiles");
    shot->setPosition(boss->position());
    shot->setScale(0.5f);
    shot->hitSize = 100;
    a->addChild(shot);
    a->playerShots->addUnique(shot);
    ae::AudioEngine::instance().reset();
    a->update(0);
    ASSERT_EQ(boss->hitPoints, 0);
    EXPECT_EQ(a->gameStatus, "ac");
    EXPECT_FALSE(thrower->isVisible());
    EXPECT_EQ(thrower->runningActionCount(), 0);
    EXPECT_EQ(boss->runningActionCount(), 0);
    a->removeSprite(shot);

    const ae::Vec2 at = boss->position();
    const float s = boss->scale();
    const ae::Vec2 offsets[6] = {{-90, 15}, {90, 15}, {0, -20}, {-40, 30}, {40, 30}, {0, 20}};
    std::vector<long> when;
    int step = 0, flames = 0;
    for (long n = 1; n <= 600 && !a->runOver; ++n) {
        for (ae::Node* e : added(a, [] { frames(1); })) {
            // Counts flames and falling crates over the whole death chain; one left-over loop of
            // the boss would show up here.
            flames += kindOf(e) == "FireThrower" || frameOf(e) == "box.png";
            if (frameOf(e).rfind("explo_c", 0) != 0) continue;
            SCOPED_TRACE(testing::Message() << "blast " << step + 1);
            when.push_back(n);
            EXPECT_EQ(e->position(), at + offsets[step]);
            // The first five blasts are 0.2 smaller than the boss, the last has full size.
            EXPECT_FLOAT_EQ(e->scale(), step < 5 ? s - 0.2f : 1.0f);
            ++step;
        }
    }
    EXPECT_EQ(flames, 0) << "no flame or crate follows the death";
    // The first blast comes 3 s after the kill and the others one second apart, the sixth at 8 s.
    EXPECT_EQ(when, (std::vector<long>{180, 240, 300, 360, 420, 480}));
    EXPECT_TRUE(a->runOver);
    EXPECT_NE(a->resultPanel1, nullptr);
    EXPECT_TRUE(store().getBool(keys::areaUnlock(3), false));
    EXPECT_EQ(store().getString(keys::Result, ""), "ac");
}

TEST_F(Area2Boss, TheResultPanelStopsALivingBossAndItsThrowerWhereTheyAre) {
    Obstacles* boss = bossInFight();
    toPhaseThree(boss);
    frames(stepOf(3.0));
    ae::Node* thrower = a->bossFireThrower.get();
    ASSERT_NE(thrower, nullptr);
    // Ends the run by lost lives while boss and thrower are in full action, so the stop comes from
    // the result panel and not from a kill.
    a->lives = 0;
    a->update(0); // game over: the result 0.35 s later
    ASSERT_GT(stepsUntil([&] { return a->runOver; }, 60), 0);
    EXPECT_EQ(boss->runningActionCount(), 0);
    EXPECT_EQ(thrower->runningActionCount(), 0);
    EXPECT_TRUE(thrower->isVisible()) << "a lost run only stops it";
    EXPECT_TRUE(onStage(boss));
    const ae::Vec2 at = thrower->position();
    frames(60);
    EXPECT_EQ(thrower->position(), at);
    EXPECT_FALSE(store().getBool(keys::areaUnlock(3), false));
}

TEST_F(Area2Boss, WithoutABossTheRunEndsAsALossAndWithoutAMiniBossTheBossFollows) {
    enterQuiet();
    auto& cache = ae::SpriteFrameCache::instance();
    // Without these frames neither enemy can be made, which forces both calls into their fallback.
    cache.removeSpriteFramesFromFile("Obstacle2Elems.plist");
    EXPECT_TRUE(added(a, [&] { a->addMiniBoss(); }).empty());
    EXPECT_TRUE(a->fireStopped) << "its kill steps ran";
    EXPECT_TRUE(added(a, [&] { a->addBoss(); }).empty());
    // Loaded again before time runs on, so that the missing boss at the end is due to the finished
    // run and not to missing frames.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("Obstacle2Elems.plist"));
    EXPECT_EQ(a->gameStatus, "go");
    EXPECT_FALSE(a->pauseMenu->isEnabled());
    EXPECT_EQ(stepsUntil([&] { return a->runOver; }), stepOf(0.35));
    EXPECT_FALSE(store().getBool(keys::areaUnlock(3), false));
    // The boss that the missing mini-boss called comes after the result: nothing enters.
    frames(stepOf(2.5));
    EXPECT_EQ(a->bossNode.get(), nullptr);
}

} // namespace
} // namespace game::test
