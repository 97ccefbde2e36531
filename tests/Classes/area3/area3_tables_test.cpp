// Area 3's shot (and blast) and hazard tables, each row probed at the edges of the box it gives, the
// boss's two sets of boxes by its phase, the column beside the third roadside kind, and the rules'
// area-3 steps: the boss bar over 30 and 70 hit points and the boss that keeps its depth.
#include "tests/Classes/area3/Area3Test.h"
#include "tests/Classes/support/HitTableProbe.h"

namespace game::test {
namespace {

class Area3Tables : public Area3Test {};

// As the tables are written: a ground row's W1, Y, W, H or a flying row's A, B, W, H.
const Row kShotRows[] = {
    {"LandObstacle4", Rule::Land, 95, 185, 80, 180, 1},
    {"LandObstacle5", Rule::Land, 150, 185, 150, 140, 1},
    {"LandObstacle6", Rule::Land, 90, 185, 90, 200, 1},
    {"LandObstacle7", Rule::Land, 175, 185, 160, 180, 1},
    {"LandObstacle8", Rule::Land, 190, 185, 210, 180, 1},
    {"Box", Rule::Land, 70, 185, 80, 60, 1},
    {"BalloonObstacle1", Rule::Centred, 90, 80, 90, 80, 2},
    {"BalloonObstacle2", Rule::Centred, 140, 70, 140, 70, 2},
    {"BalloonObstacle3", Rule::Centred, 110, 95, 110, 95, 2},
    {"BalloonObstacle4", Rule::Centred, 123, 98, 123, 98, 2},
    {"MiniBoss3", Rule::Centred, 155, 130, 170, 130, 2},
};

const Row kHazardRows[] = {
    {"LandObstacle1", Rule::Land, 100, 185, 90, 130, 1},
    {"LandObstacle2", Rule::Land, 150, 185, 150, 130, 1},
    {"LandObstacle3", Rule::Land, -170, 150, 50, 230, 3},
    {"LandObstacle4", Rule::Land, 95, 185, 80, 180, 1},
    {"LandObstacle5", Rule::Land, 150, 185, 150, 140, 1},
    {"LandObstacle6", Rule::Land, 90, 185, 90, 200, 1},
    {"LandObstacle7", Rule::Land, 175, 185, 160, 180, 1},
    {"LandObstacle8", Rule::Land, 190, 185, 210, 180, 1},
    {"BalloonObstacle1", Rule::Centred, 90, 80, 90, 80, 2},
    {"BalloonObstacle2", Rule::Centred, 140, 70, 140, 70, 2},
    {"BalloonObstacle4", Rule::Centred, 123, 98, 123, 98, 2},
    {"ObstacleProjectiles", Rule::Centred, 22, 22, 22, 22, 2},
};

// A point probe.
ae::Rect at(float x, float y) {
    return {x, y, 0, 0};
}

TEST_F(Area3Tables, EveryRowGivesItsBoxAndClass) {
    enterQuiet();
    // Off the middle, so that the ground mirror's shift counts.
    a->groundMirror->setPosition(200, 70);
    const AreaContent& c = a->content();
    const TableProbe probe(a, Terms::Hundredths);
    const struct {
        const char* name;
        const HitTable& table;
        std::vector<Row> rows;
    } tables[] = {{"shot", c.shotTable, {std::begin(kShotRows), std::end(kShotRows)}},
                  {"blast", c.blastTable, {std::begin(kShotRows), std::end(kShotRows)}},
                  {"hazard", c.hazardTable, {std::begin(kHazardRows), std::end(kHazardRows)}}};
    for (const auto& t : tables) {
        for (const Row& r : t.rows) {
            SCOPED_TRACE(testing::Message() << t.name << " table, " << r.kind);
            const bool ground = r.rule == Rule::Land;
            Obstacles* o = place(r.kind, ground ? ae::Vec2{410, 150} : ae::Vec2{250, 190}, 0.8f, ground);
            probe.check(t.table, r, o);
            a->removeSprite(o);
        }
    }

    // What each table leaves out, even over the whole screen: shots and the blast never reach the
    // roadside kinds or the enemy shots; the crate, the aiming balloon and the bosses never hurt
    // by touch.
    const ae::Rect screen{-500, -500, 1500, 1500};
    const struct {
        const char* name;
        const HitTable& table;
        std::vector<const char*> kinds;
    } gaps[] = {
        {"shot", c.shotTable, {"LandObstacle1", "LandObstacle2", "LandObstacle3", "ObstacleProjectiles"}},
        {"blast", c.blastTable, {"LandObstacle1", "LandObstacle2", "LandObstacle3", "ObstacleProjectiles"}},
        {"hazard", c.hazardTable, {"Box", "BalloonObstacle3", "MiniBoss3", "Boss3"}}};
    for (const auto& g : gaps) {
        for (const char* kind : g.kinds) {
            for (const bool ground : {true, false}) {
                Obstacles* o = place(kind, {250, 190}, 1, ground);
                EXPECT_EQ(a->touchingRow(g.table, o, {screen}), nullptr) << g.name << " " << kind;
                a->removeSprite(o);
            }
        }
    }
    // Other areas' kinds have no row anywhere.
    for (const HitTable* table : {&c.shotTable, &c.hazardTable, &c.blastTable})
        for (const char* kind : {"Mine", "MiniBoss2", "Boss2", "FireThrower", "BalloonProjectiles"}) {
            Obstacles* o = place(kind, {250, 190}, 1, false);
            EXPECT_EQ(a->touchingRow(*table, o, {screen}), nullptr) << kind;
            a->removeSprite(o);
        }
}

TEST_F(Area3Tables, TheBossesBoxesFollowItsPhase) {
    enterQuiet();
    const HitTable& shots = a->content().shotTable;
    const float s = 0.95f;
    Obstacles* boss = place("Boss3", {270, 270}, s, false, 70);
    // Hull and gun deck: in the first phase the hull hangs lower and the deck to the right.
    const TableProbe probe(a, Terms::Hundredths);
    const struct {
        int phase;
        Row hull, deck;
    } phases[] = {
        {1, {"Boss3", Rule::Centred, 390, 240, 330, 110, 2}, {"Boss3", Rule::Centred, 50, 10, 250, 70, 2}},
        {2, {"Boss3", Rule::Centred, 390, 160, 330, 110, 2}, {"Boss3", Rule::Centred, 460, -40, 400, 70, 2}}};
    for (const auto& p : phases) {
        SCOPED_TRACE(testing::Message() << "phase " << p.phase);
        a->bossPhase = p.phase;
        for (const Row* box : {&p.hull, &p.deck}) {
            const ae::Rect r = probe.expected(*box, boss->position(), s);
            const float l = r.origin.x, b = r.origin.y, rt = l + r.size.width, tp = b + r.size.height;
            for (ae::Vec2 q : {ae::Vec2{l, b}, ae::Vec2{rt, tp}, ae::Vec2{l, tp}, ae::Vec2{rt, b}})
                EXPECT_NE(a->touchingRow(shots, boss, {at(q.x, q.y)}), nullptr) << q.x << ", " << q.y;
        }
    }
    // Written out: the first phase's hull reaches 120 s below the centre, the second's only 80 s;
    // the second's deck reaches 230 s to the left, the first's only 25 s.
    a->bossPhase = 1;
    EXPECT_NE(a->touchingRow(shots, boss, {at(270, 270 - 120 * s)}), nullptr);
    EXPECT_EQ(a->touchingRow(shots, boss, {at(270 - 200 * s, 270 + 50 * s)}), nullptr);
    a->bossPhase = 2;
    EXPECT_EQ(a->touchingRow(shots, boss, {at(270, 270 - 120 * s)}), nullptr);
    EXPECT_NE(a->touchingRow(shots, boss, {at(270 - 200 * s, 270 + 50 * s)}), nullptr);
    // Any phase but the first has the second phase's boxes; the blast uses the same.
    a->bossPhase = 3;
    EXPECT_NE(a->touchingRow(a->content().blastTable, boss, {at(270 - 200 * s, 270 + 50 * s)}), nullptr);
}

TEST_F(Area3Tables, TheThirdRoadsideKindHurtsThroughItsColumnAndStaysAsItIs) {
    enterQuiet();
    a->playerBalloon->setPosition(240, 160);
    a->groundMirror->setPosition(240, 80);
    const float s = 0.8f;
    // Its column: 50 s wide, 85 s right of its anchor, from 150 s below it up to 80 s above.
    // On screen a ground point (x, y) is (x - 190, y - 55).
    Obstacles* column = place("LandObstacle3", {0, 0}, s, true);
    column->variant = 3;
    const ae::Vec2 basketLeftBottom{240 - 30, 160 - 80};
    // Put the column's left edge on the basket's right edge: they touch.
    column->setPosition(basketLeftBottom.x + 70 - 85 * s + 190, basketLeftBottom.y + 150 * s + 55 - 100);
    a->balloonHazards->addUnique(column);
    const int lives = a->lives;
    a->update(0);
    EXPECT_FALSE(listed(a->balloonHazards, column)) << "it touched";
    frames(2);
    EXPECT_EQ(a->lives, lives - 1);
    EXPECT_TRUE(onStage(column));
    EXPECT_EQ(column->tag(), tagLive);
    EXPECT_EQ(frameOf(column), "") << "no wreck frame";
    EXPECT_EQ(column->runningActionCount(), 0) << "nothing queued on it";

    // A little further right it misses, though its picture would be on the balloon.
    Obstacles* beside = place("LandObstacle3", column->position() + ae::Vec2{0.1f, 0}, s, true);
    a->balloonHazards->addUnique(beside);
    a->update(0);
    EXPECT_TRUE(listed(a->balloonHazards, beside));
}

TEST_F(Area3Tables, TheBossBarCountsSeventyAndThirty) {
    enterQuiet();
    const struct {
        const char* kind;
        int before;
        float percent;
    } cases[] = {
        {"Boss3", 70, 98}, {"Boss3", 36, 50}, {"Boss3", 1, 0}, {"MiniBoss3", 30, 96}, {"MiniBoss3", 16, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.before);
        Obstacles* o = place(c.kind, {240, 250}, 0.5f, false, c.before);
        a->shootables->addUnique(o);
        Obstacles* shot = place("BalloonProjectiles", {240, 250}, 0.5f, false);
        shot->hitSize = 20;
        a->playerShots->addUnique(shot);
        a->update(0);
        EXPECT_EQ(o->hitPoints, c.before - 1);
        EXPECT_FLOAT_EQ(a->bossBar->percentage(), c.percent);
        a->removeSprite(shot);
        o->stopAllActions();
        a->removeSprite(o);
    }
}

TEST_F(Area3Tables, OnceHitTheBossKeepsItsDepthWhereOthersAreSorted) {
    enterQuiet();
    Obstacles* boss = place("Boss3", {270, 270}, 0.95f, false, 70);
    a->reorderChild(boss, -10);
    a->sceneNodes->addUnique(boss);
    Obstacles* mini = place("MiniBoss3", {100, 250}, 0.88f, false, 30);
    a->sceneNodes->addUnique(mini);
    boss->setTag(tagSpent);
    mini->setTag(tagSpent);
    a->update(0);
    EXPECT_EQ(boss->zOrder(), -10);
    EXPECT_EQ(mini->zOrder(), static_cast<int>(0.88f * 10 - 12)) << "-3";
}

} // namespace
} // namespace game::test
