/*
 * Writes small property list sheets and PNG pages as scratch assets, loads them through the sprite
 * frame cache and checks the frames that come out. Results are read from several sides: the
 * cache's names and counts, the trace, which notes requests, the captured log, which notes a
 * problem once, and the strict mode callbacks. Frames are reference counted, so several tests turn
 * on who still holds a frame when the cache drops it. The cache is a singleton, and tests that
 * reuse a sheet name must remove or clear it before loading new content.
 */
#include "AssetFixture.h"
#include "../support/EngineTest.h"

#include <algorithm>

using namespace ae;
using ae::test::EngineTest;
using ae::test::frame2;
using ae::test::LogCapture;
using ae::test::ScratchAssets;
using ae::test::sheetText;

namespace {

// Gives the tests a 64 x 64 "page.png" for their sheets to name, and captures the trace from an
// empty start so that whole lists of lines can be compared.
class SpriteFrameCacheTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_.png("page.png", 64, 64);
        // Cleared after the base set-up and the asset writing, so lines traced by those steps
        // cannot show up in a test's expected list.
        Trace::instance().clear();
        Trace::instance().setCapture(true);
    }
    void TearDown() override {
        Trace::instance().setCapture(false);
        Trace::instance().clear();
        EngineTest::TearDown();
    }
    SpriteFrameCache& cache() { return SpriteFrameCache::instance(); }
    std::vector<std::string> traceLines() const { return Trace::instance().lines(); }
    ScratchAssets assets_;
};

// One sheet entry in some plist format and the values that must be read from it, whatever keys the
// format uses to spell them.
struct FormatCase {
    const char* label;
    std::string entry; // one frame called "f.png"
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size original;
};

} // namespace

TEST_F(SpriteFrameCacheTest, EveryPlistFormatGivesRectRotationOffsetAndOriginalSize) {
    // The formats differ in their keys: separate numbers in 0, a "frame" string in 1 and 2,
    // "textureRect" and "spriteSourceSize" in 3. A rotated frame keeps the rectangle as written,
    // so {{30,0},{12,8}} stays 12 x 8 and only the flag changes. An original width of -9 in format
    // 0 is read as 9, and a frame with no original size takes that of its rectangle, here 6 x 7.
    const std::vector<FormatCase> cases = {
        {"format 2, plain", frame2("f.png", "{{2,4},{10,20}}", "{10,20}"), Rect(2, 4, 10, 20), false, {0, 0}, {10, 20}},
        {"format 2, rotated and trimmed", frame2("f.png", "{{30,0},{12,8}}", "{16,10}", true, "{1,-1}"),
         Rect(30, 0, 12, 8), true, {1, -1}, {16, 10}},
        {"format 1, spaces and fractions",
         "<key>f.png</key><dict><key>frame</key><string>{ {1.5, 2}, {3, 4.25} }</string>"
         "<key>offset</key><string>{0.5,0}</string><key>sourceSize</key><string>{4,5}</string></dict>",
         Rect(1.5f, 2, 3, 4.25f), false, {0.5f, 0}, {4, 5}},
        {"format 0, numbers",
         "<key>f.png</key><dict><key>x</key><integer>5</integer><key>y</key><integer>6</integer>"
         "<key>width</key><integer>7</integer><key>height</key><real>8</real><key>offsetX</key><real>-1</real>"
         "<key>offsetY</key><real>2</real><key>originalWidth</key><integer>-9</integer>"
         "<key>originalHeight</key><integer>10</integer></dict>",
         Rect(5, 6, 7, 8), false, {-1, 2}, {9, 10}},
        {"format 3, rotated",
         "<key>f.png</key><dict><key>aliases</key><array/><key>spriteOffset</key><string>{2,3}</string>"
         "<key>spriteSize</key><string>{11,13}</string><key>spriteSourceSize</key><string>{15,17}</string>"
         "<key>textureRect</key><string>{{40,2},{11,13}}</string><key>textureRotated</key><true/></dict>",
         Rect(40, 2, 11, 13), true, {2, 3}, {15, 17}},
        {"no original size: the rectangle's",
         "<key>f.png</key><dict><key>frame</key><string>{{0,0},{6,7}}</string></dict>", Rect(0, 0, 6, 7), false,
         {0, 0}, {6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        assets_.text("s.plist", sheetText(c.entry, "page.png"));
        ASSERT_TRUE(cache().addSpriteFramesWithFile("s.plist"));
        SpriteFrame* f = cache().spriteFrameByName("f.png");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->rect(), c.rect);
        EXPECT_EQ(f->rotated(), c.rotated);
        EXPECT_EQ(f->offset(), c.offset);
        EXPECT_EQ(f->originalSize(), c.original);
        EXPECT_EQ(f->name(), "f.png");
        ASSERT_NE(f->texture(), nullptr);
        EXPECT_EQ(f->texture()->size(), Size(64, 64));
        // A sprite's content size is the frame's original size.
        EXPECT_EQ(Sprite::createWithSpriteFrameName("f.png")->contentSize(), c.original);
        // The next case writes other content under the same file name. Without the removal the
        // sheet would count as already loaded and the old frame would stay.
        cache().removeSpriteFramesFromFile("s.plist");
        EXPECT_EQ(cache().frameCount(), 0u);
    }
}

TEST_F(SpriteFrameCacheTest, FormatThreeAliasesNameTheSameFrame) {
    assets_.text("s.plist", sheetText("<key>a.png</key><dict><key>aliases</key><array><string>b.png</string></array>"
                                      "<key>textureRect</key><string>{{0,0},{4,4}}</string></dict>",
                                      "page.png"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("s.plist"));
    // Compares pointers: the alias is a second name for one frame object, not an equal copy.
    EXPECT_EQ(cache().spriteFrameByName("a.png"), cache().spriteFrameByName("b.png"));
    cache().removeSpriteFramesFromFile("s.plist");
    // Zero shows that the removal takes the alias along with the main name, although the alias is
    // not a key of the frames dictionary.
    EXPECT_EQ(cache().frameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, TheTextureDefaultsToThePictureBesideTheSheet) {
    assets_.png("sub/deck.png", 32, 16);
    // This sheet has no metadata, so the picture's path comes from the sheet's own:
    // "sub/deck.plist" leads to "sub/deck.png". The size 32 x 16 tells it apart from the fixture's
    // 64 x 64 page.
    assets_.text("sub/deck.plist",
                 "<plist><dict><key>frames</key><dict>" + frame2("a.png", "{{0,0},{4,4}}", "{4,4}") + "</dict></dict></plist>");
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sub/deck.plist"));
    EXPECT_EQ(cache().spriteFrameByName("a.png")->texture()->size(), Size(32, 16));
    // A named texture is read from the sheet's folder too.
    assets_.text("sub/other.plist", sheetText(frame2("b.png", "{{0,0},{4,4}}", "{4,4}"), "deck.png"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sub/other.plist"));
    // "deck.png" in the second sheet resolves to "sub/deck.png", and the equal pointers show that
    // both sheets share one texture object.
    EXPECT_EQ(cache().spriteFrameByName("b.png")->texture(), cache().spriteFrameByName("a.png")->texture());
}

TEST_F(SpriteFrameCacheTest, FirstSheetKeepsASharedNameAndRemovingASheetTakesEveryNameItLists) {
    assets_.text("a.plist", sheetText(frame2("shared.png", "{{0,0},{4,4}}", "{4,4}") +
                                          frame2("onlyA.png", "{{4,0},{4,4}}", "{4,4}"),
                                      "page.png"));
    assets_.text("b.plist", sheetText(frame2("shared.png", "{{0,8},{9,9}}", "{9,9}") +
                                          frame2("onlyB.png", "{{9,8},{2,2}}", "{2,2}"),
                                      "page.png"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("a.plist"));
    SpriteFrame* shared = cache().spriteFrameByName("shared.png");
    ASSERT_TRUE(cache().addSpriteFramesWithFile("b.plist"));
    EXPECT_EQ(cache().spriteFrameByName("shared.png"), shared);
    // The second sheet describes the shared name as 9 x 9, so 4 x 4 proves that its version was
    // passed over.
    EXPECT_EQ(shared->originalSize(), Size(4, 4));
    // Two names from the first sheet and "onlyB.png" from the second; the shared name counts once.
    EXPECT_EQ(cache().frameCount(), 3u);

    // Loading a sheet already loaded does nothing.
    ASSERT_TRUE(cache().addSpriteFramesWithFile("a.plist"));
    EXPECT_EQ(cache().spriteFrameByName("shared.png"), shared);

    // b lists the shared name, so its removal takes a's frame under that name.
    cache().removeSpriteFramesFromFile("b.plist");
    EXPECT_FALSE(cache().isSheetLoaded("b.plist"));
    EXPECT_EQ(cache().frameNames(), std::vector<std::string>{"onlyA.png"});
    // a has lost a frame, so loading it again gives the name back.
    ASSERT_TRUE(cache().addSpriteFramesWithFile("a.plist"));
    EXPECT_EQ(cache().frameNames(), (std::vector<std::string>{"onlyA.png", "shared.png"}));

    // Names already gone are fine; a sheet never loaded removes nothing.
    cache().removeSpriteFramesFromFile("a.plist");
    cache().removeSpriteFramesFromFile("a.plist");
    cache().removeSpriteFramesFromFile("never.plist");
    EXPECT_EQ(cache().frameCount(), 0u);

    // The trace notes requests, not effects: the repeated load that changed nothing, the second
    // removal of "a.plist" and the removal of a sheet never loaded have their lines too.
    EXPECT_EQ(traceLines(), (std::vector<std::string>{
                                "0 sheet-load \"a.plist\"", "0 sheet-load \"b.plist\"", "0 sheet-load \"a.plist\"",
                                "0 sheet-unload \"b.plist\"", "0 sheet-load \"a.plist\"", "0 sheet-unload \"a.plist\"",
                                "0 sheet-unload \"a.plist\"", "0 sheet-unload \"never.plist\""}));
}

// A frame counts as unused when nothing beyond the cache and the autorelease pool holds it. A
// sprite showing it or an animation listing it is enough to keep it.
TEST_F(SpriteFrameCacheTest, DropUnusedKeepsFramesHeldBySpritesAndAnimations) {
    assets_.text("s.plist", sheetText(frame2("bySprite.png", "{{0,0},{4,4}}", "{4,4}") +
                                          frame2("byAnimation.png", "{{4,0},{5,5}}", "{5,5}") +
                                          frame2("unused.png", "{{9,0},{6,6}}", "{6,6}"),
                                      "page.png"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("s.plist"));
    // Just loaded, still in the frame's autorelease pool: it reads as unused all the same.
    cache().removeUnusedSpriteFrames();
    EXPECT_EQ(cache().frameCount(), 0u);
    // All the frames were dropped, so this load reads the sheet again instead of treating it as
    // already loaded.
    ASSERT_TRUE(cache().addSpriteFramesWithFile("s.plist"));
    EXPECT_EQ(cache().frameCount(), 3u);

    Sprite* sprite = Sprite::createWithSpriteFrameName("bySprite.png");
    stage()->addChild(sprite);
    // The RefPtr keeps the animation alive when the pool is emptied by the frame run below; the
    // sprite is kept by the stage. Without such an owner their hold on the frames would end too.
    RefPtr<Animation> anim = Animation::create(framesNamed({"byAnimation.png"}), 0.1f);
    // A plain pointer is enough here, since the sprite keeps the frame alive after the cache has
    // let it go.
    SpriteFrame* held = cache().spriteFrameByName("bySprite.png");
    frames(1); // the pool lets go of its references

    cache().removeUnusedSpriteFrames();
    EXPECT_EQ(cache().frameNames(), (std::vector<std::string>{"byAnimation.png", "bySprite.png"}));

    // Once the sheet is gone the sprite keeps its picture, texture and size.
    cache().removeSpriteFramesFromFile("s.plist");
    EXPECT_EQ(cache().frameCount(), 0u);
    EXPECT_EQ(sprite->displayFrame(), held);
    ASSERT_NE(held->texture(), nullptr);
    EXPECT_EQ(sprite->contentSize(), Size(4, 4));
    EXPECT_EQ(anim->frames().front()->originalSize(), Size(5, 5));

    // Removing a sheet whose frames are all gone, and dropping from an empty cache, are harmless.
    cache().removeSpriteFramesFromFile("s.plist");
    cache().removeUnusedSpriteFrames();
    const auto lines = traceLines();
    // The first drop came before any frame had run, so its line begins with 0 and is not counted.
    // The two drops after frames(1) begin with 1.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "1 frames-drop-unused"), 2);
}

// Loading a sheet that has lost some frames fills the gaps only: the dropped name returns, while
// the held name still gives the very object the sprite shows.
TEST_F(SpriteFrameCacheTest, ADroppedSheetLoadsAgainAndKeepsTheFramesStillHeld) {
    assets_.text("s.plist", sheetText(frame2("held.png", "{{0,0},{4,4}}", "{4,4}") +
                                          frame2("free.png", "{{4,0},{4,4}}", "{4,4}"),
                                      "page.png"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("s.plist"));
    Sprite* s = Sprite::createWithSpriteFrameName("held.png");
    stage()->addChild(s);
    // Empties the pool, so that from here the sprite is what keeps "held.png" and nothing keeps
    // "free.png" but the cache.
    frames(1);
    cache().removeUnusedSpriteFrames();
    ASSERT_EQ(cache().spriteFrameByName("free.png"), nullptr);
    ASSERT_TRUE(cache().addSpriteFramesWithFile("s.plist"));
    EXPECT_NE(cache().spriteFrameByName("free.png"), nullptr);
    EXPECT_EQ(cache().spriteFrameByName("held.png"), s->displayFrame());
}

// A sheet loads whole or not at all. In the "bad rectangle" case the valid "ok.png" stands beside
// the broken "a.png", and the frame count must still be 0.
TEST_F(SpriteFrameCacheTest, MalformedSheetsLogOneClearLineAndLoadNothing) {
    struct Bad {
        const char* label;
        std::string content;
        const char* says; // part of the log line
    };
    // The faults go from the XML itself through the dictionaries and single fields to the texture.
    // In the last case the sheet names itself as its texture, which gives a file that exists but
    // is no PNG.
    const std::vector<Bad> cases = {
        {"not XML", "<plist><dict><key>frames</key>", "not well-formed XML"},
        {"empty file", "", "not well-formed XML"},
        {"not a dictionary", "<plist><array/></plist>", "not a property list of a dictionary"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "no frames dictionary"},
        {"frames not a dictionary", "<plist><dict><key>frames</key><array/></dict></plist>", "no frames dictionary"},
        {"frame not a dictionary", sheetText("<key>a.png</key><string>x</string>", "page.png"),
         "frame \"a.png\" is <string>x, not a dictionary"},
        {"bad rectangle", sheetText(frame2("ok.png", "{{0,0},{1,1}}", "{1,1}") + frame2("a.png", "{{0,0},{4}}", "{4,4}"), "page.png"),
         "frame \"a.png\" frame \"{{0,0},{4}}\" is not {{x,y},{width,height}}"},
        {"negative size", sheetText(frame2("a.png", "{{0,0},{-4,4}}", "{4,4}"), "page.png"), "is not {{x,y},{width,height}}"},
        {"bad offset", sheetText(frame2("a.png", "{{0,0},{4,4}}", "{4,4}", false, "{1;2}"), "page.png"),
         "frame \"a.png\" offset \"{1;2}\" is not {x,y}"},
        {"rect as a number", sheetText("<key>a.png</key><dict><key>frame</key><integer>3</integer></dict>", "page.png"),
         "frame \"a.png\" frame is <integer>3, not a string"},
        {"no rectangle", sheetText("<key>a.png</key><dict><key>offset</key><string>{0,0}</string></dict>", "page.png"),
         "frame \"a.png\" has no frame rectangle"},
        {"format 0 text for a number",
         sheetText("<key>a.png</key><dict><key>x</key><string>left</string><key>y</key><integer>0</integer>"
                   "<key>width</key><integer>1</integer><key>height</key><integer>1</integer></dict>",
                   "page.png"),
         "frame \"a.png\" x is <string>left, not a number"},
        {"rotated not a flag", sheetText("<key>a.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string>"
                                         "<key>rotated</key><string>yes</string></dict>",
                                         "page.png"),
         "frame \"a.png\" rotated is <string>yes, not true or false"},
        {"texture missing", sheetText(frame2("a.png", "{{0,0},{4,4}}", "{4,4}"), "nowhere.png"),
         "its texture \"nowhere.png\" cannot be read"},
        {"texture not a PNG", sheetText(frame2("a.png", "{{0,0},{4,4}}", "{4,4}"), "bad.plist"),
         "its texture \"bad.plist\" cannot be read"},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        assets_.text("bad.plist", c.content);
        // The cases share one file name, and a failed sheet is logged just once. Clearing the
        // cache makes it read the new content and report again.
        cache().clear();
        log.clear();
        EXPECT_FALSE(cache().addSpriteFramesWithFile("bad.plist"));
        EXPECT_FALSE(cache().isSheetLoaded("bad.plist"));
        EXPECT_EQ(cache().frameCount(), 0u);
        // Must be an ASSERT: the next line takes back(), which is undefined on an empty vector.
        ASSERT_FALSE(log.lines().empty());
        const std::string& line = log.lines().back();
        EXPECT_NE(line.find("sprite sheet \"bad.plist\" not loaded"), std::string::npos) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        // Asked again, it stays quiet.
        log.clear();
        EXPECT_FALSE(cache().addSpriteFramesWithFile("bad.plist"));
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(SpriteFrameCacheTest, AMissingSheetIsLoggedOnceAndLoadsNothing) {
    LogCapture log;
    EXPECT_FALSE(cache().addSpriteFramesWithFile("Nowhere.plist"));
    EXPECT_FALSE(cache().addSpriteFramesWithFile("Nowhere.plist"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("sprite sheet \"Nowhere.plist\" not loaded: no such file"), std::string::npos);
    EXPECT_EQ(cache().frameCount(), 0u);
    // Both requests are traced although the log has one line, so the trace shows how often the
    // missing sheet was asked for.
    EXPECT_EQ(traceLines(), (std::vector<std::string>{"0 sheet-load \"Nowhere.plist\"", "0 sheet-load \"Nowhere.plist\""}));
}

TEST_F(SpriteFrameCacheTest, AMissingFrameGivesAnEmptyPictureLoggedOncePerName) {
    cache().setStrict(false);
    LogCapture log;
    Sprite* a = Sprite::createWithSpriteFrameName("ghost.png");
    Sprite* b = Sprite::createWithSpriteFrameName("ghost.png");
    RefPtr<Animation> anim = Animation::create(framesNamed({"ghost.png", "phantom.png"}), 0.1f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->contentSize(), Size(0, 0));
    EXPECT_EQ(a->displayFrame()->texture(), nullptr);
    // The missing names keep their places in the animation, so its number of frames is not
    // shortened by a miss.
    ASSERT_EQ(anim->frames().size(), 2u);
    EXPECT_EQ(anim->frames()[1]->originalSize(), Size(0, 0));
    // "ghost.png" is missed three times, by two sprites and the animation, and "phantom.png" once.
    // That makes four trace lines but two log lines.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("\"ghost.png\""), std::string::npos);
    EXPECT_NE(log.lines()[1].find("\"phantom.png\""), std::string::npos);
    // Every miss is traced, the log has each name once.
    EXPECT_EQ(traceLines(), (std::vector<std::string>{"0 missing-frame \"ghost.png\"", "0 missing-frame \"ghost.png\"",
                                                      "0 missing-frame \"ghost.png\"", "0 missing-frame \"phantom.png\""}));
    EXPECT_EQ(cache().frameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, StrictModeReportsEveryMissOfAFrameOrImage) {
    std::vector<std::string> misses;
    // The callback gets the bare name on each miss, without the once per name limit of the log:
    // "ghost.png" is expected twice.
    cache().setStrict(true, [&](const std::string& n) { misses.push_back(n); });
    LogCapture log;
    Sprite::createWithSpriteFrameName("ghost.png");
    Sprite::createWithSpriteFrameName("ghost.png");
    // A missing image file reaches the same callback as a missing frame.
    Sprite::create("nowhere.png");
    // A plain look-up is no miss: the game's own factories check and decide.
    EXPECT_EQ(cache().spriteFrameByName("ghost.png"), nullptr);
    EXPECT_EQ(misses, (std::vector<std::string>{"ghost.png", "ghost.png", "nowhere.png"}));
}

TEST_F(SpriteFrameCacheTest, AFrameOutsideItsPageLoadsAndIsReportedNamingSheetFrameAndPage) {
    struct Case {
        const char* label;
        std::string rect;
        bool rotated;
        std::string fault; // "" when the frame lies on its 64 x 64 page
    };
    // Touching the edge is allowed: 60 + 4 and 50 + 14 both give 64. A rotated frame takes up its
    // height across and its width down, so {4,14} at (50,60) covers 14 x 4 and fits, while at
    // (60,50) it would reach 60 + 14 = 74. The other faults are 60 + 5 = 65, 40 + 24.5 = 64.5 and
    // a left edge of -1.
    const std::vector<Case> cases = {
        {"the whole page", "{{0,0},{64,64}}", false, ""},
        {"up to the far corner", "{{60,50},{4,14}}", false, ""},
        {"rotated, covering 14 x 4", "{{50,60},{4,14}}", true, ""},
        {"past the right edge", "{{60,0},{5,10}}", false, "at {{60,0},{5,10}}"},
        {"past the bottom", "{{0,40},{10,24.5}}", false, "at {{0,40},{10,24.5}}"},
        {"left of the page", "{{-1,0},{10,10}}", false, "at {{-1,0},{10,10}}"},
        {"fits only upright", "{{60,50},{4,14}}", true, "at {{60,50},{4,14}} (rotated)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        cache().clear();
        std::vector<std::string> bad;
        // The second argument, for missing names, is left empty; the third receives the full line
        // about a frame that lies off its page.
        cache().setStrict(true, {}, [&](const std::string& line) { bad.push_back(line); });
        assets_.text("s.plist", sheetText(frame2("f.png", c.rect, "{4,14}", c.rotated), "page.png"));
        LogCapture log;
        // A frame off its page is reported but does not make the sheet fail, unlike the malformed
        // sheets above.
        ASSERT_TRUE(cache().addSpriteFramesWithFile("s.plist"));
        EXPECT_NE(cache().spriteFrameByName("f.png"), nullptr);
        if (c.fault.empty()) {
            EXPECT_TRUE(log.lines().empty());
            EXPECT_TRUE(bad.empty());
            continue;
        }
        const std::string line =
            "sprite sheet \"s.plist\": frame \"f.png\" " + c.fault + " lies outside its page \"page.png\" (64 x 64)";
        // The log and the callback must carry the identical text, one line each.
        EXPECT_EQ(log.lines(), std::vector<std::string>{line});
        EXPECT_EQ(bad, std::vector<std::string>{line});
        // Read again after a removal: reported again in strict mode, logged once.
        cache().removeSpriteFramesFromFile("s.plist");
        ASSERT_TRUE(cache().addSpriteFramesWithFile("s.plist"));
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(bad.size(), 2u);
    }
}

TEST_F(SpriteFrameCacheTest, EverySheetOfThePlaceholderPackLoads) {
    FileUtils::setAssetRoot(""); // the pack the build wrote
    const std::filesystem::path pack = FileUtils::assetRoot();
    int sheets = 0;
    for (const auto& e : std::filesystem::directory_iterator(pack)) {
        if (e.path().extension() != ".plist") continue;
        ++sheets;
        const std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        cache().clear(); // sheets share frame names
        LogCapture log; // nothing to say: every frame on its page
        EXPECT_TRUE(cache().addSpriteFramesWithFile(name));
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        EXPECT_GT(cache().frameCount(), 0u);
        for (const std::string& n : cache().frameNames()) {
            SpriteFrame* f = cache().spriteFrameByName(n);
            ASSERT_NE(f->texture(), nullptr);
            EXPECT_LE(f->rect().maxX(), f->texture()->size().width) << n;
            EXPECT_LE(f->rect().maxY(), f->texture()->size().height) << n;
        }
    }
    // Without this the test would pass with no sheet checked if the folder held no .plist file.
    EXPECT_GT(sheets, 0);
}
