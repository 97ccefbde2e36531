#pragma once
// The frame every area scene stands on: the run's state, the six object lists, the enter handler
// that builds the layers, balloon, HUD, power-up buttons, pause panel, boss bar and intro cloud
// covers and registers the callbacks, and the exit handler that tears it all down.  An area adds
// its content as data (AreaContent) and through a few virtual hooks; it never copies frame code.
//
// The frame's operations live in one file per concern:
//   AreaScene.cpp   life cycle, intro covers, list bookkeeping
//   AreaRules.cpp   per-frame rules, hit boxes and the depth rule
//   AreaBalloon.cpp tilt steering, poses, lives, damage, shield, pickup flash
//   AreaWeapons.cpp automatic fire, missiles, the three power-up buttons
//   AreaFlow.cpp    pause, first-run tutorial, result panel, ways out, back key
//   AreaEffects.cpp hit explosions, wrecks, the boss's death chain
//   AreaSpawning.cpp the spawners' shared steps: ground lanes and flights, the enemy-balloon
//                   start, muzzle puffs and enemy shots, the roadside spawner, the sky lanes
//   AreaFights.cpp  the fights' shared steps: the HUD's move for the bosses, missing bosses,
//                   drops from the boss, damage steps applied once each
#include "Classes/Kinds.h"
#include "Classes/RunStatus.h"
#include "engine/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/ProgressTimer.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class AreaScene;
class Obstacles;

// One rectangle rule of a hit table.  Land: a ground object's box (W1, Y, W, H) in screen space
// through the ground mirror; Centred: a flying object's box (A, B, W, H) around its position.
struct HitBox {
    enum class Rule { None, Land, Centred };
    Rule rule = Rule::None;
    float a = 0, b = 0, w = 0, h = 0;
    // A width that the table writes as a fraction: w·100/wOver at full size.
    float wOver = 100;
};

// A row of a shot, hazard or blast table: the kinds it serves, their box, their class (1 ground
// object, 2 flying object or shot, 3 an object that hurts and stays as it is) and, for a boss, a
// second box.  A row with a phase serves only while the scene's bossPhase is that phase; the first
// row that serves a kind counts.
struct HitRow {
    HitRow() = default;
    // The kinds by name, kept by number.
    HitRow(const std::vector<std::string>& kindNames, HitBox box_, int hitClass_, HitBox second_ = {}, int phase_ = 0);
    std::vector<kinds::Kind> kindNumbers;
    HitBox box;
    int hitClass = 1;
    HitBox second;
    int phase = 0;
    bool serves(kinds::Kind kind) const {
        for (kinds::Kind k : kindNumbers)
            if (k == kind) return true;
        return false;
    }
};
using HitTable = std::vector<HitRow>;

// A ground lane: where a ground object starts, in the ground layer's coordinates, and its path,
// relative to the start.
struct GroundLane {
    ae::Vec2 start, c1, c2, end;
};

// A step of a fight's damage, due once the hit points are at or below `at`: a smoke or fire mark at
// `offset` from the object's centre, or something only code can say (a new look, a phase change).
struct DamageStep {
    enum class Mark { Smoke, Fire, Other };
    int at = 0;
    Mark mark = Mark::Other;
    ae::Vec2 offset{};
    float scale = 1;
    int z = 0;
    void (*apply)(AreaScene& scene, ae::Node* object) = nullptr; // Other only
};

// The bosses' arcs, relative Bezier moves; a sway returns by the engine's reverse of an arc.
namespace arcs {
ae::Action* P(); // 5 s: 140 right, 40 up
ae::Action* Q(); // 5 s: 140 left, 40 up
ae::Action* R(); // 3 s: 140 right, 30 up
ae::Action* L(); // 3 s: 140 left, 30 up
ae::Action* back(ae::Action* arc);
} // namespace arcs

// A step of the wave table: fires once `waveCount` has reached `count` while the table is armed.
struct WaveStep {
    int count = 0;
    std::function<void(AreaScene&)> fire;
};

// A step of the boss's death chain: where its explosion goes from the boss's position, and how much
// smaller than the boss it is drawn (the last step's is always drawn at full size).
struct DeathBlast {
    ae::Vec2 offset;
    float shrink = 0.2f;
};

// A scenery layer: its frame, where it stands and its z-order.
struct SceneryLayer {
    std::string frame;
    ae::Vec2 position;
    int z = 0;
};

// What an area supplies to the frame as data.
struct AreaContent {
    int area = 0;  // 1-5: names its result keys
    int nextArea = 0; // the area that next leads to; 0: next goes back to the area selection

    // Layers.  The hidden ground mirror copies the ground layer's frame and place; the layers'
    // y positions are also the tilt steering's base heights.
    SceneryLayer sky, far, mid, ground;
    std::vector<std::string> groundFrames; // the ground's endless animation
    float groundFrameDelay = 0.105f;
    float balloonBaseY = 175;              // the balloon's tilt base height
    ae::Vec2 coverPosition{240, 120};      // where the intro cloud covers stand
    std::optional<ae::Vec2> firstCoverPosition; // the enter handler's cover, where it stands apart
    float farTiltRise = -4;                // the far layer's height change per unit of pitch

    // Sheets that the exit handler unloads unless they are kept for a replay; "%d" is the pilot.
    std::vector<std::string> sheets;

    // Kinds that addObject also puts into blastables, and whose hits move the boss bar.
    std::string miniBossKind, bossKind;
    int miniBossBarDivisor = 1, bossBarDivisor = 1;
    // Kinds that stop being a balloon hazard when they become shootable.
    std::vector<std::string> hazardsUntilShootable;
    // Kinds that the depth sort places by the boss: at its z-order plus ten times their scale.
    std::vector<std::string> bossDepthKinds;
    // Kinds that the depth sort leaves at their own z-order.
    std::vector<std::string> depthKeptKinds;

    // Area 1's first-run tutorial (popup, timed start, the tutorial's drops and pages).
    bool firstRunTutorial = false;
    // Stop the music before the area's own starts.
    bool stopMusicOnEnter = false;

    // Hit tables and the carrier box of a wreck that carries a pickup.
    HitTable shotTable, hazardTable, blastTable;
    HitBox carrierBox;
    // How a box's numbers are scaled, in the order the area's tables write them: value·s, or
    // s·100·value/100.  In float the two differ in the last bit at about a third of scales, which
    // decides a touch on an edge.
    bool hitTermsInHundredths = false;

    // The wave table and the counts that re-arm it.
    std::vector<WaveStep> waveTable;
    std::vector<int> waveRearmCounts;

    // Kinds whose hit explosion stands at the balloon's height over the object (the ground row).
    std::vector<std::string> groundExplosionKinds;
    // The boss's death chain: its steps, the time between them after the first, and how far the
    // wreck sinks from the first step on (in `deathSinkSeconds`; none when zero).
    std::vector<DeathBlast> deathBlasts;
    float deathBlastInterval = 1.0f;
    ae::Vec2 deathSink{};
    float deathSinkSeconds = 0;
};

class AreaScene : public ae::Layer {
public:
    ~AreaScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void didAccelerate(const ae::Acceleration& acceleration) override;
    void keyBackClicked() override;

    const AreaContent& content() const { return content_; }
    // The content's kinds by number, as the rules compare them (0 where the content names none).
    struct ContentKinds {
        kinds::Kind miniBoss = kinds::notAnObject, boss = kinds::notAnObject;
        std::vector<kinds::Kind> hazardsUntilShootable, depthKept, bossDepth, groundExplosion;
    };
    const ContentKinds& contentKinds() const { return contentKinds_; }

    // --- Life cycle and bookkeeping (AreaScene.cpp) ---
    void addClouds(float interval);
    void cloudsAction(ae::Node* cover);
    void addObject(ae::Node* object);
    void reorderChildFunc(ae::Node* object);
    void removeObject(ae::Node* object);
    void removeSprite(ae::Node* node);
    float getSpeed(ae::Vec2 from, ae::Vec2 to) const;
    void balloonSFX();

    // --- Per-frame rules and hit boxes (AreaRules.cpp) ---
    void update(float dt);
    void blastAllFunc(float dt);
    void updateZOrder(float dt);
    void updateLifeBar(float dt);
    void addPowerUps(ae::Node* object);
    // One number of a box (over `over` where the table writes a fraction) at scale s.
    float hitTerm(float value, float s, float over = 100) const;
    ae::Rect landRect(ae::Node* object, const HitBox& box) const;
    ae::Rect centredRect(ae::Node* object, const HitBox& box) const;
    ae::Rect shotRect(ae::Node* shot) const;
    ae::Rect bandRect() const;
    static bool depthMatch(ae::Node* shot, ae::Node* object);
    // The row of a table that serves the object's kind in a boss phase, or null (a kind with no row
    // never touches).
    static const HitRow* hitRow(const HitTable& table, ae::Node* object, int phase = 0);
    // The row when one of the object's boxes touches one of `others`, else null.
    const HitRow* touchingRow(const HitTable& table, ae::Node* object, std::initializer_list<ae::Rect> others) const;
    // Wave table progress: steps fired and re-arm counts used so far.
    std::size_t waveStepsFired = 0;
    std::size_t waveRearmsUsed = 0;

    // --- The player's balloon (AreaBalloon.cpp) ---
    void changeBalloon();
    void balloonIdle();
    void addLife();
    void lessLife();
    void balloonDamage();
    void clearDamage();
    void fireSFX();
    void balloonExplosion(ae::Node* node);
    void addShield();
    void addPowerEffect(ae::Node* carrier);

    // --- Weapons and power-ups (AreaWeapons.cpp) ---
    void upgradeWeapon();
    void addProjectile(float dt);
    void addBalloonMissile(float dt);
    void powerShield();
    void powerMissile();
    void powerBlast();
    // The kill steps' stop of the player's fire: both fire callbacks off, the buttons off and grey,
    // the weapon on its last frame.  While the stop holds, upgradeWeapon does nothing.
    void stopPlayerFire();
    // The boss's first phase: lifts the stop, turns the stocked buttons back on and calls
    // upgradeWeapon, at once or queued on the scene (a frame later), as the area's boss does.
    enum class FireRestart { Queued, AtOnce };
    void resumePlayerFire(FireRestart restart = FireRestart::Queued);
    bool fireStopped = false;

    // --- Pause, tutorial, result and the ways out (AreaFlow.cpp) ---
    void pause();
    void resume();
    void resume2();
    void muteSFX();
    void start();
    void tut();
    void close();
    void getResult();
    void replay();
    void exit();
    void next();
    // The HUD in its fade order.
    std::vector<ae::Node*> hudNodes() const;
    // Pauses (resumes) the scene and every node of sceneNodes with its whole subtree.
    void freezeGame();
    void unfreezeGame();
    // Fades the HUD out or in; the frozen buttons (and, when asked, the score, coin and boss-bar
    // nodes) lose their running actions first.
    void fadeHud(bool in, bool stopCounters);
    void stopPanelMoves();
    // Set by getResult: the run is over for good, and late calls that would start play again
    // (the delayed mini-boss, boss and tutorial page, a queued weapon upgrade) do nothing.
    bool runOver = false;
    // The pause panel's moves that the latest pause or resume started (top, middle, bottom piece);
    // the next pause, resume, replay or exit stops them first.
    std::array<ae::ActionHandle, 3> panelMoves{};

    // --- Hit effects and explosions (AreaEffects.cpp) ---
    void changeSprite(ae::Node* object);
    void obstacleExplosion(ae::Node* object);
    void bossExplosion(float dt);
    // A hit mini-boss or boss waits 0.6 s / weaponLevel, becomes shootable again and takes its
    // damage step.
    void returnStep(ae::Node* object);

    // --- The spawners' shared steps (AreaSpawning.cpp) ---
    static const GroundLane& roadLane(unsigned draw);       // % 3: 1 left, 2 right, 0 centre
    static const GroundLane& decorationLane(unsigned draw); // % 5: also 3 inner left, 4 inner right
    // The 4 s approach: scale 0.1 to 1 and the lane's path, both eased in, then removeSprite.
    void groundFlight(ae::Node* object, const GroundLane& lane);
    // Gives a shootable ground object the next number of the drop rule.
    void numberForDrops(Obstacles* object);
    // A ground object's whole approach on a lane: the ground flight, a hazard from 3 s, a tag-1
    // child of the ground at z -4, in blastables; a shootable one is also shootable from 1.6268 s
    // and numbered for the drops.  Counting the spawn is the spawner's.
    void approachOnGround(Obstacles* object, const GroundLane& lane, bool shootable);
    // A roadside obstacle on a road lane: a hazard from 3 s, reached only by the blast.
    void addRoadside();
    // A piece of ground decoration on a decoration lane, flipped on an odd draw; in no list.
    void addDecoration(const std::string& frame);
    // The same on a lane and facing already chosen.
    void placeDecoration(const std::string& frame, bool flipped, const GroundLane& lane);
    // The start of every enemy balloon: scale 0.1, invisible, a tag-1 child of the scene at z 0,
    // in sceneNodes and blastables.
    void launchBalloon(Obstacles* balloon, ae::Vec2 at, bool flipped);
    // An enemy balloon's approach of `seconds`: it fades in over the first quarter, grows to full
    // size and flies the relative path (both eased in), then goes; shootable from 35 % of the
    // flight and, when `hazard`, a hazard from 75 %.  `fader`, when given, fades in instead of the
    // balloon (a copy that the balloon carries).
    void approachInSky(Obstacles* balloon, double seconds, ae::Vec2 c1, ae::Vec2 c2, ae::Vec2 end, bool hazard,
                       ae::Node* fader = nullptr);
    // A muzzle puff in the shooter's own coordinates: after `wait` s it fades out over 0.5 s and goes.
    void addPuff(ae::Node* shooter, ae::Vec2 at, float scale, double wait);
    // A cannon ball from `muzzle` (offset from the shooter's centre, scaled with it) along the
    // 1 s path (0, 0), c2, end, starting at the shooter's scale over `ballDivisor`; a hazard after
    // 0.5 s.  The caller plays the volley's sound.
    void fireCannonBall(ae::Node* shooter, ae::Vec2 muzzle, float puffScale, double puffWait, ae::Vec2 c2,
                        ae::Vec2 end, float ballDivisor = 10);
    // A cannon ball on its own, without a puff: a tag-1 child of the scene at `at`, in sceneNodes,
    // with the balloon kept in front of it; it flies the 1 s path (0, 0), c2, end, growing to full
    // size, and is a hazard after 0.5 s.
    Obstacles* launchCannonBall(ae::Vec2 at, float scale, int z, ae::Vec2 c2, ae::Vec2 end);
    // A straight missile: "missile.mp3", the puff, a move over 0.75 s, a hazard after 0.5 s.  The
    // offsets are of the unflipped form; `mirrored` flips the shot and negates every x.
    void fireStraightMissile(ae::Node* shooter, ae::Vec2 start, ae::Vec2 puff, ae::Vec2 move, bool mirrored);
    // An aimed missile to the band in the shooter's variant, one z below the balloon, over 1.3 s.
    void fireAimedMissile(ae::Node* shooter, ae::Vec2 start, ae::Vec2 puff, bool mirrored, float puffScale = 1);
    // A boss's missile aimed by the sides of the boss and the player, over 1 s.
    void fireBossMissile(ae::Node* boss, ae::Vec2 start, ae::Vec2 puff);
    // The aim band of a height (1 high from 214, 3 low to 106, 2 between) and where it ends.
    static int aimBand(float y);
    static ae::Vec2 aimEnd(int band);
    // The sky lanes: a distant balloon and three clouds, each re-arming itself until the scene is
    // being left.  queueSkyLanes runs the first of each at the scene's first frame.
    void queueSkyLanes();
    void addFBalloon();
    void addCloud1();
    void addCloud2();
    void addCloud3();

    // --- The fights' shared steps (AreaFights.cpp) ---
    // Score and boss bar make room for the bar's entry.
    void slideHudForBoss();
    // The mini-boss comes in: a tag-1 child of the scene at z 0 at `from`, in sceneNodes and
    // blastables, flying to `to` in 2 s (eased in and out); then it is shootable and `arrived` runs.
    void enterMiniBoss(Obstacles* miniBoss, ae::Vec2 from, float scale, ae::Vec2 to, ae::Action* arrived);
    // The mini-boss's sway of 160 across and 35 up, over to the other side and back, on four arcs
    // of `arcSeconds`: 20 s a cycle at 5 s.
    void swayMiniBoss(ae::Node* miniBoss, double arcSeconds = 5);
    // The boss comes in: the boss music, the bar's refill, a child of the scene at `at` and `z` with
    // the boss's tag, in sceneNodes and blastables, before its first phase.
    void enterBoss(Obstacles* boss, ae::Vec2 at, int z);
    // The entry of a boss that comes down from above: into view by 10 s, growing to 0.75, when it
    // becomes shootable and `firstPhase` runs; at 16 s, after the arc to the side away from the
    // player of the entry's start, `sway` runs on it.
    void descendBoss(ae::Node* boss, ae::Action* firstPhase, ae::Action* sway);
    // The first phase: the player's fire back, then (unless a later phase has begun) `volley`
    // every `period` seconds as bossLoop1.
    void startFirstPhase(double period, ae::Action* volley);
    // The second phase: bossLoop1 stops and `round` repeats forever as bossLoop2.
    void startSecondPhase(ae::Action* round);
    // No mini-boss could be made: it counts as destroyed at once.
    void miniBossGone();
    // No boss could be made: the run ends as a loss.
    void loseWithoutBoss();
    // A sprite that falls from the boss (z -1, 50 below its centre): a half turn and 250 down in
    // 0.6 s, then `landed` runs and the sprite goes.
    void dropFromBoss(const std::string& frame, float scale, ae::Action* landed);
    // A dropped object on a decoration lane: the ground flight, tag 1, blastables, numbered for the
    // drops, shootable after 1.6268 s.
    void layGroundObject(Obstacles* object);
    // The boss's sway of its first two phases: over to the other side and back, 20 s a cycle.
    void swayPQ(ae::Node* boss);
    // A new phase stops every action of the boss; a hit's return step and the player's fire, if the
    // stop cut them off, come back.
    void restartBoss(ae::Node* boss);
    // A crate that a boss dropped rolls in on the ground; never a hazard.
    void addMovingBox();
    // Runs op() as a call on `node` at its next action step (a boss's phase change), so that it is
    // dropped when the node's actions are stopped first.
    template <class T> void callFrom(ae::Node* node, void (T::*op)()) { node->runAction(call(op)); }
    // Applies every step not yet applied whose count the hit points have reached, in table order.
    void applyDamage(ae::Node* object, const std::vector<DamageStep>& steps, int& done);
    // How far the fights have come: damage steps applied on the mini-boss and on the boss, and the
    // boss's phase (0 entering, then 1 to 3).
    int miniBossMarksDone = 0;
    int bossStepsDone = 0;
    int bossPhase = 0;

    // --- The wave table's steps ---
    // Starts a spawner at `interval` (its first call one interval later); one that runs already
    // only changes its interval.
    template <class T> void startSpawner(const char* key, void (T::*spawner)(float), float interval) {
        T* self = static_cast<T*>(this);
        schedule(key, [self, spawner](float dt) { (self->*spawner)(dt); }, interval);
    }
    // Stops a spawner and starts it over at `interval`.
    template <class T> void restartSpawner(const char* key, void (T::*spawner)(float), float interval) {
        unschedule(key);
        startSpawner(key, spawner, interval);
    }
    // Runs op() on the scene after `seconds`.
    template <class T> void callAfter(double seconds, void (T::*op)()) {
        runAction(ae::Sequence::create({ae::Delay::create(seconds), call(op)}));
    }

    // --- Area content: every area has these operations under these names ---
    virtual void addTrees(float dt) = 0;
    virtual void addMiniBoss() = 0;
    virtual void addBoss() = 0;
    // Damage marks (and, for the boss, phase changes) at the end of a hit's return delay.
    virtual void obstacleDamage(ae::Node* miniBoss) = 0;
    virtual void bossDamage(ae::Node* boss) = 0;
    // The boss has just been destroyed and its actions stopped; what it drives apart from its own
    // actions stops too (area 2's fire thrower).
    virtual void bossKilled() {}
    // An object has reached the balloon's depth (reorderChildFunc), after the lists have changed.
    virtual void atBalloonDepth(ae::Node* object) { (void)object; }

    // --- State (start values: onEnter) ---
    ae::Sprite* skyLayer = nullptr;
    ae::Sprite* farLayer = nullptr;
    ae::Sprite* midLayer = nullptr;
    ae::Sprite* groundLayer = nullptr;
    ae::Sprite* groundMirror = nullptr;
    ae::Sprite* playerBalloon = nullptr;
    ae::WeakRef<ae::Node> bossNode;
    ae::LabelTTF* scoreShadow = nullptr;
    ae::LabelTTF* scoreLabel = nullptr;
    ae::Sprite* coinIcon = nullptr;
    ae::LabelTTF* coinShadow = nullptr;
    ae::LabelTTF* coinLabel = nullptr;
    std::array<ae::Sprite*, 10> lifeIcons{}; // lifeIcons[k - 1] is the icon of life k
    ae::Menu* pauseMenu = nullptr;
    ae::Menu* pausePanelMenu = nullptr;
    ae::Menu* resultMenu = nullptr;
    ae::LayerColor* dimLayer = nullptr;
    ae::Menu* shieldMenu = nullptr;
    ae::Menu* missileMenu = nullptr;
    ae::Menu* blastMenu = nullptr;
    ae::LabelTTF* shieldCountShadow = nullptr;
    ae::LabelTTF* shieldCountLabel = nullptr;
    ae::LabelTTF* missileCountShadow = nullptr;
    ae::LabelTTF* missileCountLabel = nullptr;
    ae::LabelTTF* blastCountShadow = nullptr;
    ae::LabelTTF* blastCountLabel = nullptr;
    ae::Sprite* pausePanel1 = nullptr;
    ae::Sprite* pausePanel2 = nullptr;
    ae::Sprite* pausePanel3 = nullptr;
    ae::Sprite* resultPanel1 = nullptr;
    ae::Sprite* resultPanel2 = nullptr;
    ae::Sprite* resultPanel3 = nullptr;
    ae::Sprite* bossBarFrame = nullptr;
    ae::ProgressTimer* bossBar = nullptr;
    int bossBarFill = 0;
    // The first-run tutorial's nodes and state; only an area with the tutorial uses them.
    ae::Menu* tutorialCloseMenu = nullptr;
    ae::Sprite* tutorialPopup = nullptr;
    ae::Sprite* tutorialPageSprite = nullptr;
    int lives = 0;
    int score = 0;
    int coinsCollected = 0;
    int waveCount = 0;
    int balloonPose = 0;
    int obstaclePool = 0;
    int weaponLevel = 0;
    int spawnSerial = 0;
    int nextDropSerial = 0;
    int balloonMix = 0;
    int bossExplosionStep = 0;
    int shieldHits = 0;
    int tutorialPage = 0;
    int introCloudCount = 0;
    int pilot = 0;
    int shieldCount = 0;
    int missileCount = 0;
    int blastCount = 0;
    int cloud1X = 0;
    int cloud2X = 0;
    int cloud3X = 0;
    int fBalloonX = 0;
    int coinTutorialStep = 0;
    ae::ActionHandle bossLoop1, bossLoop2, bossLoop3;
    bool keepSheets = false;
    bool waveArmed = false;
    bool shieldOn = false;
    bool missileOn = false;
    bool leavingScene = false;
    bool tutorialShowing = false;
    ae::Sprite* blastBand = nullptr;
    RunStatus gameStatus;
    ae::Array* sceneNodes = nullptr;
    ae::Array* shootables = nullptr;
    ae::Array* balloonHazards = nullptr;
    ae::Array* playerShots = nullptr;
    ae::Array* pickups = nullptr;
    ae::Array* blastables = nullptr;
    ae::Rect envelopeRect;
    ae::Rect basketRect;
    ae::Vec2 lastHitPoint;
    float smoothedTiltX = 0;
    float smoothedTiltY = 0;
    // The tilt steering's intermediate values of the latest event; nothing carries over.
    float tiltAngleXRad = 0, tiltAngleYRad = 0;
    float tiltAngleXDeg = 0, tiltAngleYDeg = 0;
    float rollAngle = 0, pitchAngle = 0;
    float balloonY = 0, farY = 0, midY = 0, groundY = 0, mirrorY = 0;
    float balloonX = 0, farX = 0, midX = 0, groundX = 0, mirrorX = 0;

protected:
    explicit AreaScene(const AreaContent& content);

    // The create() of an area: initialises the new layer and autoreleases it, or deletes it and
    // returns null.
    template <class T> static T* adopt(T* layer) {
        if (layer && layer->init()) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }
    // The scene() of an area: a new scene holding the layer.
    static ae::Scene* wrap(AreaScene* layer);

    // --- Hooks for code-shaped content ---
    // A new scene of the same area (replay).
    virtual ae::Scene* freshScene() const = 0;
    // Scenery that stands between the middle layer and the ground (area 2's sun).
    virtual void addSceneryExtras() {}
    // The tilt steering's extra turns, applied before the layers' rotations.
    virtual void tiltExtras(float alphaDegrees) { (void)alphaDegrees; }
    // The first-run tutorial's popup, built while the tutorial is pending.
    virtual void addTutorialPopup() {}
    // The result panel has stopped a living boss; anything the boss drives apart from its own
    // actions stops here too.
    virtual void stopBossExtras() {}
    // Whether the tilt steers the ground and its mirror now.
    virtual bool groundSteers() const { return true; }
    // The hazard table in force now.
    virtual const HitTable& hazardTableNow() const { return content_.hazardTable; }
    // A step of the boss's death chain begins: what the boss drives apart from its own actions may
    // stop here.
    virtual void deathBlastExtras(ae::Node* boss) { (void)boss; }
    // The one-shot decoration calls, each run as an action on the scene at its first frame.
    virtual void queueDecoration() = 0;
    // The decoration's repeating callbacks, registered between addClouds and balloonSFX.
    virtual void scheduleDecoration() = 0;

    // Deferred calls: instant callback actions that run an operation of this scene, with or
    // without the node the action runs on.
    template <class T> ae::CallFunc* callOn(void (T::*op)(ae::Node*)) {
        T* self = static_cast<T*>(this);
        return ae::CallFunc::create([self, op](ae::Node* n) { (self->*op)(n); });
    }
    template <class T> ae::CallFunc* call(void (T::*op)()) {
        T* self = static_cast<T*>(this);
        return ae::CallFunc::create([self, op] { (self->*op)(); });
    }

private:
    void addLayers();
    void addHud();
    void addPowerButtons();
    void addPausePanel();
    void addBossBar();
    ae::Sprite* addCover(int z, ae::Vec2 at);
    void releaseLists();

    // The shootables as this frame's shots meet them: each with its row, its boxes and its depth
    // (the whole part of its scale); those that no shot can hit are left out.
    struct ShotTarget {
        Obstacles* object;
        const HitRow* row;
        std::array<ae::Rect, 2> boxes;
        int boxCount;
        int depth;
    };
    void listShotTargets();
    std::vector<ShotTarget> shotTargets_;

    const AreaContent& content_;
    const ContentKinds contentKinds_;
};
