// Area 2's shot, hazard and blast tables, each row probed at the edges of the box it gives, and the
// rules' area-2 steps: what a crate and the roadside obstacles can take and do, the flames' depth,
// the flame as a hazard, and the fire thrower stopped with a boss that the blast destroys.
#include "tests/Classes/area2/Area2Test.h"
#include "tests/Classes/support/HitTableProbe.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"

namespace game::test {
namespace {

class Area2Tables : public Area2Test {};

// As the tables are written: a ground row's W1, Y, W, H or a flying row's A, B, W, H.
const Row kShotRows[] = {
    {"LandObstacle3", Rule::Land, 100, 180, 92, 165, 1},
    {"LandObstacle4", Rule::Land, 200, 180, 200, 165, 1},
    {"LandObstacle5", Rule::Land, 150, 185, 150, 290, 1},
    {"LandObstacle6", Rule::Land, 195, 180, 185, 120, 1},
    {"Box", Rule::Land, 80, 185, 80, 300, 1},
    {"BalloonObstacle1", Rule::Centred, 100, 90, 100, 90, 2},
    {"BalloonObstacle2", Rule::Centred, 120, 95, 120, 95, 2},
    {"BalloonObstacle3", Rule::Centred, 110, 95, 110, 95, 2},
    {"BalloonObstacle4", Rule::Centred, 123, 98, 123, 98, 2},
    {"MiniBoss2", Rule::Centred, 155, 130, 170, 130, 2},
    {"Boss2", Rule::Centred, 240, 160, 240, 160, 2},
};

const Row kHazardRows[] = {
    {"LandObstacle1", Rule::Land, 100, 185, 90, 140, 1},
    {"LandObstacle2", Rule::Land, 135, 185, 100, 90, 1},
    {"LandObstacle3", Rule::Land, 158, 185, 158, 115, 1},
    {"LandObstacle4", Rule::Land, 130, 185, 150, 140, 1},
    {"LandObstacle5", Rule::Land, 230, 185, 220, 120, 1},
    {"LandObstacle6", Rule::Land, 230, 185, 220, 120, 1},
    {"BalloonObstacle1", Rule::Centred, 100, 90, 100, 90, 2},
    {"BalloonObstacle4", Rule::Centred, 123, 98, 123, 98, 2},
    {"ObstacleProjectiles", Rule::Centred, 22, 22, 22, 22, 2},
    {"FireThrower", Rule::Centred, 120, 120, 120, 120, 2},
};

// The blast table: the shot table with the roadside obstacles in front, on their hazard numbers.
std::vector<Row> blastRows() {
    std::vector<Row> rows = {{"LandObstacle1", Rule::Land, 100, 185, 90, 140, 1},
                             {"LandObstacle2", Rule::Land, 135, 185, 100, 90, 1}};
    rows.insert(rows.end(), std::begin(kShotRows), std::end(kShotRows));
    return rows;
}

TEST_F(Area2Tables, EveryRowGivesItsBoxAndClass) {
    enterQuiet();
    const AreaContent& c = a->content();
    const TableProbe probe(a, Terms::TimesScale);
    const struct {
        const char* name;
        const HitTable& table;
        std::vector<Row> rows;
    } tables[] = {{"shot", c.shotTable, {std::begin(kShotRows), std::end(kShotRows)}},
                  {"hazard", c.hazardTable, {std::begin(kHazardRows), std::end(kHazardRows)}},
                  {"blast", c.blastTable, blastRows()}};
    for (const auto& t : tables) {
        for (const Row& r : t.rows) {
            SCOPED_TRACE(testing::Message() << t.name << " table, " << r.kind);
            const bool ground = r.rule == Rule::Land;
            Obstacles* o = place(r.kind, ground ? ae::Vec2{410, 150} : ae::Vec2{250, 190}, 0.8f, ground);
            probe.check(t.table, r, o);
            a->removeSprite(o);
        }
        // Kinds that a table does not list never touch anything, not even at the origin.
        for (const char* kind : {"LandObstacle7", "Mine", "MiniBoss1", "Boss1", "BalloonProjectiles"}) {
            Obstacles* o = place(kind, {0, 0}, 1, false);
            EXPECT_EQ(AreaScene::hitRow(t.table, o), nullptr) << t.name << " " << kind;
            EXPECT_EQ(a->touchingRow(t.table, o, {ae::Rect(0, 0, 480, 320)}), nullptr) << t.name << " " << kind;
            a->removeSprite(o);
        }
    }

    // What each table leaves out: the roadside kinds are never shot, the crate, the climbing and
    // curving balloons and the bosses never hurt by touch, flames and shots are never blasted.
    for (const char* kind : {"LandObstacle1", "LandObstacle2", "FireThrower", "ObstacleProjectiles"}) {
        Obstacles* o = place(kind, {250, 190}, 1, false);
        EXPECT_EQ(AreaScene::hitRow(c.shotTable, o), nullptr) << kind;
        a->removeSprite(o);
    }
    for (const char* kind : {"Box", "BalloonObstacle2", "BalloonObstacle3", "MiniBoss2", "Boss2"}) {
        Obstacles* o = place(kind, {250, 190}, 1, false);
        EXPECT_EQ(AreaScene::hitRow(c.hazardTable, o), nullptr) << kind;
        a->removeSprite(o);
    }
    for (const char* kind : {"FireThrower", "ObstacleProjectiles"}) {
        Obstacles* o = place(kind, {250, 190}, 1, false);
        EXPECT_EQ(AreaScene::hitRow(c.blastTable, o), nullptr) << kind;
        a->removeSprite(o);
    }
}

TEST_F(Area2Tables, TheBossesLowerDeckAndTheMiniBossesOffCentreBox) {
    enterQuiet();
    const HitTable& shots = a->content().shotTable;
    Obstacles* boss = place("Boss2", {240, 200}, 0.5f, false, 65);
    // The deck: 400 × s wide, from 15 × s below the centre to 35 × s above.
    EXPECT_NE(a->touchingRow(shots, boss, {ae::Rect(240 - 100, 200 - 7.5f, 0, 0)}), nullptr);
    EXPECT_NE(a->touchingRow(shots, boss, {ae::Rect(240 + 100, 200 + 17.5f, 0, 0)}), nullptr);
    EXPECT_EQ(a->touchingRow(shots, boss, {ae::Rect(240 + 100.1f, 200, 0, 0)}), nullptr);
    EXPECT_EQ(a->touchingRow(shots, boss, {ae::Rect(240 + 90, 200 - 7.6f, 0, 0)}), nullptr);

    Obstacles* miniBoss = place("MiniBoss2", {300, 200}, 1, false, 30);
    EXPECT_NE(a->touchingRow(shots, miniBoss, {ae::Rect(300 - 77.5f, 200, 0, 0)}), nullptr);
    EXPECT_EQ(a->touchingRow(shots, miniBoss, {ae::Rect(300 - 77.6f, 200, 0, 0)}), nullptr);
    EXPECT_NE(a->touchingRow(shots, miniBoss, {ae::Rect(300 + 92.5f, 200, 0, 0)}), nullptr);
    EXPECT_EQ(a->touchingRow(shots, miniBoss, {ae::Rect(300 + 92.6f, 200, 0, 0)}), nullptr);
}

TEST_F(Area2Tables, ACrateIsBlastedIntoAWreckButNeverHurts) {
    enterQuiet();
    a->spawnSerial = 7; // past the first drops: a wreck leaves something
    Obstacles* box = place("Box", {431, 200}, 0.9f, true);
    box->dropSerial = 3;
    // Right on the balloon, in the hazard list: no touch counts, where an obstacle would hurt.
    a->balloonHazards->addUnique(box);
    const int lives = a->lives;
    a->update(0);
    frames(2);
    EXPECT_EQ(a->lives, lives);
    EXPECT_TRUE(listed(a->balloonHazards, box));
    Obstacles* control = place("LandObstacle3", box->position(), box->scale(), true);
    control->variant = 3;
    a->balloonHazards->addUnique(control);
    a->update(0);
    frames(2);
    EXPECT_EQ(a->lives, lives - 1) << "the place is on the balloon";
    a->balloonHazards->remove(box);

    // The blast takes it: its wreck and a coin.
    a->blastables->addUnique(box);
    a->blastBand->setPosition(240, a->playerBalloon->y() - 30);
    a->blastBand->stopAllActions();
    bool taken = false;
    for (int y = -100; y <= 400 && !taken; y += 10) {
        a->blastBand->setPosition(240, static_cast<float>(y));
        a->blastAllFunc(0);
        taken = box->hitPoints == 0;
    }
    ASSERT_TRUE(taken);
    frames(2);
    EXPECT_EQ(frameOf(box), "box_2.png");
    EXPECT_EQ(box->tag(), tagPickupCoin);
    EXPECT_TRUE(listed(a->pickups, box));
}

TEST_F(Area2Tables, RoadsideObstaclesFallOnlyToTheBlastAndLeaveACoin) {
    enterQuiet();
    a->spawnSerial = 5;
    a->nextDropSerial = 10;
    for (const char* kind : {"LandObstacle1", "LandObstacle2"}) {
        SCOPED_TRACE(kind);
        Obstacles* tree = place(kind, {431, 200}, 0.8f, true);
        tree->variant = kind[12] - '0';
        a->shootables->addUnique(tree);
        // A shot right on it: the shot table has no row for it.
        const ae::Vec2 m = a->groundMirror->position();
        const ae::Vec2 onScreen{tree->x() - (m.x - 50), tree->y() - (m.y - 25) - 80};
        Obstacles* shot = place("BalloonProjectiles", onScreen, 0.5f, false);
        shot->hitSize = 400;
        a->playerShots->addUnique(shot);
        a->update(0);
        EXPECT_EQ(tree->hitPoints, 1);
        Obstacles* control = place("LandObstacle3", tree->position(), tree->scale(), true);
        control->variant = 3;
        a->shootables->addUnique(control);
        a->update(0);
        EXPECT_EQ(control->hitPoints, 0) << "the shot is on the place";
        a->removeSprite(control);
        a->removeSprite(shot);

        a->blastables->addUnique(tree);
        bool taken = false;
        for (int y = -100; y <= 400 && !taken; y += 10) {
            a->blastBand->setPosition(240, static_cast<float>(y));
            a->blastAllFunc(0);
            taken = tree->hitPoints == 0;
        }
        ASSERT_TRUE(taken);
        frames(2);
        EXPECT_EQ(tree->tag(), tagPickupCoin) << "no serial: always a coin";
        a->removeSprite(tree);
    }
}

TEST_F(Area2Tables, FlamesSortByTheBossAndHurtUntilTheyAreGone) {
    enterQuiet();
    Obstacles* boss = place("Boss2", {240, 260}, 0.6f, false, 20);
    a->bossNode = boss;
    a->reorderChild(boss, -6);
    Obstacles* flame = place("FireThrower", {100, 300}, 0.45f, false);
    ae::RefPtr<ae::Node> keepFlame(flame);
    a->sceneNodes->addUnique(flame);
    Obstacles* other = place("BalloonObstacle3", {100, 300}, 0.45f, false);
    a->sceneNodes->addUnique(other);
    a->update(0);
    EXPECT_EQ(flame->zOrder(), -1) << "-6 + 4.5 = -1.5, truncated toward zero";
    EXPECT_EQ(other->zOrder(), static_cast<int>(10.0f * 0.45f - 12.0f));
    a->reorderChild(boss, -5);
    a->update(0);
    EXPECT_EQ(flame->zOrder(), 0);

    // A flame on the balloon is removed and costs a life.
    a->balloonHazards->addUnique(flame);
    flame->setPosition(a->playerBalloon->position());
    const int lives = a->lives;
    a->update(0);
    EXPECT_FALSE(listed(a->balloonHazards, flame));
    frames(2);
    EXPECT_FALSE(onStage(flame));
    EXPECT_EQ(a->lives, lives - 1);

    // After the boss's death flames do not hurt.
    Obstacles* late = place("FireThrower", a->playerBalloon->position(), 0.45f, false);
    a->balloonHazards->addUnique(late);
    a->gameStatus = "ac";
    a->update(0);
    frames(2);
    EXPECT_EQ(a->lives, lives - 1);
    EXPECT_TRUE(onStage(late));
}

TEST_F(Area2Tables, TheBlastsKillStopsAndHidesTheFireThrowerInTheSameFrame) {
    enterQuiet();
    a->addBoss();
    ASSERT_TRUE(a->bossNode);
    auto* boss = static_cast<Obstacles*>(a->bossNode.get());
    frames(stepOf(10.0));
    boss->hitPoints = 25;
    a->bossDamage(boss); // phase 3: the thrower
    frames(stepOf(2.5));
    ae::Node* thrower = a->bossFireThrower.get();
    ASSERT_NE(thrower, nullptr);
    EXPECT_TRUE(thrower->isVisible());
    EXPECT_GT(thrower->runningActionCount(), 0);

    boss->hitPoints = 1;
    bool killed = false;
    for (int y = -100; y <= 400 && !killed; y += 10) {
        a->blastBand->setPosition(240, static_cast<float>(y));
        a->blastAllFunc(0);
        killed = boss->hitPoints == 0;
    }
    ASSERT_TRUE(killed);
    EXPECT_FALSE(thrower->isVisible());
    EXPECT_EQ(thrower->runningActionCount(), 0);
    EXPECT_EQ(boss->runningActionCount(), 0) << "the crate and flame loops end with the boss";
    EXPECT_EQ(a->gameStatus, "ac");
}

} // namespace
} // namespace game::test
