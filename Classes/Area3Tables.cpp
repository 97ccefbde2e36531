#include "Classes/Area3Tables.h"

#include "Classes/Area3Scene.h"
#include "Classes/AreaTables.h"

namespace area3 {
namespace {

using tables::centred;
using tables::land;
using tables::row;

// What shots and the blast can hit: the numbered ground obstacles, crates, the enemy balloons and
// the bosses.  The roadside kinds are out of reach of both.
HitTable shotTable() {
    return {
        row({"LandObstacle4"}, land(95, 185, 80, 180), 1),
        row({"LandObstacle5"}, land(150, 185, 150, 140), 1),
        row({"LandObstacle6"}, land(90, 185, 90, 200), 1),
        row({"LandObstacle7"}, land(175, 185, 160, 180), 1),
        row({"LandObstacle8"}, land(190, 185, 210, 180), 1),
        row({"Box"}, land(70, 185, 80, 60), 1),
        row({"BalloonObstacle1"}, centred(90, 80, 90, 80), 2),
        row({"BalloonObstacle2"}, centred(140, 70, 140, 70), 2),
        row({"BalloonObstacle3"}, centred(110, 95, 110, 95), 2),
        row({"BalloonObstacle4"}, centred(123, 98, 123, 98), 2),
        // Off centre: 77.5 left of it, 92.5 right at full scale.
        row({"MiniBoss3"}, centred(155, 130, 170, 130), 2),
        // The hull and the gun deck; in the second phase both sit higher on the boss.
        row({"Boss3"}, centred(390, 240, 330, 110), 2, centred(50, 10, 250, 70), 1),
        row({"Boss3"}, centred(390, 160, 330, 110), 2, centred(460, -40, 400, 70)),
    };
}

// What hurts the balloon by touching it: never the crates, the aiming balloon or the bosses
// themselves (their shots do).  The third roadside kind hurts through a narrow column beside it and
// stays as it is.
HitTable hazardTable() {
    return {
        row({"LandObstacle1"}, land(100, 185, 90, 130), 1),
        row({"LandObstacle2"}, land(150, 185, 150, 130), 1),
        row({"LandObstacle3"}, land(-170, 150, 50, 230), 3),
        row({"LandObstacle4"}, land(95, 185, 80, 180), 1),
        row({"LandObstacle5"}, land(150, 185, 150, 140), 1),
        row({"LandObstacle6"}, land(90, 185, 90, 200), 1),
        row({"LandObstacle7"}, land(175, 185, 160, 180), 1),
        row({"LandObstacle8"}, land(190, 185, 210, 180), 1),
        row({"BalloonObstacle1"}, centred(90, 80, 90, 80), 2),
        row({"BalloonObstacle2"}, centred(140, 70, 140, 70), 2),
        row({"BalloonObstacle4"}, centred(123, 98, 123, 98), 2),
        row({"ObstacleProjectiles"}, centred(22, 22, 22, 22), 2),
    };
}

Area3Scene& area(AreaScene& s) {
    return static_cast<Area3Scene&>(s);
}

std::vector<WaveStep> waveTable() {
    return {
        {4,
         [](AreaScene& s) {
             Area3Scene& a = area(s);
             a.unschedule("addTrees");
             a.startSpawner("addObstacle", &Area3Scene::addObstacle, 1.4f);
         }},
        {8, [](AreaScene& s) { area(s).restartSpawner("addObstacle", &Area3Scene::addObstacle, 1.3f); }},
        {12,
         [](AreaScene& s) {
             Area3Scene& a = area(s);
             a.obstaclePool = 5;
             a.restartSpawner("addObstacle", &Area3Scene::addObstacle, 1.2f);
             a.startSpawner("addBalloonObstacle1", &Area3Scene::addBalloonObstacle1, 1.75f);
         }},
        {19,
         [](AreaScene& s) {
             area(s).restartSpawner("addBalloonObstacle1", &Area3Scene::addBalloonObstacle1, 1.25f);
         }},
        {26,
         [](AreaScene& s) {
             Area3Scene& a = area(s);
             a.obstaclePool = 7;
             a.restartSpawner("addObstacle", &Area3Scene::addObstacle, 1.1f);
             a.unschedule("addBalloonObstacle1");
             a.startSpawner("addBalloonObstacle2", &Area3Scene::addBalloonObstacle2, 1.75f);
         }},
        {33,
         [](AreaScene& s) {
             area(s).restartSpawner("addBalloonObstacle2", &Area3Scene::addBalloonObstacle2, 1.25f);
         }},
        {40,
         [](AreaScene& s) {
             Area3Scene& a = area(s);
             a.obstaclePool = 9;
             a.restartSpawner("addObstacle", &Area3Scene::addObstacle, 1.0f);
             a.unschedule("addBalloonObstacle2");
             a.startSpawner("addBalloonObstacle3", &Area3Scene::addBalloonObstacle3, 2.0f);
         }},
        {47,
         [](AreaScene& s) {
             area(s).restartSpawner("addBalloonObstacle3", &Area3Scene::addBalloonObstacle3, 1.5f);
         }},
        {54,
         [](AreaScene& s) {
             Area3Scene& a = area(s);
             a.obstaclePool = 11;
             a.restartSpawner("addObstacle", &Area3Scene::addObstacle, 0.9f);
             a.unschedule("addBalloonObstacle3");
             a.startSpawner("addBalloonObstacle4", &Area3Scene::addBalloonObstacle4, 3.5f);
         }},
        {56,
         [](AreaScene& s) {
             area(s).restartSpawner("addBalloonObstacle4", &Area3Scene::addBalloonObstacle4, 1.25f);
         }},
        {62,
         [](AreaScene& s) {
             area(s).restartSpawner("addBalloonObstacle4", &Area3Scene::addBalloonObstacle4, 1.0f);
         }},
        {68,
         [](AreaScene& s) {
             Area3Scene& a = area(s);
             a.unschedule("addObstacle");
             a.unschedule("addBalloonObstacle4");
             a.runAction(ae::Sequence::create(
                 {ae::Delay::create(3.0),
                  ae::CallFunc::create(std::function<void()>([&a] { a.addMiniBoss(); }))}));
         }},
    };
}

} // namespace

void addRules(AreaContent& c) {
    c.shotTable = shotTable();
    c.hazardTable = hazardTable();
    // The blast reaches what shots reach, by the same boxes.
    c.blastTable = c.shotTable;
    c.carrierBox = land(95, 135, 95, 115);
    c.hitTermsInHundredths = true;
    c.waveTable = waveTable();
    c.waveRearmCounts = {5, 9, 13, 20, 27, 34, 41, 48, 55, 57, 63};
}

} // namespace area3
