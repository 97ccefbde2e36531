// Every factory: the five fields, the root frame and scale, and how many parts it builds.  The root's
// position, tag, z-order and rotation are the spawning scene's business and stay untouched.
#include "ObstacleTest.h"

#include "Classes/Obstacles/BalloonObstacles.h"
#include "Classes/Obstacles/Bosses.h"
#include "Classes/Obstacles/LandObstacles.h"
#include "Classes/Obstacles/MineAndBox.h"
#include "Classes/Obstacles/MiniBosses.h"
#include "Classes/Obstacles/Projectiles.h"

#include "engine/platform/MessageBox.h"

#include <set>

using obstacles_test::centreOf;
using obstacles_test::frameOf;
using obstacles_test::ObstacleTest;

namespace {

// One factory and what its object must look like straight after the call. The label names the test
// and has to be unique, while kindName may repeat: EnemyMissile, EnemyCannonBall and
// Area3BossMissile are all of kind ObstacleProjectiles.
struct FactoryRow {
    const char* label;
    Obstacles* (*make)();
    // Not always the number in the name: LandObstacle6 takes its frames from the sheet of area 4.
    // It only picks the sheet to load and is not written to the store.
    int area; // whose obstacle sheet holds the frames
    const char* kindName;
    // 0 in the projectile rows, at least 1 in all others.
    int hitPoints;
    int variant;
    // Set only for the kinds whose names start with BalloonProjectiles, BalloonFireThrower or
    // BalloonMissile; the enemy's projectiles keep 0.
    int hitSize;
    const char* rootFrame;
    float scale;
    // Direct children only; a part's own children are not counted.
    std::size_t parts;
};

// The balloon rows describe the plain form. The test leaves the area key unwritten in an empty
// store, it reads as 0, and so no floating or random form is chosen.
const FactoryRow kFactories[] = {
    {"LandObstacle1", LandObstacle1::landObstacle, 1, "LandObstacle1", 1, 1, 0, "obstacle1_1.png", 1, 0},
    {"LandObstacle2", LandObstacle2::landObstacle, 2, "LandObstacle2", 1, 2, 0, "obstacle2_1.png", 1, 0},
    {"LandObstacle3", LandObstacle3::landObstacle, 3, "LandObstacle3", 1, 3, 0, "obstacle3_1.png", 1, 0},
    {"LandObstacle4", LandObstacle4::landObstacle, 4, "LandObstacle4", 1, 4, 0, "obstacle4_1.png", 1, 0},
    {"LandObstacle5", LandObstacle5::landObstacle, 5, "LandObstacle5", 1, 5, 0, "obstacle5_1.png", 1, 0},
    {"LandObstacle6", LandObstacle6::landObstacle, 4, "LandObstacle6", 1, 6, 0, "obstacle6_1.png", 1, 0},
    {"LandObstacle7", LandObstacle7::landObstacle, 1, "LandObstacle7", 1, 7, 0, "obstacle7_1.png", 1, 0},
    {"LandObstacle8", LandObstacle8::landObstacle, 3, "LandObstacle8", 1, 8, 0, "obstacle8_1.png", 1, 0},
    {"Mine", Mine::Obstacle, 1, "Mine", 1, 0, 0, "minebomb_1.png", 1, 0},
    {"Box", Box::Obstacle, 2, "Box", 1, 0, 0, "box_1.png", 1, 0},
    {"BalloonObstacle1", BalloonObstacle1::ballObstacle, 1, "BalloonObstacle1", 1, 0, 0, "balloobstacle1.png", 1, 0},
    {"BalloonObstacle2", BalloonObstacle2::ballObstacle, 1, "BalloonObstacle2", 1, 0, 0, "balloobstacle2.png", 1, 0},
    {"BalloonObstacle3", BalloonObstacle3::ballObstacle, 1, "BalloonObstacle3", 1, 0, 0, "balloobstacle3.png", 1, 0},
    {"BalloonObstacle4", BalloonObstacle4::ballObstacle, 1, "BalloonObstacle4", 1, 0, 0, "balloobstacle4.png", 1, 0},
    {"MiniBoss1", MiniBoss1::miniBoss, 1, "MiniBoss1", 30, 0, 0, "balloobstacle5_1.png", 1, 1},
    {"MiniBoss2", MiniBoss2::miniBoss, 2, "MiniBoss2", 30, 0, 0, "balloobstacle5_1.png", 1, 2},
    {"MiniBoss3", MiniBoss3::miniBoss, 3, "MiniBoss3", 30, 0, 0, "balloobstacle5_1.png", 1, 2},
    {"MiniBoss4", MiniBoss4::miniBoss, 4, "MiniBoss4", 35, 0, 0, "balloobstacle5_1.png", 1, 5},
    {"MiniBoss5", MiniBoss5::miniBoss, 5, "MiniBoss5", 40, 0, 0, "balloobstacle5_1.png", 1, 0},
    {"Boss1", Boss1::boss, 1, "Boss1", 65, 0, 0, "boss1_1.png", 1, 9},
    {"Boss2", Boss2::boss, 2, "Boss2", 65, 0, 0, "boss2_1.png", 1, 6},
    {"Boss3", Boss3::boss, 3, "Boss3", 70, 0, 0, "boss3.png", 1, 9},
    {"Boss4", Boss4::boss, 4, "Boss4", 65, 0, 0, "boss4_1.png", 1, 8},
    {"Boss5", Boss5::boss, 5, "Boss5", 70, 0, 0, "boss5_1.png", 0.75f, 4},
    {"EnemyMissile", ObstacleProjectiles::Projectile, 1, "ObstacleProjectiles", 0, 0, 0, "missile.png", 1, 2},
    {"EnemyCannonBall", ObstacleProjectiles::Projectile2, 1, "ObstacleProjectiles", 0, 0, 0, "cannonball.png", 1, 2},
    {"Area3BossMissile", ObstacleProjectiles::Projectile3, 3, "ObstacleProjectiles", 0, 0, 0, "missiles.png", 1, 2},
    {"EnemyFlame", FireThrower::Projectile, 2, "FireThrower", 0, 0, 0, "firethrower1.png", 1, 0},
    {"EnemyBullet", FireThrower::Projectile2, 5, "FireThrower", 0, 0, 0, "machinegun.png", 1, 0},
    {"Cannon", BalloonProjectiles::Projectile1, 1, "BalloonProjectiles", 0, 0, 25, "projectile1_1.png", 0.9f, 0},
    {"MachineGun", BalloonProjectiles::Projectile2, 1, "BalloonProjectiles", 0, 0, 20, "projectile2.png", 0.9f, 0},
    {"Spreader", BalloonProjectiles::Projectile3, 1, "BalloonProjectiles", 0, 0, 20, "projectile3_1.png", 0.8f, 2},
    {"SpreaderSide", BalloonProjectiles::Projectile4, 1, "BalloonProjectiles", 0, 0, 20, "projectile3_2.png", 0.8f, 2},
    {"MachineGunFour", BalloonProjectiles::Projectile5, 1, "BalloonProjectiles", 0, 0, 25, "projectile3.png", 1, 0},
    {"Flame", BalloonFireThrower::Projectile, 1, "BalloonFireThrower", 0, 0, 120, "ft1.png", 0, 0},
    {"Laser", BalloonFireThrower::Projectile2, 1, "BalloonFireThrower", 0, 0, 80, "laser3.png", 1, 0},
    {"PowerMissile", BalloonMissile::Projectile, 1, "BalloonMissile", 0, 0, 30, "pmissile.png", 1, 2},
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of FactoryRow.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const FactoryRow& row, std::ostream* os) { *os << row.label; }

// ObstacleTest already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FactoryTable : public ObstacleTest, public ::testing::WithParamInterface<FactoryRow> {};

} // namespace

TEST_P(FactoryTable, FieldsRootFrameScaleAndParts) {
    const FactoryRow& row = GetParam();
    // The sheets come first, since the factories take their frames by name from the cache. A
    // failed load ends only loadArea, and this test goes on to the checks below.
    loadArea(row.area);
    Obstacles* o = row.make();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->kindName(), row.kindName);
    EXPECT_EQ(o->hitPoints, row.hitPoints);
    EXPECT_EQ(o->variant, row.variant);
    EXPECT_EQ(o->hitSize, row.hitSize);
    EXPECT_EQ(o->dropSerial, 0);
    EXPECT_EQ(frameOf(o), row.rootFrame);
    // The content size is the frame's untrimmed size before scaling: Boss5 keeps the full size of
    // boss5_1.png although its scale is 0.75.
    EXPECT_EQ(o->contentSize(), ae::SpriteFrameCache::instance().spriteFrameByName(row.rootFrame)->originalSize());
    // Both axes are checked, as a node can be scaled unevenly. The Flame row expects 0, so that
    // object has no visible extent when it leaves the factory.
    EXPECT_FLOAT_EQ(o->scaleX(), row.scale);
    EXPECT_FLOAT_EQ(o->scaleY(), row.scale);
    EXPECT_EQ(o->childCount(), row.parts);
    EXPECT_EQ(o->position(), ae::Vec2(0, 0));
    EXPECT_EQ(o->tag(), -1);
    EXPECT_EQ(o->zOrder(), 0);
    EXPECT_EQ(o->rotation(), 0);
    EXPECT_FALSE(o->isFlipX());
    EXPECT_EQ(o->opacity(), 255);
    // Neither loading the sheets nor building the object may have put up a message box.
    EXPECT_EQ(ae::MessageBoxService::instance().showing(), false);
}

// Each row becomes a test of its own, named by its label. GoogleTest accepts only letters, digits
// and underscores there, so a label with a space or a hyphen would not do.
INSTANTIATE_TEST_SUITE_P(EveryFactory, FactoryTable, ::testing::ValuesIn(kFactories),
                         [](const auto& info) { return std::string(info.param.label); });

// Every kind name the scenes tell objects apart by, each from its own factory.
TEST(FactoryKinds, TheTableCoversTheWholeKindSet) {
    // Builds no object: it reads only the names in the table, and the test above ties those names
    // to real objects. The set folds factories of one kind together, so the 37 rows give 29 names.
    std::set<std::string> kinds;
    for (const FactoryRow& row : kFactories) kinds.insert(row.kindName);
    std::set<std::string> expected = {"Mine", "Box", "ObstacleProjectiles", "FireThrower", "BalloonProjectiles",
                                      "BalloonFireThrower", "BalloonMissile"};
    for (int i = 1; i <= 8; ++i) expected.insert("LandObstacle" + std::to_string(i));
    for (int i = 1; i <= 4; ++i) expected.insert("BalloonObstacle" + std::to_string(i));
    // Five mini bosses and five bosses complete the list: 7 + 8 + 4 + 10 = 29 names.
    for (int i = 1; i <= 5; ++i) {
        expected.insert("MiniBoss" + std::to_string(i));
        expected.insert("Boss" + std::to_string(i));
    }
    // Compares both ways: a kind that loses its last row fails, and so does a row with a new kind
    // name until that name is added above.
    EXPECT_EQ(kinds, expected);
}
