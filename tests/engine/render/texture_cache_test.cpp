/*
 * Checks how image files become shared textures: lookup by name, failed loads, emptying the cache
 * and reloading through a custom loader. Each test writes its own small files through assets_,
 * asks TextureCache or a sprite for them, then compares pointers, sizes and count(). The counts
 * rely on EngineTest resetting the engine before each test.
 */
#include "AssetFixture.h"
#include "../support/EngineTest.h"

using namespace ae;
using ae::test::EngineTest;
using ae::test::frame2;
using ae::test::LogCapture;
using ae::test::ScratchAssets;
using ae::test::sheetText;

class TextureCacheTest : public EngineTest {
protected:
    // Built before SetUp() and destroyed after TearDown(), so it outlives the engine reset at the
    // end of a test.
    ScratchAssets assets_;
};

TEST_F(TextureCacheTest, SizeComesFromThePngHeader) {
    assets_.png("wide.png", 300, 7);
    assets_.png("dir/tall.png", 1, 1025);
    Texture* wide = TextureCache::instance().addImage("wide.png");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->size(), Size(300, 7));
    EXPECT_EQ(wide->file(), "wide.png");
    // A repeated name gives back the same pointer, so the three addImage() calls here leave a
    // count of two.
    EXPECT_EQ(TextureCache::instance().addImage("wide.png"), wide);
    EXPECT_EQ(TextureCache::instance().addImage("dir/tall.png")->size(), Size(1, 1025));
    EXPECT_EQ(TextureCache::instance().count(), 2u);

    Sprite* s = Sprite::create("wide.png");
    EXPECT_EQ(s->contentSize(), Size(300, 7));
    EXPECT_EQ(s->displayFrame()->texture(), wide);
    EXPECT_EQ(s->displayFrame()->rect(), Rect(0, 0, 300, 7));
}

TEST_F(TextureCacheTest, UnreadableFilesGiveNullLoggedOnce) {
    assets_.text("fake.png", "GIF89a not a png at all");
    // Just the eight-byte PNG signature, with no header after it to take a size from.
    std::string truncated = "\x89PNG\r\n\x1a\n";
    assets_.text("short.png", truncated);
    LogCapture log;
    for (const char* name : {"fake.png", "short.png", "absent.png"}) {
        SCOPED_TRACE(name);
        log.clear();
        EXPECT_EQ(TextureCache::instance().addImage(name), nullptr);
        // The second request must fail as quietly as it fails fast: one line in total for both
        // calls.
        EXPECT_EQ(TextureCache::instance().addImage(name), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(std::string("image \"") + name + "\" not loaded"), std::string::npos);
    }
    EXPECT_EQ(TextureCache::instance().count(), 0u);
    // A sprite of a missing image is an empty picture.
    SpriteFrameCache::instance().setStrict(false);
    // Strict mode has to be off here, or the fixture's handler would turn the missing image into a
    // test failure.
    EXPECT_EQ(Sprite::create("absent.png")->contentSize(), Size(0, 0));
}

TEST_F(TextureCacheTest, EmptyingTheCacheLeavesFramesDrawingAndLaterAsksLoadAgain) {
    assets_.png("page.png", 16, 16);
    assets_.text("s.plist", sheetText(frame2("a.png", "{{0,0},{8,8}}", "{8,8}"), "page.png"));
    Trace::instance().clear();
    Trace::instance().setCapture(true);
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("s.plist"));
    Texture* before = TextureCache::instance().addImage("page.png");
    TextureCache::instance().removeAllTextures();
    EXPECT_EQ(TextureCache::instance().count(), 0u);
    // The leading 0 is the frame number; no frame has run yet.
    EXPECT_EQ(Trace::instance().lines().back(), "0 textures-clear");
    Trace::instance().setCapture(false);

    // The cached frame still holds its texture and makes sprites.
    Sprite* s = Sprite::createWithSpriteFrameName("a.png");
    ASSERT_NE(s->displayFrame()->texture(), nullptr);
    EXPECT_EQ(s->displayFrame()->texture(), before);
    EXPECT_EQ(s->displayFrame()->texture()->size(), Size(16, 16));

    Texture* again = TextureCache::instance().addImage("page.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->size(), Size(16, 16));
    // The count goes from 0 back to 1, so the image was loaded anew and not found in the cache.
    EXPECT_EQ(TextureCache::instance().count(), 1u);
}

TEST_F(TextureCacheTest, LoaderSeesEveryFileAndEveryReload) {
    assets_.png("a.png", 2, 2);
    std::vector<std::string> seen;
    TextureCache::instance().setLoader([&](Texture& t, const std::string& path) {
        seen.push_back(t.file() + "@" + path);
    });
    TextureCache::instance().addImage("a.png");
    TextureCache::instance().reloadAllTextures();
    // The loader holds seen by reference, so it is removed before that local goes away.
    TextureCache::instance().setLoader({});
    EXPECT_EQ(TextureCache::instance().reloadCount(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a.png@" + assets_.path("a.png"), "a.png@" + assets_.path("a.png")}));
}
