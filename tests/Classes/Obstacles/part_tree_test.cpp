// The part trees of the mini-bosses and bosses, in the order they are added: frame, place (from the
// root's centre unless fixed), z, tag, flip, scale, rotation and opacity.  The boss scripts and the
// damage marks find these parts by tag.
#include "ObstacleTest.h"

#include "Classes/Obstacles/Bosses.h"
#include "Classes/Obstacles/MiniBosses.h"

#include <set>
#include <vector>

using obstacles_test::centreOf;
using obstacles_test::frameOf;
using obstacles_test::ObstacleTest;

namespace {

// Builds each mini-boss and boss and compares its children, one by one and in order, with a table
// of expected parts; later tests put the same objects on stage and sample their idle actions at
// chosen times. A part's position in its table row is also the index the idle tests use, so the
// order of adding is part of what is fixed here. The area's sheets have to be loaded before a
// factory is called. Times add up within a test: play() runs the first stretch and more()
// continues from there.
constexpr int U = -1; // untagged

// The first five members are given in braces in the table; the rest have defaults and are changed
// through the small helpers below, so a plain part stays a short entry.
struct Part {
    const char* frame;
    float dx, dy; // from the root's centre
    int z;
    int tag;
    bool flipX = false;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    int opacity = 255;
    bool fixed = false; // (dx, dy) is a point of the root, not an offset from its centre
};

// Like the other helpers it takes its part by value and returns the changed copy, so calls nest:
// turned(scaled({...}, 0.6f), -5) sets both scales and then the rotation.
Part scaled(Part p, float s) { p.scaleX = p.scaleY = s; return p; }
Part turned(Part p, float r) { p.rotation = r; return p; }
Part flipped(Part p) { p.flipX = true; return p; }
Part hidden(Part p) { p.opacity = 0; return p; }
Part fixedAt(Part p) { p.fixed = true; return p; }

struct TreeRow {
    const char* label;
    Obstacles* (*make)();
    int area;
    std::vector<Part> parts;
};

// GoogleTest finds this overload by its name and argument type and prints the label instead of the
// raw bytes of the row.
void PrintTo(const TreeRow& row, std::ostream* os) { *os << row.label; }

const char* kWing = "balloobstacle5_w1.png";

// Rows list parts in the order the factory adds them, not by z. Several parts may share a tag, as
// Boss3's tag 4 does, and then the order decides which one a lookup finds first.
std::vector<TreeRow> trees() {
    return {
        {"MiniBoss1", MiniBoss1::miniBoss, 1, {fixedAt({kWing, 67, 35, -1, 1})}},
        {"MiniBoss2", MiniBoss2::miniBoss, 2, {{kWing, 64, -86, 1, 1}, {kWing, 35, -80, -1, 1}}},
        {"MiniBoss3", MiniBoss3::miniBoss, 3,
         {turned({kWing, 24, -50, 1, 1}, -14), turned({"balloobstacle5_w2.png", 3, -48, -1, 1}, -14)}},
        {"MiniBoss4", MiniBoss4::miniBoss, 4,
         {turned({kWing, 0, 25, -1, 1}, -14), flipped({kWing, 0, 25, -1, 1}), {"obs_e1.png", 0, 72, 0, U},
          turned(scaled({"obs_e1.png", -93, 18, 0, U}, 0.6f), -5), turned(scaled({"obs_e1.png", 93, 18, 0, U}, 0.6f), 5)}},
        {"MiniBoss5", MiniBoss5::miniBoss, 5, {}},
        {"Boss1", Boss1::boss, 1,
         {{"boss1_e.png", -176, 7, 5, U}, {"boss1_e.png", 176, 7, 5, U}, {"boss1_w1.png", -72, 10, -2, 1},
          flipped({"boss1_w1.png", 72, 10, -2, 1}), {"boss1_t1.png", 0, 60, -3, 2}, {"boss1_c1.png", -16, -60, -1, 3},
          flipped({"boss1_c1.png", 16, -60, -1, 3}), scaled({"fireblust_1.png", -98, -140, -1, 5}, 1.3f),
          flipped(scaled({"fireblust_1.png", 100, -140, -1, 5}, 1.3f))}},
        {"Boss2", Boss2::boss, 2,
         {scaled({"boss2_e.png", -81, 75, 0, U}, 0.82f), scaled({"boss2_e.png", 84, 75, 0, U}, 0.82f),
          {"boss2_w1.png", -72, 20, -2, 1}, flipped({"boss2_w1.png", 72, 20, -2, 1}), {"boss2_f1.png", 0, 0, 1, 2},
          flipped({"boss2_ft.png", -2.5f, -11, 1, 3})}},
        {"Boss3", Boss3::boss, 3,
         {{"boss3_t.png", 0, 0, -1, 4}, {"boss3_b.png", 0, 0, -2, 1}, {"boss3_r.png", 0, -90, -2, 2},
          {"boss3_w.png", 0, 0, 0, 3}, {"boss3_g2.png", 61, -72, 0, 0}, {"boss3_g1.png", 39, -87, 0, 0},
          {"boss3_g3.png", 70, -105, 0, 0}, {"boss3_l.png", 85, -76, 0, 4},
          turned(scaled({"boss3_w1.png", 0, -115, 1, 10}, 0.8f), 5)}},
        {"Boss4", Boss4::boss, 4,
         {{"boss4_w.png", -145, -5, -3, 1}, turned({"boss4_r2.png", -80, -60, -1, 5}, 90),
          hidden({"boss4_f1.png", -80, -140, -2, 6}), flipped({"boss4_w.png", 145, -5, -3, 1}),
          flipped(turned({"boss4_r2.png", 80, -60, -1, 5}, -90)), flipped(hidden({"boss4_f1.png", 80, -140, -2, 6})),
          {"boss4_l.png", 0, -70, -3, 2}, {"boss4_g.png", 0, -20, 1, 3}}},
        {"Boss5", Boss5::boss, 5,
         {{"boss5_m1.png", 0, -85, 1, 1}, {"boss5_c1.png", 0, -60, -1, 2}, hidden({"boss5_w1.png", 0, 0, -1, 3}),
          hidden({"boss5_e1.png", 0, 110, 1, 4})}},
    };
}

class PartTrees : public ObstacleTest, public ::testing::WithParamInterface<TreeRow> {};

} // namespace

TEST_P(PartTrees, EveryPartInPlace) {
    const TreeRow& row = GetParam();
    loadArea(row.area);
    Obstacles* o = row.make();
    ASSERT_NE(o, nullptr);
    // Fatal on purpose: the loop indexes children() by table position, so both lists must have the
    // same length. MiniBoss5 has an empty row and passes with no children at all.
    ASSERT_EQ(o->childCount(), row.parts.size());
    for (std::size_t i = 0; i < row.parts.size(); ++i) {
        const Part& want = row.parts[i];
        SCOPED_TRACE("part " + std::to_string(i) + " " + want.frame);
        // Children are held as plain nodes, while flip is read from a Sprite. The cast also proves
        // that the part is a sprite.
        auto* got = dynamic_cast<ae::Sprite*>(o->children()[i]);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(frameOf(got), want.frame);
        // MiniBoss1's wing is the one fixed entry, expected at the point (67, 35) itself; other
        // offsets are turned into root coordinates by centreOf.
        EXPECT_EQ(got->position(), want.fixed ? ae::Vec2(want.dx, want.dy) : centreOf(o, want.dx, want.dy));
        EXPECT_EQ(got->zOrder(), want.z);
        EXPECT_EQ(got->tag(), want.tag);
        EXPECT_EQ(got->isFlipX(), want.flipX);
        EXPECT_FLOAT_EQ(got->scaleX(), want.scaleX);
        EXPECT_FLOAT_EQ(got->scaleY(), want.scaleY);
        EXPECT_FLOAT_EQ(got->rotation(), want.rotation);
        EXPECT_EQ(got->opacity(), want.opacity);
        // The trees are one level deep, so a part with children of its own would escape the table
        // and is refused here.
        EXPECT_EQ(got->childCount(), 0u);
    }
}

// The label becomes the last piece of the test's name. GoogleTest requires these names to be
// unique and made of letters, digits and underscores, which limits what a row may be called.
INSTANTIATE_TEST_SUITE_P(MiniBossesAndBosses, PartTrees, ::testing::ValuesIn(trees()),
                         [](const auto& info) { return std::string(info.param.label); });

// What the scripts look up: the first part of a tag and every part of it.
TEST_F(ObstacleTest, BossLookupsByTagFindTheNamedParts) {
    loadArea(3);
    Obstacles* boss3 = Boss3::boss();
    // Two Boss3 parts carry tag 4, the top at index 0 and the side at index 7. The lookup returns
    // the first one added, so swapping them in the factory would hand the script the wrong part.
    EXPECT_EQ(frameOf(boss3->getChildByTag(bossparts::kBoss3Top)), "boss3_t.png") << "the top comes before the side";
    EXPECT_EQ(boss3->childrenWithTag(4).size(), 2u);
    // Gears g2, g1 and g3, the parts tagged 0 in the table.
    EXPECT_EQ(boss3->childrenWithTag(bossparts::kBoss3Gear).size(), 3u);
    EXPECT_EQ(frameOf(boss3->getChildByTag(bossparts::kBoss3Splash)), "boss3_w1.png");
    loadArea(1);
    Obstacles* boss1 = Boss1::boss();
    EXPECT_EQ(boss1->childrenWithTag(bossparts::kBoss1Wing).size(), 2u);
    EXPECT_EQ(boss1->childrenWithTag(bossparts::kBoss1Cannon).size(), 2u);
    EXPECT_EQ(boss1->childrenWithTag(bossparts::kBoss1Fire).size(), 2u);
    EXPECT_EQ(frameOf(boss1->getChildByTag(bossparts::kBoss1Turret)), "boss1_t1.png");
}

// --- idle actions ---

namespace {

class IdleActions : public ObstacleTest {
protected:
    // Sheets first, then the factory, then the stage. A test that needs a second object makes it
    // afterwards, when the sheets are already in.
    Obstacles* staged(Obstacles* (*make)(), int area) {
        loadArea(area);
        Obstacles* o = make();
        onStage(o);
        return o;
    }
    // The index is the part's place in its table row; at() throws on a bad index instead of
    // reading past the end.
    static ae::Node* part(Obstacles* o, std::size_t i) { return o->children().at(i); }
};

} // namespace

TEST_F(IdleActions, Boss1PropsSpinWingsSwingAndFiresFlicker) {
    Obstacles* o = staged(Boss1::boss, 1);
    play(0.1);
    // Half a turn in 0.1 s, so a full turn takes 0.2 s. Both propellers turn the same way even
    // though they sit on opposite sides.
    EXPECT_FLOAT_EQ(part(o, 0)->rotation(), 180);
    EXPECT_FLOAT_EQ(part(o, 1)->rotation(), 180);
    EXPECT_EQ(frameOf(part(o, 7)), "fireblust_2.png");
    EXPECT_EQ(frameOf(part(o, 8)), "fireblust_2.png");
    more(0.1);
    EXPECT_FLOAT_EQ(part(o, 0)->rotation(), 360);
    EXPECT_EQ(frameOf(part(o, 7)), "fireblust_1.png");
    more(0.6); // 0.8 s: the wings reach their first angle
    EXPECT_FLOAT_EQ(part(o, 2)->rotation(), 10);
    EXPECT_FLOAT_EQ(part(o, 3)->rotation(), -10);
    // Now 1.6 s in: the left wing has gone from 10 back to -40, a 50 degree stroke in 0.8 s, and
    // the right wing mirrors it.
    more(0.8);
    EXPECT_FLOAT_EQ(part(o, 2)->rotation(), -40);
    EXPECT_FLOAT_EQ(part(o, 3)->rotation(), 40);
    more(0.8);
    EXPECT_FLOAT_EQ(part(o, 2)->rotation(), 10) << "and swing on";
    for (std::size_t i : {4u, 5u, 6u}) EXPECT_EQ(part(o, i)->runningActionCount(), 0) << "turret and cannons stay";
}

TEST_F(IdleActions, Boss2PropsSpinAndWingsSwing) {
    Obstacles* o = staged(Boss2::boss, 2);
    play(0.1);
    EXPECT_FLOAT_EQ(part(o, 0)->rotation(), 180);
    EXPECT_FLOAT_EQ(part(o, 1)->rotation(), 180);
    more(0.7);
    EXPECT_FLOAT_EQ(part(o, 2)->rotation(), 10);
    EXPECT_FLOAT_EQ(part(o, 3)->rotation(), -10);
    // Counts cannot be negative, so a sum of zero means that neither of the two front parts runs
    // an action.
    EXPECT_EQ(part(o, 4)->runningActionCount() + part(o, 5)->runningActionCount(), 0);
}

TEST_F(IdleActions, Boss3GearsTurnTheirWaysAndTheSplashBreathes) {
    Obstacles* o = staged(Boss3::boss, 3);
    play(0.8);
    EXPECT_FLOAT_EQ(part(o, 4)->rotation(), -180) << "gear 2 turns anticlockwise";
    EXPECT_FLOAT_EQ(part(o, 5)->rotation(), 180);
    EXPECT_FLOAT_EQ(part(o, 6)->rotation(), 180);
    // The splash keeps its width of 0.8 while its height drops to 0.2, then regains 0.8 at 1.6 s;
    // its tilt of 5 degrees is not touched.
    EXPECT_FLOAT_EQ(part(o, 8)->scaleX(), 0.8f);
    EXPECT_FLOAT_EQ(part(o, 8)->scaleY(), 0.2f);
    more(0.8);
    EXPECT_FLOAT_EQ(part(o, 4)->rotation(), -360);
    EXPECT_FLOAT_EQ(part(o, 8)->scaleY(), 0.8f);
    EXPECT_FLOAT_EQ(part(o, 8)->rotation(), 5);
}

TEST_F(IdleActions, Boss4RotorsAndFiresLoopWhileTheFiresStayInvisible) {
    Obstacles* o = staged(Boss4::boss, 4);
    play(0);
    // The factory builds the rotor with boss4_r2.png, as the table shows. Starting the loop, even
    // with no time passed, already swaps in the first picture.
    EXPECT_EQ(frameOf(part(o, 1)), "boss4_r1.png") << "the rotor's loop starts at its first frame";
    EXPECT_EQ(frameOf(part(o, 2)), "boss4_f1.png");
    // Sets ignore order and repeats, so over these 30 frames only the pictures used matter, not
    // when each one shows.
    std::set<std::string> rotor, fire;
    for (int f = 0; f < 30; ++f) {
        frames(1);
        rotor.insert(frameOf(part(o, 4)));
        fire.insert(frameOf(part(o, 5)));
    }
    EXPECT_EQ(rotor, (std::set<std::string>{"boss4_r1.png", "boss4_r2.png"}));
    EXPECT_EQ(fire, (std::set<std::string>{"boss4_f1.png", "boss4_f2.png", "boss4_f3.png"}));
    EXPECT_EQ(part(o, 2)->opacity(), 0);
    EXPECT_EQ(part(o, 5)->opacity(), 0);
    EXPECT_FLOAT_EQ(part(o, 1)->rotation(), 90);
}

TEST_F(IdleActions, Boss5AndMiniBoss5StandStill) {
    Obstacles* boss = staged(Boss5::boss, 5);
    // Made after staged() has loaded area 5, whose sheets both objects use.
    Obstacles* mini = MiniBoss5::miniBoss();
    onStage(mini);
    play(1);
    EXPECT_EQ(boss->runningActionCount(), 0);
    for (ae::Node* p : boss->children()) EXPECT_EQ(p->runningActionCount(), 0);
    EXPECT_EQ(mini->runningActionCount(), 0);
}

TEST_F(IdleActions, MiniBossWingsFlapAndSwing) {
    Obstacles* one = staged(MiniBoss1::miniBoss, 1);
    play(0.6);
    EXPECT_FLOAT_EQ(part(one, 0)->scaleX(), 0.6f);
    EXPECT_FLOAT_EQ(part(one, 0)->scaleY(), 1);
    more(0.6);
    EXPECT_FLOAT_EQ(part(one, 0)->scaleX(), 1);
}

TEST_F(IdleActions, MiniBoss2WingsFlapToTheirOwnSizes) {
    Obstacles* o = staged(MiniBoss2::miniBoss, 2);
    play(0.6);
    EXPECT_FLOAT_EQ(part(o, 0)->scaleX(), 0.5f);
    // This wing is built at scale 1 but opens again only to 0.8, so its first fold covers more
    // than the later ones.
    EXPECT_FLOAT_EQ(part(o, 1)->scaleX(), 0.4f);
    EXPECT_FLOAT_EQ(part(o, 1)->scaleY(), 0.8f);
    more(0.6);
    EXPECT_FLOAT_EQ(part(o, 0)->scaleX(), 1);
    EXPECT_FLOAT_EQ(part(o, 1)->scaleX(), 0.8f);
}

// The back wing folds in 0.8 s and opens in 0.6 s, so the two wings drift apart.
TEST_F(IdleActions, MiniBoss3BackWingOpensFaster) {
    Obstacles* o = staged(MiniBoss3::miniBoss, 3);
    play(0.8);
    EXPECT_FLOAT_EQ(part(o, 0)->scaleY(), 0.2f);
    EXPECT_FLOAT_EQ(part(o, 1)->scaleY(), 0.2f);
    // At 1.4 s the back wing has done 0.8 + 0.6 and stands open, while the front wing, with 0.8 s
    // each way, still has 0.2 s to go.
    more(0.6);
    EXPECT_FLOAT_EQ(part(o, 1)->scaleY(), 1);
    EXPECT_LT(part(o, 0)->scaleY(), 1);
    more(0.2);
    EXPECT_FLOAT_EQ(part(o, 0)->scaleY(), 1);
    EXPECT_LT(part(o, 1)->scaleY(), 1) << "the back wing is folding again";
}

TEST_F(IdleActions, MiniBoss4WingsSwingAndFlamesLoop) {
    Obstacles* o = staged(MiniBoss4::miniBoss, 4);
    play(0.8);
    // The wings start unevenly, at -14 and 0 degrees in the table, but the first stroke brings
    // them to mirrored angles and they stay mirrored after that.
    EXPECT_FLOAT_EQ(part(o, 0)->rotation(), 10);
    EXPECT_FLOAT_EQ(part(o, 1)->rotation(), -10);
    more(0.8);
    EXPECT_FLOAT_EQ(part(o, 0)->rotation(), -50);
    EXPECT_FLOAT_EQ(part(o, 1)->rotation(), 50);
    std::set<std::string> flame;
    // Six frames are 0.1 s, which is enough for all three flame pictures to appear.
    for (int f = 0; f < 6; ++f) {
        frames(1);
        flame.insert(frameOf(part(o, 3)));
    }
    EXPECT_EQ(flame, (std::set<std::string>{"obs_e1.png", "obs_e2.png", "obs_e3.png"}));
}
