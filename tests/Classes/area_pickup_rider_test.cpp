// A pickup rides on its wreck and is listed in sceneNodes on its own: when the wreck's flight ends
// untaken, the pickup leaves the lists with it instead of staying listed off the scene.
#include "tests/Classes/support/AreaTest.h"

#include "Classes/Tags.h"

namespace game::test {
namespace {

class PickupRiderTest : public AreaTest {};

TEST_F(PickupRiderTest, AWreckThatLeavesUntakenTakesItsPickupOutOfTheLists) {
    store().setBool(keys::QcoinTutorial, true);
    Area1Scene* area = enter();
    // A ground object without a serial, destroyed: it always leaves a coin.
    Obstacles* wreck = object("LandObstacle3", 0, tagSpent);
    area->groundLayer->addChild(wreck);
    area->blastables->add(wreck);
    area->addPowerUps(wreck);
    ASSERT_TRUE(area->pickups->contains(wreck));
    ASSERT_EQ(wreck->childCount(), 1u);
    ae::Node* coin = wreck->children().front();
    ASSERT_TRUE(area->sceneNodes->contains(coin));

    area->removeSprite(wreck);
    EXPECT_FALSE(area->pickups->contains(wreck));
    EXPECT_FALSE(area->sceneNodes->contains(coin));
    for (ae::Node* n : members(area->sceneNodes)) EXPECT_NE(n->parent(), nullptr) << n->className();
}

} // namespace
} // namespace game::test
