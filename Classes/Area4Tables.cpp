/*
 * Builds the data that drives area 4: boxes for shots, blasts and touch, and steps that swap
 * spawners as waveCount climbs. addRules writes it into the AreaContent while area4Content sets up
 * its static, so every Area4Scene shares one copy. The wave steps start, speed up and stop the
 * scene's spawners by name, and those spawners raise the count that brings the next step.
 * blastingHazardTable stays outside that content; hazardTableNow hands it out once shotHitMode is
 * no longer 1.
 */
#include "Classes/Area4Tables.h"

#include "Classes/Area4Scene.h"
#include "Classes/AreaTables.h"

namespace area4 {
namespace {

using tables::centred;
using tables::land;
using tables::row;

// What shots and the blast can hit; the roadside obstacles are out of reach of both.
HitTable shotTable() {
    return {
        row({"LandObstacle3"}, land(110, 185, 100, 95), 1),
        row({"LandObstacle4"}, land(220, 185, 200, 140), 1),
        row({"LandObstacle5"}, land(120, 185, 120, 160), 1),
        row({"LandObstacle6"}, land(200, 185, 200, 110), 1),
        row({"Box"}, land(70, 185, 80, 60), 1),
        row({"BalloonObstacle1"}, centred(80, 90, 80, 90), 2),
        row({"BalloonObstacle2"}, centred(140, 120, 140, 120), 2),
        row({"BalloonObstacle3"}, centred(80, 130, 80, 130), 2),
        // The shooter's box sits a little above its centre.
        row({"BalloonObstacle4"}, centred(140, 95, 140, 80), 2),
        // The mini-boss's box sits off centre: 77.5 left of it, 92.5 right at full scale.
        row({"MiniBoss4"}, centred(155, 130, 170, 130), 2),
        // The boss's wide wings are a second box.
        row({"Boss4"}, centred(240, 160, 240, 160), 2, centred(400, 30, 400, 50)),
    };
}

// What hurts the balloon by touching it; never a crate, the mini-boss or the boss themselves.
HitTable hazardTable(HitBox enemyShot) {
    // Eight rows, LandObstacle3 to 6 and the four balloons, repeat the boxes of shotTable, so a
    // box resized in one table has to be resized in the other to keep them equal.
    return {
        row({"LandObstacle1"}, land(100, 185, 100, 160), 1),
        row({"LandObstacle2"}, land(100, 185, 100, 150), 1),
        row({"LandObstacle3"}, land(110, 185, 100, 95), 1),
        row({"LandObstacle4"}, land(220, 185, 200, 140), 1),
        row({"LandObstacle5"}, land(120, 185, 120, 160), 1),
        row({"LandObstacle6"}, land(200, 185, 200, 110), 1),
        row({"BalloonObstacle1"}, centred(80, 90, 80, 90), 2),
        row({"BalloonObstacle2"}, centred(140, 120, 140, 120), 2),
        row({"BalloonObstacle3"}, centred(80, 130, 80, 130), 2),
        row({"BalloonObstacle4"}, centred(140, 95, 140, 80), 2),
        row({"ObstacleProjectiles"}, enemyShot, 2),
    };
}

// The cast is unchecked: these steps may only run on an Area4Scene, which holds because its
// constructor passes in the content that carries them.
Area4Scene& area(AreaScene& s) { return static_cast<Area4Scene&>(s); }

// addObstacle stops counting once waveCount reaches 20. From there to 64 the balloon spawners
// alone move it, so a step that stopped one without starting the next would stall the wave.
std::vector<WaveStep> waveTable() {
    return {
        {4,
         [](AreaScene& s) {
             Area4Scene& a = area(s);
             a.unschedule("addTrees");
             a.startSpawner("addObstacle", &Area4Scene::addObstacle, 2.0f);
         }},
        {8, [](AreaScene& s) { area(s).restartSpawner("addObstacle", &Area4Scene::addObstacle, 1.5f); }},
        {12,
         [](AreaScene& s) {
             Area4Scene& a = area(s);
             // Rolls of 0 to 4: LandObstacle4 comes on the 4 alone, and LandObstacle5, which needs
             // 6 or more, not yet.
             a.obstaclePool = 5;
             a.restartSpawner("addObstacle", &Area4Scene::addObstacle, 2.0f);
             a.startSpawner("addBalloonObstacle1", &Area4Scene::addBalloonObstacle1, 1.5f);
         }},
        {19, [](AreaScene& s) { area(s).restartSpawner("addBalloonObstacle1", &Area4Scene::addBalloonObstacle1, 1.25f); }},
        {26,
         [](AreaScene& s) {
             Area4Scene& a = area(s);
             a.restartSpawner("addObstacle", &Area4Scene::addObstacle, 1.8f);
             // Each balloon call adds one to the count, so leaving the old kind running would rush
             // the later steps.
             a.unschedule("addBalloonObstacle1");
             a.startSpawner("addBalloonObstacle2", &Area4Scene::addBalloonObstacle2, 1.5f);
         }},
        {33, [](AreaScene& s) { area(s).restartSpawner("addBalloonObstacle2", &Area4Scene::addBalloonObstacle2, 1.25f); }},
        {40,
         [](AreaScene& s) {
             Area4Scene& a = area(s);
             // A roll of 6 now brings LandObstacle5, one time in 7.
             a.obstaclePool = 7;
             a.restartSpawner("addObstacle", &Area4Scene::addObstacle, 1.6f);
             a.unschedule("addBalloonObstacle2");
             a.startSpawner("addBalloonObstacle3", &Area4Scene::addBalloonObstacle3, 2.0f);
         }},
        {47, [](AreaScene& s) { area(s).restartSpawner("addBalloonObstacle3", &Area4Scene::addBalloonObstacle3, 1.75f); }},
        {54,
         [](AreaScene& s) {
             Area4Scene& a = area(s);
             // Rolls 6, 7 and 8 raise LandObstacle5 to three in 9.
             a.obstaclePool = 9;
             a.restartSpawner("addObstacle", &Area4Scene::addObstacle, 1.4f);
             a.unschedule("addBalloonObstacle3");
             a.startSpawner("addBalloonObstacle4", &Area4Scene::addBalloonObstacle4, 3.0f);
         }},
        {61, [](AreaScene& s) { area(s).restartSpawner("addBalloonObstacle4", &Area4Scene::addBalloonObstacle4, 2.0f); }},
        {64,
         [](AreaScene& s) {
             // From here only the cannons come, and they carry the count to the mini-boss.
             Area4Scene& a = area(s);
             a.unschedule("addObstacle");
             a.unschedule("addBalloonObstacle4");
             // Six calls take the count from 64 to 70; a call counts even when it gets no cannon.
             a.startSpawner("addObstacle2", &Area4Scene::addObstacle2, 1.4f);
         }},
        {70,
         [](AreaScene& s) {
             Area4Scene& a = area(s);
             a.unschedule("addObstacle");
             a.unschedule("addObstacle2");
             a.callAfter(3.0, &Area4Scene::addMiniBoss);
         }},
    };
}

} // namespace

void addRules(AreaContent& c) {
    c.shotTable = shotTable();
    c.hazardTable = hazardTable(centred(22, 22, 22, 22));
    c.blastTable = shotTable();
    c.carrierBox = land(95, 135, 95, 115);
    c.hitTermsInHundredths = true;
    c.waveTable = waveTable();
    // Each number is one above a step's count, from 4 and 5 to 64 and 65; the last step, 70, has
    // no partner. Move the pairs together.
    c.waveRearmCounts = {5, 9, 13, 20, 27, 34, 41, 48, 55, 62, 65};
}

const HitTable& blastingHazardTable() {
    // Built on the first call and kept, since callers hold a reference. Only the
    // ObstacleProjectiles box differs from the usual table: 200 a side instead of 22.
    static const HitTable table = hazardTable(centred(200, 200, 200, 200));
    return table;
}

} // namespace area4
