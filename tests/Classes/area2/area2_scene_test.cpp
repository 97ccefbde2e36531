// Area 2's scene and where it departs from the frame: the sun and the higher hills, no tutorial,
// the music stopped first, the sun's turn with the tilt, its own result keys and way onwards, the
// back key, the crate's wreck and the fourth enemy balloon's end as a hazard.
#include "tests/Classes/area2/Area2Test.h"

#include "Classes/Obstacles/ObstacleParts.h"
#include "engine/audio/AudioEngine.h"

#include <cmath>

namespace game::test {
namespace {

class Area2Scene_ : public Area2Test {};

TEST_F(Area2Scene_, SceneryAndScheduleOfTheDunes) {
    // Whatever the tutorial flag holds, area 2 shows no page.
    store().setBool(keys::QcoinTutorial, false);
    ae::AudioEngine::instance().reset();
    enterArea(false);

    EXPECT_EQ(a->farLayer->position(), ae::Vec2(240, 158));
    EXPECT_EQ(a->midLayer->position(), ae::Vec2(240, 93));
    EXPECT_EQ(a->skyLayer->position(), ae::Vec2(240, 210));
    EXPECT_EQ(a->groundLayer->position(), ae::Vec2(240, 80));
    ASSERT_NE(a->sun, nullptr);
    EXPECT_EQ(a->sun->position(), ae::Vec2(160, 220));
    EXPECT_EQ(a->sun->zOrder(), -20);
    EXPECT_EQ(a->sun->tag(), parts::kUntagged) << "no game tag: the depth sort leaves it alone";
    EXPECT_EQ(a->sun->runningActionCount(), 0);
    // Between the middle layer and the ground in the list, and drawn over the two hills.
    const auto& nodes = a->sceneNodes->items();
    ASSERT_GE(nodes.size(), 6u);
    EXPECT_EQ(nodes[2], a->midLayer);
    EXPECT_EQ(nodes[3], a->sun);
    EXPECT_EQ(nodes[4], a->groundLayer);
    const auto order = a->childrenInDrawOrder();
    const auto at = [&](ae::Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_LT(at(a->farLayer), at(a->sun));
    EXPECT_LT(at(a->midLayer), at(a->sun));

    EXPECT_EQ(a->tutorialPopup, nullptr);
    EXPECT_EQ(a->balloonMix, 1);
    EXPECT_EQ(a->coinTutorialStep, 1);

    const std::vector<std::pair<std::string, float>> schedule = {
        {"blastAllFunc", 0.0f}, {"update", 0.0f},           {"updateZOrder", 0.0f},
        {"addClouds", 0.55f},   {"addMovingObjects", 0.25f}, {"balloonSFX", 1.0f}};
    EXPECT_EQ(ae::Scheduler::instance().scheduled(a), schedule);

    // The music stops before the area's own starts.
    const auto& calls = ae::AudioEngine::instance().calls();
    const auto stop = std::find(calls.begin(), calls.end(), "music-stop");
    ASSERT_NE(stop, calls.end());
    EXPECT_NE(std::find(stop, calls.end(), "music-play \"GamePlayBGMusic.mp3\" loop"), calls.end());

    frames(1);
    // The first frame ran the five decoration calls: three clouds and a distant balloon in the
    // sky, a piece of desert on the ground.
    int clouds = 0, balloons = 0;
    for (ae::Node* n : a->children()) {
        const std::string f = frameOf(n);
        clouds += f == "clouds1.png" || f == "clouds2.png";
        balloons += f == "flyingballoon.png";
    }
    EXPECT_EQ(clouds, 3);
    EXPECT_EQ(balloons, 1);
    ASSERT_FALSE(a->groundLayer->children().empty());
    const std::string piece = frameOf(a->groundLayer->children().back());
    EXPECT_TRUE(piece == "grass.png" || piece == "cactus1.png" || piece == "cactus2.png" || piece == "rock.png")
        << piece;

    // Nothing waits for 2 s; the fire starts at 3 s.
    frames(stepOf(3.0) - 2);
    EXPECT_FALSE(ae::Scheduler::instance().isScheduled(a, "addProjectile"));
    frames(1);
    EXPECT_TRUE(ae::Scheduler::instance().isScheduled(a, "addProjectile"));
    EXPECT_FALSE(a->tutorialShowing);

    // Leaving does not mark the tutorial done.
    ae::Director::instance().replaceScene(ae::Scene::create());
    frames(1);
    EXPECT_FALSE(store().getBool(keys::QcoinTutorial, true));
}

TEST_F(Area2Scene_, TheSunTurnsTenTimesAsFarAsTheLayers) {
    enterArea();
    // A tilt whose filtered angle comes to 15 degrees in one event.
    const float x = 0.7f * std::tan(15.0f * 0.0174533f) / 0.03f;
    a->didAccelerate(ae::Acceleration{x, -0.5 / 0.03, 0, 0});
    ASSERT_NEAR(a->tiltAngleXDeg, 15.0f, 1e-3);
    EXPECT_NEAR(a->sun->rotation(), 10.0f, 1e-3);
    EXPECT_NEAR(a->farLayer->rotation(), 1.0f, 1e-4);
    EXPECT_NEAR(a->midLayer->rotation(), 1.0f, 1e-4);
    EXPECT_NEAR(a->groundLayer->rotation(), 1.0f, 1e-4);
    EXPECT_NEAR(a->playerBalloon->rotation(), 3.75f, 1e-4);
    EXPECT_EQ(a->sun->position(), ae::Vec2(160, 220)) << "the sun only turns";
    // The hills move about their own heights.
    const float t = std::sin(a->pitchAngle * 0.0174533f);
    EXPECT_FLOAT_EQ(a->farLayer->y(), 158 - 4 * t);
    EXPECT_FLOAT_EQ(a->midLayer->y(), 93 + 2 * t);
}

TEST_F(Area2Scene_, AWinUnlocksOceanDiscordAndNextLeadsThere) {
    store().setInt(keys::areaHighScore(1), 100);
    enterArea();
    a->score = 4200;
    a->coinsCollected = 3;
    a->gameStatus = "ac";
    a->getResult();
    EXPECT_TRUE(store().getBool(keys::areaUnlock(3), false));
    EXPECT_FALSE(store().getBool(keys::areaUnlock(2), false)) << "only the next area";
    EXPECT_EQ(store().getInt(keys::areaHighScore(2), 0), 4200);
    EXPECT_EQ(store().getInt(keys::areaHighScore(1), 0), 100);
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 3);

    a->next();
    EXPECT_EQ(store().getInt(keys::AreaPlayed, 0), 3);
    EXPECT_FLOAT_EQ(store().getFloat(keys::Loading, 0), 1.5f);
}

TEST_F(Area2Scene_, ALossUnlocksNothingAndKeepsABetterHighScore) {
    store().setInt(keys::areaHighScore(2), 9000);
    enterArea();
    a->score = 4200;
    a->gameStatus = "go";
    a->getResult();
    EXPECT_FALSE(store().getBool(keys::areaUnlock(3), false));
    EXPECT_EQ(store().getInt(keys::areaHighScore(2), 0), 9000);
}

TEST_F(Area2Scene_, TheBackKeyPausesAndResumesUntilTheRunIsDecided) {
    enterArea();
    frames(stepOf(3.0));
    a->keyBackClicked();
    frames(1);
    EXPECT_FALSE(a->pauseMenu->isEnabled()) << "paused";
    a->keyBackClicked();
    frames(120);
    EXPECT_TRUE(a->pauseMenu->isEnabled()) << "resumed";

    a->gameStatus = "go";
    a->getResult();
    frames(1);
    a->keyBackClicked();
    frames(120);
    EXPECT_NE(a->resultPanel1, nullptr);
    EXPECT_FALSE(a->pauseMenu->isEnabled()) << "the result panel stays";
}

TEST_F(Area2Scene_, WrecksByKind) {
    enterQuiet();
    const struct {
        const char* kind;
        int variant;
        const char* wreck;
    } cases[] = {{"Box", 0, "box_2.png"}, {"LandObstacle3", 3, "obstacle3_2.png"}, {"LandObstacle6", 6, "obstacle6_2.png"}};
    for (const auto& c : cases) {
        Obstacles* o = place(c.kind, {431, 130}, 0.5f, true);
        o->variant = c.variant;
        a->changeSprite(o);
        frames(2);
        EXPECT_EQ(frameOf(o), c.wreck) << c.kind;
    }
}

TEST_F(Area2Scene_, TheFourthBalloonStopsBeingAHazardWhenItBecomesShootable) {
    enterQuiet();
    Obstacles* near = place("BalloonObstacle4", {240, 100}, 1, false);
    a->balloonHazards->addUnique(near);
    a->addObject(near);
    EXPECT_TRUE(listed(a->shootables, near));
    EXPECT_FALSE(listed(a->balloonHazards, near));

    Obstacles* curving = place("BalloonObstacle3", {240, 100}, 1, false);
    a->balloonHazards->addUnique(curving);
    a->addObject(curving);
    EXPECT_TRUE(listed(a->balloonHazards, curving)) << "only the fourth kind";

    for (const char* kind : {"MiniBoss2", "Boss2"}) {
        Obstacles* boss = place(kind, {240, 200}, 1, false, 30);
        a->addObject(boss);
        EXPECT_TRUE(listed(a->blastables, boss)) << kind;
    }
    Obstacles* other = place("MiniBoss1", {240, 200}, 1, false, 30);
    a->addObject(other);
    EXPECT_FALSE(listed(a->blastables, other));
}

} // namespace
} // namespace game::test
