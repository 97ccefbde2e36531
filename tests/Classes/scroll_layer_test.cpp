// The paged scroll layers: drags against the thresholds, page moves, touch priorities, clipping.
#include "Classes/ScrollLayer.h"
#include "Classes/ScrollWindow.h"
#include "Classes/VerticalScrollLayer.h"
#include "engine/Engine.h"
#include "engine/widgets/ClipNode.h"
#include "engine/widgets/Menu.h"
#include "tests/engine/support/EngineTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using ae::Vec2;

// Fixture for both lists: it builds them from empty pages, puts them on the stage and feeds
// touches through the input queue. Each touch helper queues one event and runs a frame, so a test
// can look at a list between down, move and release.
class ScrollLayers : public ae::test::EngineTest {
protected:
    static ae::Array* plainPages(int n) {
        ae::Array* pages = ae::Array::create();
        for (int i = 0; i < n; ++i) pages->add(ae::Layer::create());
        return pages;
    }
    ScrollLayer* horizontal(int pages = 6, int offset = 0) {
        ScrollLayer* l = ScrollLayer::layerWithLayers(plainPages(pages), offset);
        stage()->addChild(l, 1);
        return l;
    }
    VerticalScrollLayer* vertical(int pages = 5, int offset = 220) {
        VerticalScrollLayer* l = VerticalScrollLayer::layerWithLayers(plainPages(pages), offset);
        // Page p rests at y = (1 - p) * (320 - offset). The list starts with its last page as the
        // current one, so it is placed there: five pages with offset 220 give -4 * 100 = -400.
        l->setPosition(0, static_cast<float>((1 - pages) * (320 - offset)));
        stage()->addChild(l, 1);
        return l;
    }
    static void down(Vec2 p) { ae::Input::instance().queueTouchDown(p); frames(1); }
    static void move(Vec2 p) { ae::Input::instance().queueTouchMove(p); frames(1); }
    static void up(Vec2 p) { ae::Input::instance().queueTouchUp(p); frames(1); }
    // A straight drag that ends where it last moved.
    static void drag(Vec2 from, Vec2 by) {
        down(from);
        move(from + by);
        up(from + by);
    }
    // Long enough for any page move to finish.
    static void settle() { frames(20); }
};

// A negative dx moves the finger left, which leads to higher page numbers.
struct HDrag {
    const char* name;
    int startPage;
    float dx;
    int page; // the page after the release
};

TEST_F(ScrollLayers, HorizontalSwipeTurnsAtMostOnePagePastItsThreshold) {
    // Six pages with offset 0: 400 points apart, threshold 400 / 8 = 50.
    const HDrag cases[] = {
        {"left by 51 turns one page on", 1, -51, 2},
        {"left by exactly 50 snaps back", 1, -50, 1},
        {"left by 50.8 counts whole points, 50, and snaps back", 1, -50.8f, 1},
        {"right by 51 turns one page back", 3, 51, 2},
        {"right by exactly 50 snaps back", 3, 50, 3},
        {"a long swipe left still turns one page", 2, -900, 3},
        {"a long swipe right still turns one page", 5, 900, 4},
        {"left on the last page snaps back", 6, -200, 6},
        {"right on the first page snaps back", 1, 200, 1},
        {"a tap snaps back", 4, 0, 4},
    };
    for (const HDrag& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollLayer* l = horizontal();
        l->moveToPage(c.startPage);
        settle();
        ASSERT_EQ(l->position(), Vec2(static_cast<float>((1 - c.startPage) * 400), 0));

        // The fractional start makes the rounding count: a drag by -50.8 ends at 190.1, and in
        // whole points 240 - 190 is 50, not past the threshold, though the raw distance is.
        drag({240.9f, 150}, {c.dx, 0});
        EXPECT_EQ(l->getCurrentPage(), c.page) << "the page number changes when the move starts";
        EXPECT_EQ(l->getTotalPage(), 6);
        // The move's first step comes in the frame after the release and counts no time.
        frames(12);
        // This holds for the tap too: the start is cut to 240 while the finger is at 240.9, so the
        // strip is left 0.9 off its rest position and has some way to go back.
        EXPECT_NE(l->position().x, static_cast<float>((1 - c.page) * 400)) << "still moving";
        // Thirteen frames in all: one that counts no time and twelve of 1/60 s, which make 0.2 s.
        frames(1);
        EXPECT_EQ(l->position(), Vec2(static_cast<float>((1 - c.page) * 400), 0)) << "a 0.2 s move";
        // Removal ends the strip's touch registration, so the next case's drag reaches its own
        // strip and not this one as well.
        l->removeFromParent();
    }
}

TEST_F(ScrollLayers, HorizontalDragFollowsTheFingerWithoutBound) {
    ScrollLayer* l = horizontal();
    down({100.9f, 200});                  // the start is truncated to 100
    move({160.5f, 40});                   // vertical travel is ignored
    EXPECT_EQ(l->position(), Vec2(60.5f, 0)) << "dragged right past the first page";
    // The strip follows at finger x minus the cut start: -2000 - 100 = -2100, beyond the last
    // page's rest position of -2000. The release still turns a single page.
    move({-2000, 40});
    EXPECT_EQ(l->position(), Vec2(-2100, 0));
    up({-2000, 40});
    EXPECT_EQ(l->getCurrentPage(), 2);
    settle();
    EXPECT_EQ(l->position(), Vec2(-400, 0));
}

struct VDrag {
    const char* name;
    int startPage;
    float dy;
    int page;
};

TEST_F(ScrollLayers, VerticalDragGoesOnePagePerSixtyPointsAndNeverRestsOnPageOne) {
    // Five rows with offset 220: 100 points apart.
    const VDrag cases[] = {
        {"down 150 from page 3 goes two pages on", 3, -150, 5},
        {"up 150 from page 4 goes two pages back", 4, 150, 2},
        {"up 250 from page 4 asks for page 0 and rests on page 2", 4, 250, 2},
        {"down 61 from page 2 goes one page on", 2, -61, 3},
        {"down 119 from page 2 goes one page on", 2, -119, 3},
        {"down 120 from page 2 goes two pages on", 2, -120, 4},
        {"down 400 from page 2 is clamped to the last page", 2, -400, 5},
        {"up 61 from page 2 asks for page 1 and stays on page 2", 2, 61, 2},
        {"up 60 snaps back", 4, 60, 4},
        {"down 60 snaps back", 4, -60, 4},
        {"down on the last page snaps back", 5, -150, 5},
        {"a tap snaps back", 3, 0, 3},
    };
    for (const VDrag& c : cases) {
        SCOPED_TRACE(c.name);
        VerticalScrollLayer* l = vertical();
        EXPECT_EQ(l->getCurrentPage(), 5) << "starts on its last page";
        l->moveToPage(c.startPage);
        settle();
        ASSERT_EQ(l->position(), Vec2(0, static_cast<float>((1 - c.startPage) * 100)));

        // Up 60 ends at 220.6. In whole points that is 220 - 160 = 60 and snaps back; with the
        // fraction counted it would pass the threshold.
        drag({240, 160.6f}, {0, c.dy});
        EXPECT_EQ(l->getCurrentPage(), c.page);
        frames(13);
        EXPECT_EQ(l->position(), Vec2(0, static_cast<float>((1 - c.page) * 100)));
        l->removeFromParent();
    }
}

TEST_F(ScrollLayers, VerticalSetCurrentPageMovesNothingUntilTheNextDrag) {
    VerticalScrollLayer* l = vertical();
    l->setCurrentPage(4);
    frames(2);
    EXPECT_EQ(l->position(), Vec2(0, -400));
    EXPECT_EQ(l->getCurrentPage(), 4);
    down({240, 100});
    // A move to the same point is enough to bring the list to (1 - 4) * 100 = -300, because a drag
    // places it from the current page's rest position and not from where it stands.
    move({240, 100});
    EXPECT_EQ(l->position(), Vec2(0, -300)) << "measured from page 4's rest position";
    up({240, 100});
}

TEST_F(ScrollLayers, ANewTouchDuringAPageMoveDoesNotStopIt) {
    ScrollLayer* l = horizontal();
    drag({300, 150}, {-100, 0}); // page 1 -> 2, the move runs from x -100
    frames(3);
    const float during = l->position().x;
    EXPECT_LT(during, -100);
    EXPECT_GT(during, -400);

    down({200, 150});
    move({170, 150}); // would place the strip at -430, but the move sets the position each step
    // Three frames before the touch, one each for down and move, and these eight make thirteen,
    // the full length of a page move.
    frames(8);
    EXPECT_EQ(l->position(), Vec2(-400, 0)) << "the move ends on time";
    move({160, 150});
    EXPECT_EQ(l->position(), Vec2(-440, 0)) << "the drag follows the finger once the move is over";
    up({160, 150});
    EXPECT_EQ(l->getCurrentPage(), 2) << "40 points is below the threshold";
    settle();
    EXPECT_EQ(l->position(), Vec2(-400, 0));
}

TEST_F(ScrollLayers, APageMoveKeepsTheLayersOtherActions) {
    ScrollLayer* h = horizontal();
    VerticalScrollLayer* v = vertical();
    int calls = 0;
    h->runAction(ae::Sequence::create({ae::Delay::create(0.5), ae::CallFunc::create([&calls] { calls += 1; })}));
    v->runAction(ae::Sequence::create({ae::Delay::create(0.5), ae::CallFunc::create([&calls] { calls += 10; })}));
    // Both lists get these drags. Each release starts a page move while the delays still run, so a
    // move that stopped all of its layer's actions would lose the callback.
    drag({300, 150}, {-100, -100});
    drag({300, 150}, {100, 100});
    drag({300, 150}, {0, 0}); // snaps back
    h->moveToNextPage();
    v->moveToPage(3);
    frames(30);
    EXPECT_EQ(calls, 11);
}

TEST_F(ScrollLayers, TouchPrioritiesAndRegistration) {
    std::vector<std::string> log;
    auto logger = [&log](const char* what) { return [&log, what](ae::MenuItem*) { log.push_back(what); }; };
    ae::Scene* scene = stage();
    // A 100 x 100 button at the centre of the screen.
    auto* frame = ae::SpriteFrame::create(nullptr, ae::Rect(0, 0, 100, 100), false, {}, ae::Size(100, 100));
    auto* item = ae::MenuItemSprite::create(ae::Sprite::createWithSpriteFrame(frame), nullptr, logger("button"));
    item->setPosition(240, 160);
    scene->addChild(ae::Menu::create({item}), 5);

    ScrollLayer* h = ScrollLayer::layerWithLayers(plainPages(3), 0);
    VerticalScrollLayer* v = VerticalScrollLayer::layerWithLayers(plainPages(3), 220);
    auto& td = ae::TouchDispatcher::instance();
    EXPECT_TRUE(td.contains(h)) << "registered from the moment it is built";
    EXPECT_TRUE(td.contains(v));
    EXPECT_EQ(td.priorityOf(h), 0);
    // Lower numbers are served first: the vertical list comes before the button, and the
    // horizontal strip, at 0, after it.
    EXPECT_EQ(td.priorityOf(v), -129);
    scene->addChild(h);
    scene->addChild(v);
    v->setPosition(0, -200);

    // On the button: the vertical list drags and passes the touch on; the button takes it, so the
    // horizontal strip never sees it.
    drag({240, 160}, {-100, 70});
    EXPECT_EQ(log, std::vector<std::string>{}) << "the finger left the button";
    EXPECT_EQ(v->getCurrentPage(), 2);
    // The 100 points to the left would have been enough to turn the strip, so its unchanged page
    // shows that the touch did not reach it.
    EXPECT_EQ(h->getCurrentPage(), 1);
    EXPECT_EQ(h->position(), Vec2(0, 0));
    settle();
    down({240, 160});
    up({240, 160});
    EXPECT_EQ(log, std::vector<std::string>{"button"});

    // Off the button both lists drag.
    drag({400, 300}, {-100, -70});
    EXPECT_EQ(h->getCurrentPage(), 2);
    EXPECT_EQ(v->getCurrentPage(), 3);

    // Leaving the stage ends the registration for good.
    h->retain();
    // The extra references keep both lists alive after their removal, so that they can be looked
    // up and added again; the releases at the end balance them.
    v->retain();
    h->removeFromParent();
    v->removeFromParent();
    EXPECT_FALSE(td.contains(h));
    EXPECT_FALSE(td.contains(v));
    scene->addChild(h);
    scene->addChild(v);
    EXPECT_FALSE(td.contains(h)) << "not registered again when entered anew";
    EXPECT_FALSE(td.contains(v));
    h->release();
    v->release();
}

TEST_F(ScrollLayers, EmptyPageArraysStillTakeTouches) {
    ScrollLayer* h = horizontal(0);
    VerticalScrollLayer* v = VerticalScrollLayer::layerWithLayers(nullptr, 0);
    stage()->addChild(v);
    EXPECT_EQ(h->getTotalPage(), 0);
    EXPECT_EQ(v->getTotalPage(), 0);
    EXPECT_EQ(v->getCurrentPage(), 0);
    // Each distance is past its threshold, so both lists try to turn a page and have to cope with
    // a count of zero.
    drag({200, 200}, {-300, -300});
    settle();
    EXPECT_EQ(h->getCurrentPage(), 1);
    EXPECT_EQ(h->position(), Vec2(0, 0));
    EXPECT_EQ(v->getCurrentPage(), 0) << "page 0 asks for 2, clamped to the page count";
}

// Every node under the layer is drawn through its clipping node, whatever the pages hold.
void expectClipped(ae::Node* layer, ae::ClipNode* clip, const std::vector<ae::Node*>& pages) {
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->scissor(), ae::Rect(30, 60, 416, 220)) << "x 30-446, y 60-280";
    EXPECT_EQ(clip->parent(), layer);
    EXPECT_EQ(layer->children(), std::vector<ae::Node*>{clip}) << "nothing drawn beside the window";
    std::function<void(ae::Node*)> walk = [&](ae::Node* n) {
        // Climbs until it meets the clipping node or runs out of parents; in the latter case up is
        // null and the check fails.
        ae::Node* up = n;
        while (up && up != clip) up = up->parent();
        EXPECT_EQ(up, clip);
        for (ae::Node* c : n->children()) walk(c);
    };
    for (ae::Node* p : pages) walk(p);
}

TEST_F(ScrollLayers, PagesAreLaidOutAndDrawnThroughTheWindow) {
    ae::Array* hp = plainPages(3);
    ae::Array* vp = plainPages(3);
    hp->get<ae::Node>(1)->addChild(ae::Sprite::create());
    vp->get<ae::Node>(2)->addChild(ae::Sprite::create());
    ScrollLayer* h = ScrollLayer::layerWithLayers(hp, 0);
    VerticalScrollLayer* v = VerticalScrollLayer::layerWithLayers(vp, 220);
    stage()->addChild(h);
    stage()->addChild(v);

    ASSERT_EQ(h->pages().size(), 3u);
    ASSERT_EQ(v->pages().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(h->pages()[i], hp->at(i));
        // Pages are laid out against the layer's travel: the page at +400 is in place when the
        // layer stands at -400.
        EXPECT_EQ(h->pages()[i]->position(), Vec2(static_cast<float>(400 * i), 0));
        EXPECT_EQ(v->pages()[i]->position(), Vec2(0, static_cast<float>(100 * i)));
        EXPECT_EQ(h->pages()[i]->anchorPoint(), Vec2(0, 0));
    }
    expectClipped(h, h->clipNode(), h->pages());
    expectClipped(v, v->clipNode(), v->pages());
    EXPECT_EQ(scrollwindow::clipRect(), ae::Rect(30, 60, 416, 220));

    // The default offset is 80.
    ScrollLayer* h80 = ScrollLayer::layerWithLayers(plainPages(2), 0);
    VerticalScrollLayer* v80 = VerticalScrollLayer::layerWithLayers(plainPages(2), 0);
    // An offset of 0 stands for the default, which gives 480 - 80 = 400 across and 320 - 80 = 240
    // upwards.
    EXPECT_EQ(h80->pages()[1]->position(), Vec2(400, 0));
    EXPECT_EQ(v80->pages()[1]->position(), Vec2(0, 240));
}

} // namespace
