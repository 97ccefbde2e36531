/*
 * Runs the main menu in a headless engine, steps it frame by frame with simulated taps, tilt and
 * back-key presses, and compares its nodes, the key-value store, the audio calls and the trace
 * with expected values. The fixture writes two stored flags first and then builds the scene, since
 * the flags decide which sign, buttons and music the menu starts with. Tests read the menu's
 * members directly through the pointer that enter() returns. Expected times are counted in frames
 * at 60 a second, so a changed fade or delay in the menu means new frame counts here.
 */
#include "Classes/DialogCallbacks.h"
#include "Classes/Keys.h"
#include "Classes/MainMenu.h"
#include "support/GameTest.h"
#include "support/MenuDriver.h"

#include <algorithm>

using namespace ae;
using namespace game::test;

namespace {

// Keeps no menu pointer of its own: menu() looks it up in the running scene each time. A pointer
// from enter() belongs to one visit, so tests that reset the director and enter again take a new
// one.
class MainMenuTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        registerDialogCallbacks();
    }
    // The menu on its first visit after a launch unless `musicStarted`.
    MainMenu* enter(bool tutorialDone = false, bool musicStarted = true) {
        // Both flags are written before scene() builds the menu, because a first visit already
        // reacts to the music flag before any frame has run.
        store().setBool(keys::QcoinTutorial, tutorialDone);
        store().setBool(keys::BGMusic, musicStarted);
        Director::instance().runWithScene(MainMenu::scene());
        return menu();
    }
    // Gives null when no scene runs or when its first child is another layer, such as the store.
    // The running scene must have at least one child, since front() needs one.
    static MainMenu* menu() {
        Scene* s = Director::instance().runningScene();
        return s ? dynamic_cast<MainMenu*>(s->children().front()) : nullptr;
    }
    static MenuItem* item(Menu* m, std::size_t i = 0) { return m->items().at(i); }
    // Children of the layer showing `frame`.
    static int countShowing(const std::string& frame) {
        // Looks at direct children of the layer, not at sprites nested inside the signs. A node
        // without a sprite frame counts under the empty name, which the music test uses to count
        // plain layers.
        const auto& c = menu()->children();
        return static_cast<int>(std::count_if(c.begin(), c.end(), [&](Node* n) { return shows(n) == frame; }));
    }
};

// The stored tutorial flag picks the right sign's picture and height, the number of buttons on it
// and how far its chain hangs down.
TEST_F(MainMenuTest, TheRightSignFollowsTheTutorialFlag) {
    struct Case {
        bool tutorialDone;
        const char* sign;
        Vec2 signAt;
        std::size_t buttons;
        float drop;
    };
    for (const Case& c : {Case{false, "mbtn_con.png", {330, 63}, 1, 45}, Case{true, "mbtn_con2.png", {330, 67}, 2, 35}}) {
        SCOPED_TRACE(c.tutorialDone ? "tutorial done" : "tutorial pending");
        // Each case needs a director with no running scene. The store carries over, but enter()
        // rewrites both flags.
        Director::instance().reset();
        MainMenu* m = enter(c.tutorialDone);
        frames(1);

        EXPECT_EQ(shows(m->creditsSign), c.sign);
        EXPECT_EQ(m->creditsSign->position(), c.signAt);
        EXPECT_EQ(m->creditsSign->tag(), 1);
        const Size ss = m->creditsSign->contentSize();
        ASSERT_EQ(m->signMenu->items().size(), c.buttons);
        EXPECT_EQ(shows(static_cast<MenuItemSprite*>(item(m->signMenu))->normalImage()), "cp.png");
        // Expected points are offsets from the sign's middle: a single button is 17 above it,
        // while two are 39 above and 14 below, 53 apart. Comparing on-screen points keeps the
        // check independent of the node that holds the menu.
        if (c.buttons == 1) {
            EXPECT_EQ(onScreen(item(m->signMenu)), m->creditsSign->convertToWorldSpace({ss.width / 2, ss.height / 2 + 17}));
        } else {
            EXPECT_EQ(shows(static_cast<MenuItemSprite*>(item(m->signMenu, 1))->normalImage()), "howto.png");
            EXPECT_EQ(onScreen(item(m->signMenu, 0)), m->creditsSign->convertToWorldSpace({ss.width / 2, ss.height / 2 + 39}));
            EXPECT_EQ(onScreen(item(m->signMenu, 1)), m->creditsSign->convertToWorldSpace({ss.width / 2, ss.height / 2 - 14}));
        }
        // The sign chains hang from the logo at rest.
        EXPECT_EQ(onScreen(m->leftChain), Vec2(151, 170));
        // The right chain starts lower while the tutorial is pending: 220 - 45 = 175, against 220
        // - 35 = 185 once it is done.
        EXPECT_EQ(onScreen(m->rightChain), Vec2(331, 220 - c.drop));
        EXPECT_EQ(shows(m->storeSign), "mbtn_con.png");
        EXPECT_EQ(m->storeSign->position(), Vec2(150, 66));
    }
}

// Idle, credits open and how-to open: who takes touches, what the popup shows, and what the back
// key does from there.
TEST_F(MainMenuTest, StatesAndTheBackKeyInEach) {
    struct Case {
        const char* state;
        int open; // 0 idle, 1 credits, 2 how-to
        bool arrowsLive;
        const char* page;
    };
    for (const Case& c : {Case{"idle", 0, false, ""}, Case{"credits", 1, false, "credits.png"},
                          Case{"how-to", 2, true, "howto1.png"}}) {
        SCOPED_TRACE(c.state);
        Director::instance().reset();
        // effectsPlayed() has to count this case's taps alone, because the checks below expect
        // exactly 0, 1 or 2.
        AudioEngine::instance().reset();
        MainMenu* m = enter(true);
        frames(2);
        // Credits is item 0 and how-to item 1. The second exists only with the tutorial done,
        // hence enter(true) above.
        if (c.open == 1) tap(item(m->signMenu, 0));
        if (c.open == 2) tap(item(m->signMenu, 1));
        // 0.3 s is 18 frames, so two are to spare.
        frames(20); // the 0.3 s fades are over

        const bool open = c.open != 0;
        EXPECT_EQ(m->popupOpen, open);
        EXPECT_EQ(m->startMenu->isEnabled(), !open);
        EXPECT_EQ(m->storeMenu->isEnabled(), !open);
        EXPECT_EQ(m->signMenu->isEnabled(), !open);
        EXPECT_EQ(m->closeMenu->isEnabled(), open);
        EXPECT_EQ(m->arrowMenu->isEnabled(), c.arrowsLive);
        EXPECT_EQ(m->popupPanel->opacity(), open ? 255 : 0);
        EXPECT_EQ(m->closeMenu->opacity(), open ? 255 : 0);
        EXPECT_EQ(m->arrowMenu->opacity(), c.arrowsLive ? 255 : 0);
        // Children are checked along with their parents, as a parent's opacity alone would not
        // show that its parts have faded too.
        for (Node* main : {m->logoNode, m->containerNode, static_cast<Node*>(m->storeSign), static_cast<Node*>(m->creditsSign)}) {
            EXPECT_EQ(main->opacity(), open ? 0 : 255);
            for (Node* part : main->children()) EXPECT_EQ(part->opacity(), open ? 0 : 255);
        }
        ASSERT_EQ(m->popupPages->count(), open ? 1u : 0u);
        if (open) {
            EXPECT_EQ(shows(m->popupPages->get<Node>(0)), c.page);
            EXPECT_EQ(m->popupPages->get<Node>(0)->opacity(), 255);
        }
        EXPECT_EQ(effectsPlayed("tap.wav"), open ? 1 : 0);

        // One key, two meanings: on the idle menu it asks the exit question without a tap sound,
        // and with a popup open it closes the popup with one, which brings the count to 2.
        backKey();
        if (!open) {
            ASSERT_TRUE(MessageBoxService::instance().showing());
            EXPECT_EQ(MessageBoxService::instance().current().title, "Exit");
            EXPECT_EQ(MessageBoxService::instance().current().text, "Do you really want to exit ?");
            EXPECT_EQ(effectsPlayed("tap.wav"), 0);
            // Answered here so that the question is not still open when the next case starts.
            MessageBoxService::instance().decline();
            continue;
        }
        EXPECT_FALSE(MessageBoxService::instance().showing());
        EXPECT_EQ(effectsPlayed("tap.wav"), 2);
        frames(20);
        EXPECT_FALSE(m->popupOpen);
        EXPECT_TRUE(m->startMenu->isEnabled());
        EXPECT_TRUE(m->signMenu->isEnabled());
        EXPECT_FALSE(m->closeMenu->isEnabled());
        EXPECT_FALSE(m->arrowMenu->isEnabled());
        EXPECT_EQ(m->popupPanel->opacity(), 0);
        EXPECT_EQ(m->arrowMenu->opacity(), 0);
        EXPECT_EQ(m->logoNode->opacity(), 255);
        EXPECT_EQ(m->popupPages->count(), 0u);
        EXPECT_EQ(m->popupPanel->childCount(), 2u) << "the closed page is gone from the panel";
    }
}

TEST_F(MainMenuTest, ClosedPopupButtonsTakeNoTouches) {
    MainMenu* m = enter(true);
    frames(2);
    // Taps are aimed at where the hidden buttons lie, so a menu that was merely transparent but
    // still enabled would fail here.
    tap(item(m->closeMenu)); // invisible and off
    tap(item(m->arrowMenu, 1));
    EXPECT_FALSE(m->popupOpen);
    EXPECT_EQ(effectsPlayed("tap.wav"), 0);

    // Credits after how-to: the arrows stay out of sight and out of reach.
    tap(item(m->signMenu, 1));
    // No waiting between these taps: how-to is closed and credits opened while the earlier fades
    // may still be running. The frames after them let the last fade finish before opacities are
    // read.
    tap(item(m->closeMenu));
    tap(item(m->signMenu, 0));
    frames(20);
    EXPECT_EQ(m->popupKind, 1);
    EXPECT_FALSE(m->arrowMenu->isEnabled());
    EXPECT_EQ(m->arrowMenu->opacity(), 0);
    // The page reached by the earlier how-to visit does not matter, only that a tap on the hidden
    // arrow leaves it unchanged.
    const int page = m->howtoPage;
    tap(item(m->arrowMenu, 1));
    EXPECT_EQ(m->howtoPage, page);
    EXPECT_EQ(shows(m->popupPages->get<Node>(0)), "credits.png");
}

TEST_F(MainMenuTest, HowToArrowsWrapBothWays) {
    MainMenu* m = enter(true);
    frames(2);
    tap(item(m->signMenu, 1));
    // How-to opens on page 1 of 5. Left from 1 wraps to 5 and right from 5 wraps to 1, and the
    // list crosses that border in both directions.
    const struct {
        std::size_t arrow; // 0 left (nxt), 1 right (bck)
        int page;
    } steps[] = {{0, 5}, {0, 4}, {1, 5}, {1, 1}, {1, 2}, {1, 3}, {0, 2}, {0, 1}, {0, 5}};
    for (const auto& s : steps) {
        tap(item(m->arrowMenu, s.arrow));
        EXPECT_EQ(m->howtoPage, s.page);
        // The old page leaves popupPages at once, but may stay on the panel while it fades. The
        // panel's own child count is therefore checked only after the loop and a wait.
        ASSERT_EQ(m->popupPages->count(), 1u);
        EXPECT_EQ(shows(m->popupPages->get<Node>(0)), "howto" + std::to_string(s.page) + ".png");
    }
    frames(20);
    // Two children belong to the panel at all times, as the closed popup shows, and the third is
    // the current page.
    EXPECT_EQ(m->popupPanel->childCount(), 3u) << "only the page shown is left on the panel";
    // The right arrow is the left one mirrored.
    auto* right = static_cast<MenuItemSprite*>(item(m->arrowMenu, 1));
    EXPECT_TRUE(static_cast<Sprite*>(right->normalImage())->isFlipX());
    EXPECT_FALSE(static_cast<Sprite*>(static_cast<MenuItemSprite*>(item(m->arrowMenu, 0))->normalImage())->isFlipX());
    // For two buttons of equal width, 250 plus one width between their positions leaves a gap of
    // 250 between the facing edges.
    EXPECT_FLOAT_EQ(onScreen(right).x - onScreen(item(m->arrowMenu, 0)).x, 250 + right->contentSize().width);
}

// The two answers to the exit question: confirming ends the director, declining keeps the menu
// running.
TEST_F(MainMenuTest, ConfirmingTheExitQuestionEndsTheDirector) {
    enter();
    frames(2);
    backKey();
    ASSERT_TRUE(MessageBoxService::instance().showing());
    MessageBoxService::instance().confirm();
    frames(1);
    EXPECT_TRUE(Director::instance().hasEnded());

    // Clears the ended state of the first half, without which the last check for a director still
    // running would mean nothing.
    Director::instance().reset();
    enter();
    frames(2);
    backKey();
    MessageBoxService::instance().decline();
    frames(2);
    EXPECT_FALSE(Director::instance().hasEnded());
    EXPECT_NE(menu(), nullptr);
}

TEST_F(MainMenuTest, MusicStartsOnTheFirstVisitOnly) {
    enter(false, false);
    // The flag is stored on entry, before any frame, and not when the music starts 31 frames
    // later. Leaving the menu during the delay therefore still counts as a first visit made.
    EXPECT_TRUE(store().getBool(keys::BGMusic, false));
    frames(30);
    EXPECT_EQ(AudioEngine::instance().currentMusic(), "");
    frames(1); // 0.5 s after the delay's first step
    // The whole call list is compared, so the stop must come before the play and nothing else may
    // be called.
    EXPECT_EQ(AudioEngine::instance().calls(),
              (std::vector<std::string>{"music-stop", "music-play \"MainMenuBGMusic.mp3\" loop"}));
    EXPECT_EQ(countShowing(""), 1) << "only the sky: no white layer";

    // A later visit finishes the white fade and leaves the music alone.
    Director::instance().reset();
    AudioEngine::instance().reset();
    MainMenu* m = enter(false, true);
    LayerColor* white = nullptr;
    // A LayerGradient is a LayerColor as well, so the sky would pass the first cast and has to be
    // ruled out by the second.
    for (Node* n : m->children())
        if (auto* l = dynamic_cast<LayerColor*>(n); l && !dynamic_cast<LayerGradient*>(n)) white = l;
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->zOrder(), 10);
    EXPECT_EQ(white->color(), colors::white);
    EXPECT_EQ(white->opacity(), 255);
    // 49 frames, a little over 0.8 s, are enough for the white layer to go from 255 to 0.
    frames(49);
    EXPECT_EQ(white->opacity(), 0);
    frames(60);
    // 109 frames have passed by now, well beyond the 31 after which a first visit starts its
    // music, so an empty list shows that no start is pending.
    EXPECT_TRUE(AudioEngine::instance().calls().empty());
}

TEST_F(MainMenuTest, TiltSwaysLogoPlateSignsAndChains) {
    MainMenu* m = enter();
    // One reading from rest: filtered 0.03, angle atan2(0.03, 0.7).
    Input::instance().setTilt({0.2, 0, 0, 0});
    frames(1);
    // From rest the filter takes 0.15 of the reading: 0.2 * 0.15 = 0.03. The angle is then 2.454
    // degrees, and s is minus the sine of 2.5 times it: 6.135 degrees gives -0.10687. The logo
    // lands at 240 - 1.069 and the plate, swaying the other way, at 240 + 0.855.
    const float deg = 2.454032f, s = -0.1068728f;
    EXPECT_NEAR(m->filteredTiltX, 0.03f, 1e-6);
    EXPECT_NEAR(m->logoNode->x(), 240 + 10 * s, 1e-3);
    EXPECT_NEAR(m->containerNode->x(), 240 - 8 * s, 1e-3);
    EXPECT_NEAR(m->storeSign->x(), 150 - s, 1e-4);
    EXPECT_NEAR(m->creditsSign->x(), 330 - s, 1e-4);
    EXPECT_NEAR(m->logoChain->rotation(), -deg / 4, 1e-3);
    EXPECT_NEAR(m->leftChain->rotation(), -deg / 3, 1e-3);
    EXPECT_NEAR(m->rightChain->rotation(), -deg / 3, 1e-3);
    EXPECT_EQ(m->logoNode->y(), 220);
    EXPECT_EQ(m->containerNode->y(), 50);

    // Full tilt either way clamps the sway at 90 degrees; the chains keep turning.
    for (double x : {1.0, -1.0, 3.0}) {
        SCOPED_TRACE(x);
        Input::instance().setTilt({x, 0, 0, 0});
        // The filter approaches a reading step by step, so it gets 200 frames to settle before the
        // end values are compared.
        frames(200);
        const float side = x > 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(m->logoNode->x(), 240 + 10 * side, 1e-3);
        EXPECT_NEAR(m->containerNode->x(), 240 - 8 * side, 1e-3);
        EXPECT_NEAR(m->storeSign->x(), 150 - side, 1e-4);
        EXPECT_NEAR(m->creditsSign->x(), 330 - side, 1e-4);
        const float a = static_cast<float>(std::atan2(x, 0.7) * 57.29578);
        EXPECT_NEAR(m->leftChain->rotation(), -a / 3, 1e-2);
    }
}

TEST_F(MainMenuTest, CloudsStartStaggeredThenFromTheRightEdge) {
    Random::game().seed(7);
    // A second generator with the same seed predicts the menu's random numbers. This works only
    // while both draw in the same order: one number for the shared x offset, then one for each
    // lane from 1 to 4. A new draw ahead of these in the menu shifts every expected value.
    Random replay(7);
    const int r = static_cast<int>(replay.next() % 80);
    MainMenu* m = enter();
    frames(1);
    // The shared offset r, 0 to 79, moves all four first clouds together and keeps their spacing.
    const float firstX[] = {400.0f + r, 120.0f + r, r - 80.0f, 270.0f + r};
    for (int lane = 1; lane <= 4; ++lane) {
        const std::string frame = "cloud" + std::to_string(lane) + ".png";
        ASSERT_EQ(countShowing(frame), 1) << frame;
        Node* cloud = nullptr;
        for (Node* n : m->children())
            if (shows(n) == frame) cloud = n;
        // Height offset of this lane, 0 to 19.
        const float v = static_cast<float>(replay.next() % 20);
        const float startY[] = {280, 200, 110, 20};
        EXPECT_FLOAT_EQ(cloud->x(), firstX[lane - 1]) << frame;
        EXPECT_FLOAT_EQ(cloud->y(), startY[lane - 1] + v) << frame;
    }
    EXPECT_EQ(m->cloudStartX1, 590);
    EXPECT_EQ(m->cloudStartX4, 590);
    EXPECT_EQ(countShowing("cloud5.png"), 1);

    // Lane 4's first cloud crosses 110 + 270 + r points at 32 a second, then the next one
    // enters at 590.
    const long lane4 = framesFor(((270.0 + r) + 110.0) / 32.0);
    frames(lane4 + 2);
    bool fresh = false;
    // The new cloud moves about half a point a frame, so shortly after entering at 590 it is still
    // right of 580. The count of 1 checked below makes sure that the flag speaks of a single
    // cloud.
    for (Node* n : m->children())
        if (shows(n) == "cloud4.png") fresh = n->x() > 580;
    EXPECT_EQ(countShowing("cloud4.png"), 1);
    EXPECT_TRUE(fresh);
}

TEST_F(MainMenuTest, BalloonsEveryFiveAndAHalfSecondsUntilLeaving) {
    MainMenu* m = enter();
    // Adds up the three pictures, so the test holds whichever of them a balloon gets.
    auto balloons = [] { return countShowing("s1.png") + countShowing("s2.png") + countShowing("s3.png"); };
    frames(1);
    EXPECT_EQ(balloons(), 1);
    // 186 frames in all, or 3.1 s. The next wait brings the total to 336, or 5.6 s, just after the
    // second balloon is due.
    frames(185); // the first has crossed in 3 s
    EXPECT_EQ(balloons(), 0);
    frames(150); // 5.5 s after entry
    EXPECT_EQ(balloons(), 1);

    // Set by hand instead of tapping start, so that the scene stays and the effect of the flag on
    // new clouds and balloons can be watched.
    m->leaving = true;
    const std::size_t before = m->childCount();
    frames(60 * 30);
    EXPECT_EQ(balloons(), 0);
    EXPECT_EQ(countShowing("cloud1.png") + countShowing("cloud5.png"), 0) << "clouds in flight finish, none follow";
    EXPECT_LT(m->childCount(), before);
}

TEST_F(MainMenuTest, StartAndStoreFadeThroughWhite) {
    MainMenu* m = enter();
    frames(2);
    tap(item(m->startMenu));
    EXPECT_TRUE(m->leaving);
    EXPECT_FLOAT_EQ(store().getFloat(keys::Loading, 0), 1.5f);
    EXPECT_EQ(effectsPlayed("tap.wav"), 1);
    // The trace entry holds the target layer, the fade time in seconds and the fade colour, here
    // white.
    EXPECT_EQ(traced("scene-replace"), (std::vector<std::string>{"scene-replace SelectionScene 0.5 255 255 255"}));

    Director::instance().reset();
    // The exact list compared below may hold the store tap's entry alone.
    Trace::instance().clear();
    m = enter();
    frames(2);
    tap(item(m->storeMenu));
    EXPECT_TRUE(m->leaving);
    EXPECT_EQ(traced("scene-replace"), (std::vector<std::string>{"scene-replace StoreScene 0.5 255 255 255"}));
}

// Start or store tapped with more input in the same frame: the first way out is the only one.
TEST_F(MainMenuTest, TheFirstWayOutInAFrameIsTheOnlyOne) {
    struct Case {
        const char* what;
        std::vector<std::string> frame; // "start", "store" taps, "back" the back key
        const char* to;
    };
    const Case cases[] = {
        {"start, then back", {"start", "back"}, "SelectionScene"},
        {"start, then store", {"start", "store"}, "SelectionScene"},
        {"store, then start", {"store", "start"}, "StoreScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Director::instance().reset();
        Trace::instance().clear();
        MainMenu* m = enter();
        frames(2);
        // The audio engine is not reset between cases, so taps are counted from here.
        const int tapsBefore = effectsPlayed("tap.wav");
        for (const std::string& e : c.frame) {
            if (e == "back") {
                // Events are queued directly rather than through the helpers, because all of them
                // have to arrive in the one frame stepped below.
                Input::instance().queueBackKey();
                continue;
            }
            const Vec2 at = onScreen(item(e == "start" ? m->startMenu : m->storeMenu));
            Input::instance().queueTouchDown(at);
            Input::instance().queueTouchUp(at);
        }
        frames(1);
        EXPECT_EQ(traced("scene-replace"), (std::vector<std::string>{"scene-replace " + std::string(c.to) + " 0.5 255 255 255"}));
        EXPECT_FALSE(MessageBoxService::instance().showing());
        EXPECT_EQ(effectsPlayed("tap.wav"), tapsBefore + 1);
        // The 0.5 s fade takes 30 frames, and after 40 the target is the running scene.
        frames(40);
        EXPECT_EQ(Director::instance().runningScene()->layerName(), c.to);
    }
}

TEST_F(MainMenuTest, LeavesNothingBehindAndUnloadsItsSheet) {
    // The baseline is taken before the menu exists, so anything the visit creates and does not
    // release shows up in the final count.
    const long before = Ref::liveObjects();
    MainMenu* m = enter(true, false);
    frames(60);
    tap(item(m->signMenu, 1));
    tap(item(m->arrowMenu, 1));
    // 400 frames are over 6 s, long enough for a second balloon. The menu is then left with the
    // popup open and clouds in flight, which must be released too.
    frames(400);
    EXPECT_TRUE(SpriteFrameCache::instance().isSheetLoaded("MainMenuElems.plist"));
    Director::instance().replaceScene(Scene::create());
    frames(2);
    EXPECT_EQ(Ref::liveObjects(), before + 1) << "only the empty scene that replaced the menu";
    EXPECT_FALSE(SpriteFrameCache::instance().isSheetLoaded("MainMenuElems.plist"));
    EXPECT_EQ(SpriteFrameCache::instance().spriteFrameByName("cloud1.png"), nullptr);
}

// Menu to store and back through the white fades: the second visit leaves the music alone, and
// nothing of either scene is left once both have gone.
TEST_F(MainMenuTest, ToTheStoreAndBack) {
    const long before = Ref::liveObjects();
    MainMenu* m = enter(false, false);
    frames(40);
    tap(item(m->storeMenu));
    // The fade's 30 frames and one more, after which the old scene and its sheet must be gone.
    frames(31);
    Scene* s = Director::instance().runningScene();
    ASSERT_EQ(s->layerName(), "StoreScene");
    EXPECT_FALSE(SpriteFrameCache::instance().isSheetLoaded("MainMenuElems.plist"));
    frames(160);
    backKey();
    frames(31);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(AudioEngine::instance().currentMusic(), "MainMenuBGMusic.mp3");
    // The trace is not cleared in this test, so a second start of the music on the way back would
    // be counted here.
    EXPECT_EQ(traced("music-play").size(), 1u) << "started once, on the first visit";
    EXPECT_FALSE(SpriteFrameCache::instance().isSheetLoaded("StoreElems.plist"));

    Director::instance().replaceScene(Scene::create());
    frames(2);
    EXPECT_EQ(Ref::liveObjects(), before + 1);
}

} // namespace
