/*
 * Checks menu items built from frame names rather than from ready-made sprites. The names are
 * looked up in the shared SpriteFrameCache, so the first test registers its frames before it
 * creates the items, and the second leaves its names unregistered to see what an item does without
 * them.
 */
#include "WidgetTest.h"

#include "engine/render/SpriteFrameCache.h"

using namespace ae;

class MenuFramesTest : public test::WidgetTest {};

TEST_F(MenuFramesTest, ItemsFromFrameNamesShowTheCachedFrames) {
    auto& cache = SpriteFrameCache::instance();
    cache.addSpriteFrame(SpriteFrame::create(nullptr, Rect(0, 0, 48, 48), false, {}, Size(48, 48)), "pause.png");
    cache.addSpriteFrame(SpriteFrame::create(nullptr, Rect(0, 0, 50, 50), false, {}, Size(50, 50)), "pause_sel.png");
    MenuItemSprite* it = MenuItemSprite::createWithFrames("pause.png", "pause_sel.png", nullptr);
    ASSERT_NE(it, nullptr);
    auto* normal = dynamic_cast<Sprite*>(it->normalImage());
    auto* selected = dynamic_cast<Sprite*>(it->selectedImage());
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(normal->displayFrame(), cache.spriteFrameByName("pause.png"));
    EXPECT_EQ(selected->displayFrame(), cache.spriteFrameByName("pause_sel.png"));
    // The item takes the normal picture's 48 x 48, not the selected one's 50 x 50.
    EXPECT_EQ(it->contentSize(), Size(48, 48));

    // One frame for both: one sprite serves as both images.
    MenuItemSprite* same = MenuItemSprite::createWithFrames("pause.png", "pause.png", nullptr);
    EXPECT_EQ(same->normalImage(), same->selectedImage());
    EXPECT_EQ(same->childCount(), 1u);
}

TEST_F(MenuFramesTest, AMissingFrameGivesAnEmptyPicture) {
    std::vector<std::string> missed;
    // In strict mode a name that is not found is reported through this callback; the item is still
    // created, with an empty box.
    SpriteFrameCache::instance().setStrict(true, [&](const std::string& n) { missed.push_back(n); });
    MenuItemSprite* it = MenuItemSprite::createWithFrames("nowhere.png", "nowhere_sel.png", nullptr);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->contentSize(), Size(0, 0));
    EXPECT_EQ(missed, (std::vector<std::string>{"nowhere.png", "nowhere_sel.png"}));
}
