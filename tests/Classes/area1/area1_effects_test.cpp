// What a hit shows in area 1: the explosion by the kind that was hit, the wrecks, the mini-boss's
// and the boss's way back into the shootable list and their damage marks, each mark once and
// none skipped.
#include "tests/Classes/area1/Area1Test.h"

#include "Classes/Obstacles/Bosses.h"
#include "Classes/Obstacles/LandObstacles.h"
#include "Classes/Obstacles/MineAndBox.h"
#include "Classes/Obstacles/MiniBosses.h"
#include "Classes/PieceActions.h"
#include "engine/base/Ref.h"

namespace game::test {
namespace {

// Drives the scene's hit handling on the frame clock and judges it from outside: by the nodes a
// frame adds, the pictures they show and the lists an object is in. A test puts an object on
// stage, hits it or calls the scene's effect method, steps frames and compares. A hit's explosion
// call runs in the next frame and starts the return wait, so the expected moments are one frame
// plus the wait. The damage-mark tests walk the hit points down one at a time beside a table
// sorted from high to low.
class Area1Effects : public Area1Test {
protected:
    // The explosions that the next frame adds to the scene.
    std::vector<ae::Node*> nextExplosions() {
        // Steps the clock by one frame itself, so a second call looks at a later frame. rfind with
        // position 0 works as a starts-with test on the picture's name.
        std::vector<ae::Node*> out;
        for (ae::Node* n : added(a, [] { frames(1); }))
            if (frameOf(n).rfind("explo_b", 0) == 0) out.push_back(n);
        return out;
    }
    // The object joins its parent and sceneNodes but not shootables. A test that needs it there
    // adds it itself, so that a later return to that list can be told from the setup. make must
    // return an object, as it is used at once.
    template <class Make> Obstacles* inScene(Make make, ae::Node* parent, ae::Vec2 at, float scale, int z) {
        Obstacles* o = make();
        o->setPosition(at);
        o->setScale(scale);
        parent->addChild(o, z, tagLive);
        a->sceneNodes->addUnique(o);
        return o;
    }
    // The latest smoke or fire on a node.
    static ae::Node* lastMark(const ae::Node* node) {
        // Relies on children() keeping the order of arrival. Fire has z 1 and smoke z 2, so an
        // order by z would give an older smoke as the last mark. Null when the node has no mark.
        ae::Node* last = nullptr;
        for (ae::Node* part : node->children())
            if (frameOf(part).rfind("smoke_fx", 0) == 0 || frameOf(part).rfind("fire_fx", 0) == 0) last = part;
        return last;
    }
    static std::vector<std::string> marks(const ae::Node* node) {
        std::vector<std::string> out;
        for (ae::Node* part : node->children()) {
            const std::string f = frameOf(part);
            if (f.rfind("smoke_fx", 0) == 0) out.push_back("smoke");
            if (f.rfind("fire_fx", 0) == 0) out.push_back("fire");
        }
        return out;
    }
};

// A ground obstacle's explosion is a child of the scene, so its place has to be carried over from
// the ground layer: x is counted from the mirror's x less 50, and y is the balloon's less 25. With
// the mirror at 250, an obstacle at 300 explodes at 300 - 200 = 100, and at 170 - 25 = 145
// whatever its own y. The other kinds explode at the last hit point.
TEST_F(Area1Effects, ExplosionByTheKindThatWasHit) {
    enterQuiet();
    a->playerBalloon->setPosition(200, 170);
    a->groundMirror->setPosition(250, 90);
    struct Case {
        const char* name;
        Obstacles* (*make)();
        bool ground;
        ae::Vec2 pos;
        float scale, expectScale;
        bool useHitPoint;
    };
    // The explosion's scale follows the object's: 0.2 more for the ground kinds, 0.1 more for the
    // enemy balloon, the same for the mini-boss and divided by 1.2 for the boss, so 0.75 gives
    // 0.625.
    const Case cases[] = {
        {"ground obstacle", LandObstacle3::landObstacle, true, {300, 150}, 0.5f, 0.7f, false},
        {"roadside obstacle", LandObstacle1::landObstacle, true, {100, 200}, 0.9f, 1.1f, false},
        {"mine", Mine::Obstacle, true, {420, 140}, 0.3f, 0.5f, false},
        {"mini-boss", MiniBoss1::miniBoss, false, {200, 250}, 0.8f, 0.8f, true},
        {"boss", Boss1::boss, false, {240, 230}, 0.75f, 0.75f / 1.2f, true},
        {"enemy balloon", [] { return Obstacles::createWithSpriteFrameName("balloobstacle1.png"); }, false,
         {150, 180}, 0.6f, 0.7f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ae::Node* parent = c.ground ? static_cast<ae::Node*>(a->groundLayer) : a;
        Obstacles* o = c.make();
        ASSERT_NE(o, nullptr);
        // This one is made straight from a picture, so it gets its kind here; the explosion is
        // chosen by kind.
        if (std::string(c.name) == "enemy balloon") o->setKind("BalloonObstacle1");
        o->setPosition(c.pos);
        o->setScale(c.scale);
        parent->addChild(o, 3, tagLive);
        a->lastHitPoint = {111, 222};
        // As an action, the call waits for the frame that nextExplosions steps. That leaves room
        // to change the hit point in between.
        a->runAction(ae::CallFunc::create(std::function<void()>([this, o] { a->obstacleExplosion(o); })));
        // Read when the call runs, not when it was asked for.
        a->lastHitPoint = {123, 234};
        const std::vector<ae::Node*> made = nextExplosions();
        ASSERT_EQ(made.size(), 1u);
        ae::Node* e = made[0];
        // The explosion is still asked about after the scene has dropped it, so the test holds a
        // reference of its own.
        ae::RefPtr<ae::Node> keep(e);
        const ae::Vec2 at = c.useHitPoint ? ae::Vec2{123, 234} : ae::Vec2{c.pos.x - (250 - 50), 170 - 25};
        EXPECT_EQ(e->position(), at);
        EXPECT_FLOAT_EQ(e->scale(), c.expectScale);
        // The objects stand at z 3, which puts the explosion at 4, one in front. A ground object's
        // own z counts only inside the ground layer, so there the layer's z is the one raised.
        EXPECT_EQ(e->zOrder(), c.ground ? a->groundLayer->zOrder() + 1 : 4);
        EXPECT_EQ(e->tag(), tagExplosion);
        EXPECT_EQ(e->parent(), a);
        EXPECT_TRUE(listed(a->sceneNodes, e));
        EXPECT_EQ(ae::AudioEngine::instance().calls().back(), "sfx \"obstacle_explosion.mp3\"");
        // Four frames of 0.11 s, then it goes (counted from the frame that made it).
        long now = 0;
        // After n frames an animation is (n - 1) / 60 s old, as its first frame counts as zero.
        // Frame 7 is at 0.1 s and still shows the first picture, frame 8 at 0.117 s the second.
        // Frame 27 is at 0.433 s, the last before 0.44 s.
        for (const auto& [frame, shows] : std::vector<std::pair<long, const char*>>{
                 {7, "explo_b1.png"}, {8, "explo_b2.png"}, {15, "explo_b3.png"}, {21, "explo_b4.png"}, {27, "explo_b4.png"}}) {
            frames(frame - now);
            now = frame;
            EXPECT_EQ(frameOf(e), shows) << frame;
            EXPECT_TRUE(onStage(e));
        }
        frames(stepOf(0.44) - now);
        EXPECT_FALSE(onStage(e));
        EXPECT_FALSE(listed(a->sceneNodes, e));
        a->removeSprite(o);
    }
}

TEST_F(Area1Effects, MiniBossAndBossComeBackAfterTheirReturnDelayByWeaponLevel) {
    enterQuiet();
    for (Obstacles* (*make)() : {MiniBoss1::miniBoss, Boss1::boss}) {
        for (const int level : {1, 2, 3}) {
            Obstacles* o = inScene(make, a, {240, 220}, 0.8f, 0);
            SCOPED_TRACE(testing::Message() << o->kindName() << ", weapon level " << level);
            a->weaponLevel = level;
            // The hit has to take the object off this list again, or the count of frames until it
            // is listed would come out short.
            a->shootables->addUnique(o);
            hit(o);
            // A higher weapon level shortens the wait: 0.6, 0.3 and 0.2 s for levels 1 to 3.
            const double delay = 0.6 / level;
            // The explosion call runs in the first frame and starts the wait.
            EXPECT_EQ(stepsUntil([&] { return listed(a->shootables, o); }), 1 + stepOf(delay));
            EXPECT_TRUE(listed(a->blastables, o)) << "the return also lists it for the blast";
            a->removeSprite(o);
        }
    }
}

TEST_F(Area1Effects, ADestroyedMiniBossShowsItsLastExplosionButNeverComesBack) {
    enterQuiet();
    Obstacles* boss = inScene(MiniBoss1::miniBoss, a, {240, 220}, 0.8f, 0);
    ae::RefPtr<ae::Node> keep(boss);
    boss->hitPoints = 1;
    a->shootables->addUnique(boss);
    hit(boss);
    EXPECT_EQ(nextExplosions().size(), 1u);
    // One second is longer than the longest return wait, 0.6 s at level 1, so a return that was
    // still pending would have shown by now.
    frames(60);
    EXPECT_FALSE(listed(a->shootables, boss));
    EXPECT_TRUE(marks(boss).empty()) << "no damage step at 0 either";
}

TEST_F(Area1Effects, WrecksKeepShowingWhileTheyFlyOn) {
    enterQuiet();
    Obstacles* (*const kinds[])() = {LandObstacle1::landObstacle, LandObstacle2::landObstacle, LandObstacle3::landObstacle,
                                     LandObstacle4::landObstacle, LandObstacle5::landObstacle, LandObstacle6::landObstacle,
                                     LandObstacle7::landObstacle, Mine::Obstacle};
    std::vector<std::pair<Obstacles*, std::string>> wrecks;
    for (auto make : kinds) {
        Obstacles* o = inScene(make, a->groundLayer, {300, 150}, 0.2f, -4);
        // The flight is started before the picture is swapped, so a swap that stopped the object's
        // actions would show in its final x.
        o->runAction(ae::MoveBy::create(2, {100, 0}));
        a->changeSprite(o);
        wrecks.emplace_back(o, o->kindName() == "Mine" ? "minebomb_2.png" : pieces::format("obstacle%d_2.png", o->variant));
    }
    frames(1);
    for (const auto& [o, frame] : wrecks) EXPECT_EQ(frameOf(o), frame) << o->kindName();
    frames(90);
    for (const auto& [o, frame] : wrecks) {
        EXPECT_EQ(frameOf(o), frame) << o->kindName();
        // 91 frames have run, which is 1.5 s of the 2 s move: three quarters of 100 on top of 300.
        EXPECT_NEAR(o->x(), 375, 1e-3) << "it flies on";
    }
}

TEST_F(Area1Effects, MiniBossMarksAtTheirHitPointsEachOnce) {
    enterQuiet();
    Obstacles* boss = inScene(MiniBoss1::miniBoss, a, {240, 220}, 0.8f, 0);
    const ae::Size sz = boss->contentSize();
    struct Mark {
        int at;
        const char* what;
        ae::Vec2 offset;
        float scale;
        int z;
    };
    // Sorted by falling hit points, because the loop below compares only the next row,
    // table[shown]. A row out of order would never match and would block those after it.
    const Mark table[] = {{22, "smoke", {30, -10}, 0.8f, 2}, {18, "fire", {50, 20}, 0.7f, 1},
                          {12, "smoke", {-15, 35}, 0.7f, 2}, {9, "fire", {-45, 20}, 0.7f, 1},
                          {6, "smoke", {78, 35}, 0.7f, 2},   {3, "fire", {0, -40}, 0.6f, 1}};
    std::size_t shown = 0;
    // Starts at 29 because the first hit takes one of the mini-boss's 30 points, and ends at 1
    // because 0 would destroy it.
    for (int hp = 29; hp >= 1; --hp) {
        SCOPED_TRACE(testing::Message() << hp << " hit points");
        a->shootables->addUnique(boss);
        hit(boss);
        // Stops one frame short of the full window of 1 + stepOf(0.6), so the count just below
        // must still be the old one. The single frame after it completes the window.
        frames(1 + stepOf(0.6) - 1);
        EXPECT_EQ(boss->hitPoints, hp);
        EXPECT_EQ(marks(boss).size(), shown) << "a mark comes at the end of the return window";
        frames(1);
        if (hp == 26) {
            EXPECT_EQ(frameOf(boss), "balloobstacle5_2.png") << "since 27";
            for (ae::Node* wing : boss->childrenWithTag(1)) EXPECT_EQ(frameOf(wing), "balloobstacle5_w2.png");
        }
        if (shown < std::size(table) && table[shown].at == hp) {
            const Mark& m = table[shown];
            ++shown;
            ASSERT_EQ(marks(boss).size(), shown);
            ae::Node* effect = lastMark(boss);
            EXPECT_EQ(marks(boss).back(), m.what);
            EXPECT_EQ(effect->position(), ae::Vec2(sz.width / 2 + m.offset.x, sz.height / 2 + m.offset.y));
            EXPECT_FLOAT_EQ(effect->scale(), m.scale);
            EXPECT_EQ(effect->zOrder(), m.z);
        }
        EXPECT_EQ(marks(boss).size(), shown);
    }
    EXPECT_EQ(frameOf(boss), "balloobstacle5_2.png");
}

TEST_F(Area1Effects, MarksPassedOverInOneWindowAllShowInOrder) {
    enterQuiet();
    Obstacles* boss = inScene(MiniBoss1::miniBoss, a, {240, 220}, 0.8f, 0);
    // A shot takes it to 23, then blast hits while it is out of the list take it to 18: the marks of
    // 22 and 18 both pass within one window, and each shows once.
    boss->hitPoints = 24;
    a->shootables->addUnique(boss);
    a->miniBossMarksDone = 1; // the pictures at 27 are behind it
    hit(boss);
    // Five hits two frames apart take 23 down to 18 within 10 frames, well inside the 0.6 s window
    // of the first shot.
    for (int i = 0; i < 5; ++i) {
        frames(2);
        hit(boss);
    }
    EXPECT_EQ(boss->hitPoints, 18);
    // Long enough for the first window to end, yet one frame short of the last hit's window. The
    // marks must therefore be there before the later windows have all run out.
    frames(stepOf(0.6));
    EXPECT_EQ(marks(boss), (std::vector<std::string>{"smoke", "fire"}));
    frames(60);
    EXPECT_EQ(marks(boss), (std::vector<std::string>{"smoke", "fire"})) << "the later windows add nothing";
    EXPECT_TRUE(listed(a->shootables, boss));
}

TEST_F(Area1Effects, BossMarksAndItsPicturesAtTheirHitPoints) {
    enterQuiet();
    a->addBoss();
    auto* boss = asObject(a->bossNode.get());
    frames(stepOf(10.0));
    const ae::Size sz = boss->contentSize();
    struct Mark {
        int at;
        const char* what;
        ae::Vec2 offset;
        int z;
    };
    const Mark table[] = {{42, "smoke", {10, 20}, 2}, {36, "fire", {100, 40}, 1}, {30, "smoke", {-90, 80}, 2},
                          {24, "fire", {-30, 90}, 1}, {18, "smoke", {185, 80}, 2}, {12, "fire", {-90, -20}, 1},
                          {6, "smoke", {140, 5}, 2},  {3, "fire", {40, 20}, 1}};
    std::size_t shown = 0;
    for (int hp = 64; hp >= 1; --hp) {
        SCOPED_TRACE(testing::Message() << hp << " hit points");
        // The boss can still be off the list after the usual window, so it gets one more wait. If
        // it is not back by then, the test stops here, since the hit points would no longer match
        // the loop.
        if (!listed(a->shootables, boss)) frames(stepOf(0.6));
        ASSERT_TRUE(listed(a->shootables, boss));
        hit(boss);
        frames(1 + stepOf(0.6));
        if (hp == 53) { // the pictures of 54 show from the frame after
            for (ae::Node* part : boss->children()) {
                const int tag = part->tag();
                // Parts with any other tag, smoke and fire among them, give null and are passed
                // over.
                const char* expected = tag == bossparts::kBoss1Wing     ? "boss1_w2.png"
                                       : tag == bossparts::kBoss1Turret ? "boss1_t2.png"
                                       : tag == bossparts::kBoss1Cannon ? "boss1_c2.png"
                                                                        : nullptr;
                if (expected) {
                    EXPECT_EQ(frameOf(part), expected);
                }
            }
            // The body changes later than its parts: at 53 it still has its first picture, and the
            // second is due at 48.
            EXPECT_EQ(frameOf(boss), "boss1_1.png");
        }
        if (hp == 47) {
            EXPECT_EQ(frameOf(boss), "boss1_2.png") << "since 48";
        }
        if (shown < std::size(table) && table[shown].at == hp) {
            const Mark& m = table[shown++];
            ae::Node* effect = lastMark(boss);
            EXPECT_EQ(marks(boss).back(), m.what);
            EXPECT_EQ(effect->position(), ae::Vec2(sz.width / 2 + m.offset.x, sz.height / 2 + m.offset.y));
            EXPECT_FLOAT_EQ(effect->scale(), 1);
            EXPECT_EQ(effect->zOrder(), m.z);
        }
        EXPECT_EQ(marks(boss).size(), shown) << "the phase changes at 45 and 25 add no mark";
    }
    EXPECT_EQ(a->bossPhase, 3);
}

} // namespace
} // namespace game::test
