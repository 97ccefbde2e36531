// The widgets used the way the area scene's HUD, power-up buttons, pause panel and boss bar use them.
#include "WidgetTest.h"

using namespace ae;
using Log = std::vector<std::string>;

class HudTest : public test::WidgetTest {};

TEST_F(HudTest, ScoreLabelInARightAlignedBox) {
    LabelTTF* score = LabelTTF::create("0", "CaslonAntique.ttf", 29, Size(240, 50), TextAlign::Right);
    score->setColor({165, 133, 82});
    // The centre goes to (352, 287), so the 240 x 50 box starts at 352 - 120 = 232 and 287 - 25 =
    // 262.
    score->setPosition(352, 287);
    stage()->addChild(score, 5);
    EXPECT_EQ(score->contentSize(), Size(240, 50));
    EXPECT_EQ(score->boundingBox(), Rect(232, 262, 240, 50)); // placed by its centre
    score->setString("1234500");
    EXPECT_EQ(score->contentSize(), Size(240, 50)); // the box, whatever the text
    EXPECT_EQ(score->string(), "1234500");
    EXPECT_EQ(score->fontName(), "CaslonAntique.ttf");
    EXPECT_FLOAT_EQ(score->fontSize(), 29);
    EXPECT_EQ(score->horizontalAlignment(), TextAlign::Right);
    EXPECT_EQ(score->color(), (Color3B{165, 133, 82}));

    score->runAction(FadeOut::create(0.2));
    // At 60 frames a second the 0.2 s fade lasts 12 frames, so 13 take it past its end and the
    // opacity must be exactly 0.
    frames(13);
    EXPECT_EQ(score->opacity(), 0);
}

TEST_F(HudTest, UnboxedLabelsAreEstimatedFromSizeAndText) {
    struct Case {
        const char* text;
        float size;
        Size expected;
    };
    // The expected sizes come to 0.6 of the font size per character of the longest line, and 1.2
    // of it per line. At size 10, two lines of two and four characters are 4 x 6 = 24 wide and 2 x
    // 12 = 24 high.
    const Case cases[] = {
        {"3", 28, {16.8f, 33.6f}},
        {"", 28, {0, 33.6f}}, // an empty count keeps its line height
        {"120", 10, {18, 12}},
        {"ab\nabcd", 10, {24, 24}},
        {"\xC3\xA9t\xC3\xA9", 10, {18, 12}}, // three characters in five bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LabelTTF* l = LabelTTF::create(c.text, "CaslonAntique.ttf", c.size);
        EXPECT_FLOAT_EQ(l->contentSize().width, c.expected.width);
        EXPECT_FLOAT_EQ(l->contentSize().height, c.expected.height);
    }
    LabelTTF* l = LabelTTF::create("3", "f.ttf", 28);
    // Text and font size both bring a new measure at once, with no frame run in between: 2 x 16.8
    // = 33.6, then 2 x 6 = 12.
    l->setString("33");
    EXPECT_FLOAT_EQ(l->contentSize().width, 33.6f);
    l->setFontSize(10);
    EXPECT_FLOAT_EQ(l->contentSize().width, 12);
    l->setDimensions(Size(100, 0)); // a side of 0 fits the text
    EXPECT_EQ(l->contentSize(), Size(100, 12));
    l->setDimensions(Size());
    EXPECT_FLOAT_EQ(l->contentSize().width, 12);
}

TEST_F(HudTest, PowerUpButtonGreyedAtZeroCountTakesNoTouch) {
    // Count 3 and count 0 side by side, as the shield and missile buttons.
    auto makeButton = [&](const std::string& name, Vec2 at) {
        Sprite* frame = picture(48, 48, name + "_btn.png");
        auto* it = MenuItemSprite::create(frame, frame, [this, name](MenuItem* i) {
            log.push_back(name + " " + std::to_string(i->tag()));
        });
        // The tag is how the item is found again through its menu, and the callback logs it to
        // show which item it was handed.
        it->setTag(100);
        Menu* m = Menu::create({it});
        m->setPosition(at);
        stage()->addChild(m, 5);
        return m;
    };
    Menu* shield = makeButton("shield", {31, 140});
    Menu* missile = makeButton("missile", {31, 85});
    // The probe declines what it is offered, so a touch leaves a began in the log but no ended. At
    // priority 0 it comes after the menus' -128, so an entry means that no menu claimed the touch.
    probe("scene", 0, false, false);

    missile->setEnabled(false);
    auto* missileItem = static_cast<MenuItemSprite*>(missile->getChildByTag(100));
    Sprite* grey = picture(48, 48, "powermissile2_btn.png");
    missileItem->setNormalImage(grey);
    EXPECT_TRUE(shows(grey));
    EXPECT_FALSE(missile->isEnabled());

    // The greyed missile button lies under this tap, but its menu is off, so the touch goes
    // through to the scene.
    tap({31, 85});
    tap({54, 163}); // the shield's top-right corner
    tap({56, 140}); // just right of it
    EXPECT_EQ(log, (Log{"scene began", "shield 100", "scene began"}));
    // The rectangle is in the menu's space: a 48 x 48 item centred on the origin spans -24 to 24.
    // In the world the shield's right edge is at 31 + 24 = 55, between the taps at 54 and 56.
    EXPECT_EQ(shield->items().front()->rect(), Rect(-24, -24, 48, 48));
}

TEST_F(HudTest, FadedPowerUpButtonGreyedFromItsCallbackStaysFaded) {
    Sprite* frame = picture(48, 48, "powershield_btn.png");
    // Both pointers are declared ahead of the callback because it captures them by reference and
    // reads them when the tap comes, after they have been assigned.
    MenuItemSprite* it = nullptr;
    Menu* menu = nullptr;
    it = MenuItemSprite::create(frame, frame, [&](MenuItem*) {
        // The last one spent: grey, touch off.
        menu->setEnabled(false);
        it->setNormalImage(picture(48, 48, "powershield2_btn.png"));
    });
    menu = Menu::create({it});
    menu->setPosition(31, 140);
    stage()->addChild(menu, 5);
    menu->runAction(FadeOut::create(0.2)); // the pause panel fades the HUD, buttons keep their touch
    frames(13);
    tap({31, 140});
    Node* grey = it->normalImage();
    EXPECT_NE(grey, frame);
    EXPECT_EQ(frame->parent(), it); // still the selected image
    EXPECT_TRUE(shows(grey));
    EXPECT_FALSE(shows(frame));
    // The new picture joined after the fade had ended, so it has to take over the faded opacity on
    // being added; otherwise it would appear at full strength on a faded HUD.
    EXPECT_EQ(grey->opacity(), 0);
    menu->runAction(FadeIn::create(0.2));
    frames(13);
    EXPECT_EQ(grey->opacity(), 255);
    EXPECT_EQ(frame->opacity(), 255);
}

TEST_F(HudTest, PausePanelMenuFollowsThePanelAsItDrops) {
    // Panel pieces 320 x 120 and 300 x 110; the menu sits at (0, 0) in the middle piece.
    Sprite* panel1 = picture(320, 120, "popup1_pause.png");
    panel1->setPosition(240, 500);
    stage()->addChild(panel1, 11);
    Sprite* panel2 = picture(300, 110, "popup2_pause.png");
    panel2->setPosition(panel1->contentSize().width / 2, 50);
    panel1->addChild(panel2, -1);
    MenuItemSprite* resume = button("resume", 80, 40);
    resume->setPosition(61.5f, 58);
    MenuItemSprite* replay = button("replay", 80, 40);
    replay->setPosition(146, 60);
    MenuItemSprite* exitItem = button("exit", 80, 40);
    exitItem->setPosition(239, 58);
    Menu* menu = Menu::create({resume, replay, exitItem});
    panel2->addChild(menu, 1);
    EXPECT_EQ(menu->position(), Vec2(0, 0));

    // Where resume rests once the panel is down: x 240 - 150 + 61.5, y 230 - 60 - 40 - 55 + 58.
    const Vec2 resumeDown{151.5f, 133};
    // The panel still waits at y 500, which puts resume at y 493, so the place where it will rest
    // is empty.
    tap(resumeDown);
    EXPECT_TRUE(log.empty());

    panel1->runAction(Ease::create(Ease::Kind::BounceOut, MoveTo::create(0.8, {240, 230})));
    // The middle piece waits 0.6 s and then moves for 0.6 s, so the whole drop takes 1.2 s, or 72
    // frames at 60 a second; after 80 both pieces are at rest.
    panel2->runAction(Sequence::create({Delay::create(0.6),
                                        Ease::create(Ease::Kind::BounceOut, MoveTo::create(0.6, {160, -40}))}));
    frames(80);
    EXPECT_EQ(resume->convertToWorldSpace({40, 20}), resumeDown);
    tap(resumeDown);
    // Offsets are from resume's centre. Half its box is 40 x 20, so (39, 19) is inside and (0, 21)
    // outside; replay lies 146 - 61.5 = 84.5 to the right and 2 up.
    tap(resumeDown + Vec2{39, 19});     // resume's top-right corner
    tap(resumeDown + Vec2{84.5f, 2});   // replay
    tap(resumeDown + Vec2{177.5f, 0});  // exit
    tap(resumeDown + Vec2{0, 21});      // above resume
    EXPECT_EQ(log, (Log{"resume activated", "resume activated", "replay activated", "exit activated"}));
}

TEST_F(HudTest, BossBarAnchoredAtItsRightEnd) {
    Sprite* frame = picture(200, 30, "lifebar_con.png");
    frame->setPosition(575, 298);
    stage()->addChild(frame, 5);
    Sprite* picture180 = picture(180, 14, "lifebar.png");
    ProgressTimer* bar = ProgressTimer::create(picture180);
    bar->setAnchor(ProgressTimer::Anchor::Right);
    bar->setPercentage(100);
    bar->setPosition(frame->contentSize().width / 2 - 8, frame->contentSize().height / 2 + 3.3f);
    frame->addChild(bar);
    EXPECT_EQ(bar->sprite(), picture180);
    EXPECT_EQ(bar->contentSize(), Size(180, 14));
    EXPECT_EQ(bar->visibleRect(), Rect(0, 0, 180, 14));
    // Placed by its centre inside the frame: the frame's corner (475, 283) plus (92, 18.3).
    const Vec2 centre = bar->convertToWorldSpace({90, 7});
    EXPECT_FLOAT_EQ(centre.x, 567);
    EXPECT_NEAR(centre.y, 301.3f, 1e-4);

    struct Case {
        float percent;
        ProgressTimer::Anchor end;
        Rect shown;
    };
    // The bar is 180 wide, so 25 percent shows 45, from x = 180 - 45 = 135 when anchored right and
    // from 0 when anchored left. An empty bar keeps its x at the anchored end, and 150 and -5 are
    // held to 100 and 0.
    const Case cases[] = {
        {25, ProgressTimer::Anchor::Right, Rect(135, 0, 45, 14)},
        {25, ProgressTimer::Anchor::Left, Rect(0, 0, 45, 14)},
        {0, ProgressTimer::Anchor::Right, Rect(180, 0, 0, 14)},
        {150, ProgressTimer::Anchor::Right, Rect(0, 0, 180, 14)},
        {-5, ProgressTimer::Anchor::Left, Rect(0, 0, 0, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        bar->setAnchor(c.end);
        bar->setPercentage(c.percent);
        EXPECT_EQ(bar->visibleRect(), c.shown);
        // The percentage that is read back is clamped as well, not just the rectangle.
        EXPECT_GE(bar->percentage(), 0);
        EXPECT_LE(bar->percentage(), 100);
    }
    bar->setVisible(false); // hidden while paused
    EXPECT_FALSE(bar->isVisibleInTree());
}
