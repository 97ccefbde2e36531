// The in-game piece factories: each returns its tree with the idle animations running.
#include "Classes/Balloon.h"
#include "Classes/Clouds.h"
#include "Classes/Fire.h"
#include "Classes/Keys.h"
#include "Classes/Pickups.h"
#include "Classes/PopUpResults.h"
#include "Classes/PopUps.h"
#include "Classes/PowerEffect.h"
#include "Classes/Smoke.h"
#include "tests/Classes/support/PieceTest.h"

#include <functional>
#include <optional>
#include <set>

namespace game::test {
namespace {

// One expected child of a piece.  `turn` degrees per `period` seconds, or no action when turn is 0.
struct Part {
    std::string frame;
    ae::Vec2 at;
    float scale = 1;
    int z = 0;
    // A positive turn is clockwise, and the sign decides which way the angle must grow.
    float turn = 0;
    float period = 2;
    // The value expected of a child that was given no tag.
    int tag = -1;
};

// Checks pieces built straight from their factories, without a game scene around them. Most checks
// go through expectParts(), which reads the fresh tree and then runs it on the stage.
class PiecesTest : public PieceTest {
protected:
    void SetUp() override {
        PieceTest::SetUp();
        // The sheets have to be loaded before a factory is called, as the pieces are built from
        // their frames.
        loadAreaSheets(1, 1);
    }

    // Checks the children in order, then that each turning part turns at its rate (a turn is two
    // equal rotate-by steps, so the angle grows linearly).
    void expectParts(ae::Sprite* root, const std::vector<Part>& parts) {
        ASSERT_EQ(root->childCount(), parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE("child " + std::to_string(i) + " " + parts[i].frame);
            const ae::Node* c = root->children()[i];
            EXPECT_EQ(frameOf(c), parts[i].frame);
            EXPECT_EQ(c->position(), parts[i].at);
            EXPECT_FLOAT_EQ(c->scale(), parts[i].scale);
            EXPECT_EQ(c->zOrder(), parts[i].z);
            EXPECT_EQ(c->tag(), parts[i].tag);
            EXPECT_EQ(c->runningActionCount(), parts[i].turn != 0 ? 1 : 0);
        }
        stage()->addChild(root);
        frames(16); // the first step counts no time: 15 frames of turning
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE("turn of child " + std::to_string(i) + " " + parts[i].frame);
            // 15 frames are 0.25 s, so -360 in 2 s gives -45 and -360 in 3 s gives -30. The angle
            // is not wrapped: +360 in 0.2 s gives 450. A part without a turn must still be at 0.
            EXPECT_NEAR(root->children()[i]->rotation(), parts[i].turn * 0.25f / parts[i].period, 1e-3);
        }
    }
};

TEST_F(PiecesTest, CloudCoverHasEightSwayingCloudsSharingOneAngle) {
    const ae::Vec2 places[8] = {{420, 70}, {420, 250}, {60, 250}, {60, 70}, {480, 160}, {240, 320}, {0, 160}, {240, 0}};
    std::set<float> angles;
    // The angle is drawn anew for a cover, so a dozen are made to see that it varies. With ten
    // whole values from 20 to 29, twelve equal draws in a row are next to impossible.
    for (int cover = 0; cover < 12; ++cover) {
        ae::Sprite* c = Clouds::clouds();
        EXPECT_EQ(frameOf(c), "game_bg1.png");
        EXPECT_EQ(c->opacity(), 0);
        ASSERT_EQ(c->childCount(), 8u);
        stage()->addChild(c);
        frames(31); // the first rotation (0.5 s) has just ended
        const float a = c->children()[0]->rotation();
        for (int i = 0; i < 8; ++i) {
            const ae::Node* cloud = c->children()[static_cast<std::size_t>(i)];
            EXPECT_EQ(frameOf(cloud), "clouds.png");
            EXPECT_EQ(cloud->tag(), i + 1);
            EXPECT_EQ(cloud->zOrder(), 1);
            EXPECT_EQ(cloud->position(), places[i]);
            // Odd tags sway clockwise first, even tags the other way, by the same angle.
            EXPECT_FLOAT_EQ(cloud->rotation(), i % 2 == 0 ? a : -a);
        }
        EXPECT_GE(a, 20);
        EXPECT_LE(a, 29);
        // The cast drops any fraction, so this holds only for a whole number of degrees.
        EXPECT_EQ(a, static_cast<float>(static_cast<int>(a)));
        frames(30); // and back
        EXPECT_NEAR(c->children()[0]->rotation(), 0, 1e-4);
        angles.insert(a);
        // Takes the cover off the stage, so the next round starts without it.
        c->removeFromParent();
    }
    EXPECT_GT(angles.size(), 1u) << "every cover draws its own angle";
}

TEST_F(PiecesTest, PausePanelPieces) {
    expectParts(PopUp1::popUp1(), {{"gear4.png", {248, 34}, 0.9f, 1, -360},
                                   {"gear5.png", {58, 46}, 1, 1, +360},
                                   {"chain.png", {4, 0}, 1, -1}});
    // Finds the panel as the last child of the stage, which works because expectParts() has just
    // added it there.
    EXPECT_EQ(frameOf(stage()->children().back()), "popup1_pause.png");
    expectParts(PopUp2::popUp2(), {{"chain.png", {15, -10}, 0.7f, -1},
                                   {"chain.png", {290, -20}, 0.6f, -1},
                                   {"gear3.png", {268, 5}, 1, -1, -360},
                                   {"gear3.png", {294, 5}, 0.6f, 1, +360},
                                   {"gear3.png", {33, 3}, 0.7f, -1, -360},
                                   {"gear3.png", {8, 102}, 0.8f, 1, +360}});
    EXPECT_EQ(frameOf(stage()->children().back()), "popup2_pause.png");
    expectParts(PopUp3::popUp3(), {{"gear4.png", {95, 32}, 1, 1, -360}});
    EXPECT_EQ(frameOf(stage()->children().back()), "popup3_pause.png");
}

TEST_F(PiecesTest, ResultPanelTakesItsLookFromTheStoredResult) {
    struct Case {
        std::optional<std::string> result; // nullopt: never written
        const char* title;
        bool mirrored;
    };
    // Two separate choices hang on the stored text: only "go" changes the title to game over, and
    // only "ac" mirrors the middle panel. An empty, missing or unknown result gives the
    // area-cleared title without mirroring.
    for (const Case& k : {Case{"go", "gameover.png", false}, Case{"ac", "areacleared.png", true},
                          Case{"", "areacleared.png", false}, Case{std::nullopt, "areacleared.png", false},
                          Case{"no", "areacleared.png", false}}) {
        SCOPED_TRACE(k.result.value_or("(unset)"));
        // Restarting comes first, then the sheets are loaded again for the new engine. The fresh
        // store removes the result of the previous case, which the unset case relies on.
        restartEngine();
        loadAreaSheets(1, 1);
        freshStore();
        // Leaves the key absent for nullopt, which is a different case from storing an empty
        // string. It must be written before the panels are made, since they choose their look
        // while being built.
        if (k.result) store().setString(keys::Result, *k.result);

        ae::Sprite* top = PopUpResult1::popup();
        const ae::Size s = top->contentSize();
        EXPECT_EQ(frameOf(top), "popup1_result.png");
        expectParts(top, {{k.title, {s.width / 2, s.height / 2}, 1, 1},
                          {"gear2.png", {s.width / 2 + 89.75f, s.height / 2 + 18.75f}, 1, 0, -360, 3},
                          {"chain.png", {4, 0}, 1, -1}});

        ae::Sprite* middle = PopUpResult2::popup();
        EXPECT_EQ(frameOf(middle), "popup2_result.png");
        EXPECT_EQ(middle->isFlipX(), k.mirrored);
        expectParts(middle, {{"chain.png", {15, 5}, 0.7f, -1},
                             {"chain.png", {290, 15}, 0.6f, -1},
                             {"gear3.png", {268, 30}, 1, -1, -360},
                             {"gear3.png", {294, 30}, 0.6f, -1, +360},
                             {"gear3.png", {33, 28}, 0.7f, -1, -360},
                             {"gear3.png", {8, 127}, 0.8f, -1, +360}});
        // Mirroring belongs to the panel picture alone; its chains and gears keep their own
        // orientation and the same places in both looks.
        for (const ae::Node* c : middle->children()) EXPECT_FALSE(static_cast<const ae::Sprite*>(c)->isFlipX());

        ae::Sprite* bottom = PopUpResult3::popup();
        EXPECT_EQ(frameOf(bottom), "popup3_result.png");
        expectParts(bottom, {{"gear4.png", {101, 38}, 1, -1, -360}, {"gradient.png", {104, 30}, 1, 1}});
    }
}

TEST_F(PiecesTest, SmokeAndFireLoopTheirFrames) {
    struct Case {
        std::function<ae::Sprite*()> make;
        std::string pattern;
        int count;
        int framesPerPicture;
    };
    // Smoke shows 9 pictures for 9 frames apiece, 81 frames or 1.35 s a loop; fire shows 6 for 6
    // frames, 36 frames or 0.6 s.
    for (const Case& k : {Case{Smoke::smoke, "smoke_fx%d.png", 9, 9}, Case{Fire::fire, "fire_fx%d.png", 6, 6}}) {
        SCOPED_TRACE(k.pattern);
        ae::Sprite* fx = k.make();
        EXPECT_EQ(fx->childCount(), 0u);
        EXPECT_EQ(fx->runningActionCount(), 1);
        stage()->addChild(fx);
        auto name = [&](int i) {
            char buf[64];
            std::snprintf(buf, sizeof buf, k.pattern.c_str(), i);
            return std::string(buf);
        };
        // The first picture is there before any frame has run, so the effect does not appear blank
        // when added.
        EXPECT_EQ(frameOf(fx), name(1));
        // Picture i shows from (i - 1) x delay after the first step, and the loop starts over.
        for (int cycle = 0; cycle < 2; ++cycle) {
            for (int i = 1; i <= k.count; ++i) {
                // The very first check needs a single frame, the step that counts no time. After
                // that a whole picture length passes between checks, including the step from the
                // last picture back to the first in the second cycle.
                frames(i == 1 && cycle == 0 ? 1 : k.framesPerPicture);
                EXPECT_EQ(frameOf(fx), name(i)) << "cycle " << cycle;
            }
        }
        fx->removeFromParent();
    }
}

TEST_F(PiecesTest, PickupsShareOneShapeAndDifferInTintAndIcon) {
    struct Case {
        std::function<ae::Sprite*()> make;
        ae::Color3B tint;
        const char* icon;
    };
    // The life pickup carries the weapon icon and the weapon pickup the life icon.
    for (const Case& k : {Case{LifeUp::lifeUp, {0, 225, 0}, "weaponup.png"},
                          Case{WeaponUp::weaponUp, {255, 227, 41}, "lifeup.png"},
                          Case{ShieldUp::shieldUp, {0, 255, 255}, "shieldup.png"},
                          Case{QCoin::qCoin, ae::colors::white, "qcoin.png"}}) {
        SCOPED_TRACE(k.icon);
        ae::Sprite* p = k.make();
        EXPECT_EQ(frameOf(p), "powerup.png");
        // The tint is set on the body only. The loop at the end makes sure that it does not colour
        // the icon or the gear, which stay white.
        EXPECT_EQ(p->color(), k.tint);
        const ae::Size s = p->contentSize();
        // The icon sits in the middle of the body and the gear 28 above it, turning once a second,
        // so it stands at 90 degrees when expectParts() reads it.
        expectParts(p, {{k.icon, {s.width / 2, s.height / 2}, 1, 10},
                        {"powergear.png", {s.width / 2, s.height / 2 + 28}, 1, 10, +360, 1}});
        for (const ae::Node* c : p->children()) EXPECT_EQ(c->color(), ae::colors::white);
    }
}

TEST_F(PiecesTest, PowerEffectGlowAndBurst) {
    ae::Sprite* glow = PowerEffect::object1();
    EXPECT_EQ(frameOf(glow), "powerup_fx1.png");
    EXPECT_EQ(glow->opacity(), 0);
    // The glow arrives invisible and without an action, so it stays unseen until its user changes
    // the opacity. The burst below is visible and already turning.
    EXPECT_EQ(glow->runningActionCount(), 0);
    EXPECT_EQ(glow->childCount(), 0u);

    ae::Sprite* burst = PowerEffect::object2();
    EXPECT_EQ(frameOf(burst), "powerup_fx2.png");
    EXPECT_EQ(burst->opacity(), 200);
    EXPECT_EQ(burst->childCount(), 0u);
    stage()->addChild(glow);
    stage()->addChild(burst);
    frames(16);
    // At one turn in 0.2 s, a quarter of a second gives 450 degrees, a turn and a quarter.
    EXPECT_NEAR(burst->rotation(), 360 * 0.25f / 0.2f, 1e-3);
}

TEST_F(PiecesTest, BalloonStartsUprightWithoutShieldOrDamage) {
    ae::Sprite* b = Balloon::balloon();
    EXPECT_EQ(frameOf(b), "balloon_6_1.png");
    const ae::Size s = b->contentSize();
    const float w = s.width, h = s.height;
    expectParts(b, {{"damage.png", {w / 2, h / 2}, 1, 2},
                    {"damage_6.png", {w / 2, h / 2}, 1, 3},
                    {"e.png", {w / 2, 10}, 0.52f, 5, +360, 0.2f},
                    {"weapon1_1_2.png", {w / 2, h / 2}, 1, 2, 0, 2, 1},
                    {"powershield1.png", {w / 2, h / 2 - 62}, 0, 10, +360, 2, 4},
                    {"powershield2.png", {w / 2, h / 2 - 62}, 0, 10, -360, 2, 4}});
    const auto& c = b->children();
    // The two damage pictures are switched off through visibility. The shields stay visible in
    // that sense but have scale 0 and opacity 0, so showing them takes a change of both values and
    // not of the flag.
    EXPECT_FALSE(c[0]->isVisible());
    EXPECT_FALSE(c[1]->isVisible());
    for (std::size_t i = 2; i < c.size(); ++i) EXPECT_TRUE(c[i]->isVisible());
    EXPECT_EQ(c[4]->opacity(), 0);
    EXPECT_EQ(c[5]->opacity(), 0);
    // Both shield halves carry tag 4, so they have to be fetched as a group; a lookup that returns
    // one child would miss the other. Tag 1 belongs to the weapon alone.
    EXPECT_EQ(b->childrenWithTag(4).size(), 2u);
    EXPECT_EQ(b->childrenWithTag(1).size(), 1u);
}

} // namespace
} // namespace game::test
