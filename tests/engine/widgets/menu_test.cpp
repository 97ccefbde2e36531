/*
 * Checks how menus take touches and turn them into activations, and how items are laid out and
 * pictured. The touch tests put a menu on the stage, feed touches in a frame at a time, and read
 * the outcome from the items' state and from the log. Buttons and probes write to the same log, so
 * its order shows who was reached first. A probe at priority -129 is asked before the menu's -128,
 * and one at 0 after it.
 */
#include "WidgetTest.h"

using namespace ae;
using Log = std::vector<std::string>;

class MenuTest : public test::WidgetTest {
protected:
    // A running menu at (100, 100) with one 40 x 20 item at its origin: the item spans
    // x 80..120, y 90..110 in the world.
    Menu* oneButton(const std::string& name = "ok") {
        item = button(name, 40, 20);
        Menu* m = Menu::create({item});
        m->setPosition(100, 100);
        stage()->addChild(m);
        return m;
    }
    // Set by oneButton() or by a test that builds its own menu, and null until then. It is a plain
    // pointer, so it must not be used once the item has been removed and frames have run.
    MenuItemSprite* item = nullptr;
};

TEST_F(MenuTest, DelegatesAreAskedByPriorityAndTheMenuSwallowsWhatItClaims) {
    oneButton();
    probe("-129", -129, false);
    probe("0", 0, false);
    tap({100, 100});
    // The probe at -129 does not swallow, so the menu is still asked; the menu claims the press,
    // so the probe at 0 hears nothing. The release follows the same order, the probe before the
    // item.
    EXPECT_EQ(log, (Log{"-129 began", "-129 ended", "ok activated"}));

    log.clear();
    tap({200, 200}); // on no item: the menu passes it on
    EXPECT_EQ(log, (Log{"-129 began", "0 began", "-129 ended", "0 ended"}));
}

TEST_F(MenuTest, ASwallowingDelegateBeforeTheMenuHidesTheTouchFromIt) {
    oneButton();
    probe("-129", -129, true);
    tap({100, 100});
    EXPECT_EQ(log, (Log{"-129 began", "-129 ended"}));
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, AMenuThatCannotTakeATouchPassesItOn) {
    struct Case {
        const char* what;
        void (*setup)(Menu* m, MenuItemSprite* item, Node* parent);
    };
    const Case cases[] = {
        {"menu hidden", [](Menu* m, MenuItemSprite*, Node*) { m->setVisible(false); }},
        {"ancestor hidden", [](Menu*, MenuItemSprite*, Node* parent) { parent->setVisible(false); }},
        {"menu touch off", [](Menu* m, MenuItemSprite*, Node*) { m->setEnabled(false); }},
        {"item disabled", [](Menu*, MenuItemSprite* it, Node*) { it->setEnabled(false); }},
        {"item hidden", [](Menu*, MenuItemSprite* it, Node*) { it->setVisible(false); }},
        {"menu removed", [](Menu* m, MenuItemSprite*, Node*) { m->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the stage and the touch delegates of the case before; a probe left over would log
        // a second "0 began".
        Director::instance().reset();
        log.clear();
        Node* parent = Node::create();
        stage()->addChild(parent);
        item = button("ok", 40, 20);
        Menu* m = Menu::create({item});
        m->setPosition(100, 100);
        parent->addChild(m);
        probe("0", 0, false);
        c.setup(m, item, parent);
        tap({100, 100});
        EXPECT_EQ(log, (Log{"0 began", "0 ended"}));
    }
}

TEST_F(MenuTest, AMenuTakesTouchesOnlyBetweenItsEnterAndExit) {
    item = button("ok", 40, 20);
    Menu* m = Menu::create({item});
    m->setPosition(100, 100);
    // Holds the menu through its removals, when the stage gives it up and the test still goes on
    // to use it.
    RefPtr<Menu> keep(m);
    EXPECT_FALSE(TouchDispatcher::instance().contains(m));
    stage()->addChild(m);
    EXPECT_TRUE(TouchDispatcher::instance().contains(m));
    EXPECT_EQ(TouchDispatcher::instance().priorityOf(m), -128);
    m->removeFromParent();
    EXPECT_FALSE(TouchDispatcher::instance().contains(m));
    m->setEnabled(false);
    stage()->addChild(m);
    EXPECT_FALSE(TouchDispatcher::instance().contains(m)); // entered with its touch off
    m->setEnabled(true);
    EXPECT_TRUE(TouchDispatcher::instance().contains(m));
    EXPECT_TRUE(m->isEnabled());
    m->removeFromParent();
}

TEST_F(MenuTest, AnItemActivatesOnReleaseOverItAndShowsItsSelectedImageWhilePressed) {
    oneButton();
    Node* normal = item->normalImage();
    Node* selected = item->selectedImage();
    EXPECT_TRUE(shows(normal));
    EXPECT_FALSE(shows(selected));

    down({81, 91});
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(shows(selected));
    EXPECT_FALSE(shows(normal));
    EXPECT_TRUE(log.empty()); // nothing on the press itself

    move({130, 100}); // off: unselected
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(shows(normal));
    move({119, 109}); // back on: selected again
    EXPECT_TRUE(item->isSelected());
    up({119, 109});
    EXPECT_EQ(log, (Log{"ok activated"}));
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(shows(normal));

    log.clear();
    down({100, 100});
    // No move comes before this release, so the item must be tested at the release point itself
    // and not by its selected state.
    up({121, 100}); // released just off the item
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, TheCallbackReceivesItsItemAndOnlyThePressedItemCanActivate) {
    MenuItemSprite* a = button("a", 40, 20);
    MenuItemSprite* b = button("b", 40, 20);
    MenuItem* got = nullptr;
    // Replaces b's logging callback, so an activation of b shows in got and one of a in the log.
    b->setCallback([&](MenuItem* it) { got = it; });
    Menu* m = Menu::create({a, b});
    m->alignItemsHorizontallyWithPadding(0); // a spans -40..0, b 0..40
    m->setPosition(100, 100);
    stage()->addChild(m);
    tap({120, 100});
    EXPECT_EQ(got, b);
    got = nullptr;
    down({80, 100}); // press a, slide onto b
    move({120, 100});
    up({120, 100});
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(b->isSelected());
}

TEST_F(MenuTest, AFadedMenuStillTakesTouchesAndPassesItsOpacityDown) {
    Menu* m = oneButton();
    probe("0", 0, false);
    m->runAction(FadeOut::create(0.2));
    frames(13);
    EXPECT_EQ(m->opacity(), 0);
    EXPECT_EQ(item->opacity(), 0);
    EXPECT_EQ(item->normalImage()->opacity(), 0);
    EXPECT_EQ(item->selectedImage()->opacity(), 0);
    // Opacity 0 is not the same as hidden: the menu still claims the touch, and the probe at 0
    // gets nothing.
    tap({100, 100});
    EXPECT_EQ(log, (Log{"ok activated"}));
}

TEST_F(MenuTest, SwitchingTouchOffWhilePressedEndsThePressWithoutActivating) {
    Menu* m = oneButton();
    probe("0", 0, false);
    down({100, 100});
    m->setEnabled(false);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(shows(item->normalImage()));
    m->setEnabled(true); // on again while the finger is still down: the press stays over
    up({100, 100});
    // Neither the item nor the probe logs anything: the press is over for the item, and it is not
    // handed on to the next delegate halfway.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(item->isSelected());
    tap({100, 100}); // a fresh touch works
    EXPECT_EQ(log, (Log{"ok activated"}));
}

TEST_F(MenuTest, SwitchingTouchFromInsideTheCallbackTakesEffectAfterTheEvent) {
    Menu* m = oneButton();
    probe("0", 0, false);
    int calls = 0;
    // Starts as true so that the false expected below can only come from the callback's own
    // reading.
    bool seenInside = true;
    item->setCallback([&](MenuItem*) {
        ++calls;
        m->setEnabled(false);
        seenInside = m->isEnabled();
    });
    tap({100, 100});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(seenInside); // its state reads at once
    EXPECT_FALSE(m->isEnabled());
    EXPECT_FALSE(TouchDispatcher::instance().contains(m));
    tap({100, 100});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log, (Log{"0 began", "0 ended"}));

    // Off and on again inside one callback leaves the menu working.
    log.clear();
    m->setEnabled(true);
    item->setCallback([&](MenuItem*) {
        ++calls;
        m->setEnabled(false);
        m->setEnabled(true);
    });
    // Two taps bring calls from 1 to 3. The log stays empty because the item's callback writes
    // nothing there and the menu swallows both touches before the probe.
    tap({100, 100});
    tap({100, 100});
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, ACallbackMayRemoveItsOwnMenu) {
    Menu* m = oneButton();
    // The menu leaves the stage while the release that led to this callback is still being
    // handled, so the rest of that handling must cope with its removal.
    item->setCallback([m](MenuItem*) { m->removeFromParent(); });
    tap({100, 100});
    EXPECT_EQ(stage()->childCount(), 0u);
    EXPECT_FALSE(TouchDispatcher::instance().contains(m));
}

TEST_F(MenuTest, ACancelledTouchUnselectsWithoutActivating) {
    oneButton();
    down({100, 100});
    ASSERT_TRUE(item->isSelected());
    TouchDispatcher::instance().cancel();
    EXPECT_FALSE(item->isSelected());
    up({100, 100});
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, TouchAreasFollowTheMenuThroughMovedAndScaledParents) {
    Node* parent = Node::create();
    parent->setPosition(50, 20);
    parent->setScale(2);
    stage()->addChild(parent);
    item = button("ok", 40, 20);
    item->setPosition(30, 40);
    Menu* m = Menu::create({item});
    m->setPosition(10, 10);
    parent->addChild(m);
    // Item box in menu space 10..50 x 30..50; world = 50 + 2*(10 + local).
    EXPECT_EQ(item->rect(), Rect(10, 30, 40, 20));
    // The parent doubles sizes and adds (50, 20), so the world box is x 90 to 170 and y 100 to
    // 140. The first two taps, at (91, 101) and (169, 139), fall just inside; the later two, at
    // (89, 101) and (130, 142), just outside.
    tap({50 + 2 * 20.5f, 20 + 2 * 40.5f});
    tap({50 + 2 * 59.5f, 20 + 2 * 59.5f});
    EXPECT_EQ(log, (Log{"ok activated", "ok activated"}));
    log.clear();
    tap({50 + 2 * 19.5f, 20 + 2 * 40.5f});
    tap({50 + 2 * 40, 20 + 2 * 61});
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, ClippingDoesNotClipTouches) {
    // The button spans 80 to 120 by 90 to 110, wholly outside this 10 x 10 rectangle, and must
    // still take the tap.
    ClipNode* clip = ClipNode::create(Rect(0, 0, 10, 10));
    EXPECT_EQ(clip->scissor(), Rect(0, 0, 10, 10));
    stage()->addChild(clip);
    item = button("ok", 40, 20);
    Menu* m = Menu::create({item});
    m->setPosition(100, 100);
    clip->addChild(m);
    tap({100, 100});
    EXPECT_EQ(log, (Log{"ok activated"}));
}

TEST_F(MenuTest, RowLayoutPutsThePaddingBetweenEdgesCentredOnTheOrigin) {
    MenuItemSprite* a = button("a", 40, 10);
    MenuItemSprite* b = button("b", 60, 30);
    MenuItemSprite* c = button("c", 20, 10);
    c->setScale(2); // counts at its drawn width, 40
    Menu* m = Menu::create({a, b, c});
    // The centres follow from the edges: -80 + 20 = -60, then -80 + 40 + 10 + 30 = 0, then 80 - 20
    // = 60.
    m->alignItemsHorizontallyWithPadding(10);
    // 40 + 10 + 60 + 10 + 40 = 160 wide, from -80 to 80.
    EXPECT_FLOAT_EQ(a->x(), -60);
    EXPECT_FLOAT_EQ(b->x(), 0);
    EXPECT_FLOAT_EQ(c->x(), 60);
    for (MenuItem* it : m->items()) EXPECT_FLOAT_EQ(it->y(), 0);

    // From the top edge at 35 the centres are 35 - 5 = 30, 20 - 15 = 5 and -35 + 10 = -25; c
    // counts at twice its height.
    m->alignItemsVerticallyWithPadding(5);
    // 10 + 5 + 30 + 5 + 20 = 70 high, top item at the top.
    EXPECT_FLOAT_EQ(a->y(), 30);
    EXPECT_FLOAT_EQ(b->y(), 5);
    EXPECT_FLOAT_EQ(c->y(), -25);
    for (MenuItem* it : m->items()) EXPECT_FLOAT_EQ(it->x(), 0);
}

TEST_F(MenuTest, ItemImagesAreChildrenCentredInTheItemsBox) {
    Sprite* normal = picture(50, 30);
    Sprite* disabled = picture(40, 20);
    auto* it = MenuItemSprite::create(normal, normal, disabled, nullptr);
    EXPECT_EQ(it->contentSize(), Size(50, 30));
    EXPECT_EQ(it->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(it->childCount(), 2u); // one sprite serves as normal and selected image
    EXPECT_EQ(normal->parent(), it);
    EXPECT_EQ(normal->position(), Vec2(25, 15));
    EXPECT_EQ(disabled->position(), Vec2(25, 15));
    EXPECT_TRUE(normal->isVisible());
    // Normal and selected are the same sprite here, so showing the selected image must not hide
    // the normal one.
    it->selected();
    EXPECT_TRUE(normal->isVisible());
    it->unselected();
    it->setEnabled(false);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(disabled->isVisible());
    it->setEnabled(true);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(disabled->isVisible());
}

TEST_F(MenuTest, ReplacingTheNormalImageWhileItShows) {
    Menu* m = oneButton();
    Node* oldNormal = item->normalImage();
    m->setOpacity(0); // the way a faded button gets a new picture
    Sprite* grey = picture(30, 30, "grey.png");
    item->setNormalImage(grey);
    EXPECT_EQ(item->normalImage(), grey);
    EXPECT_EQ(oldNormal->parent(), nullptr);
    EXPECT_EQ(grey->parent(), item);
    EXPECT_EQ(item->contentSize(), Size(30, 30));
    EXPECT_EQ(grey->position(), Vec2(15, 15));
    EXPECT_TRUE(shows(grey));
    EXPECT_EQ(grey->opacity(), 0);
    m->setOpacity(255);
    EXPECT_EQ(grey->opacity(), 255);
    // The touch area is now the new picture's box.
    tap({114, 114});
    // The 30 x 30 box reaches 115 both ways, so y 114 is inside it, where the old 20-high box
    // stopped at 110.
    EXPECT_EQ(log, (Log{"ok activated"}));
}

TEST_F(MenuTest, TextItemsTakeTheirLabelsSize) {
    MenuItemFont* f = MenuItemFont::create("Play", "font.ttf", 20, nullptr);
    auto* label = dynamic_cast<LabelTTF*>(f->label());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent(), f);
    EXPECT_EQ(f->contentSize(), label->contentSize());
    // A new text changes the label's width, so the item must take the new size and move the label
    // back to its middle.
    f->setString("Play again");
    EXPECT_EQ(label->string(), "Play again");
    EXPECT_EQ(f->contentSize(), label->contentSize());
    EXPECT_FLOAT_EQ(label->x(), label->contentSize().width / 2);
    f->setOpacity(7);
    EXPECT_EQ(label->opacity(), 7);
}

TEST_F(MenuTest, AnItemRemovedWhilePressedEndsThePress) {
    Menu* m = oneButton();
    down({100, 100});
    // The menu must let go of its pressed item on this removal, or the move and release below
    // would reach one that no longer exists.
    m->removeChild(item);
    frames(2); // the item is gone
    move({101, 100});
    up({100, 100});
    EXPECT_TRUE(log.empty());
    m->addChild(button("other", 40, 20));
    tap({100, 100});
    EXPECT_EQ(log, (Log{"other activated"}));
}
