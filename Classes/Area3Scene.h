#pragma once
// Area 3, "Ocean Discord", on the area frame: its scenery heights, hit tables and wave table, the
// ground obstacles and four enemy balloons, the mini-boss and the two-phase boss with its gun
// rows and rolling crates.
#include "Classes/AreaScene.h"

class Area3Scene : public AreaScene {
  public:
    static Area3Scene* create();
    static ae::Scene* scene();
    const char* className() const override { return "Area3Scene"; }

    // The area's content as data.
    static const AreaContent& area3Content();

    // --- Spawners and enemy fire (Area3Spawners.cpp) ---
    void addTrees(float dt) override;
    void addObstacle(float dt);
    void addBalloonObstacle1(float dt);
    void addBalloonObstacle2(float dt);
    void addBalloonObstacle3(float dt);
    void addCannonBall3a(ae::Node* shooter);
    void addCannonBall3b(ae::Node* shooter);
    void addBalloonObstacle4(float dt);

    // --- The mini-boss and the boss (Area3Boss.cpp) ---
    void addMiniBoss() override;
    void balloonObstacle5Action(ae::Node* miniBoss);
    void addCannonBall5(ae::Node* miniBoss);
    void addBoss() override;
    void bossAction1Func();
    void addCannonBall6a(ae::Node* boss);
    void bossAction2Func();
    void addCannonBall6b(ae::Node* boss);
    void obstacleDamage(ae::Node* miniBoss) override;
    void bossDamage(ae::Node* boss) override;
    // The boss drops to the sea: every action stopped, down and a little smaller, the hull and the
    // lower part drawn apart; the second phase follows in 2 s.
    void switchToPhase2(ae::Node* boss);

    // The boss's gun that fires the next missile pair (1-3), then its gun row of the next volley
    // (1-4); the count runs on across the phase change.
    int bossGun = 1;

  protected:
    // The boss comes in its first phase.
    Area3Scene() : AreaScene(area3Content()) { bossPhase = 1; }

    ae::Scene* freshScene() const override { return scene(); }
    void queueDecoration() override;
    void scheduleDecoration() override {}
    void atBalloonDepth(ae::Node* object) override;

  private:
    // The bob of both phases: 10 up and back down, 1.6 s a cycle.
    void bob(ae::Node* boss);
};
