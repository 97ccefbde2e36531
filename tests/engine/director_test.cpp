/*
 * Follows scenes through the Director: entering, plain and faded replacement, pausing, ending and
 * being freed. Probe layers write their enter and exit, with frame number and tick count, into the
 * fixture's event list, and count the input they receive. A change asked for between frames is
 * carried out by the next frame stepped, after that frame's scheduled callbacks, and many expected
 * numbers follow from this.
 */
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace ae;
using ae::test::EngineTest;

namespace {
// Points at the running test's list. The fixture sets it in SetUp, and a Probe writes through it
// without a check, so no Probe may enter a scene before that.
std::vector<std::string>* g_events = nullptr;

// Counts what reaches it. The tests keep a RefPtr to each one whose counters they read, because
// its scene lets go of it when it is replaced.
class Probe : public Layer {
public:
    static Probe* create(std::string name) {
        auto* p = new Probe();
        p->init();
        p->label_ = std::move(name);
        p->autorelease();
        return p;
    }
    void onEnter() override {
        g_events->push_back(label_ + " enter " + std::to_string(Director::instance().frame()));
        schedule("tick", [this](float) { ++ticks; });
        Layer::onEnter();
        setTouchEnabled(true);
        setAccelerometerEnabled(true);
    }
    // The event is written first, so the tick count is the one reached when the exit began.
    void onExit() override {
        g_events->push_back(label_ + " exit " + std::to_string(Director::instance().frame()) + " ticks " +
                            std::to_string(ticks));
        setTouchEnabled(false);
        setAccelerometerEnabled(false);
        Layer::onExit();
    }
    // Returning true claims the touch, which is what makes this layer the one to be told if the
    // touch is cancelled later.
    bool touchBegan(Touch&) override {
        ++touches;
        return true;
    }
    void touchCancelled(Touch&) override { ++cancels; }
    void didAccelerate(const Acceleration&) override { ++tilts; }
    const char* className() const override { return "Probe"; }
    int ticks = 0, touches = 0, cancels = 0, tilts = 0;
    std::string label_;
};

Scene* sceneWith(Layer* l) {
    Scene* s = Scene::create();
    s->addChild(l);
    return s;
}
} // namespace

class DirectorTest : public EngineTest {
protected:
    void SetUp() override {
        // The base sets up the engine first; only then is the list put in reach of the Probes.
        EngineTest::SetUp();
        g_events = &events;
    }
    std::vector<std::string> events;
};

TEST_F(DirectorTest, FadeEntersTheNewSceneAtOnceAndExitsTheOldAtTheEnd) {
    auto& d = Director::instance();
    RefPtr<Probe> a = Probe::create("a");
    RefPtr<Probe> b = Probe::create("b");
    d.runWithScene(sceneWith(a.get()));
    frames(10);
    // Frames 0 to 9 have run. The fade of 0.5 s takes 30 frames from its start in frame 10, so it
    // ends in frame 40.
    d.replaceScene(TransitionFade::create(0.5, sceneWith(b.get()), colors::white)); // asked between frames
    frames(1); // frame 10: the fade starts
    EXPECT_TRUE(d.transitionRunning());
    EXPECT_EQ(d.runningScene()->layerName(), "Probe");
    frames(30); // frames 11..40: the old scene exits in step 5 of frame 40
    EXPECT_FALSE(d.transitionRunning());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "a enter 0");
    EXPECT_EQ(events[1], "b enter 10");
    // Frames 0..40 ran the old scene's callback; its exit comes after them.
    EXPECT_EQ(events[2], "a exit 40 ticks 41");
}

TEST_F(DirectorTest, InputIsHeldBackDuringAFadeAndAClaimedTouchIsCancelled) {
    auto& d = Director::instance();
    RefPtr<Probe> a = Probe::create("a");
    RefPtr<Probe> b = Probe::create("b");
    d.runWithScene(sceneWith(a.get()));
    Input::instance().queueTouchDown({10, 10});
    frames(1);
    EXPECT_EQ(a->touches, 1);
    EXPECT_EQ(a->tilts, 1);
    d.replaceScene(TransitionFade::create(0.5, sceneWith(b.get())));
    frames(1);
    // The touch claimed in frame 0 was never lifted, so the start of the fade ends it with a
    // cancel instead of leaving it open.
    EXPECT_EQ(a->cancels, 1);
    Input::instance().queueTouchDown({10, 10});
    frames(10);
    EXPECT_EQ(a->touches, 1);
    EXPECT_EQ(b->touches, 0);
    EXPECT_EQ(a->tilts, 2); // the sample of the frame the fade started in
    EXPECT_EQ(b->tilts, 0);
    // Runs frames 12 to 41, well past the end of the fade in frame 31.
    frames(30);
    Input::instance().queueTouchDown({10, 10});
    frames(1);
    // One, not two: the touch queued during the fade was dropped, not kept for the new scene.
    EXPECT_EQ(b->touches, 1);
    EXPECT_EQ(b->tilts, 11); // frames 32..42: the fade (frames 1..31) ended in step 5 of frame 31
}

TEST_F(DirectorTest, PlainReplaceExitsThenEntersInTheSameFrame) {
    auto& d = Director::instance();
    RefPtr<Probe> a = Probe::create("a");
    RefPtr<Probe> b = Probe::create("b");
    d.runWithScene(sceneWith(a.get()));
    frames(3);
    d.replaceScene(sceneWith(b.get()));
    frames(1);
    // The old scene still gets its callback in frame 3, which makes four ticks for frames 0 to 3.
    // Its exit comes before the new scene's enter, both with the same frame number.
    EXPECT_EQ(events, (std::vector<std::string>{"a enter 0", "a exit 3 ticks 4", "b enter 3"}));
}

TEST_F(DirectorTest, AChangeAskedDuringAFadeWaitsForIt) {
    auto& d = Director::instance();
    RefPtr<Probe> a = Probe::create("a");
    RefPtr<Probe> b = Probe::create("b");
    RefPtr<Probe> c = Probe::create("c");
    d.runWithScene(sceneWith(a.get()));
    // Asked before any frame has run, so the fade starts in frame 0 and ends in frame 30.
    d.replaceScene(TransitionFade::create(0.5, sceneWith(b.get())));
    frames(5);
    d.replaceScene(sceneWith(c.get()));
    frames(40);
    EXPECT_EQ(events[1], "b enter 0");
    EXPECT_EQ(events[2], "a exit 30 ticks 31");
    // One tick fewer than a: b entered in frame 0 after that frame's callbacks had run, so it
    // ticks in frames 1 to 30. The waiting change to c is then carried out in the very frame the
    // fade ends.
    EXPECT_EQ(events[3], "b exit 30 ticks 30");
    EXPECT_EQ(events[4], "c enter 30");
}

TEST_F(DirectorTest, PauseStopsActionsAndCallbacksButNotPostedTasks) {
    auto& d = Director::instance();
    RefPtr<Probe> a = Probe::create("a");
    d.runWithScene(sceneWith(a.get()));
    frames(2);
    d.pause();
    int posted = 0;
    TaskQueue::instance().post([&] { ++posted; });
    frames(5);
    EXPECT_EQ(a->ticks, 2);
    EXPECT_EQ(posted, 1);
    d.resume();
    frames(1);
    // Three, not eight: the five paused frames are not made up for after resume.
    EXPECT_EQ(a->ticks, 3);
}

TEST_F(DirectorTest, EndTakesEffectAfterTheFrameAndStopsStepping) {
    auto& d = Director::instance();
    RefPtr<Probe> a = Probe::create("a");
    d.runWithScene(sceneWith(a.get()));
    frames(2);
    d.end();
    frames(5);
    EXPECT_TRUE(d.hasEnded());
    // The end was asked for between frames 1 and 2. Frame 2 still runs whole, with a third tick,
    // then the scene exits, and the other four of the five frames asked for step nothing.
    EXPECT_EQ(d.frame(), 3);
    EXPECT_EQ(events.back(), "a exit 2 ticks 3");
}

TEST_F(DirectorTest, AGoneSceneLeavesNoObjectBehind) {
    auto& d = Director::instance();
    const long before = Ref::liveObjects();
    {
        Scene* s = Scene::create();
        Layer* l = Layer::create();
        s->addChild(l);
        // Endless actions and timed callbacks are still active when the scene goes, so whatever
        // they hold has to be let go by the scene's removal, not by their running out.
        for (int i = 0; i < 20; ++i) {
            Node* n = Node::create();
            l->addChild(n);
            n->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.2, {1, 0}), Delay::create(0.1)})));
            n->schedule("t", [](float) {}, 0.1f);
        }
        Array* list = Array::create();
        // Balanced by the release inside the call below. If that call never ran, or ran twice, the
        // final count would not match.
        list->retain();
        l->runAction(CallFunc::create([list] { list->release(); }));
        d.runWithScene(s);
    }
    frames(20);
    d.replaceScene(Scene::create());
    frames(2);
    // The empty scene that took over is still running and counts as a live object until the reset.
    d.reset();
    EXPECT_EQ(Ref::liveObjects(), before);
}

// A duration is turned into frames at 60 a second, with a part frame counted as a whole one:
// 1.6268 x 60 = 97.608 gives 98. Products such as 0.1 x 60 must stay at 6 and not slip to 7
// through rounding error.
TEST(FramesFor, DurationsReachTheirFrameWithTheTolerance) {
    EXPECT_EQ(framesFor(0.5), 30);
    EXPECT_EQ(framesFor(0.1), 6);
    EXPECT_EQ(framesFor(1.6268), 98);
    EXPECT_EQ(framesFor(0.35), 21);
    EXPECT_EQ(framesFor(0), 0);
}
