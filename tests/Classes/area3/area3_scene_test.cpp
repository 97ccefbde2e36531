// Area 3's scene and where it departs from the frame: the sea's layer heights, the first cover over
// the water, no tutorial and no ground decoration, the music stopped first, the steering about its
// own bases, its result keys and way on to area 4, and the sheets it leaves behind.
#include "tests/Classes/area3/Area3Test.h"

#include "engine/audio/AudioEngine.h"

#include <cmath>

namespace game::test {
namespace {

class Area3Scene_ : public Area3Test {};

TEST_F(Area3Scene_, SceneryCoversAndScheduleOfTheSea) {
    // Whatever the tutorial flag holds, area 3 shows no page.
    store().setBool(keys::QcoinTutorial, false);
    ae::AudioEngine::instance().reset();
    enterArea(false);

    const struct {
        ae::Sprite* layer;
        const char* frame;
        ae::Vec2 at;
        int z;
    } layers[] = {{a->skyLayer, "game_bg1.png", {240, 210}, -23},
                  {a->farLayer, "game_bg2.png", {240, 162}, -20},
                  {a->midLayer, "game_bg3.png", {240, 102}, -20},
                  {a->groundLayer, "game_bg4.png", {240, 80}, -5},
                  {a->groundMirror, "game_bg4.png", {240, 80}, -5}};
    for (const auto& l : layers) {
        SCOPED_TRACE(l.frame);
        EXPECT_EQ(frameOf(l.layer), l.frame);
        EXPECT_EQ(l.layer->position(), l.at);
        EXPECT_EQ(l.layer->zOrder(), l.z);
        EXPECT_TRUE(listed(a->sceneNodes, l.layer));
    }
    EXPECT_FALSE(a->groundMirror->isVisible());
    EXPECT_EQ(a->tutorialPopup, nullptr);
    EXPECT_EQ(a->bossGun, 1);
    EXPECT_EQ(a->bossPhase, 1);

    // The enter handler's cover stands lower than the three that follow.
    std::vector<ae::Node*> covers;
    for (ae::Node* n : a->children())
        if (frameOf(n) == "game_bg1.png" && n != a->skyLayer) covers.push_back(n);
    ASSERT_EQ(covers.size(), 1u);
    EXPECT_EQ(covers[0]->position(), ae::Vec2(240, 80));
    EXPECT_EQ(covers[0]->zOrder(), 2);

    const std::vector<std::pair<std::string, float>> schedule = {{"blastAllFunc", 0.0f},
                                                                 {"update", 0.0f},
                                                                 {"updateZOrder", 0.0f},
                                                                 {"addClouds", 0.55f},
                                                                 {"balloonSFX", 1.0f}};
    EXPECT_EQ(ae::Scheduler::instance().scheduled(a), schedule);

    // The music stops before the area's own starts.
    const auto& calls = ae::AudioEngine::instance().calls();
    const auto stop = std::find(calls.begin(), calls.end(), "music-stop");
    ASSERT_NE(stop, calls.end());
    EXPECT_NE(std::find(stop, calls.end(), "music-play \"GamePlayBGMusic.mp3\" loop"), calls.end());

    frames(1);
    // The first frame ran the four sky lanes; nothing moves on the ground.
    int clouds = 0, balloons = 0;
    for (ae::Node* n : a->children()) {
        const std::string f = frameOf(n);
        clouds += f == "clouds1.png" || f == "clouds2.png";
        balloons += f == "flyingballoon.png";
    }
    EXPECT_EQ(clouds, 3);
    EXPECT_EQ(balloons, 1);
    EXPECT_TRUE(a->groundLayer->children().empty());

    // The covers of addClouds stand where the frame puts them; the first starts the roadside.
    frames(stepOf(0.55) - 1);
    EXPECT_TRUE(a->isScheduled("addTrees"));
    std::vector<ae::Node*> later;
    for (ae::Node* n : a->children())
        if (frameOf(n) == "game_bg1.png" && n != a->skyLayer && n != covers[0]) later.push_back(n);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0]->position(), ae::Vec2(240, 120));
    EXPECT_EQ(later[0]->zOrder(), 1);

    // Nothing waits for 2 s; the fire starts at 3 s.
    frames(stepOf(3.0) - stepOf(0.55) - 1);
    EXPECT_FALSE(a->isScheduled("addProjectile"));
    frames(1);
    EXPECT_TRUE(a->isScheduled("addProjectile"));
    EXPECT_FALSE(a->tutorialShowing);
    EXPECT_TRUE(a->groundLayer->children().size() >= 1u) << "the roadside has begun";
    for (ae::Node* n : a->groundLayer->children()) {
        const std::string kind = kindOf(n);
        EXPECT_TRUE(kind == "LandObstacle1" || kind == "LandObstacle2") << kind;
    }
}

TEST_F(Area3Scene_, SteeringAboutTheSeasBases) {
    enterArea();
    // Flat: the pitch is clamped to 90 degrees.
    a->didAccelerate(ae::Acceleration{0, 0, 0, 0});
    EXPECT_FLOAT_EQ(a->pitchAngle, 90);
    EXPECT_EQ(a->playerBalloon->position(), ae::Vec2(240, 75));
    EXPECT_EQ(a->farLayer->position(), ae::Vec2(240, 159));
    EXPECT_EQ(a->midLayer->position(), ae::Vec2(240, 104));
    EXPECT_EQ(a->groundLayer->position(), ae::Vec2(240, 82));
    EXPECT_EQ(a->groundMirror->position(), ae::Vec2(240, 78));
    for (ae::Node* n : {a->farLayer, a->midLayer, a->groundLayer, a->playerBalloon})
        EXPECT_EQ(n->rotation(), 0);

    // A tilt whose filtered angle comes to 15 degrees in one event, held up a little.
    restartEngine();
    enterArea();
    const float x = 0.7f * std::tan(15.0f * 0.0174533f) / 0.03f;
    a->didAccelerate(ae::Acceleration{x, -0.6 / 0.03, 0, 0});
    ASSERT_NEAR(a->tiltAngleXDeg, 15.0f, 1e-3);
    const float s = std::sin(a->rollAngle * 0.0174533f);
    const float t = std::sin(a->pitchAngle * 0.0174533f);
    ASSERT_GT(std::abs(t), 0.1f);
    EXPECT_FLOAT_EQ(a->farLayer->x(), 240 + 50 * s);
    EXPECT_FLOAT_EQ(a->farLayer->y(), 162 - 3 * t);
    EXPECT_FLOAT_EQ(a->midLayer->x(), 240 + 55 * s);
    EXPECT_FLOAT_EQ(a->midLayer->y(), 102 + 2 * t);
    EXPECT_FLOAT_EQ(a->playerBalloon->x(), 240 - 190 * s);
    EXPECT_FLOAT_EQ(a->playerBalloon->y(), 175 - 100 * t);
    EXPECT_NEAR(a->farLayer->rotation(), 1.0f, 1e-4);
    EXPECT_NEAR(a->playerBalloon->rotation(), 3.75f, 1e-4);
    EXPECT_EQ(a->skyLayer->rotation(), 0);
    EXPECT_EQ(a->groundMirror->rotation(), 0);
}

TEST_F(Area3Scene_, ResultKeysAndTheWayOnToFortressAssault) {
    const struct {
        const char* status;
        int score, stored;
        bool unlock;
        int highScore; // "DHArea3HS" afterwards
    } cases[] = {
        {"ac", 4200, 100, true, 4200},   {"ac", 0, 0, true, 0}, // a win with no score still opens area 4
        {"ac", 3000, 3000, true, 3000},                         // an equal score is not written
        {"go", 4200, 9000, false, 9000}, {"go", 500, 0, false, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.score << " over " << c.stored);
        restartEngine();
        freshStore();
        store().setInt(keys::AreaPlayed, 3);
        if (c.stored) store().setInt(keys::areaHighScore(3), c.stored);
        store().setInt(keys::Qcoins, 10);
        enterArea();
        ae::Trace::instance().clear();
        a->score = c.score;
        a->coinsCollected = 2;
        a->gameStatus = c.status;
        a->getResult();
        EXPECT_EQ(store().getBool(keys::areaUnlock(4), false), c.unlock);
        EXPECT_FALSE(store().getBool(keys::areaUnlock(3), false)) << "only the next area";
        EXPECT_EQ(store().getInt(keys::areaHighScore(3), 0), c.highScore);
        EXPECT_EQ(traced("store-set DHArea3HS").size(), c.highScore != c.stored ? 1u : 0u);
        EXPECT_EQ(store().getInt(keys::Qcoins, 0), 12);
    }

    // Next leads into area 4, exit back to the selection.
    a->next();
    EXPECT_EQ(store().getInt(keys::AreaPlayed, 0), 4);
    EXPECT_FLOAT_EQ(store().getFloat(keys::Loading, 0), 1.5f);

    restartEngine();
    store().setInt(keys::AreaPlayed, 3);
    enterArea();
    a->exit();
    EXPECT_EQ(store().getInt(keys::AreaPlayed, 0), 3);
    EXPECT_FLOAT_EQ(store().getFloat(keys::Loading, 0), 0.75f);
}

TEST_F(Area3Scene_, ReplayKeepsTheSeasSheetsAndExitUnloadsThem) {
    auto& cache = ae::SpriteFrameCache::instance();
    const char* sheets[] = {"Area3Elems.plist", "Obstacle3Elems.plist", "Balloon1Elems.plist",
                            "EffectElems.plist"};

    // Both from the pause panel, over a frozen game.
    enterArea();
    frames(10);
    a->pause();
    frames(60);
    a->replay();
    frames(40);
    for (const char* sheet : sheets)
        EXPECT_TRUE(cache.isSheetLoaded(sheet)) << sheet;
    auto* again = static_cast<Area3Scene*>(ae::Director::instance().runningScene()->children().at(0));
    ASSERT_NE(again, a);
    EXPECT_EQ(std::string(again->className()), "Area3Scene");
    EXPECT_EQ(again->bossGun, 1);
    EXPECT_EQ(again->bossPhase, 1);

    frames(10);
    again->pause();
    frames(60);
    again->exit();
    frames(40);
    for (const char* sheet : sheets)
        EXPECT_FALSE(cache.isSheetLoaded(sheet)) << sheet;
}

TEST_F(Area3Scene_, EmptyStocksStartGreyAndOff) {
    store().setInt(keys::PowerShield, 0);
    store().setInt(keys::PowerMissile, 0);
    store().setInt(keys::PowerBlast, 0);
    enterArea();
    const struct {
        ae::Menu* menu;
        ae::LabelTTF* shadow;
        ae::LabelTTF* label;
        const char* grey;
    } buttons[] = {{a->shieldMenu, a->shieldCountShadow, a->shieldCountLabel, "powershield2_btn.png"},
                   {a->missileMenu, a->missileCountShadow, a->missileCountLabel, "powermissile2_btn.png"},
                   {a->blastMenu, a->blastCountShadow, a->blastCountLabel, "powerblast2_btn.png"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.grey);
        EXPECT_FALSE(b.menu->isEnabled());
        auto* item = dynamic_cast<ae::MenuItemSprite*>(b.menu->getChildByTag(tagPowerItem));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(frameOf(item->normalImage()), b.grey);
        EXPECT_EQ(b.shadow->string(), "");
        EXPECT_EQ(b.label->string(), "");
    }
}

} // namespace
} // namespace game::test
