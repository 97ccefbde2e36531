/*
 * Supplies area 2's rules as data: which boxes shots, touch and the blast test for each kind of
 * object, and what changes as the wave count rises. area2Content calls addRules once while
 * building its static content, and the tables are copied into it there. The wave steps act later
 * on the running scene, swapping its named spawners and widening obstaclePool, while those
 * spawners raise the count that leads to the next step.
 */
#include "Classes/Area2Tables.h"

#include "Classes/Area2Scene.h"
#include "Classes/AreaTables.h"

namespace area2 {
namespace {

using tables::centred;
using tables::land;
using tables::row;

// What shots can hit.  A ground obstacle is shot through one box and hurts through another.
HitTable shotTable() {
    // Kinds are matched by name, so a kind without a row here cannot be shot. A centred box with
    // equal pairs lies evenly about the middle: 100 by 90 reaches 50 to each side and 45 up and
    // down.
    return {
        row({"LandObstacle3"}, land(100, 180, 92, 165), 1),
        row({"LandObstacle4"}, land(200, 180, 200, 165), 1),
        row({"LandObstacle5"}, land(150, 185, 150, 290), 1),
        row({"LandObstacle6"}, land(195, 180, 185, 120), 1),
        row({"Box"}, land(80, 185, 80, 300), 1),
        row({"BalloonObstacle1"}, centred(100, 90, 100, 90), 2),
        row({"BalloonObstacle2"}, centred(120, 95, 120, 95), 2),
        row({"BalloonObstacle3"}, centred(110, 95, 110, 95), 2),
        row({"BalloonObstacle4"}, centred(123, 98, 123, 98), 2),
        // The mini-boss's box sits off centre: 77.5 left of it, 92.5 right at full scale.
        row({"MiniBoss2"}, centred(155, 130, 170, 130), 2),
        // The boss's wide lower deck is a second box.
        row({"Boss2"}, centred(240, 160, 240, 160), 2, centred(400, 30, 400, 50)),
    };
}

// What hurts the balloon by touching it: never the crates, the climbing and curving balloons or
// the bosses themselves (their shots and flames do).
HitTable hazardTable() {
    // These boxes are set apart from the shot boxes, so resizing LandObstacle3 for shots leaves
    // its touch box as it is. BalloonObstacle4 needs a row because it is a hazard until it becomes
    // shootable.
    return {
        row({"LandObstacle1"}, land(100, 185, 90, 140), 1),
        row({"LandObstacle2"}, land(135, 185, 100, 90), 1),
        row({"LandObstacle3"}, land(158, 185, 158, 115), 1),
        row({"LandObstacle4"}, land(130, 185, 150, 140), 1),
        row({"LandObstacle5"}, land(230, 185, 220, 120), 1),
        row({"LandObstacle6"}, land(230, 185, 220, 120), 1),
        row({"BalloonObstacle1"}, centred(100, 90, 100, 90), 2),
        row({"BalloonObstacle4"}, centred(123, 98, 123, 98), 2),
        row({"ObstacleProjectiles"}, centred(22, 22, 22, 22), 2),
        row({"FireThrower"}, centred(120, 120, 120, 120), 2),
    };
}

// The shot table with the roadside obstacles in front, on their hazard boxes: only the blast
// reaches them.
HitTable blastTable() {
    // These two rows repeat the hazard table's numbers by hand, so a change to one must be made in
    // both.
    HitTable table = {
        row({"LandObstacle1"}, land(100, 185, 90, 140), 1),
        row({"LandObstacle2"}, land(135, 185, 100, 90), 1),
    };
    // The rows can be moved out because shotTable builds a new table on each call, which lives
    // until the loop ends. The table kept in the content is not touched.
    for (HitRow& r : shotTable()) table.push_back(std::move(r));
    return table;
}

// The cast is unchecked. It holds because this content is handed to AreaScene by Area2Scene's own
// constructor.
Area2Scene& area(AreaScene& s) { return static_cast<Area2Scene&>(s); }

std::vector<WaveStep> waveTable() {
    return {
        {4,
         [](AreaScene& s) {
             // Spawners are known by their schedule names, so a name here must match the one it
             // was started under, or the old spawner keeps running beside the new one.
             Area2Scene& a = area(s);
             a.unschedule("addTrees");
             a.startSpawner("addObstacle", &Area2Scene::addObstacle, 2.0f);
         }},
        {8, [](AreaScene& s) { area(s).restartSpawner("addObstacle", &Area2Scene::addObstacle, 1.5f); }},
        {12,
         [](AreaScene& s) {
             // Pool 5 lets LandObstacle4 in. From here obstacles and balloons both raise the
             // count, until the obstacles stop counting at 20.
             Area2Scene& a = area(s);
             a.obstaclePool = 5;
             a.restartSpawner("addObstacle", &Area2Scene::addObstacle, 2.0f);
             a.startSpawner("addBalloonObstacle1", &Area2Scene::addBalloonObstacle1, 1.5f);
         }},
        {19, [](AreaScene& s) { area(s).restartSpawner("addBalloonObstacle1", &Area2Scene::addBalloonObstacle1, 1.25f); }},
        {26,
         [](AreaScene& s) {
             // One balloon kind replaces another, so a single balloon spawner runs at a time and
             // alone sets how fast the later steps come.
             Area2Scene& a = area(s);
             a.restartSpawner("addObstacle", &Area2Scene::addObstacle, 1.8f);
             a.unschedule("addBalloonObstacle1");
             a.startSpawner("addBalloonObstacle2", &Area2Scene::addBalloonObstacle2, 1.5f);
         }},
        {33, [](AreaScene& s) { area(s).restartSpawner("addBalloonObstacle2", &Area2Scene::addBalloonObstacle2, 1.25f); }},
        {40,
         [](AreaScene& s) {
             // Pool 7 adds LandObstacle5 with one draw in seven.
             Area2Scene& a = area(s);
             a.obstaclePool = 7;
             a.restartSpawner("addObstacle", &Area2Scene::addObstacle, 1.6f);
             a.unschedule("addBalloonObstacle2");
             a.startSpawner("addBalloonObstacle3", &Area2Scene::addBalloonObstacle3, 2.0f);
         }},
        {47, [](AreaScene& s) { area(s).restartSpawner("addBalloonObstacle3", &Area2Scene::addBalloonObstacle3, 1.75f); }},
        {54,
         [](AreaScene& s) {
             // Pool 9 adds LandObstacle6 with one draw in nine.
             Area2Scene& a = area(s);
             a.obstaclePool = 9;
             a.restartSpawner("addObstacle", &Area2Scene::addObstacle, 1.4f);
             a.unschedule("addBalloonObstacle3");
             a.startSpawner("addBalloonObstacle4", &Area2Scene::addBalloonObstacle4, 3.0f);
         }},
        {61, [](AreaScene& s) { area(s).restartSpawner("addBalloonObstacle4", &Area2Scene::addBalloonObstacle4, 2.0f); }},
        {64, [](AreaScene& s) { area(s).restartSpawner("addBalloonObstacle4", &Area2Scene::addBalloonObstacle4, 1.5f); }},
        {68,
         [](AreaScene& s) {
             // With both spawners stopped, nothing here raises the count any further. addMiniBoss
             // is virtual, so the base class pointer still reaches Area2Scene's version.
             Area2Scene& a = area(s);
             a.unschedule("addObstacle");
             a.unschedule("addBalloonObstacle4");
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
    // Each number is one more than a wave step's count: 4 gives 5, 19 gives 20, 64 gives 65. The
    // last step, 68, has none. Moving a step means moving its partner here.
    c.waveRearmCounts = {5, 9, 13, 20, 27, 34, 41, 48, 55, 62, 65};
}

} // namespace area2
