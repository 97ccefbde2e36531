// The enemy balloons' three forms, chosen by "DHAreaPlayed" at every call.
#include "ObstacleTest.h"

#include "Classes/Obstacles/BalloonObstacles.h"

#include "engine/base/Random.h"

#include <optional>
#include <set>

using obstacles_test::centreOf;
using obstacles_test::frameOf;
using obstacles_test::ObstacleTest;

namespace {

// Kinds count from 1 and the array from 0, so kind k is called as kKinds[k - 1]().
Obstacles* (*const kKinds[4])() = {BalloonObstacle1::ballObstacle, BalloonObstacle2::ballObstacle,
                                   BalloonObstacle3::ballObstacle, BalloonObstacle4::ballObstacle};

std::string plainFrame(int kind) { return "balloobstacle" + std::to_string(kind) + ".png"; }

// Each helper takes a freshly made object and checks it before any frame runs, so the values are
// those the factory itself set. The fixture gives each test an empty store, and the tests write
// the area key themselves.
class BalloonForms : public ObstacleTest {
protected:
    // A plain or random form: one sprite, no parts, fully visible.
    void expectSingleSprite(Obstacles* o, int kind, const std::string& frame) {
        // The ASSERT leaves only this helper, not the calling test; it is here to keep the lines
        // below from using a null object.
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->kindName(), "BalloonObstacle" + std::to_string(kind));
        EXPECT_EQ(o->hitPoints, 1);
        EXPECT_EQ(o->variant, 0);
        EXPECT_EQ(frameOf(o), frame);
        EXPECT_EQ(o->childCount(), 0u);
        EXPECT_EQ(o->opacity(), 255);
        // No action may be running: this form has nothing that moves or changes its picture by
        // itself.
        EXPECT_EQ(o->runningActionCount(), 0);
    }
};

// What sets one burner apart from another: its height above the centre of the copy in points, its
// scale and its tint. No Flame at all means the copy must have no child.
struct Flame {
    float dy;
    float scale;
    ae::Color3B colour;
};

// An invisible root of the plain frame carrying a copy of it (tag 1, z 1, opacity 0) at its centre.
ae::Sprite* expectFloating(Obstacles* o, int kind, const std::optional<Flame>& flame) {
    // The checks here are EXPECTs because a function that returns a value cannot use ASSERT. Each
    // step that would otherwise use a missing node therefore returns by itself.
    EXPECT_EQ(o->kindName(), "BalloonObstacle" + std::to_string(kind));
    EXPECT_EQ(o->hitPoints, 1);
    EXPECT_EQ(frameOf(o), plainFrame(kind));
    EXPECT_EQ(o->opacity(), 0);
    EXPECT_EQ(o->childCount(), 1u);
    auto* copy = dynamic_cast<ae::Sprite*>(o->getChildByTag(1));
    if (!copy) {
        ADD_FAILURE() << "no tag-1 copy";
        return nullptr;
    }
    EXPECT_EQ(copy->zOrder(), 1);
    EXPECT_EQ(frameOf(copy), plainFrame(kind));
    EXPECT_EQ(copy->opacity(), 0);
    // A child's position is in its parent's coordinates, so the centre is half the root's content
    // size, wherever the root stands.
    EXPECT_EQ(copy->position(), centreOf(o));
    if (!flame) {
        EXPECT_EQ(copy->childCount(), 0u);
        return copy;
    }
    EXPECT_EQ(copy->childCount(), 1u);
    // The EXPECT above does not stop the function, and front() on an empty list is undefined.
    if (copy->childCount() != 1) return copy;
    ae::Node* burner = copy->children().front();
    EXPECT_EQ(frameOf(burner), "obs_e1.png");
    EXPECT_EQ(burner->zOrder(), 0);
    EXPECT_EQ(burner->tag(), -1);
    EXPECT_FLOAT_EQ(burner->scale(), flame->scale);
    EXPECT_EQ(burner->color(), flame->colour);
    // The offset is upwards from the copy's centre: with dy 25 on a copy of 100 x 120 the burner
    // sits at (50, 85).
    EXPECT_EQ(burner->position(), centreOf(copy, 0, flame->dy));
    return copy;
}

} // namespace

TEST_F(BalloonForms, OutsideAreasThreeToFiveEveryKindIsPlainAndDrawsNothing) {
    loadArea(1);
    // 2 and 6 are the neighbours of the range 3 to 5; the others cover the unset value, a negative
    // and a large one.
    for (int area : {0, 1, 2, 6, -3, 100}) {
        SCOPED_TRACE("DHAreaPlayed " + std::to_string(area));
        setAreaPlayed(area);
        // The draw counter is compared around all four calls, so a draw by any kind fails here
        // even if the frame comes out plain.
        const auto draws = ae::Random::game().draws();
        for (int kind = 1; kind <= 4; ++kind) expectSingleSprite(kKinds[kind - 1](), kind, plainFrame(kind));
        EXPECT_EQ(ae::Random::game().draws(), draws);
    }
}

TEST_F(BalloonForms, NeverWrittenAreaReadsZeroAndIsPlain) {
    loadArea(1);
    for (int kind = 1; kind <= 4; ++kind) expectSingleSprite(kKinds[kind - 1](), kind, plainFrame(kind));
}

// Area 3: kinds 1, 2 and 4 take one draw per call, an odd value giving "_1" and an even one "_2";
// kind 3 stays plain and draws nothing.
TEST_F(BalloonForms, AreaThreePicksItsFrameFromTheSeededSourceAtEveryCall) {
    loadArea(3);
    setAreaPlayed(3);
    for (std::uint64_t seed : {1u, 2u, 77u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ae::Random::game().seed(seed);
        // A twin of the game's source with the same seed yields the same numbers, so it predicts
        // each pick. It holds only while both advance in step: one next() here for each draw a
        // factory makes.
        ae::Random expected(seed);
        std::set<std::string> seen;
        for (int call = 0; call < 24; ++call) {
            for (int kind : {1, 2, 3, 4}) {
                const auto draws = ae::Random::game().draws();
                Obstacles* o = kKinds[kind - 1]();
                if (kind == 3) {
                    expectSingleSprite(o, 3, "balloobstacle3.png");
                    EXPECT_EQ(ae::Random::game().draws(), draws);
                    // Skips the twin's next() as well; a number taken for kind 3 would shift every
                    // later prediction.
                    continue;
                }
                const std::string frame = "balloobstacle" + std::to_string(kind) +
                                          (expected.next() % 2 == 1 ? "_1.png" : "_2.png");
                expectSingleSprite(o, kind, frame);
                EXPECT_EQ(ae::Random::game().draws(), draws + 1);
                seen.insert(frame);
            }
        }
        // Three random kinds with two looks each make six names. The set starts empty for each
        // seed, so the 24 calls per kind must show both looks under every one of them.
        EXPECT_EQ(seen.size(), 6u) << "both looks of each random kind show up";
    }
}

TEST_F(BalloonForms, AreaFourFloatsKindsOneToThreeWithTheirFlames) {
    loadArea(4);
    setAreaPlayed(4);
    expectFloating(BalloonObstacle1::ballObstacle(), 1, Flame{25, 0.65f, {156, 138, 129}});
    expectFloating(BalloonObstacle2::ballObstacle(), 2, std::nullopt);
    expectFloating(BalloonObstacle3::ballObstacle(), 3, Flame{58, 0.85f, {232, 205, 156}});
    expectSingleSprite(BalloonObstacle4::ballObstacle(), 4, "balloobstacle4.png");
}

TEST_F(BalloonForms, AreaFiveFloatsKindsOneAndTwoWithoutFlames) {
    loadArea(5);
    setAreaPlayed(5);
    expectFloating(BalloonObstacle1::ballObstacle(), 1, std::nullopt);
    expectFloating(BalloonObstacle2::ballObstacle(), 2, std::nullopt);
    expectSingleSprite(BalloonObstacle3::ballObstacle(), 3, "balloobstacle3.png");
    expectSingleSprite(BalloonObstacle4::ballObstacle(), 4, "balloobstacle4.png");
}

// The store is read at every call: the same factory follows a change at once.
TEST_F(BalloonForms, FollowsTheAreaKeyFromOneCallToTheNext) {
    loadArea(4);
    setAreaPlayed(4);
    // The child count tells the forms apart: 1 is the floating copy, 0 the plain sprite.
    EXPECT_EQ(BalloonObstacle2::ballObstacle()->childCount(), 1u);
    setAreaPlayed(1);
    expectSingleSprite(BalloonObstacle2::ballObstacle(), 2, "balloobstacle2.png");
    setAreaPlayed(4);
    EXPECT_EQ(BalloonObstacle2::ballObstacle()->childCount(), 1u);
}

// The copy bobs 10 points up and back once a second; the root never shows; the flame loops its three
// frames.
TEST_F(BalloonForms, FloatingCopyBobsWhileTheRootStaysInvisible) {
    loadArea(4);
    setAreaPlayed(4);
    Obstacles* o = BalloonObstacle1::ballObstacle();
    // The actions advance only with the object on the running scene, so it is added before any
    // frame runs.
    onStage(o);
    ae::Node* copy = o->getChildByTag(1);
    ae::Node* burner = copy->children().front();
    const ae::Vec2 centre = centreOf(o);
    std::set<std::string> flameFrames;
    frames(1); // the first step
    for (int f = 1; f <= 120; ++f) {
        frames(1);
        flameFrames.insert(frameOf(burner));
        const int inCycle = f % 60;
        // A triangle wave over 60 frames: frame 15 gives 5 points, 30 gives 10, 45 gives 5 and 60
        // gives 0 again. The first step above takes no time, so frame f stands for f/60 s.
        const float up = inCycle <= 30 ? 10.0f * inCycle / 30 : 10.0f * (60 - inCycle) / 30;
        // ASSERT ends the test at the first wrong frame, where EXPECT could report up to 120 of
        // them.
        ASSERT_NEAR(copy->y(), centre.y + up, 1e-3) << "frame " << f;
        ASSERT_EQ(copy->x(), centre.x);
        ASSERT_EQ(o->opacity(), 0);
    }
    // Equality of the sets asks for all three frames and rules out any other within the two
    // seconds.
    EXPECT_EQ(flameFrames, (std::set<std::string>{"obs_e1.png", "obs_e2.png", "obs_e3.png"}));
    EXPECT_EQ(copy->opacity(), 0) << "the scene fades the copy in, not the factory";
}
