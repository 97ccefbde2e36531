#pragma once
// Area 4, "Fortress Assault", on the area frame: the fortress's smoke, the ground props and the
// pairs of distant flyers, its hit tables and wave table, the late ground cannons, the mini-boss
// and the boss that rises from behind the ground with its swinging gun, ground blasts and crates.
#include "Classes/AreaScene.h"

class Area4Scene : public AreaScene {
public:
    static Area4Scene* create();
    static ae::Scene* scene();
    const char* className() const override { return "Area4Scene"; }

    // The area's content as data.
    static const AreaContent& area4Content();

    void onEnter() override;

    // --- Scenery (Area4Scene.cpp) ---
    void addMovingObjects();
    void addFBalloon2();

    // --- Spawners and enemy fire (Area4Spawners.cpp) ---
    void addTrees(float dt) override;
    void addObstacle(float dt);
    void addObstacle2(float dt);
    void addCannonBall1(ae::Node* cannon);
    void addCannonBall2(ae::Node* cannon);
    void addBalloonObstacle1(float dt);
    void addBalloonObstacle2(float dt);
    void addBalloonObstacle3(float dt);
    void addBalloonObstacle4(float dt);
    void addCannonBall4a(ae::Node* shooter);
    void addCannonBall4b(ae::Node* shooter);

    // --- The mini-boss, the boss, its gun, ground blasts and crates (Area4Boss.cpp) ---
    void addMiniBoss() override;
    void balloonObstacle5Action(ae::Node* miniBoss);
    void addCannonBall5(ae::Node* miniBoss);
    void addBoss() override;
    void reorderBoss();
    void bossAction1Func();
    void bossAction2Func();
    void bossAction3Func();
    void addCannonBall6a(ae::Node* boss);
    void addCannonBall6b(ae::Node* boss);
    void addCannonBall6c(ae::Node* boss);
    void cannonBallExplosion(ae::Node* ball);
    void addBox();
    void obstacleDamage(ae::Node* miniBoss) override;
    void bossDamage(ae::Node* boss) override;

    // Which of the four ground points the boss's next last-phase ball takes (1-4).
    int bossGun = 0;
    // 1: an enemy shot touches the balloon through its small box; 2: through a ground blast's wide
    // box, from the boss's first last-phase shot on.
    int shotHitMode = 0;
    // The boss is rising from behind the ground; the tilt leaves the ground where the entry put it.
    bool bossEntering = false;

protected:
    Area4Scene() : AreaScene(area4Content()) {}

    ae::Scene* freshScene() const override { return scene(); }
    void addSceneryExtras() override;
    bool groundSteers() const override { return !bossEntering; }
    const HitTable& hazardTableNow() const override;
    void deathBlastExtras(ae::Node* boss) override;
    void queueDecoration() override;
    void scheduleDecoration() override;
};
