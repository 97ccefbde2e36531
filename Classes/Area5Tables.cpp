#include "Classes/Area5Tables.h"

#include "Classes/Area5Scene.h"
#include "Classes/AreaTables.h"

namespace area5 {
namespace {

using tables::centred;
using tables::land;
using tables::widthOver;

HitRow row(std::string kind, HitBox box, int hitClass, HitBox second = {}) {
    return {{std::move(kind)}, box, hitClass, second};
}

// What shots and the blast can hit.  The roadside trees have no row: nothing ever reaches them.
HitTable shotTable() {
    return {
        row("LandObstacle2", land(150, 185, 150, 160), 1),
        row("LandObstacle3", land(140, 185, 130, 160), 1),
        row("LandObstacle4", land(140, 185, 140, 160), 1),
        row("LandObstacle5", land(120, 185, 120, 200), 1),
        row("BalloonObstacle1", centred(130, 170, 130, 170), 2),
        // The second balloon is hit only above its anchor, from 40 to 120 at full size.
        row("BalloonObstacle2", centred(90, -80, 90, 80), 2),
        row("BalloonObstacle3", centred(140, 95, 140, 85), 2),
        row("BalloonObstacle4", centred(120, 100, 120, 100), 2),
        // The mini-boss's box reaches lower than it does high.
        row("MiniBoss5", centred(200, 130, 200, 100), 2),
        // The boss's wide gun deck is a second box.
        row("Boss5", centred(240, 160, 240, 160), 2, centred(380, 180, 380, 50)),
    };
}

// What hurts the balloon by touching it.  Two boxes are narrower than the objects: the second
// ground obstacle's right-hand end and the first balloon's right-hand side are harmless.
HitTable hazardTable() {
    return {
        row("LandObstacle1", land(100, 185, 90, 160), 1),
        row("LandObstacle2", widthOver(land(150, 185, 150, 95), 160), 1),
        row("LandObstacle3", land(140, 185, 130, 160), 1),
        row("LandObstacle4", land(140, 185, 140, 160), 1),
        row("LandObstacle5", land(120, 185, 120, 200), 1),
        row("BalloonObstacle1", widthOver(centred(130, 170, 130, 90), 170), 2),
        row("ObstacleProjectiles", centred(22, 22, 22, 22), 2),
        row("FireThrower", centred(20, 20, 20, 20), 2),
    };
}

Area5Scene& area(AreaScene& s) {
    return static_cast<Area5Scene&>(s);
}

std::vector<WaveStep> waveTable() {
    return {
        {4,
         [](AreaScene& s) {
             Area5Scene& a = area(s);
             a.unschedule("addTrees");
             a.startSpawner("addObstacle", &Area5Scene::addObstacle, 2.0f);
         }},
        {8, [](AreaScene& s) { area(s).restartSpawner("addObstacle", &Area5Scene::addObstacle, 1.5f); }},
        {12,
         [](AreaScene& s) {
             Area5Scene& a = area(s);
             a.obstaclePool = 5;
             a.restartSpawner("addObstacle", &Area5Scene::addObstacle, 2.0f);
             a.startSpawner("addBalloonObstacle1", &Area5Scene::addBalloonObstacle1, 1.5f);
         }},
        {19,
         [](AreaScene& s) {
             area(s).restartSpawner("addBalloonObstacle1", &Area5Scene::addBalloonObstacle1, 1.25f);
         }},
        {26,
         [](AreaScene& s) {
             Area5Scene& a = area(s);
             a.restartSpawner("addObstacle", &Area5Scene::addObstacle, 1.8f);
             a.unschedule("addBalloonObstacle1");
             a.startSpawner("addBalloonObstacle2", &Area5Scene::addBalloonObstacle2, 1.5f);
         }},
        {33,
         [](AreaScene& s) {
             area(s).restartSpawner("addBalloonObstacle2", &Area5Scene::addBalloonObstacle2, 1.25f);
         }},
        {40,
         [](AreaScene& s) {
             Area5Scene& a = area(s);
             a.obstaclePool = 7;
             a.restartSpawner("addObstacle", &Area5Scene::addObstacle, 1.6f);
             a.unschedule("addBalloonObstacle2");
             a.startSpawner("addBalloonObstacle3", &Area5Scene::addBalloonObstacle3, 2.0f);
         }},
        {47,
         [](AreaScene& s) {
             area(s).restartSpawner("addBalloonObstacle3", &Area5Scene::addBalloonObstacle3, 1.75f);
         }},
        {54,
         [](AreaScene& s) {
             Area5Scene& a = area(s);
             a.obstaclePool = 9;
             a.restartSpawner("addObstacle", &Area5Scene::addObstacle, 1.4f);
             a.unschedule("addBalloonObstacle3");
             a.startSpawner("addBalloonObstacle4", &Area5Scene::addBalloonObstacle4, 3.0f);
         }},
        {61,
         [](AreaScene& s) {
             area(s).restartSpawner("addBalloonObstacle4", &Area5Scene::addBalloonObstacle4, 2.0f);
         }},
        // Only the mortars from here on; they alone move the count to the last step.
        {64,
         [](AreaScene& s) {
             Area5Scene& a = area(s);
             a.unschedule("addBalloonObstacle4");
             a.unschedule("addObstacle");
             a.startSpawner("addObstacle2", &Area5Scene::addObstacle2, 1.4f);
         }},
        {70,
         [](AreaScene& s) {
             Area5Scene& a = area(s);
             a.unschedule("addObstacle");
             a.unschedule("addObstacle2");
             a.callAfter(6.0, &AreaScene::addMiniBoss);
         }},
    };
}

} // namespace

void addRules(AreaContent& c) {
    c.shotTable = shotTable();
    c.hazardTable = hazardTable();
    c.blastTable = shotTable();
    c.carrierBox = land(95, 135, 95, 115);
    c.hitTermsInHundredths = true;
    c.waveTable = waveTable();
    c.waveRearmCounts = {5, 9, 13, 20, 27, 34, 41, 48, 55, 62, 65};
}

} // namespace area5
