// The shots' idle actions: enemy glows spin and fade, the player's shots shrink from the moment they
// are made (the missile after 0.5 s), so their depth falls as they fly.
#include "ObstacleTest.h"

#include "Classes/Obstacles/Projectiles.h"

#include <set>

using obstacles_test::centreOf;
using obstacles_test::frameOf;
using obstacles_test::ObstacleTest;

namespace {

// Stages one shot at a time and samples its scale, rotation, opacity and picture at fixed moments,
// at 60 frames a second. Shots that shrink from the start share one table-driven test, where
// Shrinking reuses this fixture and takes a row with the start scale, end scale and duration. The
// flame, missile, spreader and enemy shots have tests of their own, because their timing or their
// glows differ. Enemy shots go through expectGlows() before they are staged, while the glows still
// have their starting state.
class Shots : public ObstacleTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up before any sheet is loaded into it.
        ObstacleTest::SetUp();
        loadArea(3); // area 3's boss missile; the rest of the shots are in the effects sheet
    }
};

// The scale runs from one value to the other over the given seconds. Both are compared with
// uniform scaling, so one number stands for both axes.
struct ShrinkRow {
    const char* label;
    Obstacles* (*make)();
    float from;
    float to;
    double seconds;
};

void PrintTo(const ShrinkRow& row, std::ostream* os) { *os << row.label; }

class Shrinking : public Shots, public ::testing::WithParamInterface<ShrinkRow> {};

// Every glow of an enemy shot: "cannonball_e.png" under the shot at its centre, untagged.
void expectGlows(Obstacles* o) {
    // An ASSERT_ macro returns from the function it is in, which must return void; a failure here
    // leaves this helper, not the calling test.
    ASSERT_EQ(o->childCount(), 2u);
    for (ae::Node* glow : o->children()) {
        EXPECT_EQ(frameOf(glow), "cannonball_e.png");
        EXPECT_EQ(glow->position(), centreOf(o));
        EXPECT_EQ(glow->zOrder(), -1);
        EXPECT_EQ(glow->tag(), -1);
    }
}

} // namespace

TEST_P(Shrinking, ShrinksAtOnceToItsEndScale) {
    const ShrinkRow& row = GetParam();
    Obstacles* o = row.make();
    onStage(o);
    play(1.0 / 60);
    EXPECT_LT(o->scale(), row.from) << "shrinking from the first frame";
    // With 0.5 s this makes 1 + 28 + 1 frames. At frame 29 the scale must still be above the end
    // value and at frame 30 exactly on it, so a shrink that is one frame too short or too long
    // fails.
    more(row.seconds - 2.0 / 60);
    EXPECT_GT(o->scale(), row.to);
    more(1.0 / 60);
    EXPECT_FLOAT_EQ(o->scaleX(), row.to);
    EXPECT_FLOAT_EQ(o->scaleY(), row.to);
}

INSTANTIATE_TEST_SUITE_P(PlayerShots, Shrinking,
                         ::testing::Values(ShrinkRow{"Cannon", BalloonProjectiles::Projectile1, 0.9f, 0.1f, 0.5},
                                           ShrinkRow{"MachineGun", BalloonProjectiles::Projectile2, 0.9f, 0.1f, 0.5},
                                           ShrinkRow{"Spreader", BalloonProjectiles::Projectile3, 0.8f, 0.1f, 0.5},
                                           ShrinkRow{"SpreaderSide", BalloonProjectiles::Projectile4, 0.8f, 0.1f, 0.5},
                                           ShrinkRow{"MachineGunFour", BalloonProjectiles::Projectile5, 1, 0.2f, 0.5},
                                           ShrinkRow{"Laser", BalloonFireThrower::Projectile2, 1, 0.2f, 0.5}),
                         [](const auto& info) { return std::string(info.param.label); });

// The flame starts at scale 0 and grows to 0.5 over 0.6 s while it plays its five frames.
TEST_F(Shots, FlameGrowsWhileItPlaysItsFrames) {
    Obstacles* o = BalloonFireThrower::Projectile();
    onStage(o);
    play(0.3);
    // Halfway through the growth: 0.5 * 0.3 / 0.6 = 0.25. Each picture lasts 0.3 s, so the second
    // one has just come up.
    EXPECT_FLOAT_EQ(o->scale(), 0.25f);
    EXPECT_EQ(frameOf(o), "ft2.png");
    more(0.3);
    EXPECT_FLOAT_EQ(o->scale(), 0.5f);
    EXPECT_EQ(frameOf(o), "ft3.png");
    // 1.5 s in, five pictures of 0.3 s have played and the first is back.
    more(0.9);
    EXPECT_EQ(frameOf(o), "ft1.png") << "the frames loop";
}

TEST_F(Shots, MissileKeepsItsSizeForHalfASecondThenShrinks) {
    Obstacles* o = BalloonMissile::Projectile();
    onStage(o);
    play(0.5);
    EXPECT_FLOAT_EQ(o->scale(), 1);
    more(0.4);
    // At 0.9 s the shrink is halfway: 0.8 s takes it from 1 to 0.2, so 0.4 s gives 0.6.
    EXPECT_FLOAT_EQ(o->scale(), 0.6f);
    more(0.4);
    EXPECT_FLOAT_EQ(o->scale(), 0.2f);
    ASSERT_EQ(o->childCount(), 2u);
    ae::Node* glow = o->children()[0];
    ae::Node* ring = o->children()[1];
    EXPECT_EQ(frameOf(glow), "cannonball_e.png");
    EXPECT_FLOAT_EQ(glow->scale(), 0.4f);
    EXPECT_EQ(glow->zOrder(), 1);
    EXPECT_GT(glow->opacity(), 0);
    EXPECT_LT(glow->opacity(), 255) << "fading out over 2 s";
    EXPECT_FLOAT_EQ(ring->scale(), 0.7f);
    EXPECT_EQ(ring->zOrder(), 1);
    more(0.7); // 2 s in
    EXPECT_EQ(glow->opacity(), 0);
    // Only the glow fades; the ring stays opaque after the same two seconds.
    EXPECT_EQ(ring->opacity(), 255);
}

// The spreader's glow turns clockwise and its ring anticlockwise, a turn a second, the ring flickering.
TEST_F(Shots, SpreaderSparksTurnOppositeWays) {
    Obstacles* o = BalloonProjectiles::Projectile3();
    ASSERT_EQ(o->childCount(), 2u);
    ae::Node* glow = o->children()[0];
    ae::Node* ring = o->children()[1];
    EXPECT_EQ(frameOf(glow), "cannonball_e.png");
    EXPECT_FLOAT_EQ(glow->scale(), 0.5f);
    EXPECT_EQ(frameOf(ring), "projectile3_e2.png");
    EXPECT_FLOAT_EQ(ring->scale(), 0.9f);
    for (ae::Node* p : {glow, ring}) {
        EXPECT_EQ(p->position(), centreOf(o));
        EXPECT_EQ(p->zOrder(), 1);
    }
    onStage(o);
    // Starts the actions without moving time, which replaces the ring's built picture, e2, with
    // the loop's first one, e1.
    play(0);
    EXPECT_EQ(frameOf(ring), "projectile3_e1.png");
    more(0.1);
    EXPECT_EQ(frameOf(ring), "projectile3_e2.png");
    more(0.4);
    EXPECT_FLOAT_EQ(glow->rotation(), 180);
    EXPECT_FLOAT_EQ(ring->rotation(), -180);
    EXPECT_EQ(glow->opacity(), 255);
}

TEST_F(Shots, CannonCyclesItsThreeFramesBackwards) {
    Obstacles* o = BalloonProjectiles::Projectile1();
    onStage(o);
    std::vector<std::string> seen;
    play(0);
    for (int step = 0; step < 4; ++step) {
        // The picture is noted before time moves on, so the samples are taken at 0, 0.1, 0.2 and
        // 0.3 s and the fourth shows the wrap back to picture 3.
        seen.push_back(frameOf(o));
        more(0.1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"projectile1_3.png", "projectile1_2.png", "projectile1_1.png",
                                              "projectile1_3.png"}));
}

TEST_F(Shots, EnemyMissileGlowsTurnOppositeWaysAndNeverFade) {
    Obstacles* o = ObstacleProjectiles::Projectile();
    expectGlows(o);
    onStage(o);
    play(0.5);
    EXPECT_FLOAT_EQ(o->children()[0]->rotation(), 180);
    EXPECT_FLOAT_EQ(o->children()[1]->rotation(), -180);
    more(2);
    EXPECT_EQ(o->children()[0]->opacity(), 255);
    EXPECT_EQ(o->children()[1]->opacity(), 255);
    // Only the glows turn; the missile's own body keeps its heading.
    EXPECT_EQ(o->rotation(), 0);
}

TEST_F(Shots, CannonBallSpinsAndItsGlowsFadeInASecond) {
    Obstacles* o = ObstacleProjectiles::Projectile2();
    expectGlows(o);
    onStage(o);
    play(0.25);
    EXPECT_FLOAT_EQ(o->rotation(), 180);
    more(0.25);
    // The ball makes a full turn in 0.5 s, twice as fast as its glows, which have done half a turn
    // by now.
    EXPECT_FLOAT_EQ(o->rotation(), 360);
    EXPECT_FLOAT_EQ(o->children()[0]->rotation(), 180);
    EXPECT_FLOAT_EQ(o->children()[1]->rotation(), -180);
    EXPECT_GT(o->children()[0]->opacity(), 0);
    more(0.5);
    EXPECT_EQ(o->children()[0]->opacity(), 0);
    EXPECT_EQ(o->children()[1]->opacity(), 0);
}

TEST_F(Shots, AreaThreeBossMissileFlipsAfterThreeQuartersOfASecond) {
    Obstacles* o = ObstacleProjectiles::Projectile3();
    expectGlows(o);
    onStage(o);
    // Stops one frame short, at frame 44 of 45, so the next check pins the flip to a single frame.
    play(0.75 - 1.0 / 60);
    EXPECT_FALSE(o->isFlipX());
    more(1.0 / 60);
    EXPECT_TRUE(o->isFlipX());
    EXPECT_GT(o->children()[0]->opacity(), 0);
    // 0.75 + 1.25 makes the full 2 s of the fade.
    more(1.25);
    EXPECT_EQ(o->children()[0]->opacity(), 0) << "its glows fade over 2 s";
    EXPECT_EQ(o->children()[1]->opacity(), 0);
}
