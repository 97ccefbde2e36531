#pragma once
// Area 2, "Desert Dunes", on the area frame: the desert sun that turns with the tilt, its hit tables
// and wave table, spawners and scenery, the mini-boss and the three-phase boss with its fire
// thrower and dropped crates.
#include "Classes/AreaScene.h"

class Area2Scene : public AreaScene {
public:
    static Area2Scene* create();
    static ae::Scene* scene();
    const char* className() const override { return "Area2Scene"; }

    // The area's content as data.
    static const AreaContent& area2Content();

    // --- Spawners, enemy fire and scenery (Area2Spawners.cpp) ---
    void addTrees(float dt) override;
    void addObstacle(float dt);
    void addBalloonObstacle1(float dt);
    void addBalloonObstacle2(float dt);
    void addCannonBall2a(ae::Node* shooter);
    void addCannonBall2b(ae::Node* shooter);
    void addBalloonObstacle3(float dt);
    void addCannonBall3a(ae::Node* shooter);
    void addCannonBall3b(ae::Node* shooter);
    void addBalloonObstacle4(float dt);
    void addMiniBoss() override;
    void balloonObstacle5Action(ae::Node* miniBoss);
    void addCannonBall5(ae::Node* miniBoss);
    void addMovingObjects();

    // --- The boss, its fire thrower and crates, the damage marks (Area2Boss.cpp) ---
    void addBoss() override;
    void bossAction1a();
    void bossAction1b(ae::Node* boss);
    void addCannonBall6a(ae::Node* boss);
    void addCannonBall6b(ae::Node* boss);
    void bossAction2Func();
    void addCannonBall6c(ae::Node* boss);
    void addCannonBall6d(ae::Node* boss);
    void bossAction3a();
    void bossAction3b();
    void bossAction3c(ae::Node* boss);
    void rot1();
    void rot2();
    void rot3();
    void rot4();
    void addBox();
    void addFire(ae::Node* boss);
    void obstacleDamage(ae::Node* miniBoss) override;
    void bossDamage(ae::Node* boss) override;
    void bossKilled() override;

    // The desert sun, turned by the tilt.
    ae::Sprite* sun = nullptr;
    // The boss's fire thrower, made when its third phase begins.
    ae::WeakRef<ae::Node> bossFireThrower;

protected:
    Area2Scene() : AreaScene(area2Content()) {}

    ae::Scene* freshScene() const override { return scene(); }
    void addSceneryExtras() override;
    void tiltExtras(float alphaDegrees) override;
    void stopBossExtras() override;
    void queueDecoration() override;
    void scheduleDecoration() override;

private:
    // The arm swings one way after `wait`, by `degrees` in 0.2 s, its earlier swing stopped.
    void swingArm(double wait, float degrees);
};
