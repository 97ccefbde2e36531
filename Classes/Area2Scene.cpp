#include "Classes/Area2Scene.h"

#include "Classes/Area2Tables.h"

Area2Scene* Area2Scene::create() { return adopt(new Area2Scene()); }

ae::Scene* Area2Scene::scene() { return wrap(create()); }

const AreaContent& Area2Scene::area2Content() {
    static const AreaContent content = [] {
        AreaContent c;
        c.area = 2;
        c.nextArea = 3;
        c.sky = {"game_bg1.png", {240, 210}, -23};
        c.far = {"game_bg2.png", {240, 158}, -20};
        c.mid = {"game_bg3.png", {240, 93}, -20};
        c.ground = {"game_bg4.png", {240, 80}, -5};
        c.groundFrames = {"game_bg4.png", "game_bg5.png", "game_bg6.png"};
        c.groundFrameDelay = 0.105f;
        c.sheets = {"Area2Elems.plist", "Obstacle2Elems.plist", "Balloon%dElems.plist", "EffectElems.plist"};
        c.miniBossKind = "MiniBoss2";
        c.bossKind = "Boss2";
        c.miniBossBarDivisor = 30;
        c.bossBarDivisor = 65;
        // The fourth enemy balloon rises next to the player dangerous at once, until it can be shot.
        c.hazardsUntilShootable = {"BalloonObstacle4"};
        // The boss's flames sort by the boss.
        c.bossDepthKinds = {"FireThrower"};
        c.stopMusicOnEnter = true;
        c.groundExplosionKinds = {"LandObstacle1", "LandObstacle2", "LandObstacle3", "LandObstacle4",
                                  "LandObstacle5", "LandObstacle6", "Box"};
        c.deathBlasts = {{{-90, 15}}, {{90, 15}}, {{0, -20}}, {{-40, 30}}, {{40, 30}}, {{0, 20}}};
        area2::addRules(c);
        return c;
    }();
    return content;
}

void Area2Scene::addSceneryExtras() {
    // Added after the two hills at the same z, so it is drawn over them.  No tag: the depth sort
    // and the result panel's clean-up leave it alone.
    sun = ae::Sprite::create("sun.png");
    sun->setPosition(160, 220);
    addChild(sun, -20);
    sceneNodes->addUnique(sun);
}

void Area2Scene::tiltExtras(float alphaDegrees) {
    // Ten times as far as the layers.
    sun->setRotation(alphaDegrees / 1.5f);
}

void Area2Scene::stopBossExtras() {
    if (ae::Node* thrower = bossFireThrower.get()) thrower->stopAllActions();
}

void Area2Scene::bossKilled() {
    if (ae::Node* thrower = bossFireThrower.get()) {
        thrower->stopAllActions();
        thrower->setVisible(false);
    }
}

void Area2Scene::queueDecoration() {
    queueSkyLanes();
    runAction(call(&Area2Scene::addMovingObjects));
}

void Area2Scene::scheduleDecoration() {
    schedule("addMovingObjects", [this](float) { addMovingObjects(); }, 0.25f);
}
