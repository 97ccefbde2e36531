// A whole run of area 5 on a seeded game source, with the balloon kept alive: the waves bring their
// kinds in order, the mortars last, up to the mini-boss; a shot ends it, the boss comes, goes
// through its three phases with their fire, and a shot ends it too; the death chain shows the
// result, opens nothing, and next leads back to the area selection.
#include "tests/Classes/area5/Area5Test.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"

namespace game::test {
namespace {

class Area5Run : public Area5Test {};

TEST_F(Area5Run, FromEntryThroughTheWavesAndBothFightsBackToTheSelection) {
    ae::Random::game().seed(2027);
    enterArea();
    ASSERT_GT(runUntil([&] { return ofKind("MiniBoss5") != nullptr; }, 240 * 60), 0) << "the waves end in the mini-boss";
    EXPECT_GE(a->waveCount, 70);
    // Trees first, then the ground kinds, the four balloons one after another, the mortars last.
    EXPECT_LT(firstSeen.at("LandObstacle1"), firstSeen.at("LandObstacle2"));
    EXPECT_LT(firstSeen.at("LandObstacle2"), firstSeen.at("BalloonObstacle1"));
    EXPECT_LT(firstSeen.at("BalloonObstacle1"), firstSeen.at("BalloonObstacle2"));
    EXPECT_LT(firstSeen.at("BalloonObstacle2"), firstSeen.at("BalloonObstacle3"));
    EXPECT_LT(firstSeen.at("BalloonObstacle3"), firstSeen.at("BalloonObstacle4"));
    EXPECT_LT(firstSeen.at("BalloonObstacle4"), firstSeen.at("LandObstacle5"));
    EXPECT_TRUE(firstSeen.count("LandObstacle3") && firstSeen.count("LandObstacle4"));
    for (const char* never : {"LandObstacle6", "LandObstacle7", "Mine", "Box"})
        EXPECT_EQ(firstSeen.count(never), 0u) << never;
    EXPECT_TRUE(ae::Scheduler::instance().isScheduled(a, "addProjectile")) << "the player fires";
    EXPECT_FALSE(ae::Scheduler::instance().isScheduled(a, "addObstacle2")) << "the mortars stopped at 70";

    // The mini-boss, once it can be shot.
    Obstacles* mini = ofKind("MiniBoss5");
    ae::RefPtr<ae::Node> keepMini(mini);
    ASSERT_GT(runUntil([&] { return listed(a->shootables, mini); }, 3 * 60), 0);
    mini->hitPoints = 1;
    shootAt(mini);
    ASSERT_GT(runUntil([&] { return !onStage(mini); }, 10), 0);
    EXPECT_TRUE(a->fireStopped);

    // The boss 2.5 s later, shootable 11 s after that with the player's fire back.
    ASSERT_GT(runUntil([&] { return a->bossNode.get() != nullptr; }, stepOf(2.5) + 1), 0);
    auto* boss = asObject(a->bossNode.get());
    ae::RefPtr<ae::Node> keepBoss(boss);
    ASSERT_GT(runUntil([&] { return listed(a->shootables, boss); }, stepOf(11.0) + 1), 0);
    EXPECT_FALSE(a->fireStopped);
    runStep(60);
    EXPECT_TRUE(firstSeen.count("FireThrower")) << "bullets";

    boss->hitPoints = 47;
    shootAt(boss);
    ASSERT_GT(runUntil([&] { return a->bossPhase == 2; }, 120), 0);
    ASSERT_GT(runUntil([&] { return listed(a->shootables, boss); }, 120), 0);
    boss->hitPoints = 26;
    shootAt(boss);
    ASSERT_GT(runUntil([&] { return a->bossPhase == 3; }, 120), 0);
    runStep(stepOf(3.0));
    EXPECT_TRUE(ae::ActionManager::instance().isRunning(a->bossLoop3)) << "the launchers fire";
    EXPECT_FALSE(ae::ActionManager::instance().isRunning(a->bossLoop2));

    ASSERT_GT(runUntil([&] { return listed(a->shootables, boss); }, 120), 0);
    boss->hitPoints = 1;
    shootAt(boss);
    ASSERT_GT(runUntil([&] { return a->gameStatus == "ac"; }, 10), 0);
    ASSERT_GT(runUntil([&] { return a->runOver; }, stepOf(8.5) + 2), 0);
    EXPECT_EQ(store().getString(keys::Result, ""), "ac");
    EXPECT_GT(store().getInt(keys::areaHighScore(5), 0), 0);
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(store().getBool(keys::areaUnlock(n), false)) << n;

    // Next: through the loading screen back to the area selection.
    runStep(100);
    ASSERT_NE(a->resultMenu, nullptr);
    a->next();
    const long n = stepsUntil(
        [] {
            ae::Scene* s = ae::Director::instance().runningScene();
            return s && !s->children().empty() && std::string(s->children().at(0)->className()) == "SelectionScene";
        },
        600);
    EXPECT_GT(n, 0);
}

} // namespace
} // namespace game::test
