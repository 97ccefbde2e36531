/*
 * Supplies area 1's rules as data: the boxes by which shots, touches and blasts find their
 * targets, and the steps that change the spawners as the wave count climbs. addRules writes them
 * into the content that Area1Scene builds once. Each wave step receives the running scene and
 * starts, speeds up or stops spawners by name. The spawners raise the count in turn and so bring
 * on the next step, until the last one calls the mini-boss.
 */
#include "Classes/Area1Tables.h"

#include "Classes/Area1Scene.h"
#include "Classes/AreaTables.h"
#include "Classes/Keys.h"
#include "engine/store/KeyValueStore.h"

namespace area1 {
namespace {

using tables::centred;
using tables::land;
using tables::row;

// What shots can hit: the numbered ground obstacles, the mine, the enemy balloons and the bosses.
HitTable shotTable() {
    // LandObstacle1 and LandObstacle2 have no row, in line with addObstacle, which makes only
    // variants 3 to 7 shootable.
    return {
        row({"LandObstacle3"}, land(158, 185, 158, 115), 1),
        row({"LandObstacle4"}, land(130, 185, 150, 140), 1),
        row({"LandObstacle5"}, land(230, 185, 220, 120), 1),
        row({"LandObstacle6"}, land(230, 185, 220, 120), 1),
        row({"LandObstacle7"}, land(95, 185, 95, 270), 1),
        row({"Mine"}, land(80, 185, 80, 45), 1),
        row({"BalloonObstacle1", "BalloonObstacle2", "BalloonObstacle3"}, centred(74, 128, 74, 128), 2),
        row({"BalloonObstacle4"}, centred(92, 131, 92, 131), 2),
        row({"MiniBoss1"}, centred(124, 140, 124, 140), 2),
        // The boss's wide lower deck is a second box.
        row({"Boss1"}, centred(240, 160, 240, 160), 2, centred(400, 30, 400, 50)),
    };
}

// What hurts the balloon by touching it.  A mine's blast reaches far higher than the mine itself.
HitTable hazardTable() {
    // BalloonObstacle3 and BalloonObstacle4 have no row here, and their spawners never turn them
    // into hazards.
    return {
        row({"LandObstacle1", "LandObstacle2"}, land(100, 185, 90, 140), 1),
        row({"LandObstacle3"}, land(158, 185, 158, 115), 1),
        row({"LandObstacle4"}, land(130, 185, 150, 140), 1),
        row({"LandObstacle5"}, land(230, 185, 220, 120), 1),
        row({"LandObstacle6"}, land(230, 185, 220, 120), 1),
        row({"LandObstacle7"}, land(95, 185, 95, 270), 1),
        row({"Mine"}, land(150, 185, 150, 320), 3),
        row({"BalloonObstacle1", "BalloonObstacle2"}, centred(74, 128, 74, 128), 2),
        row({"ObstacleProjectiles"}, centred(22, 22, 22, 22), 2),
    };
}

// The shot table, with the roadside obstacles in front: only the blast reaches them.
HitTable blastTable() {
    // These two boxes differ from the one the same kinds share in hazardTable, so a change there
    // does not carry over.
    HitTable table = {
        row({"LandObstacle1"}, land(158, 185, 158, 115), 1),
        row({"LandObstacle2"}, land(130, 185, 150, 140), 1),
    };
    // shotTable() returns a fresh table, so its rows can be moved out without touching the copy
    // kept in the content.
    for (HitRow& r : shotTable()) table.push_back(std::move(r));
    return table;
}

// The cast is unchecked, so these steps may run only on an Area1Scene, whose constructor takes
// this content.
Area1Scene& area(AreaScene& s) { return static_cast<Area1Scene&>(s); }

// The order matters, because each step relies on the spawners the earlier ones left running:
// addBalloonObstacle1 starts at 12, is restarted at 19, 26 and 33, and stops at 40.
std::vector<WaveStep> waveTable() {
    return {
        {4,
         [](AreaScene& s) {
             Area1Scene& a = area(s);
             // A key that was never stored reads as false, so a fresh install gets this page. The
             // page number is set at once, 4.5 s before tut runs.
             if (!ae::KeyValueStore::shared().getBool(keys::QcoinTutorial, false)) {
                 a.tutorialPage = 3;
                 a.callAfter(4.5, &AreaScene::tut);
             }
             a.unschedule("addTrees");
             a.startSpawner("addObstacle", &Area1Scene::addObstacle, 1.8f);
         }},
        {8, [](AreaScene& s) { area(s).restartSpawner("addObstacle", &Area1Scene::addObstacle, 1.6f); }},
        {12,
         [](AreaScene& s) {
             Area1Scene& a = area(s);
             // The pool grows to 5, 7, 9 and 11 at counts 12, 26, 40 and 54. The last three each
             // admit one more kind in addObstacle: LandObstacle5 at k = 6, LandObstacle6 at 8 and
             // LandObstacle7 at 10.
             a.obstaclePool = 5;
             a.restartSpawner("addObstacle", &Area1Scene::addObstacle, 1.4f);
             a.startSpawner("addBalloonObstacle1", &Area1Scene::addBalloonObstacle1, 1.75f);
         }},
        {19,
         [](AreaScene& s) {
             Area1Scene& a = area(s);
             a.balloonMix = 2;
             a.restartSpawner("addBalloonObstacle1", &Area1Scene::addBalloonObstacle1, 1.5f);
         }},
        {26,
         [](AreaScene& s) {
             Area1Scene& a = area(s);
             a.obstaclePool = 7;
             a.balloonMix = 3;
             a.restartSpawner("addObstacle", &Area1Scene::addObstacle, 1.2f);
             // Seven balloons at 1.25 s apart take the count from 26 to 33 in about 8.75 s.
             a.restartSpawner("addBalloonObstacle1", &Area1Scene::addBalloonObstacle1, 1.25f);
         }},
        {33, [](AreaScene& s) { area(s).restartSpawner("addBalloonObstacle1", &Area1Scene::addBalloonObstacle1, 1.0f); }},
        {40,
         [](AreaScene& s) {
             Area1Scene& a = area(s);
             a.obstaclePool = 9;
             a.restartSpawner("addObstacle", &Area1Scene::addObstacle, 1.0f);
             // Ground obstacles no longer count by now, so the next balloon spawner has to start
             // in the same step or the count would stand still.
             a.unschedule("addBalloonObstacle1");
             a.startSpawner("addBalloonObstacle2", &Area1Scene::addBalloonObstacle2, 2.0f);
         }},
        {47, [](AreaScene& s) { area(s).restartSpawner("addBalloonObstacle2", &Area1Scene::addBalloonObstacle2, 1.75f); }},
        {54,
         [](AreaScene& s) {
             Area1Scene& a = area(s);
             a.obstaclePool = 11;
             a.unschedule("addBalloonObstacle2");
             a.startSpawner("addBalloonObstacle3", &Area1Scene::addBalloonObstacle3, 2.0f);
         }},
        {61, [](AreaScene& s) { area(s).restartSpawner("addBalloonObstacle3", &Area1Scene::addBalloonObstacle3, 1.75f); }},
        {68,
         [](AreaScene& s) {
             Area1Scene& a = area(s);
             // Both spawners stop first, so nothing new joins the mini-boss, while objects already
             // launched fly on during the wait.
             a.unschedule("addObstacle");
             a.unschedule("addBalloonObstacle3");
             a.callAfter(3.0, &AreaScene::addMiniBoss);
         }},
    };
}

} // namespace

void addRules(AreaContent& c) {
    c.shotTable = shotTable();
    c.hazardTable = hazardTable();
    c.blastTable = blastTable();
    c.carrierBox = land(95, 135, 95, 115);
    c.waveTable = waveTable();
    // Each number is one above a step in waveTable, from 4 and 5 up to 61 and 62; the last step,
    // 68, has no partner. Move a step and its partner must move too.
    c.waveRearmCounts = {5, 9, 13, 20, 27, 34, 41, 48, 55, 62};
}

} // namespace area1
