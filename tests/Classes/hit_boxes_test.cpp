// The rectangle rules in single precision (in each area's order of terms), the depth rule, the depth
// orders, and area 1's three hit tables read through them.
#include "Classes/Area2Scene.h"
#include "Classes/Area3Scene.h"
#include "Classes/Area4Scene.h"
#include "Classes/Area5Scene.h"
#include "Classes/Obstacles/Obstacles.h"
#include "tests/Classes/support/AreaTest.h"

#include <cmath>
#include <functional>

namespace game::test {
namespace {

class HitBoxTest : public AreaTest {
protected:
    Area1Scene* scene() {
        Area1Scene* a = enter();
        // Nothing but the test moves anything.
        a->stopAllActions();
        a->unscheduleAllCallbacks();
        a->setAccelerometerEnabled(false);
        return a;
    }
    static Obstacles* at(Obstacles* o, ae::Vec2 p, float scale) {
        o->setPosition(p);
        o->setScale(scale);
        return o;
    }
    static void expectRect(const ae::Rect& got, const ae::Rect& want) {
        // Exact: these are the single-precision terms, not approximations of them.
        EXPECT_EQ(got.origin.x, want.origin.x);
        EXPECT_EQ(got.origin.y, want.origin.y);
        EXPECT_EQ(got.size.width, want.size.width);
        EXPECT_EQ(got.size.height, want.size.height);
    }
};

TEST_F(HitBoxTest, LandAndCentredRectanglesInSinglePrecision) {
    Area1Scene* a = scene();
    Obstacles* o = object("LandObstacle4");
    a->groundLayer->addChild(o);
    const HitBox land4{HitBox::Rule::Land, 130, 185, 150, 140};
    const HitBox boss{HitBox::Rule::Centred, 240, 160, 240, 160};
    const HitBox deck{HitBox::Rule::Centred, 400, 30, 400, 50};
    const struct {
        ae::Vec2 pos;
        float scale;
        ae::Vec2 mirror;
        HitBox box;
        bool land;
        ae::Rect want;
    } cases[] = {
        // (x - W1·s/2 - (mx - 50), y - Y·s - (my - 25), W·s, H·s): off centre when W1 differs from W.
        {{300, 300}, 1, {240, 80}, land4, true, {300 - 65 - 190, 300 - 185 - 55, 150, 140}},
        {{431, 130}, 0.1f, {240, 80}, land4, true,
         {431 - 130 * 0.1f / 2 - 190, 130 - 185 * 0.1f - 55, 150 * 0.1f, 140 * 0.1f}},
        // The mirror moves opposite to the ground: the rectangle follows it.
        {{350, 200}, 0.5f, {110, 78}, land4, true, {350 - 32.5f - 60, 200 - 92.5f - 53, 75, 70}},
        // A scale whose products round: every term is a float of its own.
        {{400.3f, 133.7f}, 0.3f, {370.1f, 82.2f}, land4, true,
         {400.3f - 130 * 0.3f / 2 - (370.1f - 50), 133.7f - 185 * 0.3f - (82.2f - 25), 150 * 0.3f, 140 * 0.3f}},
        // Centred: (x - A·s/2, y - B·s/2, W·s, H·s).
        {{240, 230}, 0.75f, {240, 80}, boss, false, {240 - 90, 230 - 60, 180, 120}},
        // The boss's deck: 400·s wide, from 15·s below its centre to 35·s above.
        {{240, 230}, 0.75f, {240, 80}, deck, false, {240 - 150, 230 - 11.25f, 300, 37.5f}},
        {{100, 50}, 0, {240, 80}, deck, false, {100, 50, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at (" << c.pos.x << ", " << c.pos.y << ") scale " << c.scale);
        at(o, c.pos, c.scale);
        a->groundMirror->setPosition(c.mirror);
        expectRect(c.land ? a->landRect(o, c.box) : a->centredRect(o, c.box), c.want);
    }
}

// Each area scales a row's numbers in the order its tables are written: value·s in areas 1 and 2,
// s·100·value/100 in areas 3 to 5 (area 5's two odd widths over 160 and 170).  The two orders part
// in the last bit for about a third of scales; at such a scale a point on the area's own edge must
// touch, which it does not by the other order.
TEST_F(HitBoxTest, EachAreaScalesItsNumbersInTheOrderOfItsTables) {
    struct Case {
        int area;
        std::function<AreaScene*()> enter;
        const char* kind;
        bool hazard; // else the shot table
        bool ground;
        float a, b, w, h;
        float over; // the divisor of the width
        bool hundredths;
    };
    const auto sceneOf = [this](int area, ae::Scene* (*make)()) {
        return [this, area, make] {
            restartEngine();
            store().setInt(keys::AreaPlayed, area);
            store().setBool(keys::QcoinTutorial, true);
            loadAreaSheets(area, 1, false);
            ae::Scene* scene = make();
            ae::Director::instance().runWithScene(scene);
            auto* s = static_cast<AreaScene*>(scene->children().at(0));
            s->stopAllActions();
            s->unscheduleAllCallbacks();
            return s;
        };
    };
    const Case cases[] = {
        {1, sceneOf(1, &Area1Scene::scene), "BalloonObstacle4", false, false, 92, 131, 92, 131, 100, false},
        {1, sceneOf(1, &Area1Scene::scene), "LandObstacle4", false, true, 130, 185, 150, 140, 100, false},
        {2, sceneOf(2, &Area2Scene::scene), "MiniBoss2", false, false, 155, 130, 170, 130, 100, false},
        {3, sceneOf(3, &Area3Scene::scene), "MiniBoss3", false, false, 155, 130, 170, 130, 100, true},
        {3, sceneOf(3, &Area3Scene::scene), "LandObstacle7", false, true, 175, 185, 160, 180, 100, true},
        {4, sceneOf(4, &Area4Scene::scene), "BalloonObstacle4", false, false, 140, 95, 140, 80, 100, true},
        {4, sceneOf(4, &Area4Scene::scene), "LandObstacle4", true, true, 220, 185, 200, 140, 100, true},
        {5, sceneOf(5, &Area5Scene::scene), "MiniBoss5", false, false, 200, 130, 200, 100, 100, true},
        {5, sceneOf(5, &Area5Scene::scene), "LandObstacle2", true, true, 150, 185, 150, 95, 160, true},
        {5, sceneOf(5, &Area5Scene::scene), "BalloonObstacle1", true, false, 130, 170, 130, 90, 170, true},
    };
    const ae::Vec2 pos{251.3f, 187.9f};
    const ae::Vec2 mirror{233.7f, 81.4f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " " << c.kind);
        AreaScene* a = c.enter();
        a->groundMirror->setPosition(mirror);
        const HitTable& table = c.hazard ? a->content().hazardTable : a->content().shotTable;
        const auto term = [&c](bool hundredths, float v, float s, float over = 100) {
            return hundredths ? s * 100 * v / over : v * 100 / over * s;
        };
        const auto box = [&](bool hundredths, float s) {
            const float w = term(hundredths, c.w, s, c.over), h = term(hundredths, c.h, s);
            if (c.ground)
                return ae::Rect(pos.x - term(hundredths, c.a, s) / 2 - (mirror.x - 50),
                                pos.y - term(hundredths, c.b, s) - (mirror.y - 25), w, h);
            return ae::Rect(pos.x - term(hundredths, c.a, s) / 2, pos.y - term(hundredths, c.b, s) / 2, w, h);
        };
        // A scale at which the area's own left edge lies left of the other order's, and one at
        // which its right edge lies right of it.
        float leftScale = 0, rightScale = 0;
        for (int i = 100; i <= 1000 && (leftScale == 0 || rightScale == 0); ++i) {
            const float s = static_cast<float>(i) / 1000;
            const ae::Rect own = box(c.hundredths, s), other = box(!c.hundredths, s);
            if (leftScale == 0 && own.minX() < other.minX()) leftScale = s;
            if (rightScale == 0 && own.maxX() > other.maxX()) rightScale = s;
        }
        ASSERT_NE(leftScale, 0);
        ASSERT_NE(rightScale, 0);

        Obstacles* o = object(c.kind);
        if (c.ground)
            a->groundLayer->addChild(o);
        else
            a->addChild(o);
        o->setPosition(pos);
        for (const bool leftEdge : {true, false}) {
            const float s = leftEdge ? leftScale : rightScale;
            SCOPED_TRACE(testing::Message() << (leftEdge ? "left" : "right") << " edge at scale " << s);
            o->setScale(s);
            const HitRow* row = AreaScene::hitRow(table, o);
            ASSERT_NE(row, nullptr);
            const ae::Rect want = box(c.hundredths, s);
            expectRect(c.ground ? a->landRect(o, row->box) : a->centredRect(o, row->box), want);
            const float edge = leftEdge ? want.minX() : want.maxX();
            const float beyond = std::nextafter(edge, leftEdge ? -1000.0f : 1000.0f);
            EXPECT_NE(a->touchingRow(table, o, {ae::Rect(edge, want.midY(), 0, 0)}), nullptr);
            EXPECT_EQ(a->touchingRow(table, o, {ae::Rect(beyond, want.midY(), 0, 0)}), nullptr);
        }
    }
}

TEST_F(HitBoxTest, ShotBalloonAndBandBoxes) {
    Area1Scene* a = scene();
    // A shot's square: side hitSize × its scale, centred on it.
    const struct {
        int hitSize;
        float scale;
        ae::Vec2 pos;
        ae::Rect want;
    } shots[] = {{25, 0.9f, {255, 146}, {255 - 11.25f, 146 - 11.25f, 22.5f, 22.5f}},
                 {120, 0.5f, {222, 119}, {192, 89, 60, 60}},
                 {80, 1, {271, 159}, {231, 119, 80, 80}},
                 {0, 1, {10, 20}, {10, 20, 0, 0}}};
    for (const auto& s : shots) {
        Obstacles* shot = object("BalloonProjectiles");
        shot->hitSize = s.hitSize;
        at(shot, s.pos, s.scale);
        a->addChild(shot);
        expectRect(a->shotRect(shot), s.want);
    }

    // The balloon's boxes, fixed whatever its turn or scale; the basket is not centred on it.
    a->playerBalloon->setPosition(200.5f, 150);
    a->playerBalloon->setRotation(20);
    a->playerBalloon->setScale(2);
    a->balloonPose = 5;
    a->update(0);
    expectRect(a->envelopeRect, {130.5f, 170, 140, 50});
    expectRect(a->basketRect, {170.5f, 70, 70, 100});

    // The band: 480 × 50 around its position, never scaled.
    a->blastBand->setScale(3);
    a->blastBand->setPosition(240, 25);
    expectRect(a->bandRect(), {0, 0, 480, 50});
    a->blastBand->setPosition(240, -480);
    expectRect(a->bandRect(), {0, -505, 480, 50});
}

// Shared edges and corners touch; a hair apart does not.  A kind without a row never touches,
// not even at the origin, where the empty rectangle would sit.
TEST_F(HitBoxTest, TouchingEdgesCountAndAKindWithoutARowNeverTouches) {
    Area1Scene* a = scene();
    const HitTable& shots = a->content().shotTable;
    // A balloon of kind 1 at (200, 200), scale 0.5: its box spans x 181.5-218.5, y 168-232.
    Obstacles* b = at(object("BalloonObstacle1"), {200, 200}, 0.5f);
    a->addChild(b);
    const float right = 218.5f, top = 232;
    const struct {
        const char* what;
        ae::Rect other;
        bool touches;
    } cases[] = {
        {"left edge on its right edge", {right, 190, 10, 10}, true},
        {"just right of it", {std::nextafter(right, 1000.0f), 190, 10, 10}, false},
        {"bottom edge on its top", {190, top, 10, 10}, true},
        {"just above it", {190, std::nextafter(top, 1000.0f), 10, 10}, false},
        {"corner on corner", {right, top, 5, 5}, true},
        {"a point on its edge", {181.5f, 200, 0, 0}, true},
        {"a point inside", {200, 200, 0, 0}, true},
        {"a point just outside", {std::nextafter(181.5f, 0.0f), 200, 0, 0}, false},
        {"containing it", {0, 0, 480, 320}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(a->touchingRow(shots, b, {c.other}) != nullptr, c.touches) << c.what;

    // An object at scale 0 is a point and is touched only there.
    at(b, {100, 100}, 0);
    EXPECT_NE(a->touchingRow(shots, b, {{90, 100, 10, 10}}), nullptr);
    EXPECT_EQ(a->touchingRow(shots, b, {{90, 101, 10, 10}}), nullptr);

    // No row: nothing touches it, whatever covers it or its empty rectangle at (0, 0).
    for (const char* kind : {"ObstacleProjectiles", "LandObstacle1", "Boss2", ""}) {
        Obstacles* stray = at(object(kind), {0, 0}, 0);
        a->addChild(stray);
        EXPECT_EQ(AreaScene::hitRow(shots, stray), nullptr) << kind;
        EXPECT_EQ(a->touchingRow(shots, stray, {{0, 0, 480, 50}, {-10, -10, 20, 20}}), nullptr) << kind;
    }
    // A node that is not a game object has no kind.
    ae::Sprite* plain = ae::Sprite::create();
    a->addChild(plain);
    EXPECT_EQ(a->touchingRow(shots, plain, {{-10, -10, 20, 20}}), nullptr);
}

TEST_F(HitBoxTest, TheBossIsTouchedThroughEitherOfItsBoxes) {
    Area1Scene* a = scene();
    Obstacles* boss = at(object("Boss1", 65, 2), {240, 230}, 1);
    a->addChild(boss);
    const HitTable& shots = a->content().shotTable;
    // Body: 120-360 × 150-310.  Deck: 40-440 × 215-265.
    EXPECT_NE(a->touchingRow(shots, boss, {{100, 220, 5, 5}}), nullptr) << "beside the body, on the deck";
    EXPECT_NE(a->touchingRow(shots, boss, {{250, 150, 5, 5}}), nullptr) << "under the deck, on the body";
    EXPECT_EQ(a->touchingRow(shots, boss, {{100, 205, 5, 5}}), nullptr) << "under the deck, beside the body";
    EXPECT_NE(a->touchingRow(shots, boss, {{440, 265, 1, 1}}), nullptr) << "the deck's far corner";
    // Either of the other side's boxes will do.
    EXPECT_NE(a->touchingRow(shots, boss, {{0, 0, 1, 1}, {300, 300, 1, 1}}), nullptr);
    // The mini-boss, which has no deck, is not touched there.
    Obstacles* mini = at(object("MiniBoss1", 30), {240, 230}, 1);
    a->addChild(mini);
    EXPECT_EQ(a->touchingRow(shots, mini, {{100, 220, 5, 5}}), nullptr);
}

// Area 1's tables read through the rules: which kinds each one knows, their classes, and the two
// kinds whose boxes differ by table.
TEST_F(HitBoxTest, AreaOneTables) {
    Area1Scene* a = scene();
    const AreaContent& c = a->content();
    struct Kind {
        const char* kind;
        int shot, hazard, blast; // class, or 0 for no row
    };
    const Kind kinds[] = {
        {"LandObstacle1", 0, 1, 1},    {"LandObstacle2", 0, 1, 1},    {"LandObstacle3", 1, 1, 1},
        {"LandObstacle4", 1, 1, 1},    {"LandObstacle5", 1, 1, 1},    {"LandObstacle6", 1, 1, 1},
        {"LandObstacle7", 1, 1, 1},    {"LandObstacle8", 0, 0, 0},    {"Mine", 1, 3, 1},
        {"Box", 0, 0, 0},              {"BalloonObstacle1", 2, 2, 2}, {"BalloonObstacle2", 2, 2, 2},
        {"BalloonObstacle3", 2, 0, 2}, {"BalloonObstacle4", 2, 0, 2}, {"MiniBoss1", 2, 0, 2},
        {"Boss1", 2, 0, 2},            {"ObstacleProjectiles", 0, 2, 0}, {"BalloonProjectiles", 0, 0, 0},
    };
    auto classIn = [&](const HitTable& table, Obstacles* o) {
        const HitRow* row = AreaScene::hitRow(table, o);
        return row ? row->hitClass : 0;
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        Obstacles* o = object(k.kind);
        a->addChild(o);
        EXPECT_EQ(classIn(c.shotTable, o), k.shot);
        EXPECT_EQ(classIn(c.hazardTable, o), k.hazard);
        EXPECT_EQ(classIn(c.blastTable, o), k.blast);
    }

    // At full scale a mine reaches 150 × 320 as a hazard but offers 80 × 45 to shots and the blast.
    Obstacles* mine = at(object("Mine"), {300, 300}, 1);
    a->groundLayer->addChild(mine);
    const ae::Rect shotBox = a->landRect(mine, AreaScene::hitRow(c.shotTable, mine)->box);
    const ae::Rect hazardBox = a->landRect(mine, AreaScene::hitRow(c.hazardTable, mine)->box);
    expectRect(shotBox, {70, 60, 80, 45});
    expectRect(hazardBox, {35, 60, 150, 320});
    expectRect(a->landRect(mine, AreaScene::hitRow(c.blastTable, mine)->box), shotBox);

    // The roadside kinds take the numbers of obstacles 3 and 4 for the blast.
    Obstacles* road1 = at(object("LandObstacle1"), {300, 300}, 1);
    Obstacles* tree3 = at(object("LandObstacle3"), {300, 300}, 1);
    a->groundLayer->addChild(road1);
    a->groundLayer->addChild(tree3);
    expectRect(a->landRect(road1, AreaScene::hitRow(c.blastTable, road1)->box),
               a->landRect(tree3, AreaScene::hitRow(c.shotTable, tree3)->box));
    expectRect(a->landRect(road1, AreaScene::hitRow(c.hazardTable, road1)->box), {300 - 50 - 190, 60, 90, 140});

    // A wreck carries its pickup in a box of its own.
    expectRect(a->landRect(tree3, c.carrierBox), {300 - 47.5f - 190, 300 - 135 - 55, 95, 115});
}

// Whole-number parts of the two scales, each truncated toward zero.
TEST_F(HitBoxTest, DepthRule) {
    const struct {
        float shot, object;
        bool match;
    } cases[] = {
        {0.99f, 0.1f, true},
        {1.0f, 0.95f, false},
        {std::nextafter(1.0f, 0.0f), 1.0f, false},
        {std::nextafter(1.0f, 0.0f), 0.0f, true},
        {1.0f, 1.99f, true},
        {2.0f, 1.99f, false},
        {0.0f, 0.5f, true},
        {1.5f, 1.0f, true},
    };
    for (const auto& c : cases) {
        ae::RefPtr<ae::Node> shot(ae::Node::create()), object(ae::Node::create());
        shot->setScale(c.shot);
        object->setScale(c.object);
        EXPECT_EQ(AreaScene::depthMatch(shot.get(), object.get()), c.match) << c.shot << " against " << c.object;
    }
}

// Both depth orders are single-precision terms truncated toward zero; at these scales the same
// terms in double would give another whole number.
TEST_F(HitBoxTest, DepthOrdersInSinglePrecision) {
    Area1Scene* a = scene();
    // The ground: trunc(10·s - 4) while negative, else trunc(100·s).
    const struct {
        float scale;
        int z;
    } ground[] = {{0, -4},     {0.1f, -3},  {0.2f, -2},  {0.29f, -1}, {0.3f, -1},  {0.31f, 31},
                  {0.35f, 35}, {0.4f, 40},  {0.5f, 50},  {0.7f, 70},  {0.9f, 90},  {0.95f, 95},
                  {1, 100},    {1.1f, 110}};
    std::vector<ae::Node*> nodes;
    for (const auto& g : ground) {
        ae::Sprite* n = ae::Sprite::create();
        n->setScale(g.scale);
        a->groundLayer->addChild(n, -4);
        nodes.push_back(n);
    }
    a->updateZOrder(0);
    for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->zOrder(), ground[i].z) << ground[i].scale;

    // The flying objects: trunc(10·s - 12), for game objects tagged 0 or 1 only, enemy shots and
    // the player's flames and lasers excepted.
    const struct {
        const char* kind;
        int tag;
        float scale;
        int z;
    } flying[] = {
        {"BalloonObstacle1", 1, 0.1f, -11}, {"BalloonObstacle1", 1, 0.3f, -9}, {"BalloonObstacle2", 0, 0.6f, -6},
        {"MiniBoss1", 1, 0.8f, -4},         {"Boss1", 0, 0.75f, -4},           {"BalloonProjectiles", 1, 1, -2},
        {"BalloonMissile", 1, 1.1f, -1},    {"BalloonObstacle4", 1, 1.2f, 0},  {"Boss1", 2, 0.75f, 7},
        {"ObstacleProjectiles", 1, 0.5f, 7}, {"BalloonFireThrower", 1, 0.5f, 7}, {"BalloonObstacle1", 2, 0.5f, 7},
    };
    std::vector<Obstacles*> objects;
    for (const auto& f : flying) {
        Obstacles* o = at(object(f.kind, 1, f.tag), {240, 160}, f.scale);
        a->addChild(o, 7);
        a->sceneNodes->addUnique(o);
        objects.push_back(o);
    }
    a->balloonPose = 6;
    a->update(0);
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->zOrder(), flying[i].z) << flying[i].kind << " tag " << flying[i].tag << " at " << flying[i].scale;
    // The scene's own layers are not game objects and keep their places.
    EXPECT_EQ(a->skyLayer->zOrder(), -23);
    EXPECT_EQ(a->groundLayer->zOrder(), -5);
}

} // namespace
} // namespace game::test
