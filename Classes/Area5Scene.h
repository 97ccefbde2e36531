#pragma once
// Area 5, "Jungle Barrage", the last area, on the area frame: its scenery and pairs of distant
// balloons, its hit tables and wave table with the late ground mortars, the mini-boss and the
// three-phase boss with its machine guns and missile launchers.  A win leads back to the area
// selection and opens nothing.
#include "Classes/AreaScene.h"

class Area5Scene : public AreaScene {
  public:
    static Area5Scene* create();
    static ae::Scene* scene();
    const char* className() const override { return "Area5Scene"; }

    // The area's content as data.
    static const AreaContent& area5Content();

    // The second distant balloons: two of one look, 35 apart, re-arming themselves.
    void addFBalloon2();

    // --- Spawners and enemy fire (Area5Spawners.cpp) ---
    void addTrees(float dt) override;
    void addObstacle(float dt);
    void addObstacle2(float dt);
    void addCannonBall1(ae::Node* mortar);
    void addBalloonObstacle1(float dt);
    void addBalloonObstacle2(float dt);
    void addBalloonObstacle3(float dt);
    void addCannonBall3a(ae::Node* shooter);
    void addCannonBall3b(ae::Node* shooter);
    void addBalloonObstacle4(float dt);
    void addCannonBall4a(ae::Node* shooter);
    void addCannonBall4b(ae::Node* shooter);

    // --- The mini-boss, the boss and their damage (Area5Boss.cpp) ---
    void addMiniBoss() override;
    void balloonObstacle5Action(ae::Node* miniBoss);
    void addCannonBall5(ae::Node* miniBoss);
    void addBoss() override;
    void bossAction1aFunc();
    void bossAction1bFunc(ae::Node* boss);
    void bossAction2Func();
    void bossAction3Func();
    void bossAction3bFunc();
    void addCannonBall6a(ae::Node* boss);
    void addCannonBall6b(ae::Node* boss);
    void addCannonBall6c(ae::Node* boss);
    void addCannonBall6d(ae::Node* boss);
    void addCannonBall6e(ae::Node* boss);
    void obstacleDamage(ae::Node* miniBoss) override;
    void bossDamage(ae::Node* boss) override;
    void bossKilled() override;

  protected:
    Area5Scene() : AreaScene(area5Content()) {}

    ae::Scene* freshScene() const override { return scene(); }
    void stopBossExtras() override;
    void queueDecoration() override;
    void scheduleDecoration() override {}
};
