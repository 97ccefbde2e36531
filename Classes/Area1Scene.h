#pragma once
// Area 1, "City Outpost", on the area frame: its scenery, decoration, spawners, mini-boss, boss and
// the first-run tutorial's popup.
#include "Classes/AreaScene.h"

class Area1Scene : public AreaScene {
public:
    static Area1Scene* create();
    static ae::Scene* scene();
    const char* className() const override { return "Area1Scene"; }

    // The area's content as data.
    static const AreaContent& area1Content();

    // --- Spawners, enemy fire and scenery (Area1Spawners.cpp) ---
    void addTrees(float dt) override;
    void addObstacle(float dt);
    void addBalloonObstacle1(float dt);
    void addBalloonObstacle2(float dt);
    void addCannonBall2a(ae::Node* shooter);
    void addCannonBall2b(ae::Node* shooter);
    void addBalloonObstacle3(float dt);
    void addCannonBall3a(ae::Node* shooter);
    void addCannonBall3b(ae::Node* shooter);
    void addMiniBoss() override;
    void balloonObstacle5Action(ae::Node* miniBoss);
    void addCannonBall5(ae::Node* miniBoss);
    void addMovingObjects();

    // --- The boss (Area1Boss.cpp) ---
    void addBoss() override;
    void bossFlame();
    void bossAction1a();
    void bossAction1b(ae::Node* boss);
    void bossAction2Func();
    void bossAction3a();
    void bossAction3b();
    void bossAction3c(ae::Node* boss);
    void addCannonBall6a(ae::Node* boss);
    void addCannonBall6b(ae::Node* boss);
    void addCannonBall6c(ae::Node* boss);
    void addMineBomb();
    void addMovingMines();

    // --- Damage marks and the mine's blast (Area1Damage.cpp) ---
    void obstacleDamage(ae::Node* miniBoss) override;
    void bossDamage(ae::Node* boss) override;
    void mineExplosion(ae::Node* mine);

protected:
    Area1Scene() : AreaScene(area1Content()) {}

    ae::Scene* freshScene() const override { return scene(); }
    void addTutorialPopup() override;
    void queueDecoration() override;
    void scheduleDecoration() override;

};
