// A whole run of area 4 on a seeded game source, with the balloon kept alive: the waves bring their
// kinds in order, the cannons last, up to the mini-boss; a shot ends it, the boss rises, reaches
// its last phase with its ground blasts and crates, and a shot ends it too; the death chain opens
// area 5.
#include "tests/Classes/area4/Area4Test.h"

#include "engine/base/Ref.h"

namespace game::test {
namespace {

class Area4Run : public Area4Test {};

TEST_F(Area4Run, FromEntryThroughTheWavesAndBothFightsToTheUnlockOfArea5) {
    ae::Random::game().seed(2026);
    enterArea();
    ASSERT_GT(runUntil([&] { return ofKind("MiniBoss4") != nullptr; }, 200 * 60), 0) << "the waves end in the mini-boss";
    EXPECT_EQ(a->waveCount, 70);
    EXPECT_LT(firstSeen.at("LandObstacle1"), firstSeen.at("LandObstacle3"));
    EXPECT_LT(firstSeen.at("LandObstacle3"), firstSeen.at("BalloonObstacle1"));
    EXPECT_LT(firstSeen.at("BalloonObstacle1"), firstSeen.at("BalloonObstacle2"));
    EXPECT_LT(firstSeen.at("BalloonObstacle2"), firstSeen.at("BalloonObstacle3"));
    EXPECT_LT(firstSeen.at("BalloonObstacle3"), firstSeen.at("BalloonObstacle4"));
    EXPECT_LT(firstSeen.at("BalloonObstacle4"), firstSeen.at("LandObstacle6")) << "the cannons come last";
    EXPECT_EQ(firstSeen.count("LandObstacle7"), 0u);
    EXPECT_EQ(firstSeen.count("Mine"), 0u);

    Obstacles* mini = ofKind("MiniBoss4");
    ae::RefPtr<ae::Node> keepMini(mini);
    ASSERT_GT(runUntil([&] { return listed(a->shootables, mini); }, 3 * 60), 0);
    mini->hitPoints = 1;
    shootAt(mini);
    ASSERT_GT(runUntil([&] { return !onStage(mini); }, 10), 0);
    EXPECT_TRUE(a->fireStopped);

    // The boss rises 2.5 s later and can be shot 10.5 s after that, with the player's fire back.
    ASSERT_GT(runUntil([&] { return a->bossNode.get() != nullptr; }, stepOf(2.5) + 1), 0);
    auto* boss = asObject(a->bossNode.get());
    ae::RefPtr<ae::Node> keepBoss(boss);
    EXPECT_TRUE(a->bossEntering);
    ASSERT_GT(runUntil([&] { return listed(a->shootables, boss); }, stepOf(10.5) + 1), 0);
    EXPECT_FALSE(a->bossEntering);
    EXPECT_FALSE(a->fireStopped);
    boss->hitPoints = 21;
    shootAt(boss);
    ASSERT_GT(runUntil([&] { return a->bossPhase == 3; }, 120), 0);
    runStep(stepOf(3.0));
    EXPECT_EQ(a->shotHitMode, 2) << "a ground blast";
    EXPECT_TRUE(firstSeen.count("Box")) << "crates";

    ASSERT_GT(runUntil([&] { return listed(a->shootables, boss); }, 120), 0);
    boss->hitPoints = 1;
    shootAt(boss);
    ASSERT_GT(runUntil([&] { return a->gameStatus == "ac"; }, 10), 0);
    ASSERT_GT(runUntil([&] { return a->runOver; }, stepOf(8.5) + 2), 0);
    EXPECT_TRUE(store().getBool(keys::areaUnlock(5), false));
    EXPECT_EQ(store().getString(keys::Result, ""), "ac");
    EXPECT_GT(store().getInt(keys::areaHighScore(4), 0), 0);
}

} // namespace
} // namespace game::test
