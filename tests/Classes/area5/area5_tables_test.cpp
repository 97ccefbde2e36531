// Area 5's shot table (the blast's too) and hazard table, each row probed at the edges of the box
// the area gives it, written out as the area's numbers put it; and the per-frame rules' area-5
// steps: the raised box of the second balloon, the depth test, the boss bar's scales, the bullets'
// depth, and the kills of the mini-boss and the boss.
#include "tests/Classes/area5/Area5Test.h"

#include "Classes/Obstacles/Bosses.h"
#include "engine/audio/AudioEngine.h"

namespace game::test {
namespace {

class Area5Tables : public Area5Test {
protected:
    // A player shot with a square box of side `size` at its scale.
    Obstacles* shotAt(ae::Vec2 at, float scale, int size = 2) {
        Obstacles* shot = object("BalloonProjectiles");
        shot->hitSize = size;
        shot->setPosition(at);
        shot->setScale(scale);
        a->addChild(shot, 1, tagLive);
        a->playerShots->addUnique(shot);
        return shot;
    }
    // Out of the way of everything the tests place.
    void parkBalloon() { a->playerBalloon->setPosition(30, 300); }
};

// A box as the area writes it: offsets and sizes in points at full size, scaled by s; a ground box
// is then moved into screen space by the mirror.
struct Box {
    float left, bottom, width, height;
};

struct Row {
    const char* kind;
    bool ground;
    Box box;
    int hitClass;
    Box second{0, 0, 0, 0};
};

const Row kShotRows[] = {
    {"LandObstacle2", true, {-75, -185, 150, 160}, 1},
    {"LandObstacle3", true, {-70, -185, 130, 160}, 1},
    {"LandObstacle4", true, {-70, -185, 140, 160}, 1},
    {"LandObstacle5", true, {-60, -185, 120, 200}, 1},
    {"BalloonObstacle1", false, {-65, -85, 130, 170}, 2},
    {"BalloonObstacle2", false, {-45, 40, 90, 80}, 2}, // starts 40 above the anchor
    {"BalloonObstacle3", false, {-70, -47.5f, 140, 85}, 2},
    {"BalloonObstacle4", false, {-60, -50, 120, 100}, 2},
    {"MiniBoss5", false, {-100, -65, 200, 100}, 2},
    {"Boss5", false, {-120, -80, 240, 160}, 2, {-190, -90, 380, 50}},
};

const Row kHazardRows[] = {
    {"LandObstacle1", true, {-50, -185, 90, 160}, 1},
    {"LandObstacle2", true, {-75, -185, 93.75f, 95}, 1}, // up to 18.75 right of the anchor
    {"LandObstacle3", true, {-70, -185, 130, 160}, 1},
    {"LandObstacle4", true, {-70, -185, 140, 160}, 1},
    {"LandObstacle5", true, {-60, -185, 120, 200}, 1},
    {"BalloonObstacle1", false, {-65, -85, 76.470588f, 90}, 2}, // its lower left part
    {"ObstacleProjectiles", false, {-11, -11, 22, 22}, 2},
    {"FireThrower", false, {-10, -10, 20, 20}, 2},
};

TEST_F(Area5Tables, EveryRowGivesItsBoxAndClass) {
    enterQuiet();
    const AreaContent& c = a->content();
    // The mirror off its rest place, so that the ground boxes move with it.
    a->groundMirror->setPosition(230, 84);
    const ae::Vec2 m = a->groundMirror->position();
    const float s = 0.8f;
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
            const ae::Vec2 at = r.ground ? ae::Vec2{410, 150} : ae::Vec2{250, 190};
            Obstacles* o = place(r.kind, at, s, r.ground);
            const ae::Vec2 shift = r.ground ? ae::Vec2{m.x - 50, m.y - 25} : ae::Vec2{0, 0};
            for (const Box* b : {&r.box, &r.second}) {
                if (b->width == 0) continue;
                const float l = at.x + b->left * s - shift.x, bt = at.y + b->bottom * s - shift.y;
                const float rt = l + b->width * s, tp = bt + b->height * s;
                // The corners touch; just outside an edge does not (the boss's two boxes cover each
                // other's sides, so only the corners are probed there).
                for (ae::Vec2 p : {ae::Vec2{l, bt}, ae::Vec2{rt, bt}, ae::Vec2{l, tp}, ae::Vec2{rt, tp}}) {
                    const HitRow* row = a->touchingRow(t.table, o, {ae::Rect(p.x, p.y, 0, 0)});
                    ASSERT_NE(row, nullptr) << "at (" << p.x << ", " << p.y << ")";
                    EXPECT_EQ(row->hitClass, r.hitClass);
                }
                if (r.second.width != 0) continue;
                const float e = 0.01f, mx = (l + rt) / 2, my = (bt + tp) / 2;
                for (ae::Vec2 p : {ae::Vec2{l - e, my}, ae::Vec2{rt + e, my}, ae::Vec2{mx, bt - e}, ae::Vec2{mx, tp + e}})
                    EXPECT_EQ(a->touchingRow(t.table, o, {ae::Rect(p.x, p.y, 0, 0)}), nullptr)
                        << "at (" << p.x << ", " << p.y << ")";
            }
            a->removeSprite(o);
        }
    }
    // The boss's deck reaches wider and lower than its body, its body higher than the deck.
    Obstacles* boss = place("Boss5", {240, 200}, 1, false);
    EXPECT_NE(a->touchingRow(c.shotTable, boss, {ae::Rect(240 - 189, 200 - 89, 0, 0)}), nullptr);
    EXPECT_EQ(a->touchingRow(c.shotTable, boss, {ae::Rect(240 - 189, 200 - 39, 0, 0)}), nullptr);
    EXPECT_NE(a->touchingRow(c.shotTable, boss, {ae::Rect(240, 200 + 79, 0, 0)}), nullptr);
    a->removeSprite(boss);

    // What each table leaves out, even over the whole screen: the trees are never shot or blasted,
    // three of the balloons and the bosses never hurt by touch, enemy shots are never hit.
    const ae::Rect screen(0, 0, 480, 320);
    for (const char* kind : {"LandObstacle1", "FireThrower", "ObstacleProjectiles", "Box", "LandObstacle6"}) {
        Obstacles* o = place(kind, {0, 0}, 1, false);
        EXPECT_EQ(a->touchingRow(c.shotTable, o, {screen}), nullptr) << kind;
        EXPECT_EQ(a->touchingRow(c.blastTable, o, {screen}), nullptr) << kind;
        a->removeSprite(o);
    }
    for (const char* kind : {"BalloonObstacle2", "BalloonObstacle3", "BalloonObstacle4", "MiniBoss5", "Boss5", "Box"}) {
        Obstacles* o = place(kind, {240, 160}, 1, false);
        EXPECT_EQ(a->touchingRow(c.hazardTable, o, {screen}), nullptr) << kind;
        a->removeSprite(o);
    }
    // A wreck's pickup is taken through the frame's carrier box.
    EXPECT_EQ(c.carrierBox.rule, HitBox::Rule::Land);
    EXPECT_EQ((std::vector<float>{c.carrierBox.a, c.carrierBox.b, c.carrierBox.w, c.carrierBox.h}),
              (std::vector<float>{95, 135, 95, 115}));
}

TEST_F(Area5Tables, ShotsHitTheSecondBalloonOnlyAboveItsAnchorAndAtTheirOwnDepth) {
    enterQuiet();
    parkBalloon();
    struct Case {
        const char* kind;
        float objectScale, shotScale, dy; // the shot's height over the anchor, in points at scale 1
        bool hit;
    };
    const Case cases[] = {
        {"BalloonObstacle2", 1, 1, 38.9f, false}, // below its box
        {"BalloonObstacle2", 1, 1, 40.5f, true},  {"BalloonObstacle2", 1, 1, 122.5f, false},
        {"BalloonObstacle2", 1, 1, -20, false},   // the anchor itself is not in the box
        {"BalloonObstacle1", 1, 0.9f, 0, false},  // 0 against 1: another depth
        {"BalloonObstacle1", 1, 1.2f, 0, true},   {"BalloonObstacle1", 0.95f, 0.2f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.objectScale << ", shot " << c.shotScale << " at +"
                                        << c.dy);
        Obstacles* o = place(c.kind, {240, 150}, c.objectScale, false);
        a->shootables->addUnique(o);
        Obstacles* shot = shotAt({240, 150 + c.dy * c.objectScale}, c.shotScale);
        const int score = a->score;
        a->update(0);
        EXPECT_EQ(a->score, score + (c.hit ? 100 : 0));
        EXPECT_EQ(listed(a->shootables, o), !c.hit);
        a->removeSprite(o);
        a->removeSprite(shot);
    }

    // The blast band has no depth test.
    Obstacles* far = place("BalloonObstacle1", {240, 40}, 1, false);
    a->blastables->addUnique(far);
    a->blastBand->setPosition(240, 25);
    a->blastAllFunc(0);
    EXPECT_EQ(far->hitPoints, 0);
    EXPECT_FALSE(listed(a->blastables, far));
    EXPECT_EQ(a->lastHitPoint, ae::Vec2(240, 40));
}

TEST_F(Area5Tables, TheBossBarShowsWholePercentsOfFortyAndSeventy) {
    enterQuiet();
    parkBalloon();
    const struct {
        const char* kind;
        int after; // hit points after the hit
        float percent;
    } cases[] = {{"MiniBoss5", 39, 97}, {"MiniBoss5", 20, 50}, {"MiniBoss5", 1, 2},
                 {"Boss5", 69, 98},     {"Boss5", 35, 50},     {"Boss5", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.after);
        Obstacles* o = place(c.kind, {240, 200}, 1, false, c.after + 1);
        a->shootables->addUnique(o);
        Obstacles* shot = shotAt({240, 200}, 1);
        a->update(0);
        EXPECT_EQ(o->hitPoints, c.after);
        EXPECT_FLOAT_EQ(a->bossBar->percentage(), c.percent);
        EXPECT_EQ(o->tag(), tagSpent);
        a->removeSprite(shot);
        o->stopAllActions();
        a->removeSprite(o);
    }
}

TEST_F(Area5Tables, BulletsSortByTheBossAndAHitBossByItsScale) {
    enterQuiet();
    parkBalloon();
    Obstacles* boss = place("Boss5", {240, 210}, 0.65f, false, 70);
    a->reorderChild(boss, -6);
    a->bossNode = boss;
    a->sceneNodes->addUnique(boss);
    boss->setTag(tagExplosion);
    Obstacles* bullet = place("FireThrower", {240, 100}, 0.45f, false);
    Obstacles* shell = place("ObstacleProjectiles", {300, 100}, 0.45f, false);
    a->reorderChild(shell, 1);
    for (Obstacles* o : {bullet, shell}) a->sceneNodes->addUnique(o);
    ASSERT_EQ(boss->zOrder(), -6);
    a->update(0);
    EXPECT_EQ(bullet->zOrder(), -1) << "-6 + 4.5 truncated towards zero";
    EXPECT_EQ(shell->zOrder(), 1) << "enemy shells keep theirs";
    EXPECT_EQ(boss->zOrder(), -6) << "untouched while it carries the boss's tag";
    boss->setTag(tagSpent);
    a->update(0);
    EXPECT_EQ(boss->zOrder(), -5) << "once hit, the general rule: 6.5 - 12 truncated";
    EXPECT_EQ(bullet->zOrder(), 0) << "the bullets follow the boss's new depth: -5 + 4.5";
}

TEST_F(Area5Tables, KillingTheMiniBossGreysTheButtonsAndCallsTheBoss) {
    store().setInt(keys::PowerShield, 2);
    enterQuiet();
    parkBalloon();
    a->upgradeWeapon();
    Obstacles* mini = place("MiniBoss5", {300, 200}, 0.75f, false, 1);
    a->sceneNodes->addUnique(mini);
    a->shootables->addUnique(mini);
    a->blastables->addUnique(mini);
    ae::RefPtr<ae::Node> keep(mini);
    shotAt({300, 200}, 0.8f);
    a->update(0);
    EXPECT_EQ(mini->hitPoints, 0);
    EXPECT_FALSE(listed(a->blastables, mini)) << "out of reach at once";
    EXPECT_FALSE(ae::Scheduler::instance().isScheduled(a, "addProjectile"));
    EXPECT_FALSE(a->shieldMenu->isEnabled());
    frames(1);
    EXPECT_FALSE(onStage(mini)) << "removed at the start of the next frame";
    EXPECT_EQ(showing("explo_b1.png").size(), 1u) << "its hit explosion still plays";
    const long boss = stepsUntil([&] { return a->bossNode.get() != nullptr; }, 400);
    EXPECT_EQ(boss, stepOf(2.5) - 1);
    EXPECT_EQ(kindOf(a->bossNode.get()), "Boss5");
}

TEST_F(Area5Tables, KillingTheBossResetsItsPartsAndStartsTheDeathChain) {
    enterQuiet();
    parkBalloon();
    a->addBoss();
    Obstacles* boss = asObject(a->bossNode.get());
    ASSERT_NE(boss, nullptr);
    frames(stepOf(11.0));
    ASSERT_TRUE(listed(a->shootables, boss));
    // Phase 3 has just begun: the wings rise and would start the top's fire in 1.5 s.
    a->bossAction3Func();
    frames(30);
    ae::AudioEngine::instance().reset();
    boss->hitPoints = 1;
    shotAt(boss->position(), boss->scale());
    a->update(0);
    EXPECT_EQ(boss->hitPoints, 0);
    EXPECT_EQ(a->gameStatus, "ac");
    EXPECT_EQ(store().getString(keys::Result, ""), "ac");
    EXPECT_EQ(ae::AudioEngine::instance().currentMusic(), "WinBGMusic.mp3");
    EXPECT_FALSE(ae::AudioEngine::instance().isMusicLooping());
    EXPECT_EQ(boss->runningActionCount(), 0);
    EXPECT_TRUE(ae::Scheduler::instance().isScheduled(a, "bossExplosion"));
    frames(1);
    EXPECT_TRUE(showing("explo_b1.png").empty()) << "the fatal hit shows no hit explosion";
    for (int tag : {bossparts::kBoss5Wings, bossparts::kBoss5Top}) {
        for (ae::Node* part : boss->childrenWithTag(tag)) {
            EXPECT_EQ(frameOf(part), tag == bossparts::kBoss5Wings ? "boss5_w1.png" : "boss5_e1.png");
            EXPECT_EQ(part->runningActionCount(), 1) << "only its rest frame";
        }
    }
    // Neither the wings' rise nor a hit's return wakes the dead boss.
    frames(stepOf(1.5));
    EXPECT_EQ(boss->runningActionCount(), 0);
    EXPECT_FALSE(listed(a->shootables, boss));
    EXPECT_TRUE(showing("cannonball.png").empty());
}

} // namespace
} // namespace game::test
