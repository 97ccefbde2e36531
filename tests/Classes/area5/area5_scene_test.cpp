// Area 5's scene and where it departs from the frame: the jungle's layer heights, the first cloud
// cover lower than the others, no tutorial, the music stopped first, the pairs of distant balloons,
// the far layer's smaller tilt, its own high-score key, no unlock after a win and the way back to
// the area selection.
#include "tests/Classes/area5/Area5Test.h"

#include "Classes/LoadingScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"

#include <cmath>

namespace game::test {
namespace {

// The trailing underscore keeps the fixture's name apart from Area5Scene, the scene class that the
// replay test casts to.
class Area5Scene_ : public Area5Test {
protected:
    // The intro cloud covers: invisible carriers of eight clouds each.
    std::vector<ae::Node*> covers() const {
        // The sky layer shows the same frame as the covers, so it has to be left out by pointer.
        // The schedule test reads the result by index, with the entry cover at 0 and the later
        // ones after it, so the order that showing() gives is kept.
        std::vector<ae::Node*> out;
        for (ae::Node* n : showing("game_bg1.png"))
            if (n != a->skyLayer) out.push_back(n);
        return out;
    }
    // The result is grouped by picture, not by time of arrival. That is enough for the callers
    // here, which only count the balloons or remove them.
    std::vector<ae::Node*> pairBalloons() const {
        std::vector<ae::Node*> out = showing("flyingballoon2.png");
        for (ae::Node* n : showing("flyingballoon3.png")) out.push_back(n);
        return out;
    }
};

TEST_F(Area5Scene_, SceneryCoversAndScheduleOfTheJungle) {
    // Whatever the tutorial flag holds, area 5 shows no page.
    store().setBool(keys::QcoinTutorial, false);
    // The log is emptied before the entry, so the calls searched below come from this entry alone.
    ae::AudioEngine::instance().reset();
    enterArea(false);

    EXPECT_EQ(a->skyLayer->position(), ae::Vec2(240, 210));
    EXPECT_EQ(a->farLayer->position(), ae::Vec2(240, 170));
    EXPECT_EQ(a->midLayer->position(), ae::Vec2(240, 110));
    EXPECT_EQ(a->groundLayer->position(), ae::Vec2(240, 80));
    EXPECT_EQ(a->groundMirror->position(), ae::Vec2(240, 80));
    EXPECT_FALSE(a->groundMirror->isVisible());
    EXPECT_EQ(a->tutorialPopup, nullptr);

    // The enter handler's cover stands at (240, 80) and parts after 0.8 s.
    std::vector<ae::Node*> first = covers();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->position(), ae::Vec2(240, 80));
    EXPECT_EQ(first[0]->zOrder(), 2);
    EXPECT_TRUE(listed(a->sceneNodes, first[0]));

    // The whole list is compared, so an extra timer, a changed interval or another order fails
    // too. addTrees and addProjectile are missing because they start later, which the frame counts
    // below check.
    const std::vector<std::pair<std::string, float>> schedule = {{"blastAllFunc", 0.0f}, {"update", 0.0f},
                                                                 {"updateZOrder", 0.0f}, {"addClouds", 0.55f},
                                                                 {"balloonSFX", 1.0f}};
    EXPECT_EQ(ae::Scheduler::instance().scheduled(a), schedule) << "no ground decoration";

    const auto& calls = ae::AudioEngine::instance().calls();
    // The search for the music's start begins at the stop, so a start logged before the stop does
    // not satisfy the test.
    const auto stop = std::find(calls.begin(), calls.end(), "music-stop");
    ASSERT_NE(stop, calls.end()) << "the music stops before the area's own starts";
    EXPECT_NE(std::find(stop, calls.end(), "music-play \"GamePlayBGMusic.mp3\" loop"), calls.end());
    EXPECT_FLOAT_EQ(ae::AudioEngine::instance().effectsVolume(), 1);

    // The first frame runs the five decoration calls: three clouds, a distant balloon and a pair.
    frames(1);
    int clouds = 0;
    for (ae::Node* n : a->children()) clouds += frameOf(n) == "clouds1.png" || frameOf(n) == "clouds2.png";
    EXPECT_EQ(clouds, 3);
    EXPECT_EQ(showing("flyingballoon.png").size(), 1u);
    EXPECT_EQ(pairBalloons().size(), 2u);

    // The three later covers stand at (240, 120); the first of them starts the roadside trees.
    const long firstCall = ae::framesFor(0.55);
    // One frame has already run, so this reaches frame firstCall - 1, the last before the first
    // addClouds call. The next single frame is the call itself, and 2 * firstCall more bring the
    // third one at 3 * firstCall.
    frames(firstCall - 2);
    EXPECT_FALSE(ae::Scheduler::instance().isScheduled(a, "addTrees"));
    EXPECT_EQ(covers().size(), 1u);
    frames(1);
    ASSERT_EQ(covers().size(), 2u);
    EXPECT_EQ(covers()[1]->position(), ae::Vec2(240, 120));
    EXPECT_EQ(covers()[1]->zOrder(), 1);
    EXPECT_TRUE(ae::Scheduler::instance().isScheduled(a, "addTrees"));
    frames(2 * firstCall);
    // Four covers are the entry's one and one from each addClouds call. The entry's cover must
    // therefore still be on the stage, and the timer must be gone after the third call.
    ASSERT_EQ(covers().size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(covers()[i]->position(), ae::Vec2(240, 120));
    EXPECT_FALSE(ae::Scheduler::instance().isScheduled(a, "addClouds"));

    // The fire starts at 3 s.
    frames(stepOf(3.0) - 3 * firstCall - 1);
    EXPECT_FALSE(ae::Scheduler::instance().isScheduled(a, "addProjectile"));
    frames(1);
    EXPECT_TRUE(ae::Scheduler::instance().isScheduled(a, "addProjectile"));

    // Leaving does not mark the tutorial done.
    ae::Director::instance().replaceScene(ae::Scene::create());
    frames(1);
    // The default is true, so a missing key would fail here. Only a stored false passes, which is
    // the value written at the top of the test.
    EXPECT_FALSE(store().getBool(keys::QcoinTutorial, true));
}

TEST_F(Area5Scene_, TiltMovesTheFarLayerThreePointsPerPitch) {
    enterArea();
    // Flat: the pitch is clamped to 90 degrees and nothing turns.
    a->didAccelerate(ae::Acceleration{0, 0, 0, 0});
    // At 90 degrees the sine is 1, so each layer shows its full pitch offset: the balloon 175 -
    // 100 = 75, the far layer 170 - 3 = 167, the middle 110 + 2 = 112, the ground 80 + 2 = 82 and
    // its mirror 80 - 2 = 78.
    EXPECT_EQ(a->playerBalloon->position(), ae::Vec2(240, 75));
    EXPECT_EQ(a->farLayer->position(), ae::Vec2(240, 167));
    EXPECT_EQ(a->midLayer->position(), ae::Vec2(240, 112));
    EXPECT_EQ(a->groundLayer->position(), ae::Vec2(240, 82));
    EXPECT_EQ(a->groundMirror->position(), ae::Vec2(240, 78));
    for (ae::Node* n : {static_cast<ae::Node*>(a->farLayer), static_cast<ae::Node*>(a->midLayer),
                        static_cast<ae::Node*>(a->groundLayer), static_cast<ae::Node*>(a->playerBalloon),
                        static_cast<ae::Node*>(a->skyLayer), static_cast<ae::Node*>(a->groundMirror)})
        EXPECT_FLOAT_EQ(n->rotation(), 0);

    // Tilted: a roll of 15 degrees in one event and a pitch that is not clamped.
    const float x = 0.7f * std::tan(15.0f * 0.0174533f) / 0.03f;
    // Times 0.03, x comes to 0.7 * tan 15°, about 0.188, and the second value to -0.7. One event
    // of this size is enough to reach the 15 degrees asserted next; the smoothed state must still
    // be zero from the flat event before it.
    a->didAccelerate(ae::Acceleration{x, (-0.5 - 0.2) / 0.03, 0, 0});
    ASSERT_NEAR(a->tiltAngleXDeg, 15.0f, 1e-3);
    ASSERT_LT(std::fabs(a->pitchAngle), 90.0f);
    // The expected positions use the scene's own roll and pitch angles, so these lines check only
    // how angles become offsets. The factor 0.0174533 turns degrees into radians.
    const float s = std::sin(a->rollAngle * 0.0174533f), t = std::sin(a->pitchAngle * 0.0174533f);
    EXPECT_FLOAT_EQ(a->farLayer->x(), 240 + 50 * s);
    EXPECT_FLOAT_EQ(a->farLayer->y(), 170 - 3 * t);
    EXPECT_FLOAT_EQ(a->midLayer->y(), 110 + 2 * t);
    EXPECT_FLOAT_EQ(a->playerBalloon->x(), 240 - 190 * s);
    EXPECT_FLOAT_EQ(a->playerBalloon->y(), 175 - 100 * t);
    // The layer turns by a fifteenth of the 15-degree tilt and the balloon by a quarter of it,
    // 3.75 degrees.
    EXPECT_NEAR(a->farLayer->rotation(), 1.0f, 1e-4);
    EXPECT_NEAR(a->playerBalloon->rotation(), 3.75f, 1e-4);
    EXPECT_FLOAT_EQ(a->skyLayer->rotation(), 0);
}

TEST_F(Area5Scene_, PairsOfDistantBalloonsShareTheirLookAndRearmFromTheSecond) {
    for (const unsigned look : {0u, 1u}) {
        SCOPED_TRACE(testing::Message() << "look bit " << look);
        restartEngine();
        enterQuiet();
        for (ae::Node* n : pairBalloons()) a->removeSprite(n);
        // The draws must come in this order: the look, the first balloon's height, the second's.
        // The probe skips the look and repeats the two heights, each from 250 to 299. Another draw
        // in between would shift the heights and fail the position check.
        const std::uint64_t seed = seedWhere([&](ae::Random& r) { return (r.next() & 1) == look; });
        ae::Random probe(seed);
        probe.next();
        const float y1 = 250.0f + static_cast<float>(probe.next() % 50);
        const float y2 = 250.0f + static_cast<float>(probe.next() % 50);
        ae::Random::game().seed(seed);

        std::vector<ae::Node*> pair = added(a, [&] { a->addFBalloon2(); });
        ASSERT_EQ(pair.size(), 2u);
        // The references keep both balloons readable after they have left the stage, as the last
        // check of x needs.
        std::vector<ae::RefPtr<ae::Node>> keep(pair.begin(), pair.end());
        const std::string frame = look == 1 ? "flyingballoon2.png" : "flyingballoon3.png";
        int d = 0;
        for (int i = 0; i < 2; ++i) {
            ae::Node* b = pair[static_cast<std::size_t>(i)];
            EXPECT_EQ(frameOf(b), frame);
            const float w = b->contentSize().width;
            const float y = i == 0 ? y1 : y2;
            EXPECT_EQ(b->position(), ae::Vec2(w / 2 + 480 + 35.0f * static_cast<float>(i), y));
            EXPECT_FLOAT_EQ(b->scale(), 0.9f);
            EXPECT_EQ(b->opacity(), 200);
            EXPECT_EQ(b->zOrder(), -21);
            EXPECT_TRUE(listed(a->sceneNodes, b));
            // The target has the balloon's own height, so the distance is horizontal. With a width
            // of 40, say, the second balloon starts at 535 and gets 415 / 4.8, cut to 86: a flight
            // of 17 s and a rearm after 9 s. The loop overwrites d, so the second balloon's value
            // is the one left.
            d = static_cast<int>(b->position().distance({120, y}) / 4.8f);
        }
        // Each flies for d / 5 whole seconds; the next pass comes d / 9 s after this one, timed by
        // the second balloon's d.
        const int flight = d / 5, rearm = d / 9;
        // The next pass has to come while this pair still flies, or the frame count up to the
        // landing below would not be positive.
        ASSERT_LT(rearm, flight);
        long n = 0;
        std::vector<ae::Node*> next;
        // The loop ends on the frame that brings the new pair, or two frames past the expected
        // one, so a late or missing pass fails instead of hanging.
        while (next.empty() && n < stepOf(rearm) + 2) {
            for (ae::Node* m : added(a, [] { frames(1); }))
                if (frameOf(m).rfind("flyingballoon", 0) == 0 && frameOf(m) != "flyingballoon.png") next.push_back(m);
            ++n;
        }
        EXPECT_EQ(n, stepOf(rearm));
        EXPECT_EQ(next.size(), 2u);
        frames(stepOf(flight) - n - 1);
        EXPECT_TRUE(onStage(pair[1]));
        EXPECT_NEAR(pair[1]->x(), -pair[1]->contentSize().width / 2, 1.5f);
        frames(1);
        EXPECT_FALSE(onStage(pair[0]));
        EXPECT_FALSE(onStage(pair[1]));
        EXPECT_FLOAT_EQ(pair[1]->x(), -pair[1]->contentSize().width / 2);
    }

    // Once the scene is being left, no pass starts.
    a->leavingScene = true;
    EXPECT_TRUE(added(a, [&] { a->addFBalloon2(); }).empty());
}

TEST_F(Area5Scene_, AWinOpensNothingAndTheHighScoreKeyIsArea5s) {
    // Whether the key is written depends on the score beating the stored one, not on the status: a
    // loss with 100 over 0 writes, a win with 500 over 500 does not.
    const struct {
        const char* status;
        int stored, score;
        bool written;
    } cases[] = {
        {"ac", 0, 0, false},    // nothing scored
        {"ac", 500, 500, false}, // only a better score
        {"ac", 500, 600, true},  {"go", 700, 600, false}, {"go", 0, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << ", stored " << c.stored << ", score " << c.score);
        restartEngine();
        freshStore();
        store().setInt(keys::AreaPlayed, 5);
        store().setInt(keys::BalloonLife, 5);
        store().setBool(keys::QcoinTutorial, true);
        store().setInt(keys::Qcoins, 10);
        // A stored 0 leaves the key out altogether, so these cases cover a first run; the later
        // read falls back to 0 and still matches.
        if (c.stored) store().setInt(keys::areaHighScore(5), c.stored);
        enterArea();
        // Clearing after the entry leaves only the writes that getResult makes in the trace.
        ae::Trace::instance().clear();
        a->score = c.score;
        a->coinsCollected = 4;
        a->gameStatus = c.status;
        a->getResult();
        EXPECT_EQ(traced("store-set " + keys::areaHighScore(5)).size(), c.written ? 1u : 0u);
        EXPECT_EQ(store().getInt(keys::areaHighScore(5), 0), c.written ? c.score : c.stored);
        EXPECT_EQ(store().getInt(keys::Qcoins, 0), 14) << "the coins count win or lose";
        for (int n = 1; n <= 4; ++n) EXPECT_TRUE(traced("store-set " + keys::areaHighScore(n)).empty());
        for (const std::string& line : traced("store-set"))
            EXPECT_EQ(line.find("Unlock"), std::string::npos) << "a win opens no area: " << line;
        // A win offers exit and next, a loss replay and exit.
        ASSERT_NE(a->resultMenu, nullptr);
        EXPECT_EQ(a->resultMenu->items().size(), 2u);
    }
}

TEST_F(Area5Scene_, NextAndExitLeadBackToTheSelection) {
    for (const bool viaNext : {true, false}) {
        SCOPED_TRACE(viaNext ? "next after a win" : "exit after a loss");
        restartEngine();
        store().setInt(keys::AreaPlayed, 5);
        enterArea();
        frames(10);
        a->gameStatus = viaNext ? "ac" : "go";
        a->getResult();
        frames(100);
        ae::Trace::instance().clear();
        viaNext ? a->next() : a->exit();
        EXPECT_FLOAT_EQ(store().getFloat(keys::Loading, 0), LoadingScene::kBackToSelection);
        EXPECT_EQ(store().getInt(keys::AreaPlayed, 0), 5) << "no area is named";
        if (viaNext) {
            EXPECT_FLOAT_EQ(ae::AudioEngine::instance().effectsVolume(), 1);
        }
        frames(31);
        auto& cache = ae::SpriteFrameCache::instance();
        for (const char* sheet : {"Area5Elems.plist", "Obstacle5Elems.plist", "Balloon1Elems.plist", "EffectElems.plist"})
            EXPECT_FALSE(cache.isSheetLoaded(sheet)) << sheet;
        // Four steps of 0.75 s on the loading screen, then the area selection.
        const long n = stepsUntil(
            [] {
                ae::Scene* s = ae::Director::instance().runningScene();
                return s && !s->children().empty() &&
                       std::string(s->children().at(0)->className()) == "SelectionScene";
            },
            600);
        EXPECT_GT(n, 0);
    }
}

TEST_F(Area5Scene_, ReplayKeepsTheSheetsForTheNewRun) {
    enterArea();
    frames(10);
    a->replay();
    // This waits longer than the 31 frames after which the test above finds the same sheets
    // unloaded, so a late unload would show here as well.
    frames(40);
    for (const char* sheet : {"Area5Elems.plist", "Obstacle5Elems.plist", "Balloon1Elems.plist", "EffectElems.plist"})
        EXPECT_TRUE(ae::SpriteFrameCache::instance().isSheetLoaded(sheet)) << sheet;
    auto* again = static_cast<Area5Scene*>(ae::Director::instance().runningScene()->children().at(0));
    // Only the address of the old scene is compared; nothing is read through it after the change
    // of scene.
    EXPECT_NE(again, a);
    EXPECT_STREQ(again->className(), "Area5Scene");
    EXPECT_EQ(again->gameStatus, "no");
}

} // namespace
} // namespace game::test
