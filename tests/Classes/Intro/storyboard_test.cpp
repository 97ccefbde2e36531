// The intro story on the frame clock: its pictures and sounds at their moments, the Skip button from
// the second viewing on, and a skip that freezes the story and reaches the main menu exactly once.
#include "Classes/Keys.h"
#include "Classes/OFLoader.h"
#include "Classes/StoryBoard.h"
#include "engine/widgets/Label.h"
#include "tests/Classes/Intro/IntroTest.h"

#include <algorithm>
#include <optional>

using intro_test::IntroTest;
using intro_test::Timeline;

namespace {

// Callbacks between the story's entry and a step: each starts its actions one frame late.
enum Link : int {
    // A thing that an action creates has a link one higher than that action: action1 runs on link
    // 0 and makes background2, whose own actions then run on link 1. An action called from there
    // keeps that link, as action2 does.
    kAction1 = 0, // background1's children call action1
    kBackground2 = 1,
    kAction2 = 1,
    kBackground3 = 2,
    kAction3 = 2,
    kBackground4 = 3,
    kAction4 = 3,
    kCarrier = 4,
    kAction5 = 4,
    kPose = 5,
    kAction6 = 5,
    kBackground5 = 6,
    // The whole chain is six callbacks long, so nextFunc comes six frames after its nominal 17.95
    // s. A callback added or removed on the way shifts every link after it.
    kNextFunc = 6,
};

const ae::Vec2 kSkipAt{435, 30};

class Story : public IntroTest {
protected:
    Timeline enter() {
        director().runWithScene(StoryBoard::scene());
        return enteredNow();
    }
    static StoryBoard* story() { return layer<StoryBoard>(); }
    // An event matches a whole line or its leading words, so "scene-replace" counts changes to any
    // scene, while "scene-enter MainMenu" counts entries of that one scene.
    static std::size_t count(const std::string& event) { return traced(event).size(); }
    // Searches all calls made so far instead of asking what is playing now, so music that was
    // started and then stopped is found too.
    static bool storyMusicPlayed() {
        const auto& calls = ae::AudioEngine::instance().calls();
        return std::find(calls.begin(), calls.end(), "music-play \"StoryBGMusic.mp3\" once") != calls.end();
    }
    // Position and opacity, to see that a picture stands still.
    struct Pose {
        ae::Vec2 p;
        float scale;
        int opacity;
        // The comparison is exact, floats included. That suits a frozen picture, which no action
        // touches any more; even a tiny step of a move or fade that still ran would show.
        bool operator==(const Pose&) const = default;
    };
    static Pose pose(const ae::Node* n) { return {n->position(), n->scale(), n->opacity()}; }
};

// Positions reached partway through a move carry rounding errors, so they are compared within
// 0.001. A null node ends the helper, not the test that called it.
void expectAt(const ae::Node* n, float x, float y, const std::string& what) {
    ASSERT_NE(n, nullptr) << what;
    EXPECT_NEAR(n->x(), x, 1e-3) << what;
    EXPECT_NEAR(n->y(), y, 1e-3) << what;
}

} // namespace

// One pass along a single timeline. Steps must stay in the order of their frames, links included,
// because a frame that has run cannot be visited again. Plain pointers to pictures are used only
// as long as the picture is still in the scene.
TEST_F(Story, FirstViewingPlaysEveryStepAtItsMoment) {
    const Timeline tl = enter();
    StoryBoard* sb = story();
    ASSERT_NE(sb, nullptr);
    auto& audio = ae::AudioEngine::instance();
    EXPECT_FALSE(sb->storyEnded);
    EXPECT_EQ(sb->skipMenu.get(), nullptr);
    // The flag is written on entry, not at the end, so a viewing that is broken off counts as seen
    // as well.
    EXPECT_TRUE(store().getBool(keys::StoryBoard, false));
    // A missing trace line gives -1. Checking this first matters for the comparison after it,
    // which would also hold if neither the write nor the flush had been traced.
    const long set = frameOf("store-set DHStoryBoard bool true");
    EXPECT_GE(set, 0);
    EXPECT_EQ(frameOf("store-flush"), set) << "flushed at entry";

    // The first picture and its three children.
    ae::Sprite* bg1 = sb->background1.get();
    ASSERT_NE(bg1, nullptr);
    EXPECT_EQ(frameName(bg1), "sb_bg1.png");
    expectAt(bg1, 350, 160, "bg1 at entry");
    ASSERT_EQ(bg1->childCount(), 3u);
    // Children are placed from their parent's bottom-left corner, so half the picture's size is
    // its centre and the offsets below are measured from there.
    const float w = bg1->contentSize().width, h = bg1->contentSize().height;
    ae::Node* bandits = bg1->children()[0];
    ae::Node* effect1 = bg1->children()[1];
    ae::Node* effect2 = bg1->children()[2];
    EXPECT_EQ(frameName(bandits), "bandits.png");
    EXPECT_EQ(frameName(effect1), "effect1.png");
    EXPECT_EQ(frameName(effect2), "effect2.png");
    expectAt(bandits, w / 2, h / 2, "bandits");
    expectAt(effect1, w / 2 - 200, h / 2 - 10, "effect1");
    expectAt(effect2, w / 2 + 240, h / 2 - 20, "effect2");
    EXPECT_FLOAT_EQ(effect1->scale(), 1.4f);
    EXPECT_FLOAT_EQ(effect2->scale(), 1.4f);
    for (ae::Node* n : bg1->children()) EXPECT_EQ(n->opacity(), 0);

    runToJustBefore(tl, 0.5);
    EXPECT_TRUE(audio.calls().empty());
    runTo(tl, 0.5);
    EXPECT_EQ(audio.calls(), std::vector<std::string>{"music-play \"StoryBGMusic.mp3\" once"});

    // The pan runs from 350 to 80 in 4 s, so after 2 s the picture is at (350 + 80) / 2 = 215.
    runTo(tl, 2);
    expectAt(bg1, 215, 160, "halfway through the pan");
    runTo(tl, 4);
    expectAt(bg1, 80, 160, "end of the pan");
    EXPECT_EQ(bandits->opacity(), 0);
    runTo(tl, 4.2);
    EXPECT_EQ(bandits->opacity(), 255);
    runTo(tl, 4.25);
    EXPECT_FLOAT_EQ(bg1->scale(), 1);
    // Move and shrink share the half second from 4.25 s: midway x is between 80 and 240, at 160,
    // and the scale between 1 and 0.6, at 0.8.
    runTo(tl, 4.5);
    expectAt(bg1, 160, 160, "coming back");
    EXPECT_NEAR(bg1->scale(), 0.8f, 1e-4);
    runTo(tl, 4.75);
    expectAt(bg1, 240, 160, "centred");
    EXPECT_FLOAT_EQ(bg1->scale(), 0.6f);
    runTo(tl, 5);
    EXPECT_EQ(effect1->opacity(), 0);
    runTo(tl, 5.2);
    EXPECT_EQ(effect1->opacity(), 255);
    EXPECT_EQ(effect2->opacity(), 0);
    runTo(tl, 5.7);
    EXPECT_EQ(effect2->opacity(), 255);

    // action1: the whip and the second picture.
    runToJustBefore(tl, 5.85, kAction1);
    EXPECT_EQ(sb->background2.get(), nullptr);
    EXPECT_EQ(audio.calls().size(), 1u);
    runTo(tl, 5.85, kAction1);
    EXPECT_EQ(audio.calls().back(), "sfx \"whip.mp3\"");
    ae::Sprite* bg2 = sb->background2.get();
    ASSERT_NE(bg2, nullptr);
    EXPECT_EQ(frameName(bg2), "sb_bg2.png");
    expectAt(bg2, 842, 160, "bg2 at its start");
    // The newest picture has to be drawn last, since the earlier one is still on screen while it
    // comes in.
    EXPECT_EQ(sb->childrenInDrawOrder().back(), bg2) << "each picture draws over the earlier ones";

    runToJustBefore(tl, 8.75);
    // The layer's own reference tells whether the picture still exists, and it is checked before
    // the plain pointer is read. The exact end cannot be seen, because the frame that reaches it
    // also removes the picture; hence the wide tolerance.
    ASSERT_NE(sb->background1.get(), nullptr);
    EXPECT_NEAR(bg1->x(), -484, 5) << "a frame's step from its end";
    runTo(tl, 8.75);
    EXPECT_EQ(sb->background1.get(), nullptr) << "the first picture is gone";

    // From here on the picture's own link counts as well: its actions were started by action1, so
    // they finish one frame after the nominal time.
    runTo(tl, 8.85, kBackground2);
    expectAt(bg2, 118, 160, "bg2 across");
    EXPECT_FLOAT_EQ(bg2->scale(), 1);
    runTo(tl, 9.35, kBackground2);
    expectAt(bg2, 240, 160, "bg2 centred");
    EXPECT_FLOAT_EQ(bg2->scale(), 0.67f);

    // action2: the second whip and the third picture, an image file of its own.
    runToJustBefore(tl, 10.05, kAction2);
    EXPECT_EQ(sb->background3.get(), nullptr);
    runTo(tl, 10.05, kAction2);
    EXPECT_EQ(audio.calls().back(), "sfx \"whip.mp3\"");
    // Both whips leave the same text, so the last call alone could still be the first one. The
    // count of three, music and two whips, shows that a second was played.
    EXPECT_EQ(audio.calls().size(), 3u);
    ae::Sprite* bg3 = sb->background3.get();
    ASSERT_NE(bg3, nullptr);
    EXPECT_EQ(frameName(bg3), "sb_bg3.png");
    expectAt(bg3, 240, 480, "bg3 above the screen");
    ASSERT_EQ(bg3->childCount(), 1u);
    ae::Node* effect3 = bg3->children()[0];
    EXPECT_EQ(frameName(effect3), "effect3.png");
    expectAt(effect3, bg3->contentSize().width / 2 - 10, bg3->contentSize().height / 2 + 95, "effect3");
    EXPECT_EQ(effect3->opacity(), 0);

    runToJustBefore(tl, 10.35, kBackground2);
    // The picture fades out in place and is removed by the frame that ends the fade, so its low
    // opacity can be read only one frame earlier.
    EXPECT_NE(sb->background2.get(), nullptr);
    EXPECT_LT(bg2->opacity(), 10);
    runTo(tl, 10.35, kBackground2);
    EXPECT_EQ(sb->background2.get(), nullptr);
    runTo(tl, 10.85, kBackground3);
    expectAt(bg3, 240, 160, "bg3 down");
    runTo(tl, 11.05, kBackground3);
    EXPECT_EQ(effect3->opacity(), 0);
    runTo(tl, 11.25, kBackground3);
    EXPECT_EQ(effect3->opacity(), 255);
    // Both are still opaque at 11.85 s because the fade out starts at this moment; by 12.35 s the
    // picture is gone.
    runTo(tl, 11.85, kBackground3);
    EXPECT_EQ(effect3->opacity(), 255);
    EXPECT_EQ(bg3->opacity(), 255);

    // action3: the fourth picture from the left.
    runToJustBefore(tl, 12.05, kAction3);
    EXPECT_EQ(sb->background4.get(), nullptr);
    runTo(tl, 12.05, kAction3);
    ae::Sprite* bg4 = sb->background4.get();
    ASSERT_NE(bg4, nullptr);
    EXPECT_EQ(frameName(bg4), "sb_bg4.png");
    expectAt(bg4, -240, 160, "bg4 left of the screen");
    runTo(tl, 12.35, kBackground3);
    EXPECT_EQ(sb->background3.get(), nullptr);

    // action4: the light and the aviator on its invisible carrier.
    const std::size_t before4 = sb->childCount();
    // The child count was taken after background3 had left at 12.35 s, so up to action4 it must
    // not change and then grows by exactly the nodes that action4 adds.
    runToJustBefore(tl, 12.85, kAction4);
    EXPECT_EQ(sb->childCount(), before4);
    runTo(tl, 12.85, kAction4);
    expectAt(bg4, 240, 160, "bg4 in");
    ASSERT_EQ(sb->childCount(), before4 + 2);
    // New children go to the end of the list in the order they were added, so the old count is the
    // index of the first of them.
    ae::Node* light = sb->children()[before4];
    ae::Node* carrier = sb->children()[before4 + 1];
    EXPECT_EQ(frameName(light), "light.png");
    expectAt(light, 240, 480, "light above the screen");
    EXPECT_FLOAT_EQ(light->scaleX(), 1.2f);
    EXPECT_FLOAT_EQ(light->scaleY(), 0.9f);
    EXPECT_EQ(frameName(carrier), "effect1.png");
    EXPECT_EQ(carrier->opacity(), 0);
    expectAt(carrier, -100, 80, "carrier");
    ae::Node* aviator = carrier->getChildByTag(1);
    ASSERT_NE(aviator, nullptr);
    EXPECT_EQ(frameName(aviator), "aviator1.png");
    // The carrier is fully transparent while its child is opaque, so a parent's opacity must not
    // pass down here; otherwise the aviator would be invisible too.
    EXPECT_EQ(aviator->opacity(), 255);
    expectAt(aviator, carrier->contentSize().width / 2, carrier->contentSize().height / 2, "aviator at the centre");

    // It bobs between (0, 10) and (0, -10) of the carrier.
    runTo(tl, 13.35, kCarrier);
    // The bob's positions count from the carrier's corner, not from its centre, where the aviator
    // started. Each swing takes half a second, so at 14.1 s it is halfway from -10 to 10.
    expectAt(aviator, 0, 10, "aviator up");
    runTo(tl, 13.85, kCarrier);
    expectAt(aviator, 0, -10, "aviator down");
    runTo(tl, 14.1, kCarrier);
    expectAt(aviator, 0, 0, "aviator on its way up");

    // action5: the aviator stops, changes its pose and fades.
    runTo(tl, 14.35, kAction5);
    expectAt(carrier, 300, 80, "carrier across");
    // Taken in the frame in which action5 stops the bob. The same nominal time one link later is
    // the next frame, and there the new pose appears.
    const ae::Vec2 stopped = aviator->position();
    runTo(tl, 14.35, kPose);
    EXPECT_EQ(frameName(aviator), "aviator2.png");
    runTo(tl, 14.65, kCarrier);
    expectAt(light, 240, 350, "light down");
    runTo(tl, 14.95, kPose);
    EXPECT_EQ(aviator->opacity(), 255);
    // The 0.6 s since the stop are longer than one swing, so a bob that still ran would by now be
    // away from the stored place.
    EXPECT_EQ(aviator->position(), stopped) << "the bob has stopped";

    // action6: the last picture with its moving parts.
    runToJustBefore(tl, 15.15, kAction6);
    EXPECT_EQ(sb->background5.get(), nullptr);
    runTo(tl, 15.15, kAction6);
    ae::Sprite* bg5 = sb->background5.get();
    ASSERT_NE(bg5, nullptr);
    EXPECT_EQ(frameName(bg5), "sb_bg5.png");
    expectAt(bg5, 240, 480, "bg5 above the screen");
    const auto order = sb->childrenInDrawOrder();
    EXPECT_EQ(order.back(), bg5);
    ASSERT_NE(sb->background4.get(), nullptr);
    // The found position has to lie before the last one. This also fails if background4 is not in
    // the list at all, since the search then gives the end.
    EXPECT_LT(std::find(order.begin(), order.end(), bg4), order.end() - 1) << "bg4 under bg5";
    ASSERT_EQ(bg5->childCount(), 3u);
    const float w5 = bg5->contentSize().width, h5 = bg5->contentSize().height;
    ae::Node* light5 = bg5->children()[0];
    ae::Node* grass = bg5->children()[1];
    ae::Node* aviator3 = bg5->children()[2];
    EXPECT_EQ(frameName(light5), "light.png");
    EXPECT_EQ(frameName(grass), "grass.png");
    EXPECT_EQ(frameName(aviator3), "aviator3.png");
    runTo(tl, 15.25, kBackground4);
    EXPECT_EQ(sb->background4.get(), nullptr);
    // The aviator belongs to the carrier, not to background4, so it is still there to be read
    // after that picture has been removed at 15.25 s.
    runTo(tl, 15.45, kPose);
    EXPECT_EQ(aviator->opacity(), 0);
    runTo(tl, 15.95, kBackground5);
    expectAt(bg5, 240, 160, "bg5 down");
    // The three parts wait until 16.15 s and then move together for 1.5 s, the light down by 160,
    // the grass right by 130 and the aviator left by 200.
    runTo(tl, 16.15, kBackground5);
    expectAt(light5, w5 / 2, h5 / 2 + 320, "light waits");
    expectAt(grass, w5 / 2 + 35, h5 / 2 - 48, "grass waits");
    expectAt(aviator3, w5 / 2 - 14, h5 / 2, "aviator waits");
    runTo(tl, 17.65, kBackground5);
    expectAt(light5, w5 / 2, h5 / 2 + 160, "light moved");
    expectAt(grass, w5 / 2 + 165, h5 / 2 - 48, "grass moved");
    expectAt(aviator3, w5 / 2 - 214, h5 / 2, "aviator moved");

    // nextFunc: the music stops and the main menu fades in through white.
    runToJustBefore(tl, 17.95, kNextFunc);
    EXPECT_TRUE(traced("scene-replace").empty());
    runTo(tl, 17.95, kNextFunc);
    EXPECT_TRUE(sb->storyEnded);
    // Comparing the whole list shows that the story made no other sound, and that the menu, which
    // has entered in this same frame, has not started any music yet.
    EXPECT_EQ(audio.calls(), (std::vector<std::string>{"music-play \"StoryBGMusic.mp3\" once", "sfx \"whip.mp3\"",
                                                        "sfx \"whip.mp3\"", "music-stop"}));
    EXPECT_EQ(traced("scene-replace"), std::vector<std::string>{"scene-replace MainMenu 0.5 255 255 255"});
    EXPECT_EQ(runningLayer(), "MainMenu");
    EXPECT_TRUE(director().transitionRunning());
    // The old scene is still drawn during the fade, so its sheet has to stay loaded until the
    // scene exits 30 frames later.
    EXPECT_TRUE(ae::SpriteFrameCache::instance().isSheetLoaded("StoryBoardElems.plist"));

    const long replaced = director().frame() - 1;
    runThrough(replaced + 30);
    EXPECT_EQ(frameOf("scene-exit StoryBoard"), replaced + 30);
    EXPECT_FALSE(ae::SpriteFrameCache::instance().isSheetLoaded("StoryBoardElems.plist"));
    EXPECT_EQ(ae::SpriteFrameCache::instance().spriteFrameByName("aviator1.png"), nullptr);
    EXPECT_EQ(count("scene-enter MainMenu"), 1u);
}

TEST_F(Story, SkipShowsFromTheSecondViewingOn) {
    struct Case {
        const char* name;
        // Empty means that the test leaves the key unwritten, which is a different state from a
        // stored false.
        std::optional<bool> seen;
        bool skip;
    };
    // The unwritten case has to come first, because entering the story writes true. The other two
    // set their value themselves before they enter.
    const Case cases[] = {{"never written", std::nullopt, false}, {"false", false, false}, {"true", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.seen) store().setBool(keys::StoryBoard, *c.seen);
        // Cleared after the store has been prepared, so the counts below cover just this viewing.
        ae::Trace::instance().clear();
        const Timeline tl = enter();
        StoryBoard* sb = story();
        ASSERT_NE(sb, nullptr);
        EXPECT_TRUE(store().getBool(keys::StoryBoard, false)) << "written true whatever it was";
        ae::Menu* menu = sb->skipMenu.get();
        ASSERT_EQ(menu != nullptr, c.skip);
        if (menu) {
            EXPECT_EQ(menu->zOrder(), 1);
            ASSERT_EQ(menu->items().size(), 1u);
            auto* item = dynamic_cast<ae::MenuItemFont*>(menu->items()[0]);
            ASSERT_NE(item, nullptr);
            auto* label = dynamic_cast<ae::LabelTTF*>(item->label());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->string(), "Skip");
            EXPECT_EQ(label->fontName(), "CarnevaleeFreakshow.ttf");
            EXPECT_FLOAT_EQ(label->fontSize(), 30);
            // The middle of the item's own box is taken through all its parents to the screen, so
            // the check covers the placing of both the item and its menu, and the taps at this
            // point land on its centre.
            const ae::Vec2 at = item->convertToWorldSpace({item->contentSize().width / 2, item->contentSize().height / 2});
            EXPECT_NEAR(at.x, kSkipAt.x, 1e-3);
            EXPECT_NEAR(at.y, kSkipAt.y, 1e-3);
        }
        // A tap where Skip would be ends the story only when the button is there.
        runTo(tl, 16, kAction6);
        if (menu) {
            EXPECT_EQ(sb->childrenInDrawOrder().back(), menu) << "Skip stays on top of every picture";
        }
        // This only queues the press and the release; both are handled in the next step.
        tap(kSkipAt);
        director().stepFrame();
        EXPECT_EQ(count("scene-replace"), c.skip ? 1u : 0u);
        ae::resetEngine();
    }
}

TEST_F(Story, SkipFreezesThePicturesStopsTheMusicAndLeavesOnce) {
    store().setBool(keys::StoryBoard, true);
    const Timeline tl = enter();
    StoryBoard* sb = story();
    ASSERT_NE(sb->skipMenu.get(), nullptr);
    auto& audio = ae::AudioEngine::instance();

    // Late enough that action3, pending on the layer, falls due inside the fade to the menu.
    runTo(tl, 11.6, kBackground3);
    ae::Sprite* bg3 = sb->background3.get();
    ASSERT_NE(bg3, nullptr);
    ae::Node* effect3 = bg3->children().at(0);
    // Taken before the tap, and while both pictures stand still, so any later difference comes
    // from an action that went on after the skip.
    const Pose bg3Then = pose(bg3), effect3Then = pose(effect3);
    EXPECT_EQ(effect3Then.opacity, 255);
    const std::size_t children = sb->childCount();
    // Without music playing here, the stop checked below would prove little.
    ASSERT_TRUE(audio.isMusicPlaying());

    tap(kSkipAt);
    director().stepFrame();
    EXPECT_TRUE(sb->storyEnded);
    EXPECT_EQ(audio.calls().back(), "music-stop");
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(traced("scene-replace"), std::vector<std::string>{"scene-replace MainMenu 0.5 255 255 255"});
    ASSERT_TRUE(director().transitionRunning());
    const long fadeEnds = director().frame() - 1 + 30;
    // With 60 frames a second the tap is handled in frame 696 + 2 + 1 = 699 of the timeline, so
    // the fade ends in 729; action3 is due in 723 + 2 = 725, four frames earlier.
    ASSERT_GT(fadeEnds, tl.frameAt(12.05, kAction3)) << "the test needs action3 inside the fade";

    // action3 runs during the fade but adds nothing; nothing moves or fades any more.
    runThrough(tl.frameAt(12.05, kAction3));
    EXPECT_EQ(sb->childCount(), children);
    EXPECT_EQ(sb->background4.get(), nullptr);
    // The last frame of the fade is the latest one in which the story's nodes can be read; the
    // next one ends the scene.
    runThrough(fadeEnds - 1);
    EXPECT_EQ(pose(bg3), bg3Then) << "bg3 would have started to fade at 11.85 s";
    EXPECT_EQ(pose(effect3), effect3Then) << "bg3's child froze too";
    EXPECT_EQ(audio.calls().back(), "music-stop");
    runThrough(fadeEnds);
    EXPECT_EQ(frameOf("scene-exit StoryBoard"), fadeEnds);
    runThrough(fadeEnds + 120);
    EXPECT_EQ(count("scene-enter MainMenu"), 1u);
    EXPECT_EQ(runningLayer(), "MainMenu");
}

TEST_F(Story, SkipTwiceInOneFrameAndSkipAfterTheLastStepEachLeaveOnce) {
    struct Case {
        const char* name;
        // The nominal time, the link to add to it and the number of taps queued before the next
        // frame.
        double at;
        int link;
        int taps;
    };
    const Case cases[] = {
        {"two taps in one frame", 7.0, 0, 2},
        // The last picture's own call of nextFunc would fall inside the fade.
        {"after action6", 17.5, kBackground5, 1},
        {"two taps after action6", 17.5, kBackground5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().setBool(keys::StoryBoard, true);
        // A later menu visit: the menu leaves the music alone, so every stop counted is the story's.
        store().setBool(keys::BGMusic, true);
        ae::Trace::instance().clear();
        const Timeline tl = enter();
        StoryBoard* sb = story();
        runTo(tl, c.at, c.link);
        // Filled only in the cases that start after action6. At 7.0 s there is no fifth picture,
        // so both lists stay empty and the checks on them are skipped.
        std::vector<ae::Node*> parts;
        std::vector<Pose> poses;
        if (ae::Sprite* bg5 = sb->background5.get()) {
            for (ae::Node* n : bg5->children()) {
                parts.push_back(n);
                poses.push_back(pose(n));
            }
        }
        // All taps are queued before a single step, so the second reaches the story in the same
        // frame in which the first has already ended it.
        for (int i = 0; i < c.taps; ++i) tap(kSkipAt);
        director().stepFrame();
        if (ae::Sprite* bg5 = sb->background5.get()) {
            EXPECT_EQ(bg5->runningActionCount(), 0) << "its pending call of nextFunc is gone";
        }
        // The last frame of the fade, after the moment of the last picture's own call.
        const long fadeEnds = director().frame() - 1 + 30;
        if (!parts.empty()) {
            // The tap comes in frame 1050 + 6 + 1 = 1057 and the fade ends in 1087; the picture's
            // own call would come in 1077 + 6 = 1083, so the poses are compared after it.
            ASSERT_GT(fadeEnds - 1, tl.frameAt(17.95, kNextFunc));
        }
        runThrough(fadeEnds - 1);
        for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(pose(parts[i]), poses[i]) << "bg5 child " << i;
        // Runs on well past the end of the fade, so a second change of scene or a second stop of
        // the music would be counted below.
        runThrough(director().frame() + 90);
        EXPECT_EQ(count("scene-replace"), 1u);
        EXPECT_EQ(count("scene-enter MainMenu"), 1u);
        EXPECT_EQ(count("music-stop"), 1u);
        EXPECT_EQ(runningLayer(), "MainMenu");
        ae::resetEngine();
    }
}

TEST_F(Story, SkipAsSoonAsTheIncomingFadeEndsKeepsTheStoryMusicOff) {
    store().setBool(keys::StoryBoard, true);
    store().setBool(keys::BGMusic, true); // the menu then starts no music of its own
    // Starting from the second splash makes the story enter through a fade; entered directly it
    // would take input at once, long before its music is due.
    director().runWithScene(OFLoader::scene());
    ASSERT_TRUE(ae::Headless::until([] { return director().transitionRunning(); }, 60));
    ASSERT_EQ(runningLayer(), "StoryBoard");
    ASSERT_TRUE(ae::Headless::until([] { return !director().transitionRunning(); }, 60));

    // The first frame that takes input is also the one in which the music is due.
    tap(kSkipAt);
    director().stepFrame();
    // The colour and target are part of the text because the trace already holds the change from
    // the splash to the story.
    ASSERT_EQ(count("scene-replace MainMenu 0.5 255 255 255"), 1u);
    runThrough(director().frame() + 60);
    // The call list is checked besides the playing state, since music started in the tap's frame
    // and stopped again at once would leave no sound but still be wrong.
    EXPECT_FALSE(storyMusicPlayed());
    EXPECT_FALSE(ae::AudioEngine::instance().isMusicPlaying());
    EXPECT_EQ(runningLayer(), "MainMenu");
}
