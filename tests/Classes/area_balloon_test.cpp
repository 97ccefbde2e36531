// The player's balloon on a running area-1 scene: tilt steering and the scenery's parallax, pose
// frames, lives with their icons and damage marks, the flame sound, the explosion at a lost life,
// the shield and the pickup flash, all on the frame clock.
#include "Classes/Tags.h"
#include "tests/Classes/support/AreaTest.h"

#include <cmath>
#include <set>

namespace game::test {
namespace {

class AreaBalloonTest : public AreaTest {
protected:
    // Played after the first-run tutorial, so that no tutorial page freezes the game.
    void SetUp() override {
        AreaTest::SetUp();
        store().setBool(keys::QcoinTutorial, true);
    }

    // A scene that has settled past its first frames, with the balloon held where it stands.
    Area1Scene* settled() {
        Area1Scene* a = enter();
        frames(5);
        a->setAccelerometerEnabled(false);
        return a;
    }

    static int count(const std::string& call) {
        int n = 0;
        for (const std::string& c : ae::AudioEngine::instance().calls()) n += c == call;
        return n;
    }
};

// --- Tilt ---

TEST_F(AreaBalloonTest, TiltMovesAndTurnsTheBalloonAndTheLayersAndPicksThePose) {
    struct Sample {
        double x, y;
        int repeat;
    };
    struct Case {
        const char* name;
        std::vector<Sample> samples;
        ae::Vec2 balloon;
        float balloonTurn;
        ae::Vec2 far, mid, ground, mirror;
        float layerTurn;
        int band; // the pose band of the balloon's x
    };
    // ax = 0.7 tan 10 deg: the filtered x settles at an angle of exactly 10 degrees, a roll of -30.
    const double tenDegrees = 0.7 * std::tan(10.0 * M_PI / 180.0);
    const double fiveDegrees = 0.7 * std::tan(5.0 * M_PI / 180.0);
    const Case cases[] = {
        // Right after entry the filter reads (0, 0): the pitch is clamped and the balloon sits low.
        {"first sample at rest", {{0, 0, 1}}, {240, 75}, 0, {240, 106}, {240, 97}, {240, 82}, {240, 78}, 0, 6},
        {"held still, tilted back", {{0, -0.5, 600}}, {240, 175}, 0, {240, 110}, {240, 95}, {240, 80}, {240, 80}, 0, 6},
        // One sample moves the filtered x only to 0.03.
        {"one sample hard right", {{1, -0.5, 1}}, {264.347f, 75}, 0.61351f, {233.593f, 106}, {232.952f, 97},
         {223.342f, 82}, {256.658f, 78}, 0.16360f, 7},
        {"ten degrees right", {{tenDegrees, -0.5, 800}}, {335, 175}, 2.5f, {215, 110}, {212.5f, 95}, {175, 80},
         {305, 80}, 0.66667f, 9},
        {"five degrees left", {{-fiveDegrees, -0.5, 800}}, {190.824f, 175}, -1.25f, {252.941f, 110},
         {254.235f, 95}, {273.647f, 80}, {206.353f, 80}, -0.33333f, 4},
        // Beyond the clamp nothing moves further sideways, but the turns follow the angle.
        {"hard right", {{1, -0.5, 600}}, {430, 175}, 13.75200f, {190, 110}, {185, 95}, {110, 80}, {370, 80}, 3.66720f, 11},
        {"hard left", {{-1, -0.5, 600}}, {50, 175}, -13.75200f, {290, 110}, {295, 95}, {370, 80}, {110, 80}, -3.66720f, 1},
        {"upright", {{0, -1, 600}}, {240, 275}, 0, {240, 114}, {240, 93}, {240, 78}, {240, 82}, 0, 6},
        {"a little past neutral", {{0, -0.6, 600}}, {240, 216.295f}, 0, {240, 111.652f}, {240, 94.174f},
         {240, 79.174f}, {240, 80.826f}, 0, 6},
        {"tilted forward", {{0, 0.5, 600}}, {240, 75}, 0, {240, 106}, {240, 97}, {240, 82}, {240, 78}, 0, 6},
        // The filter needs its time to come back: a little right is left after 100 samples.
        {"right, then back to neutral", {{0.1, -0.5, 300}, {0, -0.5, 100}}, {243.871f, 175}, 0.09729f,
         {238.981f, 110}, {238.879f, 95}, {237.351f, 80}, {242.649f, 80}, 0.02594f, 6},
    };
    Area1Scene* a = enter();
    // The steering alone, over minutes of samples: no rules end the run meanwhile.
    a->unschedule("update");
    const ae::Vec2 sky = a->skyLayer->position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As at entry: the filter starts from zero.
        a->smoothedTiltX = 0;
        a->smoothedTiltY = 0;
        for (const Sample& s : c.samples) {
            ae::Input::instance().setTilt({s.x, s.y, 0, 0});
            frames(s.repeat);
        }
        auto near = [](ae::Node* n, ae::Vec2 at, const char* name) {
            EXPECT_NEAR(n->x(), at.x, 0.01) << name;
            EXPECT_NEAR(n->y(), at.y, 0.01) << name;
        };
        near(a->playerBalloon, c.balloon, "balloon");
        near(a->farLayer, c.far, "far");
        near(a->midLayer, c.mid, "mid");
        near(a->groundLayer, c.ground, "ground");
        near(a->groundMirror, c.mirror, "mirror");
        EXPECT_NEAR(a->playerBalloon->rotation(), c.balloonTurn, 1e-4);
        EXPECT_NEAR(a->farLayer->rotation(), c.layerTurn, 1e-4);
        EXPECT_NEAR(a->midLayer->rotation(), c.layerTurn, 1e-4);
        EXPECT_NEAR(a->groundLayer->rotation(), c.layerTurn, 1e-4);
        // The mirror is never turned and the sky never moves.
        EXPECT_EQ(a->groundMirror->rotation(), 0);
        EXPECT_EQ(a->skyLayer->position(), sky);
        EXPECT_EQ(a->skyLayer->rotation(), 0);
        // The frame's rules pick the band from the balloon's x; its pose shows a frame later.
        a->update(0);
        EXPECT_EQ(a->balloonPose, c.band);
        frames(2);
        EXPECT_EQ(frameOf(a->playerBalloon).rfind("balloon_" + std::to_string(c.band) + "_", 0), 0u)
            << frameOf(a->playerBalloon);
    }
}

TEST_F(AreaBalloonTest, TiltKeepsItsStepsForTheLatestSample) {
    Area1Scene* a = enter();
    ae::Input::instance().setTilt({1, 0.5, 0.3, 12});
    frames(1);
    EXPECT_FLOAT_EQ(a->smoothedTiltX, 0.03f);
    EXPECT_FLOAT_EQ(a->smoothedTiltY, 0.015f);
    EXPECT_NEAR(a->tiltAngleXDeg, 2.45403f, 1e-4);
    EXPECT_NEAR(a->tiltAngleXRad, 0.042831f, 1e-5);
    EXPECT_NEAR(a->tiltAngleYDeg, 36.3424f, 1e-3);
    EXPECT_NEAR(a->rollAngle, -7.36209f, 1e-3);
    EXPECT_EQ(a->pitchAngle, 90) << "3 x 36.3 degrees is clamped";
    EXPECT_FLOAT_EQ(a->balloonX, a->playerBalloon->x());
    EXPECT_FLOAT_EQ(a->balloonY, 75);
    EXPECT_FLOAT_EQ(a->mirrorY, 78);
}

// --- Pose frames ---

TEST_F(AreaBalloonTest, PoseChangeShowsItsFirstFrameThenLoopsTheBand) {
    for (int band = 1; band <= 11; ++band) {
        SCOPED_TRACE("band " + std::to_string(band));
        restartEngine();
        Area1Scene* a = settled();
        // The balloon stands in the band, so the rules keep it.
        a->playerBalloon->setPosition(static_cast<float>(90 + 30 * (band - 1)), a->playerBalloon->y());
        a->balloonPose = band;
        a->changeBalloon();
        const std::string b = "balloon_" + std::to_string(band) + "_";
        std::vector<std::string> seen;
        for (int f = 1; f <= 48; ++f) {
            frames(1);
            seen.push_back(frameOf(a->playerBalloon));
        }
        auto at = [&](int f) { return seen[static_cast<std::size_t>(f - 1)]; };
        // The first frame at once; the idle loop takes over in the second frame and starts in the
        // third, at 0.15 s per frame.
        EXPECT_EQ(at(1), b + "1.png");
        EXPECT_EQ(at(11), b + "1.png");
        EXPECT_EQ(at(12), b + "2.png");
        if (band == 6) {
            EXPECT_EQ(at(21), b + "3.png");
            EXPECT_EQ(at(30), b + "4.png");
            EXPECT_EQ(at(39), b + "1.png");
        } else {
            EXPECT_EQ(at(21), b + "1.png");
            EXPECT_EQ(at(30), b + "2.png");
            EXPECT_EQ(at(39), b + "1.png");
        }
        EXPECT_EQ(at(48), b + "2.png");
        EXPECT_EQ(a->playerBalloon->runningActionCount(), 1) << "only the idle loop runs";

        // The unseen damage overlay follows the band and stays hidden.
        ae::Node* overlay = nullptr;
        for (ae::Node* c : a->playerBalloon->children())
            if (c->zOrder() == 3 && c->tag() == -1) overlay = c;
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(frameOf(overlay), "damage_" + std::to_string(band) + ".png");
        EXPECT_FALSE(overlay->isVisible());
    }
}

// --- Lives, icons, damage marks and the flame sound ---

TEST_F(AreaBalloonTest, LivesDownAndUpWithIconsAndDamageMarks) {
    store().setInt(keys::BalloonLife, 10);
    Area1Scene* a = settled();
    const ae::Size size = a->playerBalloon->contentSize();
    const float w = size.width, h = size.height;

    auto check = [&](int lives) {
        SCOPED_TRACE(std::to_string(lives) + " lives");
        EXPECT_EQ(a->lives, lives);
        for (int k = 1; k <= 10; ++k)
            EXPECT_FLOAT_EQ(a->lifeIcons[static_cast<std::size_t>(k - 1)]->scale(), k <= lives ? 1.0f : 0.0f)
                << "icon " << k;
        ae::Node* b = a->playerBalloon;
        EXPECT_EQ(b->childrenWithTag(5).size(), lives <= 3 ? 1u : 0u) << "smoke";
        EXPECT_EQ(b->childrenWithTag(6).size(), lives <= 2 ? 1u : 0u) << "first fire";
        EXPECT_EQ(b->childrenWithTag(7).size(), lives <= 1 ? 1u : 0u) << "second fire";
        EXPECT_EQ(a->isScheduled("fireSFX"), lives <= 3);
        if (ae::Node* smoke = b->getChildByTag(5)) {
            EXPECT_EQ(frameOf(smoke).rfind("smoke_fx", 0), 0u);
            EXPECT_EQ(smoke->position(), ae::Vec2(w / 2 + 55, h / 2));
            EXPECT_EQ(smoke->zOrder(), 4);
        }
        if (ae::Node* fire = b->getChildByTag(6)) {
            EXPECT_EQ(frameOf(fire).rfind("fire_fx", 0), 0u);
            EXPECT_EQ(fire->position(), ae::Vec2(w / 2 + 13, h / 2 - 40));
            EXPECT_FLOAT_EQ(fire->scale(), 0.5f);
            EXPECT_EQ(fire->zOrder(), 2);
        }
        if (ae::Node* fire = b->getChildByTag(7)) {
            EXPECT_EQ(frameOf(fire).rfind("fire_fx", 0), 0u);
            EXPECT_EQ(fire->position(), ae::Vec2(w / 2 - 15, h / 2 + 50));
            EXPECT_FLOAT_EQ(fire->scale(), 1.0f);
            EXPECT_EQ(fire->zOrder(), 2);
        }
    };

    check(10);
    for (int lives = 9; lives >= 1; --lives) {
        a->lessLife();
        EXPECT_EQ(a->lives, lives) << "the count changes at once";
        frames(25); // the mark one frame later, the icon's 0.4 s ease after that
        check(lives);
    }
    for (int lives = 2; lives <= 10; ++lives) {
        a->addLife();
        frames(25);
        check(lives);
    }
    // Ten is the most: a life taken at ten keeps ten and moves no icon.
    a->addLife();
    EXPECT_EQ(a->lives, 10);
    frames(1);
    EXPECT_EQ(a->lifeIcons[9]->runningActionCount(), 0);
    check(10);
}

TEST_F(AreaBalloonTest, IconsEaseInAndOutOverFourTenthsOfASecond) {
    Area1Scene* a = settled();
    ae::Sprite* icon5 = a->lifeIcons[4];
    a->lessLife();
    frames(12);
    // Back-in: it swells a little before it shrinks away.
    EXPECT_GT(icon5->scale(), 1.0f);
    frames(12);
    EXPECT_GT(icon5->scale(), 0.0f);
    frames(1);
    EXPECT_EQ(icon5->scale(), 0.0f);

    a->addLife();
    frames(12);
    // Back-out: past full size before it settles.
    EXPECT_GT(icon5->scale(), 1.0f);
    frames(13);
    EXPECT_EQ(icon5->scale(), 1.0f);
}

TEST_F(AreaBalloonTest, FlamesSoundEveryFifthOfASecondFromThreeLivesUntilFour) {
    Area1Scene* a = settled();
    a->lessLife(); // 4: no sound yet
    frames(60);
    EXPECT_EQ(count("sfx \"flames.mp3\""), 0);

    a->lessLife(); // 3: the mark comes one frame later, the first flame 0.2 s after that
    frames(1);
    ASSERT_TRUE(a->isScheduled("fireSFX"));
    frames(11);
    EXPECT_EQ(count("sfx \"flames.mp3\""), 0);
    frames(1);
    EXPECT_EQ(count("sfx \"flames.mp3\""), 1);
    frames(60);
    EXPECT_EQ(count("sfx \"flames.mp3\""), 6);

    a->lessLife(); // 2 and 1 keep the one sound going
    frames(1);
    a->lessLife();
    frames(59);
    EXPECT_EQ(count("sfx \"flames.mp3\""), 11);

    a->addLife(); // back at 2, then 3: still burning
    frames(1);
    a->addLife();
    frames(1);
    EXPECT_TRUE(a->isScheduled("fireSFX"));
    a->addLife(); // 4: the smoke and the sound go
    frames(1);
    EXPECT_FALSE(a->isScheduled("fireSFX"));
    const int heard = count("sfx \"flames.mp3\"");
    frames(120);
    EXPECT_EQ(count("sfx \"flames.mp3\""), heard);
    EXPECT_EQ(a->playerBalloon->getChildByTag(5), nullptr);
}

TEST_F(AreaBalloonTest, APoseChangeInTheSameFrameDropsThePendingMark) {
    Area1Scene* a = settled();
    a->lessLife();
    a->lessLife(); // 3: the smoke waits on the balloon for the next frame...
    a->balloonPose = 7;
    a->changeBalloon(); // ...and the pose change stops the balloon's actions first
    frames(30);
    EXPECT_EQ(a->lives, 3);
    EXPECT_EQ(a->playerBalloon->getChildByTag(5), nullptr);
    EXPECT_FALSE(a->isScheduled("fireSFX"));
}

// --- Explosion at a lost life ---

TEST_F(AreaBalloonTest, LostLifeExplodesBelowTheBalloon) {
    Area1Scene* a = settled();
    a->playerBalloon->setPosition(300, 180);
    a->lives = 2;
    const std::size_t before = a->children().size();
    a->balloonExplosion(a->playerBalloon);
    EXPECT_EQ(count("sfx \"balloon_explosion.mp3\""), 1);
    ASSERT_EQ(a->children().size(), before + 1);
    ae::Node* blast = a->children().back();
    EXPECT_EQ(blast->position(), ae::Vec2(300, 130));
    EXPECT_EQ(blast->rotation(), 0);
    EXPECT_EQ(blast->zOrder(), 3);
    EXPECT_EQ(blast->tag(), tagExplosion);
    EXPECT_TRUE(a->sceneNodes->contains(blast));
    EXPECT_EQ(frameOf(blast), "explo_a1.png");

    // Four frames of 0.1 s, then it removes itself.
    const ae::WeakRef<ae::Node> weak(blast);
    const std::pair<int, const char*> timeline[] = {
        {1, "explo_a1.png"}, {6, "explo_a1.png"}, {7, "explo_a2.png"}, {13, "explo_a3.png"}, {19, "explo_a4.png"},
        {24, "explo_a4.png"}};
    int at = 0;
    for (const auto& [frame, name] : timeline) {
        frames(frame - at);
        at = frame;
        ASSERT_TRUE(weak.get()) << "frame " << frame;
        EXPECT_EQ(frameOf(blast), name) << "frame " << frame;
    }
    frames(1);
    EXPECT_FALSE(a->sceneNodes->contains(blast));
    EXPECT_EQ(a->children().size(), before);
}

TEST_F(AreaBalloonTest, TheLastLifeGoesWithASecondBlastUpsideDown) {
    Area1Scene* a = settled();
    a->playerBalloon->setPosition(300, 180);
    a->lives = 0;
    for (const std::uint64_t seed : {3u, 8u, 21u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ae::Random::game().seed(seed);
        ae::Random probe(seed);
        const float r = static_cast<float>(probe.next() % 30);
        const std::size_t before = a->children().size();
        a->balloonExplosion(a->playerBalloon);
        ASSERT_EQ(a->children().size(), before + 2);
        ae::Node* first = a->children()[before];
        ae::Node* second = a->children()[before + 1];
        EXPECT_EQ(first->position(), ae::Vec2(300, 130));
        EXPECT_EQ(second->position(), ae::Vec2(280 + r, 223));
        EXPECT_EQ(second->rotation(), 180);
        EXPECT_EQ(second->zOrder(), 3);
        EXPECT_EQ(second->tag(), tagExplosion);
        EXPECT_EQ(frameOf(second), "explo_a1.png");
        EXPECT_TRUE(a->sceneNodes->contains(second));
    }
}

// --- Shield ---

TEST_F(AreaBalloonTest, ShieldRisesWithThreeHitsAndIsRestoredWhenUp) {
    Area1Scene* a = settled();
    const std::vector<ae::Node*> shields = a->playerBalloon->childrenWithTag(tagBalloonShield);
    ASSERT_EQ(shields.size(), 2u);
    a->addShield();
    EXPECT_TRUE(a->shieldOn);
    EXPECT_EQ(a->shieldHits, 3);
    for (ae::Node* s : shields) EXPECT_EQ(s->opacity(), 255);
    frames(16);
    for (ae::Node* s : shields) EXPECT_GT(s->scale(), 1.0f) << "back-out overshoots";
    frames(15);
    for (ae::Node* s : shields) EXPECT_EQ(s->scale(), 1.0f);

    // Worn down to its last hit, a new shield restores it.
    a->shieldHits = 1;
    for (ae::Node* s : shields) s->setOpacity(85);
    a->addShield();
    EXPECT_EQ(a->shieldHits, 3);
    for (ae::Node* s : shields) EXPECT_EQ(s->opacity(), 255);
    frames(31);
    for (ae::Node* s : shields) EXPECT_EQ(s->scale(), 1.0f);
}

// --- Pickup flash ---

TEST_F(AreaBalloonTest, PickupFlashGlowsAndBurstsInThePickupsColour) {
    struct Case {
        int tag;
        ae::Color3B glow, burst;
    };
    const Case cases[] = {
        {tagPickupLife, {0, 255, 0}, {0, 255, 0}},
        {tagPickupWeapon, {255, 227, 41}, {255, 227, 41}},
        {tagPickupShield, {0, 227, 255}, {0, 255, 255}},
        {tagPickupCoin, ae::colors::white, ae::colors::white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tag " + std::to_string(c.tag));
        restartEngine();
        Area1Scene* a = settled();
        ae::Node* carrier = ae::Node::create();
        carrier->setTag(c.tag);
        const std::size_t before = a->playerBalloon->childCount();
        a->addPowerEffect(carrier);
        ASSERT_EQ(a->playerBalloon->childCount(), before + 2);
        ae::Node* glow = a->playerBalloon->children()[before];
        ae::Node* burst = a->playerBalloon->children()[before + 1];
        EXPECT_EQ(frameOf(glow), "powerup_fx1.png");
        EXPECT_EQ(frameOf(burst), "powerup_fx2.png");
        const ae::Vec2 at{a->playerBalloon->contentSize().width / 2 + 2, glow->contentSize().height / 2 + 1};
        EXPECT_EQ(glow->position(), at);
        EXPECT_EQ(burst->position(), at);
        EXPECT_EQ(glow->zOrder(), 1);
        EXPECT_EQ(burst->zOrder(), 10);
        EXPECT_EQ(glow->color(), c.glow);
        EXPECT_EQ(burst->color(), c.burst);
        EXPECT_TRUE(a->sceneNodes->contains(glow));
        EXPECT_TRUE(a->sceneNodes->contains(burst));
        EXPECT_EQ(burst->scale(), 0);
        EXPECT_EQ(glow->opacity(), 0);

        frames(31);
        EXPECT_EQ(glow->opacity(), 255) << "faded in over 0.5 s";
        frames(30);
        EXPECT_EQ(glow->opacity(), 0) << "and out again";
        EXPECT_FLOAT_EQ(burst->scale(), 0.8f) << "grown to 0.8 in 1 s";
        frames(30);
        EXPECT_FLOAT_EQ(burst->scale(), 0.8f) << "held for 0.5 s";
        const ae::WeakRef<ae::Node> weakGlow(glow), weakBurst(burst);
        frames(29);
        ASSERT_TRUE(weakGlow.get());
        frames(1); // 2 s
        EXPECT_FALSE(weakGlow.get());
        ASSERT_TRUE(weakBurst.get());
        EXPECT_FALSE(a->sceneNodes->contains(glow));
        frames(29);
        ASSERT_TRUE(weakBurst.get());
        frames(1); // 2.5 s
        EXPECT_FALSE(weakBurst.get());
        EXPECT_EQ(a->playerBalloon->childCount(), before);
    }
}

} // namespace
} // namespace game::test
