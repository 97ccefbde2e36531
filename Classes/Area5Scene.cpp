#include "Classes/Area5Scene.h"

#include "Classes/Area5Tables.h"
#include "Classes/PieceActions.h"

Area5Scene* Area5Scene::create() {
    return adopt(new Area5Scene());
}

ae::Scene* Area5Scene::scene() {
    return wrap(create());
}

const AreaContent& Area5Scene::area5Content() {
    static const AreaContent content = [] {
        AreaContent c;
        c.area = 5;
        // The last area: next goes back to the area selection.
        c.nextArea = 0;
        c.sky = {"game_bg1.png", {240, 210}, -23};
        c.far = {"game_bg2.png", {240, 170}, -20};
        c.mid = {"game_bg3.png", {240, 110}, -20};
        c.ground = {"game_bg4.png", {240, 80}, -5};
        c.groundFrames = {"game_bg4.png", "game_bg5.png", "game_bg6.png"};
        c.groundFrameDelay = 0.105f;
        // The far hills sink less than elsewhere as the player pitches.
        c.farTiltRise = -3;
        // The enter handler's cover stands lower than the three that follow it.
        c.firstCoverPosition = ae::Vec2{240, 80};
        c.sheets = {"Area5Elems.plist", "Obstacle5Elems.plist", "Balloon%dElems.plist", "EffectElems.plist"};
        c.miniBossKind = "MiniBoss5";
        c.bossKind = "Boss5";
        c.miniBossBarDivisor = 40;
        c.bossBarDivisor = 70;
        // The machine-gun bullets sort by the boss.
        c.bossDepthKinds = {"FireThrower"};
        c.stopMusicOnEnter = true;
        c.groundExplosionKinds = {"LandObstacle1", "LandObstacle2", "LandObstacle3", "LandObstacle4",
                                  "LandObstacle5"};
        c.deathBlasts = {{{-90, 15}}, {{90, 15}}, {{0, -20}}, {{-40, 30}}, {{40, 30}}, {{0, 20}}};
        area5::addRules(c);
        return c;
    }();
    return content;
}

void Area5Scene::queueDecoration() {
    queueSkyLanes();
    runAction(call(&Area5Scene::addFBalloon2));
}

void Area5Scene::addFBalloon2() {
    if (leavingScene) return;
    // One look for both balloons of a pass.
    const char* frame = (ae::arc4random() & 1) == 1 ? "flyingballoon2.png" : "flyingballoon3.png";
    int seconds = 0;
    for (int i = 0; i < 2; ++i) {
        const float y = 250.0f + static_cast<float>(ae::arc4random() % 50);
        ae::Sprite* balloon = pieces::frameSprite(frame);
        const float w = balloon->contentSize().width;
        balloon->setScale(0.9f);
        balloon->setOpacity(200);
        balloon->setPosition(w / 2 + 480 + (i == 0 ? 0.0f : 35.0f), y);
        addChild(balloon, -21);
        sceneNodes->addUnique(balloon);
        seconds = static_cast<int>(getSpeed(balloon->position(), {120, y}));
        balloon->runAction(ae::Sequence::create(
            {ae::MoveTo::create(seconds / 5, {-w / 2, y}), callOn(&AreaScene::removeSprite)}));
    }
    // The next pass waits on the scene, timed from the second balloon.
    runAction(ae::Sequence::create({ae::Delay::create(seconds / 9), call(&Area5Scene::addFBalloon2)}));
}
