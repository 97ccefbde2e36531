// A root frame that is not loaded: one "Assert error" box naming this family's source, the operation
// and the line, and no object at all, not even parts.
#include "ObstacleTest.h"

#include "Classes/Obstacles/BalloonObstacles.h"
#include "Classes/Obstacles/Bosses.h"
#include "Classes/Obstacles/LandObstacles.h"
#include "Classes/Obstacles/MineAndBox.h"
#include "Classes/Obstacles/MiniBosses.h"
#include "Classes/Obstacles/Projectiles.h"

#include "engine/platform/MessageBox.h"

#include <utility>
#include <vector>

using obstacles_test::ObstacleTest;

namespace {

// Compared as a whole string, so the path, the function name and the 27 must all match to the
// character. The text does not tell which factory failed: the sweep below expects the same string
// from each of them and relies on its trace label instead.
constexpr const char* kText = "jni/../../Classes/Obstacles.cpp function:createWithSpriteFrameName line:27";

// Each row pairs a label, used just for the failure trace, with a static factory that takes no
// arguments. A new factory has to be added here by hand; the box total in the sweep follows from
// the size of this table.
std::vector<std::pair<const char*, Obstacles* (*)()>> everyFactory() {
    return {
        {"LandObstacle1", LandObstacle1::landObstacle}, {"LandObstacle2", LandObstacle2::landObstacle},
        {"LandObstacle3", LandObstacle3::landObstacle}, {"LandObstacle4", LandObstacle4::landObstacle},
        {"LandObstacle5", LandObstacle5::landObstacle}, {"LandObstacle6", LandObstacle6::landObstacle},
        {"LandObstacle7", LandObstacle7::landObstacle}, {"LandObstacle8", LandObstacle8::landObstacle},
        {"Mine", Mine::Obstacle}, {"Box", Box::Obstacle},
        {"BalloonObstacle1", BalloonObstacle1::ballObstacle}, {"BalloonObstacle2", BalloonObstacle2::ballObstacle},
        {"BalloonObstacle3", BalloonObstacle3::ballObstacle}, {"BalloonObstacle4", BalloonObstacle4::ballObstacle},
        {"MiniBoss1", MiniBoss1::miniBoss}, {"MiniBoss2", MiniBoss2::miniBoss}, {"MiniBoss3", MiniBoss3::miniBoss},
        {"MiniBoss4", MiniBoss4::miniBoss}, {"MiniBoss5", MiniBoss5::miniBoss},
        {"Boss1", Boss1::boss}, {"Boss2", Boss2::boss}, {"Boss3", Boss3::boss}, {"Boss4", Boss4::boss},
        {"Boss5", Boss5::boss},
        {"ObstacleProjectiles::Projectile", ObstacleProjectiles::Projectile},
        {"ObstacleProjectiles::Projectile2", ObstacleProjectiles::Projectile2},
        {"ObstacleProjectiles::Projectile3", ObstacleProjectiles::Projectile3},
        {"FireThrower::Projectile", FireThrower::Projectile}, {"FireThrower::Projectile2", FireThrower::Projectile2},
        {"BalloonProjectiles::Projectile1", BalloonProjectiles::Projectile1},
        {"BalloonProjectiles::Projectile2", BalloonProjectiles::Projectile2},
        {"BalloonProjectiles::Projectile3", BalloonProjectiles::Projectile3},
        {"BalloonProjectiles::Projectile4", BalloonProjectiles::Projectile4},
        {"BalloonProjectiles::Projectile5", BalloonProjectiles::Projectile5},
        {"BalloonFireThrower::Projectile", BalloonFireThrower::Projectile},
        {"BalloonFireThrower::Projectile2", BalloonFireThrower::Projectile2},
        {"BalloonMissile::Projectile", BalloonMissile::Projectile},
    };
}

// waiting() leaves out the box on screen: after one failure showing() is true and waiting() is 0,
// so queued() gives 1. Comparing queued() before and after a call thus counts the boxes that call
// raised.
class MissingFrame : public ObstacleTest {
protected:
    ae::MessageBoxService& boxes() { return ae::MessageBoxService::instance(); }
    // Boxes on screen or waiting.
    std::size_t queued() { return boxes().showing() ? boxes().waiting() + 1 : 0; }
};

} // namespace

TEST_F(MissingFrame, ShowsTheAssertBoxAndMakesNothing) {
    loadArea(1);
    // Taken after the area has loaded, so what the load creates is already in the baseline.
    const long live = ae::Ref::liveObjects();
    EXPECT_EQ(Obstacles::createWithSpriteFrameName("no_such_frame.png"), nullptr);
    EXPECT_EQ(ae::Ref::liveObjects(), live) << "nothing made, so nothing to drain either";
    ASSERT_TRUE(boxes().showing());
    EXPECT_EQ(boxes().current().title, "Assert error");
    EXPECT_EQ(boxes().current().text, kText);
    EXPECT_EQ(boxes().waiting(), 0u);
    // The game goes on under the box.
    frames(3);
    // With the first box still up, a frame that is loaded gives an object and adds no second box.
    EXPECT_NE(Obstacles::createWithSpriteFrameName("obstacle1_1.png"), nullptr);
    EXPECT_EQ(boxes().waiting(), 0u);
}

TEST_F(MissingFrame, NullFrameMakesNothing) {
    const long live = ae::Ref::liveObjects();
    // A null frame passed straight to create gives null quietly; the box belongs to the lookup by
    // name.
    EXPECT_EQ(Obstacles::create(nullptr), nullptr);
    EXPECT_EQ(ae::Ref::liveObjects(), live);
    EXPECT_FALSE(boxes().showing());
}

// With no sheet loaded every factory stops at its root: null, one box each, no part built (a part
// would also trip the strict frame cache).
TEST_F(MissingFrame, EveryFactoryReturnsNullAtOnceAndBuildsNoParts) {
    // Only the area number is set and no area is loaded, so the frame lookups fail in both passes.
    for (int area : {1, 4}) {
        setAreaPlayed(area); // plain and floating balloons
        for (const auto& [label, make] : everyFactory()) {
            SCOPED_TRACE(std::string(label) + " in area " + std::to_string(area));
            const long live = ae::Ref::liveObjects();
            // Boxes pile up because none is dismissed inside the loop, so each factory is measured
            // against the queue just before its own call.
            const std::size_t before = queued();
            EXPECT_EQ(make(), nullptr);
            EXPECT_EQ(ae::Ref::liveObjects(), live);
            EXPECT_EQ(queued(), before + 1);
        }
    }
    std::size_t count = 0;
    // decline() closes the box on screen and lets the next one come up, so the loop reads each
    // queued box once and ends when none shows.
    while (boxes().showing()) {
        EXPECT_EQ(boxes().current().title, "Assert error");
        EXPECT_EQ(boxes().current().text, kText);
        boxes().decline();
        ++count;
    }
    // 37 rows in two areas make 74 boxes.
    EXPECT_EQ(count, 2 * everyFactory().size());
}
