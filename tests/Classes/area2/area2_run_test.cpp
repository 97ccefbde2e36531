// A whole run of area 2 on a seeded game source, with the balloon kept alive: the waves bring
// their kinds in order up to the mini-boss; a shot ends it, the boss comes, reaches its last phase
// with its flames and crates, and a shot ends it too; the death chain opens area 3.
#include "tests/Classes/area2/Area2Test.h"

#include "engine/base/Ref.h"


namespace game::test {
namespace {

class Area2Run : public Area2Test {};

TEST_F(Area2Run, FromEntryThroughTheWavesAndBothFightsToTheUnlockOfArea3) {
    ae::Random::game().seed(2026);
    enterArea();
    ASSERT_GT(runUntil([&] { return ofKind("MiniBoss2") != nullptr; }, 200 * 60), 0) << "the waves end in the mini-boss";
    EXPECT_GE(a->waveCount, 68);
    // Roadside first, then the numbered ground kinds; the enemy balloons one spawner after another.
    EXPECT_LT(firstSeen.at("LandObstacle1"), firstSeen.at("LandObstacle3"));
    EXPECT_LT(firstSeen.at("BalloonObstacle1"), firstSeen.at("BalloonObstacle2"));
    EXPECT_LT(firstSeen.at("BalloonObstacle2"), firstSeen.at("BalloonObstacle3"));
    EXPECT_LT(firstSeen.at("BalloonObstacle3"), firstSeen.at("BalloonObstacle4"));
    EXPECT_LT(firstSeen.at("LandObstacle3"), firstSeen.at("BalloonObstacle1"));
    EXPECT_EQ(firstSeen.count("LandObstacle7"), 0u);
    EXPECT_EQ(firstSeen.count("Mine"), 0u);
    EXPECT_TRUE(ae::Scheduler::instance().isScheduled(a, "addProjectile")) << "the player fires";

    // The mini-boss, once it can be shot.
    Obstacles* mini = ofKind("MiniBoss2");
    ae::RefPtr<ae::Node> keepMini(mini);
    ASSERT_GT(runUntil([&] { return listed(a->shootables, mini); }, 3 * 60), 0);
    mini->hitPoints = 1;
    shootAt(mini);
    ASSERT_GT(runUntil([&] { return !onStage(mini); }, 10), 0);
    EXPECT_TRUE(a->fireStopped);

    // The boss 2.5 s later, shootable 10 s after that with the player's fire back.
    ASSERT_GT(runUntil([&] { return a->bossNode.get() != nullptr; }, stepOf(2.5) + 1), 0);
    auto* boss = asObject(a->bossNode.get());
    ae::RefPtr<ae::Node> keepBoss(boss);
    ASSERT_GT(runUntil([&] { return listed(a->shootables, boss); }, stepOf(10.0) + 1), 0);
    EXPECT_FALSE(a->fireStopped);
    boss->hitPoints = 26;
    shootAt(boss);
    ASSERT_GT(runUntil([&] { return a->bossPhase == 3; }, 120), 0);
    runStep(stepOf(3.0));
    EXPECT_TRUE(firstSeen.count("FireThrower")) << "flames";
    EXPECT_TRUE(firstSeen.count("Box")) << "crates";
    ASSERT_NE(a->bossFireThrower.get(), nullptr);
    EXPECT_TRUE(a->bossFireThrower.get()->isVisible());

    ASSERT_GT(runUntil([&] { return listed(a->shootables, boss); }, 120), 0);
    boss->hitPoints = 1;
    shootAt(boss);
    ASSERT_GT(runUntil([&] { return a->gameStatus == "ac"; }, 10), 0);
    EXPECT_FALSE(a->bossFireThrower.get()->isVisible());
    ASSERT_GT(runUntil([&] { return a->runOver; }, stepOf(8.5) + 2), 0);
    EXPECT_TRUE(store().getBool(keys::areaUnlock(3), false));
    EXPECT_EQ(store().getString(keys::Result, ""), "ac");
    EXPECT_GT(store().getInt(keys::areaHighScore(2), 0), 0);
}

} // namespace
} // namespace game::test
