// Area 4's scene and where it departs from the frame: the fortress's smoke in the middle layer, the
// lower first cover, the schedule with the props every 0.4 s, the pairs of distant flyers, the far
// layer's own tilt and the ground held still while the boss rises, its result keys and the way on
// to area 5.
#include "tests/Classes/area4/Area4Test.h"

#include "Classes/Obstacles/ObstacleParts.h"
#include "engine/audio/AudioEngine.h"

#include <cmath>

namespace game::test {
namespace {

class Area4Scene_ : public Area4Test {
protected:
    // Children of the scene that show a frame.
    std::vector<ae::Node*> showing(const std::string& frame) const {
        std::vector<ae::Node*> out;
        for (ae::Node* n : a->children())
            if (frameOf(n) == frame) out.push_back(n);
        return out;
    }
};

TEST_F(Area4Scene_, SceneryCoversAndScheduleOfTheFortress) {
    ae::AudioEngine::instance().reset();
    enterArea(false);

    EXPECT_EQ(a->skyLayer->position(), ae::Vec2(240, 210));
    EXPECT_EQ(a->farLayer->position(), ae::Vec2(240, 150));
    EXPECT_EQ(a->midLayer->position(), ae::Vec2(240, 108));
    EXPECT_EQ(a->groundLayer->position(), ae::Vec2(240, 80));
    EXPECT_EQ(a->bossGun, 1);
    EXPECT_EQ(a->shotHitMode, 1);
    EXPECT_FALSE(a->bossEntering);
    EXPECT_EQ(a->tutorialPopup, nullptr);

    // Three smoke plumes over the fortress, in the middle layer's own coordinates and behind it.
    const struct {
        ae::Vec2 at;
        float scale;
        long frameSteps; // frames until the second picture shows
    } plumes[] = {{{171, 143}, 1.0f, stepOf(0.2)}, {{420, 119}, 0.7f, stepOf(0.18)}, {{565, 130}, 0.85f, stepOf(0.22)}};
    const std::vector<ae::Node*> smoke = a->midLayer->children();
    ASSERT_EQ(smoke.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(smoke[i]->position(), plumes[i].at);
        EXPECT_FLOAT_EQ(smoke[i]->scale(), plumes[i].scale);
        EXPECT_EQ(smoke[i]->zOrder(), -1);
        EXPECT_EQ(frameOf(smoke[i]), "lsmoke1.png");
        EXPECT_FALSE(listed(a->sceneNodes, smoke[i]));
    }

    // The cover of the first frame stands lower than the three that follow.
    const std::vector<ae::Node*> covers = showing("game_bg1.png");
    ASSERT_EQ(covers.size(), 2u) << "the sky and the first cover";
    EXPECT_EQ(covers[1]->position(), ae::Vec2(240, 80));
    EXPECT_EQ(covers[1]->zOrder(), 2);

    const std::vector<std::pair<std::string, float>> schedule = {
        {"blastAllFunc", 0.0f}, {"update", 0.0f},          {"updateZOrder", 0.0f},
        {"addClouds", 0.55f},   {"addMovingObjects", 0.4f}, {"balloonSFX", 1.0f}};
    EXPECT_EQ(ae::Scheduler::instance().scheduled(a), schedule);
    const auto& calls = ae::AudioEngine::instance().calls();
    const auto stop = std::find(calls.begin(), calls.end(), "music-stop");
    ASSERT_NE(stop, calls.end()) << "the music stops before the area's own starts";
    EXPECT_NE(std::find(stop, calls.end(), "music-play \"GamePlayBGMusic.mp3\" loop"), calls.end());

    // The first frame: three sky clouds, a distant balloon, a pair of flyers and a prop.
    frames(1);
    EXPECT_EQ(showing("clouds1.png").size() + showing("clouds2.png").size(), 3u);
    EXPECT_EQ(showing("flyingballoon.png").size(), 1u);
    EXPECT_EQ(showing("flyingballoon2.png").size(), 2u);
    ASSERT_EQ(a->groundLayer->children().size(), 1u);
    EXPECT_EQ(a->groundLayer->children()[0]->tag(), tagDecoration);

    // The plumes loop their three pictures, each at its own pace (0.2 s, 0.18 s, 0.22 s).
    restartEngine();
    enterArea(false);
    const std::vector<ae::Node*> again = a->midLayer->children();
    long now = 0;
    for (std::size_t i : {1u, 0u, 2u}) {
        SCOPED_TRACE(testing::Message() << "plume " << i);
        frames(plumes[i].frameSteps - 1 - now);
        now = plumes[i].frameSteps - 1;
        EXPECT_EQ(frameOf(again[i]), "lsmoke1.png");
        frames(1);
        now += 1;
        EXPECT_EQ(frameOf(again[i]), "lsmoke2.png");
    }

    // The later covers stand at the frame's height.
    frames(40 - now);
    const std::vector<ae::Node*> later = showing("game_bg1.png");
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(later[1]->position(), ae::Vec2(240, 80));
    EXPECT_EQ(later[2]->position(), ae::Vec2(240, 120));
}

TEST_F(Area4Scene_, PropsTakeTheirPictureAndFacingFromTheirLane) {
    enterQuiet();
    struct Expect {
        const char* frame;
        int flip; // 0 no, 1 yes, -1 the draw's
    };
    static const char* const kByDraw[4] = {"rock2.png", "grass2.png", "skull.png", "rock1.png"};
    for (unsigned k = 0; k < 4; ++k)
        for (unsigned flip = 0; flip < 2; ++flip)
            for (unsigned lane = 0; lane < 5; ++lane) {
                SCOPED_TRACE(testing::Message() << "k " << k << " flip " << flip << " lane " << lane);
                const std::uint64_t seed = seedWhere([&](ae::Random& r) {
                    return (r.next() & 3) == k && (r.next() & 1) == flip && r.next() % 5 == lane;
                });
                ae::Random::game().seed(seed);
                const std::vector<ae::Node*> made = added(a->groundLayer, [&] { a->addMovingObjects(); });
                ASSERT_EQ(made.size(), 1u);
                auto* prop = static_cast<ae::Sprite*>(made[0]);
                Expect e{kByDraw[k], -1};
                if (k == 1 && lane == 1) e = {"grass1.png", 0};
                if (k == 1 && lane == 2) e = {"grass1.png", 1};
                if (k == 1 && lane == 0) e = {"rock2.png", 0};
                EXPECT_EQ(frameOf(prop), e.frame);
                EXPECT_EQ(prop->isFlipX(), e.flip < 0 ? flip == 1 : e.flip == 1);
                EXPECT_EQ(prop->tag(), tagDecoration);
                EXPECT_EQ(prop->zOrder(), -4);
                EXPECT_FLOAT_EQ(prop->scale(), 0.1f);
                EXPECT_EQ(prop->position(), kDecoLanes[lane]->start);
                EXPECT_FALSE(listed(a->sceneNodes, prop));
                a->groundLayer->removeChild(prop, true);
            }

    // Grown in 4 s along its lane, then gone.
    ae::Random::game().seed(seedWhere([](ae::Random& r) { return (r.next() & 3) == 2 && (r.next(), r.next() % 5 == 3); }));
    ae::Node* skull = added(a->groundLayer, [&] { a->addMovingObjects(); }).at(0);
    ae::RefPtr<ae::Node> keep(skull);
    frames(stepOf(4.0) - 1);
    EXPECT_NEAR(skull->scale(), 1, 0.01);
    EXPECT_NEAR(skull->x(), kInnerLeft.start.x + kInnerLeft.end.x, 2);
    EXPECT_NEAR(skull->y(), kInnerLeft.start.y + kInnerLeft.end.y, 2);
    EXPECT_NE(skull->parent(), nullptr);
    frames(1);
    EXPECT_FLOAT_EQ(skull->scale(), 1);
    EXPECT_EQ(skull->parent(), nullptr) << "gone at 4 s";
}

TEST_F(Area4Scene_, FlyersComeInPairsAndTheNextPairWaitsOnTheScene) {
    enterQuiet();
    ae::Random::game().seed(seedWhere([](ae::Random& r) { return r.next() % 50 == 7 && r.next() % 50 == 30; }));
    const std::vector<ae::Node*> pair = added(a, [&] { a->addFBalloon2(); });
    ASSERT_EQ(pair.size(), 2u);
    const float w = pair[0]->contentSize().width;
    ASSERT_FLOAT_EQ(w, 50) << "the pack's flyer";
    EXPECT_EQ(pair[0]->position(), ae::Vec2(w / 2 + 480, 207));
    EXPECT_EQ(pair[1]->position(), ae::Vec2(w / 2 + 495, 230));
    for (ae::Node* f : pair) {
        EXPECT_EQ(frameOf(f), "flyingballoon2.png");
        EXPECT_FLOAT_EQ(f->scale(), 0.7f);
        EXPECT_EQ(f->zOrder(), -21);
        EXPECT_TRUE(listed(a->sceneNodes, f));
    }
    ae::RefPtr<ae::Node> first(pair[0]), second(pair[1]);
    const std::size_t before = showing("flyingballoon2.png").size();

    // 505 -> 120 is 80 whole seconds, 520 -> 120 is 83: both fly 16 s (d / 5); the next pair comes
    // 9 s (83 / 9) after this one.
    frames(stepOf(9.0) - 1);
    EXPECT_EQ(showing("flyingballoon2.png").size(), before);
    frames(1);
    EXPECT_EQ(showing("flyingballoon2.png").size(), before + 2);
    frames(stepOf(16.0) - stepOf(9.0) - 1);
    EXPECT_NEAR(first->x(), -w / 2, 2);
    EXPECT_FLOAT_EQ(first->y(), 207);
    EXPECT_NEAR(second->x(), -w / 2, 2);
    EXPECT_NE(first->parent(), nullptr);
    EXPECT_NE(second->parent(), nullptr);
    frames(1);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), nullptr);

    // Once the scene is being left, no pair comes and none re-arms.
    a->leavingScene = true;
    EXPECT_TRUE(added(a, [&] { a->addFBalloon2(); }).empty());
}

TEST_F(Area4Scene_, TheFarHillsTiltLessAndTheGroundHoldsWhileTheBossRises) {
    enterArea();
    // A tilt whose filtered roll comes to 15 degrees in one event, pitched up.
    const float x = 0.7f * std::tan(15.0f * 0.0174533f) / 0.03f;
    const ae::Acceleration tilt{x, -0.2 / 0.03, 0, 0};
    a->didAccelerate(tilt);
    const float s = std::sin(a->rollAngle * 0.0174533f);
    const float t = std::sin(a->pitchAngle * 0.0174533f);
    ASSERT_GT(std::fabs(t), 0.1f);
    EXPECT_FLOAT_EQ(a->farLayer->y(), 150 - 3 * t);
    EXPECT_FLOAT_EQ(a->midLayer->y(), 108 + 2 * t);
    EXPECT_FLOAT_EQ(a->playerBalloon->y(), 175 - 100 * t);
    EXPECT_FLOAT_EQ(a->groundLayer->x(), 240 + 130 * s);
    EXPECT_FLOAT_EQ(a->groundMirror->x(), 240 - 130 * s);
    EXPECT_NEAR(a->groundLayer->rotation(), 1.0f, 1e-4);

    // While the boss rises the ground stays where the entry put it; the rest steers on.
    a->groundLayer->setPosition(240, 80);
    a->groundMirror->setPosition(240, 80);
    a->groundLayer->setRotation(0);
    a->bossEntering = true;
    a->smoothedTiltX = 0;
    a->smoothedTiltY = 0;
    a->didAccelerate(tilt);
    EXPECT_EQ(a->groundLayer->position(), ae::Vec2(240, 80));
    EXPECT_EQ(a->groundMirror->position(), ae::Vec2(240, 80));
    EXPECT_FLOAT_EQ(a->groundLayer->rotation(), 0);
    EXPECT_FLOAT_EQ(a->farLayer->y(), 150 - 3 * t);
    EXPECT_NEAR(a->farLayer->rotation(), 1.0f, 1e-4);
    EXPECT_NEAR(a->midLayer->rotation(), 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(a->playerBalloon->x(), 240 - 190 * s);
    EXPECT_NEAR(a->playerBalloon->rotation(), 3.75f, 1e-4);

    // The first sample after the rise puts the ground back under the tilt at once.
    a->bossEntering = false;
    a->smoothedTiltX = 0;
    a->smoothedTiltY = 0;
    a->didAccelerate(tilt);
    EXPECT_FLOAT_EQ(a->groundLayer->x(), 240 + 130 * s);
    EXPECT_FLOAT_EQ(a->groundMirror->y(), 80 - 2 * t);
    EXPECT_NEAR(a->groundLayer->rotation(), 1.0f, 1e-4);
}

TEST_F(Area4Scene_, AWinUnlocksJungleBarrageAndNextLeadsThere) {
    store().setInt(keys::areaHighScore(3), 100);
    enterArea();
    // The balloon's first pose has settled.
    frames(5);
    a->score = 4200;
    a->coinsCollected = 3;
    a->gameStatus = "ac";
    a->getResult();
    EXPECT_TRUE(store().getBool(keys::areaUnlock(5), false));
    EXPECT_EQ(store().getInt(keys::areaHighScore(4), 0), 4200);
    EXPECT_EQ(store().getInt(keys::areaHighScore(3), 0), 100);
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 3);

    a->next();
    EXPECT_EQ(store().getInt(keys::AreaPlayed, 0), 5);
    EXPECT_FLOAT_EQ(store().getFloat(keys::Loading, 0), 1.5f);
    // The four sheets leave with the scene.
    frames(stepOf(0.5) + 1);
    EXPECT_EQ(ae::SpriteFrameCache::instance().spriteFrameByName("boss4_1.png"), nullptr);
    EXPECT_EQ(ae::SpriteFrameCache::instance().spriteFrameByName("lsmoke1.png"), nullptr);
}

TEST_F(Area4Scene_, ALossWithNoScoreWritesNoHighScoreAndUnlocksNothing) {
    store().setInt(keys::Qcoins, 10);
    enterArea();
    a->coinsCollected = 2;
    a->gameStatus = "go";
    a->getResult();
    EXPECT_FALSE(store().getBool(keys::areaUnlock(5), false));
    EXPECT_EQ(store().getInt(keys::areaHighScore(4), -1), -1) << "a score of 0 is never written";
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 12);

    // Replay leaves the sheets for the new scene.
    a->replay();
    frames(stepOf(0.5) + 1);
    EXPECT_NE(ae::SpriteFrameCache::instance().spriteFrameByName("boss4_1.png"), nullptr);
    EXPECT_STREQ(ae::Director::instance().runningScene()->children().at(0)->className(), "Area4Scene");
}

TEST_F(Area4Scene_, TheBackKeyPausesAndResumesAndDoesNothingOnTheResult) {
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
    EXPECT_FALSE(a->pauseMenu->isEnabled());
}

} // namespace
} // namespace game::test
