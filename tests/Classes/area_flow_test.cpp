// Pause and resume on the frame clock, the first-run tutorial pages, the back key in every state, the
// result panel with its high score, coins and unlock, and the three ways out of a run.
#include "Classes/Area1Scene.h"
#include "Classes/Area2Scene.h"
#include "Classes/Area3Scene.h"
#include "Classes/Area4Scene.h"
#include "Classes/Area5Scene.h"
#include "Classes/Keys.h"
#include "Classes/Obstacles/Obstacles.h"
#include "Classes/Tags.h"
#include "tests/Classes/support/AreaTest.h"

#include <algorithm>
#include <functional>

namespace game::test {
namespace {

// The effects volume is the tests' gauge for muting: it reads 1 while the game is audible, 0 once
// a panel or tutorial page has silenced it.
float volume() { return ae::AudioEngine::instance().effectsVolume(); }

// The value of a bounce-out easing at t.
float bounceOut(float t) {
    // Four parabolas joined end to end. The first climbs from 0 to 1 at t = 1/2.75; the later ones
    // start at 1, dip to 0.75, 0.9375 and 0.984375, and climb back to 1. The limits and the shifts
    // below belong together: changing one alone makes the curve jump.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        // Moves t so that the arc's lowest point lies at 0. For t = 0.5 this gives -0.04545, and
        // 7.5625 x 0.002066 + 0.75 = 0.765625, the value the pause test uses.
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The tests drive a real scene through these helpers and read the outcome from its members, the
// store and the event trace. The trace keeps growing through a test, so a test that counts events
// clears it just before the step it examines.
class AreaFlowTest : public AreaTest {
public:
    void SetUp() override {
        AreaTest::SetUp();
        // Height 0 makes the pause panel land at 230 exactly. Tests that check another height
        // overwrite it before they call play.
        store().setInt(keys::PopUpYPos, 0);
        store().setInt(keys::PowerShield, 2);
        store().setInt(keys::PowerMissile, 1);
        store().setInt(keys::PowerBlast, 3);
    }

    // Runs a new scene of the area; the tutorial is over unless `firstRun`.
    template <class Area = Area1Scene> Area* play(bool firstRun = false, int area = 1) {
        // The stored flag means that the tutorial is done, hence the negation. The flag and the
        // sheets must be in place before the scene is built: a first run creates its tutorial
        // nodes then, from the sheet that the third argument asks for.
        store().setBool(keys::QcoinTutorial, !firstRun);
        loadAreaSheets(area, 1, firstRun);
        ae::Scene* scene = Area::scene();
        ae::Director::instance().runWithScene(scene);
        // The area layer is the scene's first child. The cast is unchecked, so the template
        // argument must name the class that Area::scene() puts there, and the area number passed
        // to play must match it, as in play<Area2Scene>(false, 2).
        return static_cast<Area*>(scene->children().at(0));
    }

    // Taps a menu item through the touch dispatcher.
    static void tap(ae::Node* item) {
        const ae::Size s = item->contentSize();
        // The item's centre in world coordinates, so the tap still hits when the item sits on
        // nested or moved panels. Touch down and up happen at the same point with no frame
        // between, so the item's callback has already run when tap returns.
        const ae::Vec2 at = item->convertToWorldSpace({s.width / 2, s.height / 2});
        ae::TouchDispatcher::instance().began(at);
        ae::TouchDispatcher::instance().ended(at);
    }
    static void backKey() {
        // Unlike a tap, a back key is queued and handled by the next frame, so one frame is run
        // before the caller looks at the result.
        ae::Input::instance().queueBackKey();
        frames(1);
    }
    // The event may be given without its trailing values: "store-set DHArea1HS" counts the writes
    // of that key whatever number was stored.
    static std::size_t count(const std::string& event) { return traced(event).size(); }

    // Whether the scene's callbacks and the ground's endless animation are paused (the scene's
    // own actions may all have finished).
    static bool frozen(AreaScene* a) { return a->callbacksPaused() && a->groundLayer->actionsPaused(); }

    // A game object in the scene and in sceneNodes, running an endless move.
    static Obstacles* flyer(AreaScene* a, const std::string& kind, int tag) {
        // An empty frame is enough, as the tests look at tags, parents and actions and not at the
        // picture. The endless move matters: without it, a stopped object could not be told from
        // one that had simply finished moving.
        Obstacles* o = Obstacles::create(ae::SpriteFrame::createEmpty());
        o->kindName = kind;
        o->setTag(tag);
        o->setPosition(200, 200);
        a->addChild(o, 1);
        a->sceneNodes->addUnique(o);
        o->runAction(ae::RepeatForever::create(ae::MoveBy::create(1, {10, 0})));
        return o;
    }

    // Looks at direct children and does not descend. The result panel's labels each hold a shadow
    // label as a child, so searching the panel finds three labels and searching one of those finds
    // its single shadow.
    static std::vector<ae::LabelTTF*> labelsIn(ae::Node* node) {
        std::vector<ae::LabelTTF*> out;
        for (ae::Node* c : node->children())
            if (auto* l = dynamic_cast<ae::LabelTTF*>(c)) out.push_back(l);
        return out;
    }
};

// pause() takes effect at once for sounds, touch, tilt and the veil, and those are checked before
// any frame runs. The fades, the three panel pieces and the muting follow on the frame clock.
TEST_F(AreaFlowTest, PauseFreezesTheGameDropsThePanelAndMutesAtPointEightSeconds) {
    Area1Scene* a = play();
    frames(10);
    // Drops the sounds of the first ten frames, so that the counts below belong to pause() alone.
    ae::Trace::instance().clear();
    a->pause();
    EXPECT_EQ(count("sfx \"tap.wav\""), 1u);
    EXPECT_EQ(count("sfx \"mainmenu_dropdown.mp3\""), 1u);
    EXPECT_TRUE(frozen(a));
    // A balloon that has no action running at this moment has nothing to pause, so either
    // condition will do.
    EXPECT_TRUE(a->playerBalloon->actionsPaused() || a->playerBalloon->runningActionCount() == 0);
    EXPECT_FALSE(a->isTouchEnabled());
    EXPECT_FALSE(a->isAccelerometerEnabled());
    EXPECT_TRUE(a->isKeypadEnabled());
    EXPECT_FALSE(a->pauseMenu->isEnabled());
    // The stocked power-up buttons keep their touch; they only fade.
    EXPECT_TRUE(a->shieldMenu->isEnabled());
    EXPECT_TRUE(a->dimLayer->isVisible());
    EXPECT_FALSE(a->bossBar->isVisible());

    // Snapshots taken after the pause and before the first frame. The ground and the balloon must
    // still match them at the end, while the gear must not, since the panel's own animation goes
    // on over the frozen game.
    const std::string ground = frameOf(a->groundLayer);
    ae::Node* gear = a->pausePanel1->children().at(0);
    const float gearAt = gear->rotation();
    const ae::Vec2 balloonAt = a->playerBalloon->position();
    const float y1 = a->pausePanel1->y();
    EXPECT_EQ(y1, 500);

    // Frame f counts from the first step of the panel's moves (f = 1).
    for (int f = 1; f <= 100; ++f) {
        // An action's first step has no time elapsed, so frame f stands at (f - 1) / 60 s. Frame
        // 13 is 0.2 s, frame 37 is 0.6 s, frame 49 is 0.8 s and frame 85 is 1.4 s. The checks in
        // pairs, such as 48 and 49, pin an event to its exact frame.
        frames(1);
        SCOPED_TRACE("frame " + std::to_string(f));
        if (f == 7) {
            EXPECT_GT(a->scoreLabel->opacity(), 0);
            EXPECT_LT(a->scoreLabel->opacity(), 255);
        }
        if (f == 13) {
            // The HUD is gone after 0.2 s, the frozen buttons with it.
            for (ae::Node* n : a->hudNodes()) EXPECT_EQ(n->opacity(), 0);
        }
        if (f == 25) {
            // Frame 25 is 0.4 s, half of the 0.8 s drop from 500 to 230. The easing gives 0.765625
            // there, so the panel stands at 500 - 270 x 0.765625 = 293.28.
            EXPECT_NEAR(a->pausePanel1->y(), 500 - 270 * bounceOut(0.5f), 1e-3);
        }
        if (f == 37) {
            EXPECT_EQ(a->pausePanel2->y(), 50) << "the middle piece waits 0.6 s";
        }
        if (f == 48) {
            EXPECT_FLOAT_EQ(volume(), 1);
            EXPECT_EQ(a->pausePanel3->y(), 30);
        }
        if (f == 49) {
            EXPECT_EQ(a->pausePanel1->y(), 230);
            EXPECT_FLOAT_EQ(volume(), 0);
        }
        if (f == 72) {
            EXPECT_NE(a->pausePanel2->y(), -40);
        }
        if (f == 73) {
            EXPECT_EQ(a->pausePanel2->y(), -40);
        }
        if (f == 84) {
            EXPECT_NE(a->pausePanel3->y(), 0);
        }
        if (f == 85) {
            EXPECT_EQ(a->pausePanel3->y(), 0);
        }
    }
    // Nothing of the game moved or sounded; the panel's gears turned on.
    EXPECT_EQ(frameOf(a->groundLayer), ground);
    EXPECT_EQ(a->playerBalloon->position(), balloonAt);
    EXPECT_EQ(count("sfx \"flying.mp3\""), 0u);
    EXPECT_NE(gear->rotation(), gearAt);
    EXPECT_EQ(a->pausePanel1->position(), ae::Vec2(240, 230));
}

TEST_F(AreaFlowTest, PanelDropsToTheStoredHeight) {
    store().setInt(keys::PopUpYPos, 12);
    Area1Scene* a = play();
    a->pause();
    frames(49);
    // The stored height is added to 230, giving 242 for 12. The result panel uses the same key
    // differently: it lands at (v + 115) x 2.
    EXPECT_EQ(a->pausePanel1->y(), 242);
}

// Mirror image of the pause test. Counting frame f as (f - 1) / 60 s again, the pieces leave from
// the bottom up and play resumes at frame 31, which is 0.5 s, while the top piece is still on its
// way and reaches 500 at frame 49.
TEST_F(AreaFlowTest, ResumeSlidesThePanelAwayAndPlaysOnHalfASecondLater) {
    Area1Scene* a = play();
    frames(10);
    a->pause();
    frames(100);
    // The drop must have muted the effects first, otherwise the return to 1 at frame 31 would
    // prove nothing.
    ASSERT_FLOAT_EQ(volume(), 0);
    ae::Trace::instance().clear();
    a->resume();
    EXPECT_EQ(count("sfx \"tap.wav\""), 1u);
    for (int f = 1; f <= 60; ++f) {
        frames(1);
        SCOPED_TRACE("frame " + std::to_string(f));
        if (f == 13) {
            EXPECT_EQ(a->pausePanel2->y(), -40) << "the middle piece waits 0.2 s";
        }
        if (f == 19) {
            EXPECT_EQ(a->pausePanel3->y(), 30);
        }
        if (f == 19) {
            EXPECT_EQ(a->pausePanel1->y(), 230) << "the top piece waits 0.3 s";
        }
        if (f == 30) {
            EXPECT_TRUE(frozen(a));
            EXPECT_FLOAT_EQ(volume(), 0);
            EXPECT_FALSE(a->pauseMenu->isEnabled());
        }
        if (f == 31) {
            // resume2: the game runs again.
            EXPECT_EQ(a->pausePanel2->y(), 50);
            EXPECT_FALSE(frozen(a));
            EXPECT_FLOAT_EQ(volume(), 1);
            EXPECT_TRUE(a->pauseMenu->isEnabled());
            EXPECT_TRUE(a->isTouchEnabled());
            EXPECT_TRUE(a->isAccelerometerEnabled());
            EXPECT_FALSE(a->dimLayer->isVisible());
            EXPECT_TRUE(a->bossBar->isVisible());
            // The HUD is still invisible when play resumes. Its 0.2 s fade takes its first step
            // one frame later, at 32, and is complete 12 frames after that, at 44.
            EXPECT_EQ(a->scoreLabel->opacity(), 0);
        }
        if (f == 44) {
            for (ae::Node* n : a->hudNodes()) EXPECT_EQ(n->opacity(), 255);
        }
        if (f == 49) {
            EXPECT_EQ(a->pausePanel1->y(), 500);
        }
    }
    // The trace was cleared just before resume(), so a flying sound counted here was made after it
    // and shows that the game's timers run again.
    frames(60);
    EXPECT_GE(count("sfx \"flying.mp3\""), 1u);
}

// Both halves guard against delayed calls left over from an earlier pause or resume. A new call
// has to cancel what the previous one still has waiting, or the old one fires in the wrong state.
TEST_F(AreaFlowTest, QuickOrRepeatedResumeNeverLeavesTheEffectsMutedOrTheGameUnfrozenUnderThePanel) {
    // Resumed 0.1 s into the drop: the panel is gone and play goes on before 0.8 s would have muted it.
    Area1Scene* a = play();
    a->pause();
    frames(6);
    a->resume();
    // Play resumes about 37 frames after the pause, and the mute would have come at frame 49.
    // Checking the volume in every one of 120 frames also catches a mute that is undone again
    // shortly afterwards.
    for (int f = 1; f <= 120; ++f) {
        frames(1);
        ASSERT_FLOAT_EQ(volume(), 1) << "frame " << f;
    }
    EXPECT_FALSE(frozen(a));
    EXPECT_EQ(a->pausePanel1->y(), 500);
    EXPECT_EQ(a->pausePanel2->y(), 50);
    EXPECT_EQ(a->pausePanel3->y(), 30);

    // A second resume during the slide-out: play goes on 0.5 s after the second, not the first.
    a->pause();
    frames(100);
    a->resume();
    frames(10);
    a->resume();
    // The first resume would have released the game 21 frames after the second one. That it is
    // still frozen after 30 and runs at 31 shows that the waiting time started afresh.
    frames(30);
    EXPECT_TRUE(frozen(a));
    EXPECT_FLOAT_EQ(volume(), 0);
    frames(1);
    EXPECT_FALSE(frozen(a));
    EXPECT_FLOAT_EQ(volume(), 1);
}

TEST_F(AreaFlowTest, ReplayDuringTheDropKeepsTheNewRunAudible) {
    Area1Scene* a = play();
    a->pause();
    // Stops 30 frames into the drop, with the mute due at frame 49. The 60 frames run after the
    // replay go well past that point, so a leftover mute would show up in the last volume check.
    frames(30);
    a->replay();
    EXPECT_TRUE(a->leavingScene);
    EXPECT_FLOAT_EQ(volume(), 1);
    // The old scene's panel would have muted the effects 0.8 s into its drop, during the fade.
    frames(60);
    EXPECT_FLOAT_EQ(volume(), 1);
    ASSERT_NE(ae::Director::instance().runningScene()->children().at(0), a);
}

TEST_F(AreaFlowTest, BackKeyInEveryState) {
    // A case brings a new scene into one state and names what the back key should do there. The
    // outcome is deduced from sounds and from the tutorial flag, so one loop serves every state
    // and area listed.
    struct Case {
        const char* state;
        std::function<AreaScene*(AreaFlowTest&)> setUp;
        const char* outcome;
    };
    const Case cases[] = {
        {"playing", [](AreaFlowTest& t) { AreaScene* a = t.play(); frames(10); return a; }, "pause"},
        {"tutorial page",
         [](AreaFlowTest& t) {
             AreaScene* a = t.play(true);
             // Page 1 appears in frame 242: 121 frames until the tutorial starts and 121 more for
             // the delay before the page.
             frames(242);
             EXPECT_TRUE(a->tutorialShowing);
             return a;
         },
         "close"},
        {"paused",
         [](AreaFlowTest& t) {
             AreaScene* a = t.play();
             a->pause();
             frames(100);
             return a;
         },
         "resume"},
        {"panel sliding away",
         [](AreaFlowTest& t) {
             AreaScene* a = t.play();
             a->pause();
             frames(100);
             a->resume();
             frames(10);
             return a;
         },
         "resume"},
        {"run lost, result still to come",
         [](AreaFlowTest& t) {
             AreaScene* a = t.play();
             frames(10);
             // The run is decided but getResult() has not been called, which is the gap between
             // the last hit and the panel. A back key must not open the pause panel in it.
             a->gameStatus = "go";
             return a;
         },
         "nothing"},
        {"result panel",
         [](AreaFlowTest& t) {
             AreaScene* a = t.play();
             frames(10);
             a->gameStatus = "go";
             a->getResult();
             frames(100);
             return a;
         },
         "nothing"},
        {"area 2 playing", [](AreaFlowTest& t) { AreaScene* a = t.play<Area2Scene>(false, 2); frames(10); return a; },
         "pause"},
        {"area 2 paused",
         [](AreaFlowTest& t) {
             AreaScene* a = t.play<Area2Scene>(false, 2);
             a->pause();
             frames(100);
             return a;
         },
         "resume"},
        {"area 2 result panel",
         [](AreaFlowTest& t) {
             AreaScene* a = t.play<Area2Scene>(false, 2);
             a->gameStatus = "ac";
             a->getResult();
             frames(10);
             return a;
         },
         "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        restartEngine();
        AreaScene* a = c.setUp(*this);
        // Noted before the key press, because a closed page can be recognised only by the flag
        // going from true to false; closing makes neither of the two sounds.
        const bool tutorialBefore = a->tutorialShowing;
        ae::Trace::instance().clear();
        backKey();
        std::string outcome = "nothing";
        // The order of these checks matters. A pause plays the tap as well as the dropdown, a
        // resume the tap alone, so testing for the tap first would report each pause as a resume.
        if (count("sfx \"mainmenu_dropdown.mp3\"") == 1)
            outcome = "pause";
        else if (count("sfx \"tap.wav\"") == 1)
            outcome = "resume";
        else if (tutorialBefore && !a->tutorialShowing)
            outcome = "close";
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(count("sfx \"tap.wav\""), outcome == "pause" || outcome == "resume" ? 1u : 0u);
    }
}

// The frame numbers are exact on purpose. A delay of 2 s needs 121 frames, as its first step has
// no time elapsed, and the second delay begins one frame after the first has ended, so the page
// shows in frame 242 and not 241.
TEST_F(AreaFlowTest, FirstRunShowsPageOneFourSecondsInOverAFrozenGame) {
    Area1Scene* a = play(true);
    ASSERT_NE(a->tutorialPopup, nullptr);
    frames(120);
    EXPECT_EQ(a->tutorialPage, 0);
    frames(1);
    EXPECT_EQ(a->tutorialPage, 1) << "start runs 2 s in";
    frames(120);
    EXPECT_FALSE(a->tutorialShowing);
    frames(1);
    ASSERT_TRUE(a->tutorialShowing) << "page 1 comes 2 s after start, whose delay starts in the next frame";
    EXPECT_FLOAT_EQ(volume(), 0);
    EXPECT_TRUE(frozen(a));
    EXPECT_FALSE(a->isTouchEnabled());
    EXPECT_FALSE(a->isAccelerometerEnabled());
    EXPECT_FALSE(a->pauseMenu->isEnabled());
    EXPECT_TRUE(a->tutorialCloseMenu->isEnabled());
    EXPECT_EQ(frameOf(a->tutorialPageSprite), "howto1.png");
    // The HUD stays and no veil shows.
    EXPECT_FALSE(a->dimLayer->isVisible());
    EXPECT_EQ(a->scoreLabel->opacity(), 255);
    frames(10);
    EXPECT_GT(a->tutorialPopup->opacity(), 0);
    EXPECT_LT(a->tutorialPopup->opacity(), 255);
    // With the 10 frames before, this makes 19: one first step without elapsed time and 18 frames
    // for a 0.3 s fade. Closing fades out over the same 19 frames.
    frames(9);
    for (ae::Node* n : {static_cast<ae::Node*>(a->tutorialPopup), static_cast<ae::Node*>(a->tutorialPageSprite),
                        static_cast<ae::Node*>(a->tutorialCloseMenu)})
        EXPECT_EQ(n->opacity(), 255);

    // The close button.
    tap(a->tutorialCloseMenu->items().at(0));
    // No frame has run since the tap, so close() itself must restore sound, timers, touch, tilt
    // and the pause button. Just the fade-out is left to the clock.
    EXPECT_FALSE(a->tutorialShowing);
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_FALSE(frozen(a));
    EXPECT_TRUE(a->isTouchEnabled());
    EXPECT_TRUE(a->isAccelerometerEnabled());
    EXPECT_TRUE(a->pauseMenu->isEnabled());
    EXPECT_FALSE(a->tutorialCloseMenu->isEnabled());
    frames(19);
    EXPECT_EQ(a->tutorialPopup->opacity(), 0);
    // The sheet has to outlive page 1, because the later pages take their pictures from it.
    EXPECT_TRUE(ae::SpriteFrameCache::instance().isSheetLoaded("HowtoElems.plist"));
}

TEST_F(AreaFlowTest, EachPageShowsItsPictureAndOnlyTheLastUnloadsTheSheet) {
    Area1Scene* a = play(true);
    frames(1);
    for (int page = 2; page <= 5; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        ae::Trace::instance().clear();
        // Sets the page number and calls tut() directly, skipping the events that would normally
        // bring pages 2 to 5. The number alone selects the picture and decides whether close()
        // unloads the sheet.
        a->tutorialPage = page;
        a->tut();
        EXPECT_EQ(frameOf(a->tutorialPageSprite), "howto" + std::to_string(page) + ".png");
        frames(20);
        a->close();
        EXPECT_EQ(count("sheet-unload \"HowtoElems.plist\""), page == 5 ? 1u : 0u);
        EXPECT_EQ(ae::SpriteFrameCache::instance().isSheetLoaded("HowtoElems.plist"), page != 5);
        frames(20);
    }
}

TEST_F(AreaFlowTest, PagesTwoToFiveComeWithTheRunsEvents) {
    Area1Scene* a = play(true);
    // No spawns of their own: the test brings each event.
    a->unschedule("addTrees");
    frames(242);
    ASSERT_TRUE(a->tutorialShowing);
    a->close();
    // Builds the shot-down land obstacle that addPowerUps() takes its drop from. The tests pair
    // its serial with nextDropSerial: 30 and 0 bring the page 2 coin, 10 and 5 the page 4 life, 15
    // and 10 the page 5 weapon.
    auto wreck = [a](int serial) {
        Obstacles* w = Obstacles::create(ae::SpriteFrame::createEmpty());
        w->kindName = "LandObstacle1";
        w->setTag(tagSpent);
        w->dropSerial = serial;
        a->groundLayer->addChild(w);
        return w;
    };
    // `after` is the exact frame in which the page must appear, so the page is checked to be
    // absent one frame earlier. 0.15 s is 9 frames plus the first step, hence 10; 4.5 s is 270
    // plus one, hence 271. The page is closed at the end, which unfreezes the game for the next
    // event.
    auto pageShows = [a](long after, int page) {
        frames(after - 1);
        EXPECT_FALSE(a->tutorialShowing) << "page " << page << " one frame early";
        frames(1);
        ASSERT_TRUE(a->tutorialShowing) << "page " << page;
        EXPECT_EQ(a->tutorialPage, page);
        EXPECT_EQ(frameOf(a->tutorialPageSprite), "howto" + std::to_string(page) + ".png");
        EXPECT_TRUE(frozen(a));
        frames(20);
        a->close();
    };

    // The first coin: 0.15 s later.
    a->nextDropSerial = 30;
    a->addPowerUps(wreck(0));
    pageShows(10, 2);

    // Wave step 4: 4.5 s after the frame that finds the count.
    a->waveCount = 4;
    // One frame lets the scene notice the wave count and start its delay. The wave callback is
    // removed straight afterwards, so that no wave runs during the 4.5 s of waiting.
    frames(1);
    a->unschedule("addObstacle");
    pageShows(271, 3);

    // The tutorial's life drop, then its weapon drop, each 0.15 s later; the last page's close
    // unloads the pages.
    a->nextDropSerial = 10;
    a->addPowerUps(wreck(5));
    pageShows(10, 4);
    EXPECT_TRUE(ae::SpriteFrameCache::instance().isSheetLoaded("HowtoElems.plist"));
    a->nextDropSerial = 15;
    a->addPowerUps(wreck(10));
    pageShows(10, 5);
    // pageShows() has already closed page 5, and that close both unloads the sheet and stores the
    // tutorial as done.
    EXPECT_FALSE(ae::SpriteFrameCache::instance().isSheetLoaded("HowtoElems.plist"));
    EXPECT_TRUE(store().getBool(keys::QcoinTutorial, false));
}

TEST_F(AreaFlowTest, NoTutorialOnceItIsDone) {
    Area1Scene* a = play(false);
    EXPECT_EQ(a->tutorialPopup, nullptr);
    // Well past frame 242, where a first run would show page 1.
    for (int f = 0; f < 400; ++f) {
        frames(1);
        ASSERT_FALSE(a->tutorialShowing);
    }
    EXPECT_EQ(a->tutorialPage, 0);
    EXPECT_FALSE(frozen(a));
    // A page asked for anyway shows nothing and freezes nothing.
    a->tutorialPage = 3;
    a->tut();
    EXPECT_FALSE(a->tutorialShowing);
    EXPECT_FALSE(frozen(a));
    EXPECT_FLOAT_EQ(volume(), 1);
}

TEST_F(AreaFlowTest, ClosingAPageAfterTheRunIsDecidedLeavesThePauseButtonOff) {
    Area1Scene* a = play(true);
    frames(242);
    ASSERT_TRUE(a->tutorialShowing);
    a->gameStatus = "go";
    // Closing a page normally switches the pause button back on, as the first-run test shows. With
    // gameStatus already set to "go" it must stay off, and calling pause() directly must have no
    // effect either.
    a->close();
    EXPECT_FALSE(a->pauseMenu->isEnabled());
    a->pause();
    EXPECT_FALSE(a->dimLayer->isVisible()) << "a decided run cannot be paused";
}

TEST_F(AreaFlowTest, ResultOfALostRun) {
    store().setString(keys::Result, "go");
    store().setInt(keys::PopUpYPos, 5);
    Area1Scene* a = play();
    frames(200);
    a->score = 1200;
    a->coinsCollected = 7;
    a->gameStatus = "go";
    // Three kinds of object separate what getResult() clears from what it keeps: an enemy that is
    // also in shootables, a spent shot, and the boss, which is spared because bossNode points to
    // it.
    Obstacles* enemy = flyer(a, "BalloonObstacle1", 1);
    Obstacles* spent = flyer(a, "BalloonProjectiles", 0);
    Obstacles* boss = flyer(a, "Boss1", 2);
    a->bossNode = boss;
    a->shootables->addUnique(enemy);
    ae::WeakRef<ae::Node> enemyAlive(enemy), spentAlive(spent);
    frames(5);

    a->getResult();
    const ae::Vec2 bossAt = boss->position();
    EXPECT_TRUE(a->runOver);
    EXPECT_FLOAT_EQ(volume(), 0);
    using Entries = std::vector<std::pair<std::string, float>>;
    // Compares the whole list of the scene's callbacks, so a spawner or rule timer that survives
    // the result fails here. Just the z-order update stays, running every frame.
    EXPECT_EQ(ae::Scheduler::instance().scheduled(a), (Entries{{"updateZOrder", 0.0f}}));
    EXPECT_FALSE(a->isTouchEnabled());
    EXPECT_FALSE(a->isAccelerometerEnabled());
    EXPECT_FALSE(a->isKeypadEnabled());
    EXPECT_FALSE(a->pauseMenu->isEnabled());
    for (ae::Menu* m : {a->shieldMenu, a->missileMenu, a->blastMenu}) EXPECT_FALSE(m->isEnabled());
    EXPECT_TRUE(a->dimLayer->isVisible());
    EXPECT_FALSE(a->playerBalloon->isVisible());

    // The boss stays, frozen in place; every other enemy and shot is gone.
    EXPECT_EQ(boss->parent(), a);
    EXPECT_EQ(boss->runningActionCount(), 0);
    EXPECT_TRUE(a->sceneNodes->contains(boss));
    // Removed from their parent at once, yet the objects must still exist here, as they are read
    // through plain pointers. After the next frame they are gone and only the weak references may
    // be asked.
    EXPECT_EQ(enemy->parent(), nullptr);
    EXPECT_EQ(spent->parent(), nullptr);
    EXPECT_FALSE(a->sceneNodes->contains(enemy));
    EXPECT_FALSE(a->shootables->contains(enemy));
    frames(1);
    EXPECT_FALSE(enemyAlive);
    EXPECT_FALSE(spentAlive);

    // The panel: pieces, labels and the lost run's buttons.
    ASSERT_NE(a->resultPanel1, nullptr);
    EXPECT_EQ(frameOf(a->resultPanel1), "popup1_result.png");
    EXPECT_EQ(frameOf(a->resultPanel1->children().at(0)), "gameover.png");
    EXPECT_EQ(a->resultPanel1->parent(), a);
    EXPECT_EQ(a->resultPanel1->zOrder(), 10);
    EXPECT_EQ(a->resultPanel1->position(), ae::Vec2(240, 500));
    EXPECT_EQ(frameOf(a->resultPanel2), "popup2_result.png");
    EXPECT_FALSE(a->resultPanel2->isFlipX());
    EXPECT_EQ(a->resultPanel2->parent(), a->resultPanel1);
    EXPECT_EQ(a->resultPanel2->zOrder(), -1);
    EXPECT_EQ(a->resultPanel2->position(), ae::Vec2(a->resultPanel1->contentSize().width / 2, 60));
    EXPECT_EQ(frameOf(a->resultPanel3), "popup3_result.png");
    EXPECT_EQ(a->resultPanel3->parent(), a->resultPanel2);
    EXPECT_EQ(a->resultPanel3->zOrder(), -2);
    EXPECT_EQ(a->resultPanel3->position(), ae::Vec2(a->resultPanel2->contentSize().width / 2, 50));

    const ae::Size p2 = a->resultPanel2->contentSize();
    const struct {
        const char* text;
        ae::Size box;
        ae::Vec2 at;
    } labels[] = {{"score          qcoins", {300, 60}, {p2.width / 2, p2.height / 2 + 23}},
                  {"1200", {240, 60}, {p2.width / 2 - 72, p2.height / 2}},
                  {"7", {200, 60}, {p2.width / 2 + 72, p2.height / 2}}};
    // The shadows are children of the labels, not of the panel, so exactly three are expected, in
    // the order of the table above.
    const std::vector<ae::LabelTTF*> made = labelsIn(a->resultPanel2);
    ASSERT_EQ(made.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(labels[i].text);
        ae::LabelTTF* l = made[i];
        EXPECT_EQ(l->string(), labels[i].text);
        EXPECT_EQ(l->fontName(), "CarnevaleeFreakshow.ttf");
        EXPECT_FLOAT_EQ(l->fontSize(), 30);
        EXPECT_EQ(l->dimensions(), labels[i].box);
        EXPECT_EQ(l->horizontalAlignment(), ae::TextAlign::Center);
        EXPECT_EQ(l->color(), (ae::Color3B{216, 191, 126}));
        EXPECT_EQ(l->position(), labels[i].at);
        EXPECT_EQ(l->zOrder(), 3);
        const std::vector<ae::LabelTTF*> shadow = labelsIn(l);
        ASSERT_EQ(shadow.size(), 1u);
        EXPECT_EQ(shadow[0]->string(), labels[i].text);
        EXPECT_EQ(shadow[0]->color(), ae::colors::black);
        EXPECT_EQ(shadow[0]->fontName(), "CarnevaleeFreakshow.ttf");
        EXPECT_FLOAT_EQ(shadow[0]->fontSize(), 30);
        EXPECT_EQ(shadow[0]->dimensions(), labels[i].box);
        // A child's position counts from its parent's lower left corner, so half the box less 1
        // puts the shadow one point left of and below the text: (149, 29) for the 300 x 60 box.
        // Its z-order of -1 draws it behind.
        EXPECT_EQ(shadow[0]->position(), ae::Vec2(labels[i].box.width / 2 - 1, labels[i].box.height / 2 - 1));
        EXPECT_EQ(shadow[0]->zOrder(), -1);
    }

    ASSERT_NE(a->resultMenu, nullptr);
    EXPECT_EQ(a->resultMenu->parent(), a->resultPanel2);
    EXPECT_EQ(a->resultMenu->position(), ae::Vec2(0, 0));
    EXPECT_EQ(a->resultMenu->zOrder(), 1);
    const std::vector<ae::MenuItem*> items = a->resultMenu->items();
    ASSERT_EQ(items.size(), 2u);
    auto* replay = static_cast<ae::MenuItemSprite*>(items[0]);
    auto* exit = static_cast<ae::MenuItemSprite*>(items[1]);
    EXPECT_EQ(frameOf(replay->normalImage()), "replay.png");
    EXPECT_EQ(frameOf(replay->selectedImage()), "replay_sel.png");
    EXPECT_EQ(replay->position(), ae::Vec2(99, 39));
    EXPECT_FLOAT_EQ(replay->scale(), 0.95f);
    EXPECT_EQ(frameOf(exit->normalImage()), "exit.png");
    EXPECT_EQ(frameOf(exit->selectedImage()), "exit_sel.png");
    EXPECT_EQ(exit->position(), ae::Vec2(194, 39));
    EXPECT_FLOAT_EQ(exit->scale(), 1);

    // The HUD and the boss bar fade out; the panel drops in, its pieces one after another.
    frames(12);
    EXPECT_EQ(a->bossBar->opacity(), 0);
    for (ae::Node* n : a->hudNodes()) EXPECT_EQ(n->opacity(), 0);
    frames(36);
    EXPECT_EQ(a->resultPanel1->y(), 240) << "(v + 115) x 2 with v 5";
    frames(24);
    EXPECT_EQ(a->resultPanel2->y(), -45);
    frames(12);
    EXPECT_EQ(a->resultPanel3->y(), 13);
    EXPECT_EQ(boss->position(), bossAt);
}

// Lost with the boss on screen, hit or not: it stays where it is on the result panel, in every area.
TEST_F(AreaFlowTest, ALostRunsBossStaysFrozenOnTheResultPanelInEveryArea) {
    struct Case {
        int area;
        std::function<AreaScene*(AreaFlowTest&)> enter;
    };
    const Case cases[] = {
        {1, [](AreaFlowTest& t) { return t.play<Area1Scene>(false, 1); }},
        {2, [](AreaFlowTest& t) { return t.play<Area2Scene>(false, 2); }},
        {3, [](AreaFlowTest& t) { return t.play<Area3Scene>(false, 3); }},
        {4, [](AreaFlowTest& t) { return t.play<Area4Scene>(false, 4); }},
        {5, [](AreaFlowTest& t) { return t.play<Area5Scene>(false, 5); }},
    };
    for (const Case& c : cases) {
        for (bool bossHit : {false, true}) {
            SCOPED_TRACE("area " + std::to_string(c.area) + (bossHit ? ", boss hit" : ", boss untouched"));
            restartEngine();
            freshStore();
            store().setInt(keys::BalloonLife, 5);
            store().setInt(keys::PilotPlayed, 1);
            store().setInt(keys::AreaPlayed, c.area);
            AreaScene* a = c.enter(*this);
            frames(1);
            // Only the boss: no waves, no spawners.
            a->unscheduleAllCallbacks();
            // With callbacks and scene actions gone, nothing else can spawn or end the run while
            // the 300 frames bring the boss on screen.
            a->stopAllActions();
            a->addBoss();
            frames(300);
            ae::Node* boss = a->bossNode.get();
            ASSERT_NE(boss, nullptr);
            // A hit boss carries the spent tag until its return.
            if (bossHit) boss->setTag(tagSpent);
            a->gameStatus = "go";
            a->getResult();
            const ae::Vec2 at = boss->position();
            frames(90);
            // Checked before the plain pointer is used again, since a removed boss would leave it
            // dangling. Recording a failure and continuing, instead of asserting, lets the
            // remaining areas run.
            if (!a->bossNode) {
                ADD_FAILURE() << "the boss is gone";
                continue;
            }
            EXPECT_TRUE(boss->isRunning());
            EXPECT_TRUE(a->sceneNodes->contains(boss));
            EXPECT_EQ(boss->runningActionCount(), 0);
            EXPECT_EQ(boss->position(), at);
            // The tag is left as it was for a hit boss, and an untouched one carries tagExplosion.
            // The balloon's blasts use that tag too, so it does not identify a boss on its own.
            EXPECT_EQ(boss->tag(), bossHit ? tagSpent : tagExplosion);
        }
    }
}

// A won run swaps the buttons: exit comes first and next second, where a lost run has replay and
// exit. Code that picks a button by index must therefore know the outcome.
TEST_F(AreaFlowTest, ResultOfAWonRun) {
    store().setString(keys::Result, "ac");
    Area1Scene* a = play();
    frames(10);
    a->score = 300;
    a->gameStatus = "ac";
    a->getResult();
    EXPECT_EQ(frameOf(a->resultPanel1->children().at(0)), "areacleared.png");
    EXPECT_TRUE(a->resultPanel2->isFlipX());
    const std::vector<ae::MenuItem*> items = a->resultMenu->items();
    ASSERT_EQ(items.size(), 2u);
    auto* exit = static_cast<ae::MenuItemSprite*>(items[0]);
    auto* next = static_cast<ae::MenuItemSprite*>(items[1]);
    EXPECT_EQ(frameOf(exit->normalImage()), "exit.png");
    EXPECT_EQ(exit->position(), ae::Vec2(104.5f, 39));
    EXPECT_EQ(frameOf(next->normalImage()), "next.png");
    EXPECT_EQ(frameOf(next->selectedImage()), "next_sel.png");
    EXPECT_EQ(next->position(), ae::Vec2(202, 39));
    EXPECT_FLOAT_EQ(next->scale(), 1);
}

// A high score is written when it beats the stored one, with a key never written counting as 0. So
// a first score of 0 writes nothing, 500 against 500 writes nothing, and 800 against 500 writes
// 800.
TEST_F(AreaFlowTest, HighScoreCoinsAndUnlock) {
    const struct {
        const char* result;
        int stored; // -1: never written
        int score;
        int coins;
        int highScore; // -1: still never written
    } cases[] = {
        {"go", -1, 0, 3, -1},   {"go", -1, 400, 0, 400}, {"go", 500, 500, 2, 500},
        {"go", 500, 800, 4, 800}, {"go", 900, 800, 1, 900}, {"ac", 0, 0, 5, 0},
        {"ac", 500, 500, 0, 500}, {"ac", 500, 2500, 9, 2500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.result) + " stored " + std::to_string(c.stored) + " score " +
                     std::to_string(c.score));
        restartEngine();
        freshStore();
        store().setInt(keys::BalloonLife, 5);
        store().setInt(keys::PilotPlayed, 1);
        store().setInt(keys::Qcoins, 40);
        store().setString(keys::Result, c.result);
        if (c.stored >= 0) store().setInt(keys::areaHighScore(1), c.stored);
        Area1Scene* a = play();
        frames(5);
        a->score = c.score;
        a->coinsCollected = c.coins;
        a->gameStatus = c.result;
        // Cleared after the setup, whose own store writes would otherwise be counted as the
        // result's.
        ae::Trace::instance().clear();
        a->getResult();
        if (c.highScore < 0) {
            EXPECT_EQ(count("store-set DHArea1HS"), 0u);
        } else {
            // The default of -7 matches none of the expected scores, so a key that was never
            // written cannot pass for a stored 0.
            EXPECT_EQ(store().getInt(keys::areaHighScore(1), -7), c.highScore);
            EXPECT_EQ(count("store-set DHArea1HS"), c.highScore != c.stored ? 1u : 0u);
        }
        // The coins count whatever the outcome; only a win opens the next area.
        EXPECT_EQ(store().getInt(keys::Qcoins, 0), 40 + c.coins);
        EXPECT_EQ(store().getBool(keys::areaUnlock(2), false), std::string(c.result) == "ac");
        EXPECT_EQ(count("store-set DHArea2Unlock"), std::string(c.result) == "ac" ? 1u : 0u);
        // Everything written is on disk.
        EXPECT_EQ(events().back(), "store-flush");
    }
}

TEST_F(AreaFlowTest, LateCallsAfterTheResultDoNothing) {
    Area1Scene* a = play(true);
    frames(10);
    a->gameStatus = "go";
    // Page 1's delay is still running at this moment. The 300 frames below carry the clock past
    // the point where it would have shown the page.
    a->getResult();
    a->tutorialPage = 3;
    a->tut();
    EXPECT_FALSE(a->tutorialShowing);
    frames(300);
    EXPECT_FALSE(a->tutorialShowing) << "page 1's delayed call comes after the result and shows nothing";
}

TEST_F(AreaFlowTest, ReplayRestartsTheAreaOnTheSameSheets) {
    store().setString(keys::Result, "go");
    Area1Scene* a = play();
    frames(10);
    a->gameStatus = "go";
    a->getResult();
    // The last panel piece lands at frame 85, so after 100 frames the button is at rest when it is
    // tapped.
    frames(100);
    ae::Trace::instance().clear();
    tap(a->resultMenu->items().at(0));
    EXPECT_TRUE(a->leavingScene);
    // This flag is what keeps the old scene from unloading its sheets when it exits. The new run
    // is built on the same sheets while the fade is still showing the old one.
    EXPECT_TRUE(a->keepSheets);
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_EQ(count("sfx \"tap.wav\""), 1u);
    EXPECT_EQ(traced("scene-replace"), std::vector<std::string>{"scene-replace Area1Scene 0.5 255 255 255"});
    // The fade lasts 0.5 s, about 30 frames. By frame 40 the old scene has left and the running
    // scene is the new run itself, not the transition.
    frames(40);
    EXPECT_EQ(traced("scene-exit"), std::vector<std::string>{"scene-exit Area1Scene"});
    EXPECT_TRUE(traced("sheet-unload").empty());
    for (const char* sheet : {"Area1Elems.plist", "Obstacle1Elems.plist", "Balloon1Elems.plist", "EffectElems.plist"})
        EXPECT_TRUE(ae::SpriteFrameCache::instance().isSheetLoaded(sheet)) << sheet;
    auto* again = static_cast<Area1Scene*>(ae::Director::instance().runningScene()->children().at(0));
    EXPECT_NE(again, a);
    EXPECT_EQ(again->gameStatus, "no");
}

// Next moves the stored area on by one and asks for a loading value of 1.5. From area 5 there is
// no further area, so the number stays at 5 and the value is 0.75, the same as for exit.
TEST_F(AreaFlowTest, ExitAndNextGoThroughTheLoadingScreen) {
    const struct {
        const char* way;
        int area;
        float loading;
        int areaPlayed; // what "DHAreaPlayed" holds afterwards
        float volumeAfter;
    } cases[] = {
        {"exit", 1, 0.75f, 1, 0},  {"next", 1, 1.5f, 2, 1}, {"exit", 2, 0.75f, 2, 0},
        {"next", 2, 1.5f, 3, 1},   {"next", 5, 0.75f, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.way) + " from area " + std::to_string(c.area));
        restartEngine();
        store().setInt(keys::AreaPlayed, c.area);
        // The casts give the branches one common type. Any area other than 1 or 2 ends up in
        // Area5Scene, so a case for area 3 or 4 needs a branch of its own.
        AreaScene* a = c.area == 1   ? static_cast<AreaScene*>(play(false, 1))
                       : c.area == 2 ? static_cast<AreaScene*>(play<Area2Scene>(false, 2))
                                     : static_cast<AreaScene*>(play<Area5Scene>(false, 5));
        frames(10);
        a->gameStatus = std::string(c.way) == "exit" ? "go" : "ac";
        a->getResult();
        frames(100);
        ae::Trace::instance().clear();
        // A lost run's exit and a won run's next are both the second button.
        tap(a->resultMenu->items().at(1));
        EXPECT_FALSE(a->keepSheets);
        EXPECT_TRUE(a->leavingScene);
        EXPECT_FLOAT_EQ(volume(), c.volumeAfter) << "exit leaves the volume to the loading screen";
        EXPECT_EQ(count("sfx \"tap.wav\""), 1u);
        EXPECT_FLOAT_EQ(store().getFloat(keys::Loading, 0), c.loading);
        EXPECT_EQ(store().getInt(keys::AreaPlayed, 0), c.areaPlayed);
        // Written and flushed before the scene is replaced.
        const std::vector<std::string> trace = events();
        // Guards the index below. The flush has to be the last event but one, which also means
        // that no store write may come after it.
        ASSERT_GE(trace.size(), 2u);
        EXPECT_EQ(trace[trace.size() - 2], "store-flush");
        frames(1);
        EXPECT_EQ(traced("scene-replace"), std::vector<std::string>{"scene-replace LoadingScene 0.5 255 255 255"});
        frames(30);
        // The area's exit handler has unloaded its sheets.
        auto& cache = ae::SpriteFrameCache::instance();
        EXPECT_FALSE(cache.isSheetLoaded("Area" + std::to_string(c.area) + "Elems.plist"));
        EXPECT_FALSE(cache.isSheetLoaded("Balloon1Elems.plist"));
    }
}

TEST_F(AreaFlowTest, ExitFromThePausePanel) {
    Area1Scene* a = play();
    frames(10);
    a->pause();
    frames(100);
    // The third button of the pause panel. The panel has fully dropped by now and muted the
    // effects at 0.8 s, which is why the volume is expected to still be 0 after the exit.
    tap(a->pausePanelMenu->items().at(2));
    EXPECT_FLOAT_EQ(store().getFloat(keys::Loading, 0), 0.75f);
    EXPECT_FLOAT_EQ(volume(), 0) << "exit does not touch the effects volume";
    // The 0.5 s fade plus its first step, after which the loading screen is the running scene.
    frames(31);
    EXPECT_STREQ(ae::Director::instance().runningScene()->children().at(0)->className(), "LoadingScene");
}

} // namespace
} // namespace game::test
