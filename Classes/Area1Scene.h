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

    // A ground lane: its start and its path relative to the start (ground layer coordinates).
    struct GroundLane;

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
    void addFBalloon();
    void addCloud1();
    void addCloud2();
    void addCloud3();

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

    // How far the fights have come: the damage thresholds applied so far on the mini-boss and on
    // the boss (each applies once, in order), and the boss's phase (0 entering, then 1 to 3).
    int miniBossMarksDone = 0;
    int bossStepsDone = 0;
    int bossPhase = 0;

protected:
    Area1Scene() : AreaScene(area1Content()) {}

    ae::Scene* freshScene() const override { return scene(); }
    void addTutorialPopup() override;
    void queueDecoration() override;
    void scheduleDecoration() override;

private:
    // The 4 s approach along a ground lane (scale and path, both eased in), ending in removeSprite.
    void groundFlight(ae::Node* object, const GroundLane& lane);
    static const GroundLane& roadLane(unsigned draw);       // 1 left, 2 right, 0 centre
    static const GroundLane& decorationLane(unsigned draw); // and 3, 4 inner left and right
    // A muzzle puff on a shooter, in its own coordinates: after `wait` s it fades out over 0.5 s
    // and goes.
    void addPuff(ae::Node* shooter, ae::Vec2 at, float scale, double wait);
};
