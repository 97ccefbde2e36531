// The launch through the whole intro: splash, cut, second splash, fade through black, story, fade
// through white, main menu, each scene entered once and in order.
#include "Classes/AppDelegate.h"
#include "Classes/Keys.h"
#include "tests/Classes/Intro/IntroTest.h"

using intro_test::IntroTest;

namespace {

class IntroFlow : public IntroTest {
protected:
    static void launch() {
        new AppDelegate();
        ASSERT_TRUE(ae::Application::shared()->applicationDidFinishLaunching());
    }
    static bool menuReached() { return runningLayer() == "MainMenu" && !director().transitionRunning(); }
};

} // namespace

TEST_F(IntroFlow, LaunchPlaysTheIntroIntoTheMainMenu) {
    launch();
    ASSERT_TRUE(ae::Headless::until(menuReached, 60 * 60));
    EXPECT_EQ(traced("scene-enter"), (std::vector<std::string>{"scene-enter QLoader", "scene-enter OFLoader",
                                                                "scene-enter StoryBoard", "scene-enter MainMenu"}));
    // The cut at 15.7 s; the second splash's 0.5 s; the story's 17.95 s and the six frames its chain
    // of callbacks adds.
    const long second = ae::framesFor(15.7);
    EXPECT_EQ(frameOf("scene-enter OFLoader"), second);
    const long story = second + 1 + ae::framesFor(0.5);
    EXPECT_EQ(frameOf("scene-enter StoryBoard"), story);
    EXPECT_EQ(frameOf("scene-exit OFLoader"), story + 30);
    const long menu = story + 1 + ae::framesFor(17.95) + 6;
    EXPECT_EQ(frameOf("scene-enter MainMenu"), menu);
    EXPECT_EQ(frameOf("scene-exit StoryBoard"), menu + 30);

    EXPECT_EQ(frameOf("music-play \"QLoaderBGMusic.mp3\" once"), ae::framesFor(7.4));
    EXPECT_EQ(frameOf("music-play \"StoryBGMusic.mp3\" once"), story + 1 + ae::framesFor(0.5));
    EXPECT_EQ(frameOf("music-stop"), menu);
    EXPECT_TRUE(store().getBool(keys::StoryBoard, false));
    for (const char* sheet : {"qor_1.plist", "qor_2.plist", "qor_3.plist", "StoryBoardElems.plist"})
        EXPECT_FALSE(ae::SpriteFrameCache::instance().isSheetLoaded(sheet)) << sheet;
}
