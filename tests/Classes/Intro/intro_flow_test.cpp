// The launch through the whole intro: splash, cut, second splash, fade through black, story, fade
// through white, main menu, each scene entered once and in order; then on by taps through the area
// selection and the loading screen into area 1.
#include "Classes/AppDelegate.h"
#include "Classes/Keys.h"
#include "engine/widgets/Menu.h"
#include "tests/Classes/Intro/IntroTest.h"

#include <functional>

using intro_test::IntroTest;

namespace {

class IntroFlow : public IntroTest {
protected:
    static void launch() {
        new AppDelegate();
        ASSERT_TRUE(ae::Application::shared()->applicationDidFinishLaunching());
    }
    static bool menuReached() { return settledIn("MainMenu"); }
    static bool settledIn(const std::string& layer) {
        return runningLayer() == layer && !director().transitionRunning();
    }
    // The image item in the running scene whose normal picture is `frame`.
    static ae::MenuItemSprite* itemShowing(const std::string& frame) {
        std::function<ae::MenuItemSprite*(ae::Node*)> find = [&](ae::Node* n) -> ae::MenuItemSprite* {
            if (auto* item = dynamic_cast<ae::MenuItemSprite*>(n))
                if (frameName(item->normalImage()) == frame) return item;
            for (ae::Node* c : n->children())
                if (ae::MenuItemSprite* found = find(c)) return found;
            return nullptr;
        };
        ae::Scene* s = director().runningScene();
        return s ? find(s) : nullptr;
    }
    // Waits until the item can be pressed, then taps it as a player would.
    static void tapWhenReady(const std::string& frame) {
        ae::MenuItemSprite* item = nullptr;
        ASSERT_TRUE(ae::Headless::until(
            [&] {
                item = itemShowing(frame);
                auto* menu = item ? dynamic_cast<ae::Menu*>(item->parent()) : nullptr;
                return menu && menu->isEnabled() && item->isEnabled() && item->isVisibleInTree() &&
                       item->opacity() == 255;
            },
            60 * 10))
            << frame << " never became ready";
        const ae::Vec2 at = item->parent()->convertToWorldSpace(item->position());
        ae::Input::instance().queueTouchDown(at);
        director().stepFrame();
        ae::Input::instance().queueTouchUp(at);
        director().stepFrame();
    }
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

TEST_F(IntroFlow, FromTheLaunchThroughTheMenusIntoAreaOneByTaps) {
    launch();
    ASSERT_TRUE(ae::Headless::until(menuReached, 60 * 60));
    tapWhenReady("start.png");
    ASSERT_TRUE(ae::Headless::until([] { return settledIn("SelectionScene"); }, 60 * 5));
    tapWhenReady("play.png");
    ASSERT_TRUE(ae::Headless::until([] { return settledIn("Area1Scene"); }, 60 * 30));
    ae::Headless::seconds(3);
    EXPECT_EQ(runningLayer(), "Area1Scene");

    EXPECT_EQ(traced("scene-enter"),
              (std::vector<std::string>{"scene-enter QLoader", "scene-enter OFLoader", "scene-enter StoryBoard",
                                        "scene-enter MainMenu", "scene-enter SelectionScene",
                                        "scene-enter LoadingScene", "scene-enter Area1Scene"}));
    EXPECT_EQ(traced("scene-exit"),
              (std::vector<std::string>{"scene-exit QLoader", "scene-exit OFLoader", "scene-exit StoryBoard",
                                        "scene-exit MainMenu", "scene-exit SelectionScene",
                                        "scene-exit LoadingScene"}));
    EXPECT_EQ(store().getInt(keys::AreaPlayed, 0), 1);
}
