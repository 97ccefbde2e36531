#include "Classes/Area3Scene.h"

#include "Classes/Area3Tables.h"

Area3Scene* Area3Scene::create() {
    return adopt(new Area3Scene());
}

ae::Scene* Area3Scene::scene() {
    return wrap(create());
}

const AreaContent& Area3Scene::area3Content() {
    static const AreaContent content = [] {
        AreaContent c;
        c.area = 3;
        c.nextArea = 4;
        c.sky = {"game_bg1.png", {240, 210}, -23};
        c.far = {"game_bg2.png", {240, 162}, -20};
        // The steering's base height; the layer stands there from the start.
        c.mid = {"game_bg3.png", {240, 102}, -20};
        c.ground = {"game_bg4.png", {240, 80}, -5};
        c.groundFrames = {"game_bg4.png", "game_bg5.png", "game_bg6.png"};
        c.groundFrameDelay = 0.105f;
        // The far coast hardly moves with the pitch.
        c.farTiltRise = -3;
        // The first cover stands lower, over the sea.
        c.firstCoverPosition = ae::Vec2{240, 80};
        c.sheets = {"Area3Elems.plist", "Obstacle3Elems.plist", "Balloon%dElems.plist", "EffectElems.plist"};
        c.miniBossKind = "MiniBoss3";
        c.bossKind = "Boss3";
        c.miniBossBarDivisor = 30;
        c.bossBarDivisor = 70;
        // Once hit, the boss keeps its place behind its own shots.
        c.depthKeptKinds = {"Boss3"};
        c.stopMusicOnEnter = true;
        c.groundExplosionKinds = {"LandObstacle1", "LandObstacle2", "LandObstacle3",
                                  "LandObstacle4", "LandObstacle5", "LandObstacle6",
                                  "LandObstacle7", "LandObstacle8", "Box"};
        // Seven blasts while the wreck sinks.
        c.deathBlasts = {{{-100, -30}, 0.21f}, {{60, -15}, 0.25f}, {{-70, -5}, 0.22f}, {{80, 20}, 0.3f},
                         {{-100, 30}, 0.2f},   {{100, 50}, 0.15f}, {{-120, 75}}};
        c.deathBlastInterval = 0.8f;
        c.deathSink = {0, -180};
        c.deathSinkSeconds = 9;
        area3::addRules(c);
        return c;
    }();
    return content;
}

void Area3Scene::queueDecoration() {
    // Only the sky moves over the sea: nothing on the ground.
    queueSkyLanes();
}
