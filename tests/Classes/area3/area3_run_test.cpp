// A whole run of area 3 on a seeded game source, with the balloon kept alive: the waves bring their
// kinds in order up to the mini-boss; a shot ends it, the boss comes down, drops to the sea at 30
// with its volleys and crates, and a shot ends it too; the death chain opens area 4.
#include "tests/Classes/area3/Area3Test.h"

#include "engine/base/Ref.h"

namespace game::test {
namespace {

class Area3Run : public Area3Test {};

TEST_F(Area3Run, FromEntryThroughTheWavesAndBothFightsToTheUnlockOfArea4) {
    ae::Random::game().seed(2026);
    enterArea();
    ASSERT_GT(runUntil([&] { return ofKind("MiniBoss3") != nullptr; }, 200 * 60), 0)
        << "the waves end in the mini-boss";
    EXPECT_GE(a->waveCount, 68);
    EXPECT_LT(firstSeen.at("LandObstacle1"), firstSeen.at("LandObstacle4"));
    EXPECT_LT(firstSeen.at("LandObstacle4"), firstSeen.at("BalloonObstacle1"));
    EXPECT_LT(firstSeen.at("BalloonObstacle1"), firstSeen.at("BalloonObstacle2"));
    EXPECT_LT(firstSeen.at("BalloonObstacle2"), firstSeen.at("BalloonObstacle3"));
    EXPECT_LT(firstSeen.at("BalloonObstacle3"), firstSeen.at("BalloonObstacle4"));
    EXPECT_LT(firstSeen.at("BalloonObstacle3"), firstSeen.at("LandObstacle8"))
        << "the largest pool comes after the third balloons";
    EXPECT_EQ(firstSeen.count("Mine"), 0u);
    EXPECT_EQ(firstSeen.count("Box"), 0u) << "no crates before the boss";

    Obstacles* mini = ofKind("MiniBoss3");
    ae::RefPtr<ae::Node> keepMini(mini);
    ASSERT_GT(runUntil([&] { return listed(a->shootables, mini); }, 3 * 60), 0);
    mini->hitPoints = 1;
    shootAt(mini);
    ASSERT_GT(runUntil([&] { return !onStage(mini); }, 10), 0);
    EXPECT_TRUE(a->fireStopped);

    // The boss comes 2.5 s later and can be shot 9 s after that, with the player's fire back.
    ASSERT_GT(runUntil([&] { return a->bossNode.get() != nullptr; }, stepOf(2.5) + 1), 0);
    auto* boss = asObject(a->bossNode.get());
    ae::RefPtr<ae::Node> keepBoss(boss);
    ASSERT_GT(runUntil([&] { return listed(a->shootables, boss); }, stepOf(9.0) + 1), 0);
    EXPECT_FALSE(a->fireStopped);
    EXPECT_EQ(a->bossPhase, 1);
    boss->hitPoints = 31;
    shootAt(boss);
    ASSERT_GT(runUntil([&] { return a->bossPhase == 2; }, 200), 0);
    runStep(stepOf(2.0));
    EXPECT_TRUE(firstSeen.count("Box")) << "crates";

    ASSERT_GT(runUntil([&] { return listed(a->shootables, boss); }, 120), 0);
    boss->hitPoints = 1;
    shootAt(boss);
    ASSERT_GT(runUntil([&] { return a->gameStatus == "ac"; }, 10), 0);
    ASSERT_GT(runUntil([&] { return a->runOver; }, stepOf(8.3) + 2), 0);
    EXPECT_TRUE(store().getBool(keys::areaUnlock(4), false));
    EXPECT_EQ(store().getString(keys::Result, ""), "ac");
    EXPECT_GT(store().getInt(keys::areaHighScore(3), 0), 0);
}

} // namespace
} // namespace game::test
