// Area 4's shot (and blast) table and its hazard table, each row probed at the edges of its box;
// the enemy shots' box that widens for good with the boss's first ground blast; the boss bar's
// scales; and what the tables leave out.
#include "tests/Classes/area4/Area4Test.h"
#include "tests/Classes/support/HitTableProbe.h"

#include "Classes/Area4Tables.h"
#include "engine/base/Ref.h"

namespace game::test {
namespace {

class Area4Tables : public Area4Test {};

// As the tables are written: a ground row's W1, Y, W, H or a flying row's A, B, W, H.
const Row kShotRows[] = {
    {"LandObstacle3", Rule::Land, 110, 185, 100, 95, 1},
    {"LandObstacle4", Rule::Land, 220, 185, 200, 140, 1},
    {"LandObstacle5", Rule::Land, 120, 185, 120, 160, 1},
    {"LandObstacle6", Rule::Land, 200, 185, 200, 110, 1},
    {"Box", Rule::Land, 70, 185, 80, 60, 1},
    {"BalloonObstacle1", Rule::Centred, 80, 90, 80, 90, 2},
    {"BalloonObstacle2", Rule::Centred, 140, 120, 140, 120, 2},
    {"BalloonObstacle3", Rule::Centred, 80, 130, 80, 130, 2},
    {"BalloonObstacle4", Rule::Centred, 140, 95, 140, 80, 2},
    {"MiniBoss4", Rule::Centred, 155, 130, 170, 130, 2},
    {"Boss4", Rule::Centred, 240, 160, 240, 160, 2},
};

std::vector<Row> hazardRows(float shot) {
    return {
        {"LandObstacle1", Rule::Land, 100, 185, 100, 160, 1},
        {"LandObstacle2", Rule::Land, 100, 185, 100, 150, 1},
        {"LandObstacle3", Rule::Land, 110, 185, 100, 95, 1},
        {"LandObstacle4", Rule::Land, 220, 185, 200, 140, 1},
        {"LandObstacle5", Rule::Land, 120, 185, 120, 160, 1},
        {"LandObstacle6", Rule::Land, 200, 185, 200, 110, 1},
        {"BalloonObstacle1", Rule::Centred, 80, 90, 80, 90, 2},
        {"BalloonObstacle2", Rule::Centred, 140, 120, 140, 120, 2},
        {"BalloonObstacle3", Rule::Centred, 80, 130, 80, 130, 2},
        {"BalloonObstacle4", Rule::Centred, 140, 95, 140, 80, 2},
        {"ObstacleProjectiles", Rule::Centred, shot, shot, shot, shot, 2},
    };
}

TEST_F(Area4Tables, EveryRowGivesItsBoxAndClass) {
    enterQuiet();
    // The mirror away from its rest, so that the ground rows' conversion counts.
    a->groundMirror->setPosition(214, 77);
    const AreaContent& c = a->content();
    const TableProbe probe(a, Terms::Hundredths);
    const struct {
        const char* name;
        const HitTable& table;
        std::vector<Row> rows;
    } tables[] = {{"shot", c.shotTable, {std::begin(kShotRows), std::end(kShotRows)}},
                  {"blast", c.blastTable, {std::begin(kShotRows), std::end(kShotRows)}},
                  {"hazard", c.hazardTable, hazardRows(22)},
                  {"hazard while the boss blasts", area4::blastingHazardTable(), hazardRows(200)}};
    for (const auto& t : tables) {
        for (const Row& r : t.rows) {
            SCOPED_TRACE(testing::Message() << t.name << " table, " << r.kind);
            const bool ground = r.rule == Rule::Land;
            Obstacles* o = place(r.kind, ground ? ae::Vec2{410, 150} : ae::Vec2{250, 190}, 0.8f, ground);
            probe.check(t.table, r, o);
            a->removeSprite(o);
        }
        // Kinds of other areas never touch anything here.
        for (const char* kind : {"LandObstacle7", "LandObstacle8", "Mine", "MiniBoss2", "Boss2", "FireThrower"}) {
            Obstacles* o = place(kind, {0, 0}, 1, false);
            EXPECT_EQ(a->touchingRow(t.table, o, {ae::Rect(0, 0, 480, 320)}), nullptr) << t.name << " " << kind;
            a->removeSprite(o);
        }
    }

    // The boss's wide strip: 200 s either side of it, from 15 s below to 35 s above.
    Obstacles* boss = place("Boss4", {240, 200}, 0.5f, false, 65);
    for (const auto& [p, touches] : {std::pair{ae::Vec2{140, 192.5f}, true}, std::pair{ae::Vec2{340, 217.5f}, true},
                                     std::pair{ae::Vec2{139.9f, 200}, false}, std::pair{ae::Vec2{320, 218}, false}})
        EXPECT_EQ(a->touchingRow(c.shotTable, boss, {ae::Rect(p.x, p.y, 0, 0)}) != nullptr, touches)
            << "(" << p.x << ", " << p.y << ")";

    // The roadside obstacles are never shot nor blasted; crates, the mini-boss and the boss never
    // hurt by touch.
    for (const char* kind : {"LandObstacle1", "LandObstacle2", "ObstacleProjectiles"}) {
        Obstacles* o = place(kind, {250, 190}, 1, false);
        EXPECT_EQ(AreaScene::hitRow(c.shotTable, o), nullptr) << kind;
        EXPECT_EQ(AreaScene::hitRow(c.blastTable, o), nullptr) << kind;
        a->removeSprite(o);
    }
    for (const char* kind : {"Box", "MiniBoss4", "Boss4"}) {
        Obstacles* o = place(kind, {250, 190}, 1, false);
        EXPECT_EQ(AreaScene::hitRow(c.hazardTable, o), nullptr) << kind;
        EXPECT_EQ(AreaScene::hitRow(area4::blastingHazardTable(), o), nullptr) << kind;
        a->removeSprite(o);
    }
}

TEST_F(Area4Tables, EnemyShotsTouchThroughTheBlastsWideBoxOnceTheBossHasFiredOne) {
    enterQuiet();
    a->balloonPose = 6;
    a->playerBalloon->setPosition(240, 160);
    // A ball at full size 60 points right of the basket's edge: out of reach of its own 22-point
    // box, inside a blast's 200-point one.
    const auto ballBeside = [&] {
        Obstacles* ball = place("ObstacleProjectiles", {240 + 40 + 60, 100}, 1, false);
        a->balloonHazards->addUnique(ball);
        return ball;
    };
    Obstacles* first = ballBeside();
    ae::RefPtr<Obstacles> keep(first);
    const int lives = a->lives;
    a->update(0);
    EXPECT_TRUE(listed(a->balloonHazards, first)) << "no touch in mode 1";
    frames(2);
    EXPECT_EQ(a->lives, lives);

    // Any enemy shot, whatever fired it, from the first ground blast on.
    a->shotHitMode = 2;
    a->update(0);
    EXPECT_FALSE(listed(a->balloonHazards, first));
    frames(2);
    EXPECT_EQ(a->lives, lives - 1);
    EXPECT_FALSE(onStage(first)) << "a touching shot goes";
}

TEST_F(Area4Tables, TheBossBarCountsTheMiniBossOutOf35AndTheBossOutOf65) {
    enterQuiet();
    a->balloonPose = 6;
    const struct {
        const char* kind;
        int before;
        float percent;
    } cases[] = {{"MiniBoss4", 36, 100}, {"MiniBoss4", 35, 97}, {"MiniBoss4", 18, 48}, {"MiniBoss4", 2, 2},
                 {"Boss4", 65, 98},      {"Boss4", 41, 61},     {"Boss4", 21, 30},     {"Boss4", 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " from " << c.before);
        Obstacles* target = place(c.kind, {240, 250}, 0.5f, false, c.before);
        a->shootables->addUnique(target);
        Obstacles* shot = place("BalloonProjectiles", {240, 250}, 0.5f, false);
        shot->hitSize = 20;
        a->playerShots->addUnique(shot);
        const int score = a->score;
        a->update(0);
        EXPECT_EQ(target->hitPoints, c.before - 1);
        EXPECT_FLOAT_EQ(a->bossBar->percentage(), c.percent);
        EXPECT_EQ(a->score, score + 100);
        EXPECT_FALSE(listed(a->shootables, target));
        a->removeSprite(shot);
        a->removeSprite(target);
        frames(1);
    }
}

} // namespace
} // namespace game::test
