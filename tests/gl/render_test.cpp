// What the renderer puts where: exact fit, the node transform, flips, sheet frames, tint and
// opacity, z-order, visibility, clipping, the progress bar, layers and fades.
#include "GlTest.h"

#include "engine/widgets/ClipNode.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/ProgressTimer.h"

namespace ae::test {
namespace {

using RenderTest = GlTest;

Node* root() {
    Node* n = Node::create();
    n->setContentSize({480, 320});
    return n;
}

TEST_F(RenderTest, DesignSpaceIsStretchedOverTheWholeOutputEachAxisOnItsOwn) {
    // A colour layer on the left-bottom quarter, on outputs of the design's shape and of another.
    for (auto [w, h] : {std::pair{960, 640}, std::pair{800, 300}, std::pair{480, 320}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        canvas(w, h);
        Node* r = root();
        r->addChild(LayerColor::create({255, 0, 0, 255}, 240, 160));
        draw(r);
        EXPECT_EQ(pixel(1, h - 2), kRed);            // bottom-left corner
        EXPECT_EQ(pixel(w / 2 - 2, h / 2 + 2), kRed); // just inside the quarter's top-right corner
        EXPECT_EQ(pixel(w / 2 + 2, h / 2 + 2), kBlack);
        EXPECT_EQ(pixel(w / 2 - 2, h / 2 - 2), kBlack);
    }
}

TEST_F(RenderTest, SpriteIsPlacedByItsCentreAndTurnsClockwise) {
    canvas();
    Node* r = root();
    Sprite* s = sprite("kite.png", 100, 100);
    r->addChild(s);
    draw(r);
    // Upright: red on the left, green top right, blue bottom right, the mark top-left.
    expectColours({{85, 100, kRed}, {110, 105, kGreen}, {110, 95, kBlue}, {82, 108, kWhite}, {125, 100, kBlack}});

    // A quarter turn clockwise: the left half goes to the top, the top edge to the right.
    s->setRotation(90);
    draw(r);
    expectColours({{100, 115, kRed}, {95, 90, kBlue}, {105, 90, kGreen}, {108, 118, kWhite}});
}

TEST_F(RenderTest, FlipsMirrorThePictureButNotTheChildren) {
    canvas();
    Node* r = root();
    Sprite* s = sprite("kite.png", 100, 100);
    Sprite* child = sprite("kite.png", 0, 0); // its centre on the parent's bottom-left corner
    child->setScale(0.25f);
    s->addChild(child);
    r->addChild(s);

    s->setFlipX(true);
    draw(r);
    expectColours({{115, 100, kRed},
                   {90, 105, kGreen},
                   {90, 95, kBlue},
                   {118, 108, kWhite},
                   {79, 90, kRed, "the child stays at the parent's left edge, unmirrored"}});

    s->setFlipX(false);
    s->setFlipY(true);
    draw(r);
    expectColours({{110, 105, kBlue}, {110, 95, kGreen}, {84, 94, kWhite}});
}

TEST_F(RenderTest, RotatedAndTrimmedSheetFramesDrawLikeTheUprightPicture) {
    canvas();
    constexpr int kSide = 80; // design 60..140 both ways, one pixel a point
    auto picture = [&](const std::string& frame) {
        Node* r = root();
        r->addChild(sprite(frame, 100, 100));
        draw(r);
        std::vector<Rgb> out;
        for (int y = 60; y < 60 + kSide; ++y)
            for (int x = 60; x < 60 + kSide; ++x) out.push_back(pixel(x, 320 - y));
        return out;
    };
    const auto upright = picture("kite.png");
    const auto turned = picture("kite_r.png");
    // Where the upright picture is flat (a pixel like its four neighbours) the turned frame must
    // match exactly; on colour edges the two ways of sampling may pick the neighbouring texel.
    int compared = 0;
    for (int y = 1; y < kSide - 1; ++y)
        for (int x = 1; x < kSide - 1; ++x) {
            const auto i = static_cast<std::size_t>(y * kSide + x);
            const Rgb c = upright[i];
            if (!(upright[i - 1] == c && upright[i + 1] == c && upright[i - kSide] == c && upright[i + kSide] == c))
                continue;
            ++compared;
            ASSERT_EQ(turned[i], c) << "at design (" << 60 + x << ", " << 60 + y << ")";
        }
    EXPECT_GT(compared, kSide * kSide / 2);

    // The trimmed frame's content box is its 60 x 40 original; the picture sits 8 right and 6 up.
    Node* r = root();
    Sprite* t = sprite("kite_t.png", 100, 100);
    EXPECT_EQ(t->contentSize(), Size(60, 40));
    r->addChild(t);
    draw(r);
    expectColours({{93 - 0.5f, 106, kRed}, {90, 112, kWhite}, {130, 100, kBlack}, {121, 110, kGreen}});

    // Flipped, the offset mirrors with the picture.
    t->setFlipX(true);
    draw(r);
    expectColours({{110, 112, kWhite}, {79, 110, kGreen}});
}

TEST_F(RenderTest, TintAndOpacityAreTheNodesOwn) {
    canvas();
    Node* r = root();
    r->addChild(LayerColor::create({0, 0, 255, 255}, 480, 320));
    Sprite* tinted = sprite("kite.png", 100, 100);
    tinted->setColor({255, 255, 0}); // white turns yellow, green stays, red stays
    Sprite* faint = sprite("kite.png", 300, 100);
    faint->setOpacity(0);
    Sprite* child = sprite("kite.png", 20, 10); // over its faint parent's own box
    faint->addChild(child);
    r->addChild(tinted);
    r->addChild(faint);
    draw(r);
    expectColours({{82, 108, kYellow},
                   {110, 105, kGreen},
                   {115, 95, kBlack, "blue times yellow"},
                   {285, 100, kRed, "a child of a transparent parent still shows"}});

    child->setOpacity(128);
    draw(r);
    EXPECT_TRUE(near(at(285, 100), Rgb{128, 0, 127}, 3)) << at(285, 100);
}

TEST_F(RenderTest, MenuOpacityReachesItsItemImages) {
    canvas();
    Node* r = root();
    r->addChild(LayerColor::create({0, 0, 255, 255}, 480, 320));
    Sprite* normal = Sprite::createWithSpriteFrameName("kite.png");
    auto* item = MenuItemSprite::create(normal, nullptr, nullptr, {});
    item->setPosition(100, 100);
    Menu* menu = Menu::create({item});
    menu->setPosition(0, 0);
    r->addChild(menu);
    menu->setOpacity(0);
    draw(r);
    EXPECT_EQ(at(85, 100), kBlue);
    menu->setOpacity(255);
    draw(r);
    EXPECT_EQ(at(85, 100), kRed);
}

TEST_F(RenderTest, ChildrenDrawByZWithNegativeZBehindTheParent) {
    canvas();
    Node* r = root();
    Sprite* parent = sprite("kite.png", 100, 100);
    auto* behind = LayerColor::create({0, 255, 255, 255}, 80, 40);
    behind->setPosition(-20, -10);
    auto* front = LayerColor::create({255, 0, 255, 255}, 10, 10);
    front->setPosition(15, 5);
    auto* under = LayerColor::create({255, 255, 255, 255}, 10, 10);
    under->setPosition(15, 5);
    parent->addChild(front, 1);
    parent->addChild(under, 1); // same z, later: on top of `front`
    parent->addChild(behind, -1);
    r->addChild(parent);
    draw(r);
    expectColours({{85, 100, kRed, "the parent covers its negative-z child"},
                   {70, 100, Rgb(0, 255, 255)},
                   {100, 100, kWhite, "equal z: the later child on top"}});

    parent->reorderChild(front, 1); // a fresh arrival draws last among its equals
    draw(r);
    EXPECT_EQ(at(100, 100), Rgb(255, 0, 255));
}

TEST_F(RenderTest, HiddenNodesHideTheirSubtree) {
    canvas();
    Node* r = root();
    Node* holder = Node::create();
    holder->addChild(sprite("kite.png", 100, 100));
    r->addChild(holder);
    holder->setVisible(false);
    draw(r);
    EXPECT_EQ(at(85, 100), kBlack);
    holder->setVisible(true);
    draw(r);
    EXPECT_EQ(at(85, 100), kRed);
}

TEST_F(RenderTest, ClipNodeCutsItsSubtreeToAFixedDesignRectangle) {
    canvas(960, 640);
    Node* r = root();
    ClipNode* clip = ClipNode::create(Rect(100, 100, 50, 50));
    clip->setPosition(30, 0); // the scissor does not move with the node
    auto* fill = LayerColor::create({255, 0, 0, 255}, 480, 320);
    fill->setPosition(-30, 0);
    clip->addChild(fill);
    r->addChild(clip);
    auto* after = LayerColor::create({0, 255, 0, 255}, 20, 20); // outside the clip: unclipped
    r->addChild(after);
    draw(r);
    expectColours({{101, 101, kRed}, {149, 149, kRed}, {99, 120, kBlack}, {151, 120, kBlack}, {120, 151, kBlack},
                   {10, 10, kGreen}});

    // Nested: the intersection.  Disjoint: nothing at all.
    ClipNode* inner = ClipNode::create(Rect(130, 130, 100, 100));
    auto* blue = LayerColor::create({0, 0, 255, 255}, 480, 320);
    inner->addChild(blue);
    clip->addChild(inner);
    draw(r);
    expectColours({{140, 140, kBlue}, {160, 160, kBlack}, {120, 120, kRed}});
    inner->setScissor(Rect(300, 300, 10, 10));
    draw(r);
    expectColours({{305, 305, kBlack}, {140, 140, kRed}});
}

TEST_F(RenderTest, ProgressBarShowsItsPercentageFromEitherEnd) {
    canvas(960, 640);
    Node* r = root();
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("bar.png"));
    bar->setPosition(100, 100); // 40 x 8 around its centre: x 80..120
    bar->setPercentage(25);
    r->addChild(bar);
    draw(r);
    expectColours({{81, 100, Rgb(0, 255, 255)}, {89, 100, Rgb(0, 255, 255)}, {91, 100, kBlack}});

    bar->setAnchor(ProgressTimer::Anchor::Right);
    bar->setPercentage(75);
    draw(r);
    expectColours({{89, 100, kBlack}, {91, 100, Rgb(0, 255, 255)}, {119, 100, Rgb(0, 120, 120)}});

    bar->setPercentage(0);
    draw(r);
    EXPECT_EQ(at(119, 100), kBlack);
}

TEST_F(RenderTest, GradientRunsFromStartAtTheBottomToEndAtTheTop) {
    canvas();
    Node* r = root();
    r->addChild(LayerGradient::create({255, 0, 0, 255}, {0, 0, 255, 255}));
    draw(r);
    EXPECT_TRUE(near(at(240, 1), kRed, 4)) << at(240, 1);
    EXPECT_TRUE(near(at(240, 319), kBlue, 4)) << at(240, 319);
    EXPECT_TRUE(near(at(240, 160), Rgb{128, 0, 128}, 4)) << at(240, 160);
}

TEST_F(RenderTest, LabelIsDrawnInItsBoxWithItsAlignmentAndColour) {
    canvas(960, 640);
    Node* r = root();
    LabelTTF* l = LabelTTF::create("IIIIIIII", "TestFont.ttf", 24, Size(200, 40), TextAlign::Left);
    l->setPosition(240, 160); // box x 140..340, y 140..180
    l->setColor({0, 255, 0});
    r->addChild(l);
    auto inkColumns = [&] {
        // The leftmost and rightmost design x with ink on the box's middle line.
        int first = -1, last = -1;
        for (int x = 0; x < 960; ++x) {
            if (pixel(x, 320).g > 128) {
                if (first < 0) first = x;
                last = x;
            }
        }
        return std::pair{first / 2.0f, last / 2.0f};
    };
    draw(r);
    auto [left, right] = inkColumns();
    EXPECT_GE(left, 140);
    EXPECT_LT(left, 150);
    EXPECT_EQ(pixel((static_cast<int>(left) + 1) * 2, 320).r, 0) << "drawn in the label's colour";

    l->setHorizontalAlignment(TextAlign::Right);
    draw(r);
    auto [left2, right2] = inkColumns();
    EXPECT_LE(right2, 340);
    EXPECT_GT(right2, 330);
    EXPECT_NEAR(right2 - left2, right - left, 1.0f);

    l->setHorizontalAlignment(TextAlign::Center);
    draw(r);
    auto [left3, right3] = inkColumns();
    EXPECT_NEAR((left3 + right3) / 2, 240, 2);

    // No file of that name: still drawn, with a fallback font.
    l->setFontName("NoSuchFont");
    draw(r);
    EXPECT_GE(inkColumns().first, 0);
}

TEST_F(RenderTest, FadeShowsTheOldSceneThenTheNewOneThroughTheColour) {
    canvas();
    auto& d = Director::instance();
    Scene* a = Scene::create();
    a->addChild(LayerColor::create({255, 0, 0, 255}));
    d.runWithScene(a);
    Headless::frames(1);
    Scene* b = Scene::create();
    b->addChild(LayerColor::create({0, 0, 255, 255}));
    d.replaceScene(TransitionFade::create(1.0, b, {255, 255, 255}));
    // Frame by frame through the 60-frame fade; draw as step (6) of each frame does.
    std::vector<Rgb> seen;
    d.setDrawHook([&] {
        drawDirector();
        seen.push_back(at(240, 160));
    });
    Headless::frames(61);
    d.setDrawHook({});
    ASSERT_EQ(seen.size(), 61u);
    EXPECT_TRUE(near(seen[0], kRed, 6)) << seen[0];
    EXPECT_TRUE(near(seen[15], Rgb{255, 128, 128}, 6)) << seen[15] << " a quarter through: half white";
    EXPECT_TRUE(near(seen[30], kWhite, 6)) << seen[30];
    EXPECT_TRUE(near(seen[45], Rgb{128, 128, 255}, 6)) << seen[45];
    EXPECT_TRUE(near(seen[60], kBlue, 6)) << seen[60];
    for (std::size_t i = 1; i < 30; ++i) EXPECT_GE(seen[i].g, seen[i - 1].g) << "frame " << i;
    for (std::size_t i = 31; i < 61; ++i) EXPECT_LE(seen[i].g, seen[i - 1].g) << "frame " << i;
}

TEST_F(RenderTest, PicturesPastTheEdgesAndOfNoSizeAreCutNotMisdrawn) {
    canvas(960, 640);
    Node* r = root();
    // Far outside, straddling the edges, turned across a corner, squashed to nothing; upright
    // frames and turned ones.  Only the kite on the bottom edge comes near the probes below.
    const struct {
        const char* frame;
        float x, y, rotation, scale;
    } poses[] = {{"kite.png", 240, -400, 0, 3},   {"kite.png", 240, 2000, 10, 1},   {"kite.png", -300, 160, 0, 20},
                 {"kite.png", 900, 160, 45, 6},   {"kite.png", 240, -5, 0, 4},      {"kite.png", -2, 300, 30, 3},
                 {"kite.png", 478, 318, 60, 5},   {"kite.png", 100, 100, 0, 0},     {"kite.png", 1e6f, 1e6f, 0, 1},
                 {"kite_r.png", -200, 100, 90, 5}, {"kite_r.png", 580, 50, 0, 6},   {"kite_r.png", 100, 330, 45, 4},
                 {"kite_r.png", 120, 100, 90, 0}, {"kite_t.png", 470, -10, 200, 3}};
    for (const auto& p : poses) {
        Sprite* s = sprite(p.frame, p.x, p.y);
        s->setRotation(p.rotation);
        s->setScale(p.scale);
        r->addChild(s);
    }
    draw(r);
    draw(r);
    // The kite straddling the bottom edge (x 160..320, y -45..35): its top shows, upright.
    expectColours({{200, 20, kRed}, {300, 30, kGreen}, {300, 2, kGreen}, {240, 40, kBlack}});
}

TEST_F(RenderTest, MissingPicturesDrawNothingAndTheRestStillDraws) {
    canvas();
    Node* r = root();
    Sprite* empty = Sprite::create();
    empty->setPosition(100, 100);
    r->addChild(empty);
    Sprite* gone = Sprite::createWithSpriteFrame(
        SpriteFrame::create(Texture::create("nowhere.png", {8, 8}), Rect(0, 0, 8, 8), false, {}, {8, 8}));
    gone->setPosition(50, 50);
    r->addChild(gone);
    r->addChild(sprite("kite.png", 200, 100));
    draw(r);
    draw(r);
    expectColours({{185, 100, kRed}, {50, 50, kBlack}});
}

} // namespace
} // namespace ae::test
