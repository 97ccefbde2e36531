// Area 5's spawners on the frame clock: what each makes, where it starts, the path it flies and the
// moments at which it becomes shootable and a hazard; the mortar's lobbed shell, also from a
// wreck; the four enemy balloons' sides, mirrors and fades; the aimed missile pairs' muzzles and
// the band the first shot picks for both.
#include "tests/Classes/area5/Area5Test.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"

namespace game::test {
namespace {

// The tests below share one pattern. A seed is searched whose draws give the wanted kind, side or
// lane, the spawner is called directly, and the new object is followed frame by frame through the
// moments at which it becomes a target, becomes a hazard and leaves. Because of that search the
// order of a spawner's draws matters: another draw ahead of the expected ones would shift the
// results. The fixture adds one helper that separates shots from puffs.
class Area5Spawners : public Area5Test {
protected:
    // The shots that `call` adds to the scene and the puffs it adds to the shooter.
    std::pair<std::vector<ae::Node*>, std::vector<ae::Node*>> fire(ae::Node* shooter, const std::function<void()>& call) {
        std::vector<ae::Node*> puffs;
        std::vector<ae::Node*> shots = added(a, [&] { puffs = added(shooter, call); });
        return {shots, puffs};
    }
};

TEST_F(Area5Spawners, GroundKindsByPoolOnTheirLanesAndWindows) {
    enterQuiet();
    struct Case {
        int pool;
        unsigned k;
        const char* kind;
    };
    // The kind hangs on the draw k, taken modulo the pool: 0 and 1 give LandObstacle2, 2 and 3
    // give LandObstacle1, 4 and 5 give LandObstacle3, and 6 and 8 give LandObstacle4. A larger
    // pool lets larger draws occur and so opens the later kinds; with a pool of 3 just the first
    // two can come.
    const Case cases[] = {{3, 0, "LandObstacle2"}, {3, 1, "LandObstacle2"}, {3, 2, "LandObstacle1"},
                          {5, 3, "LandObstacle1"}, {5, 4, "LandObstacle3"}, {7, 5, "LandObstacle3"},
                          {7, 6, "LandObstacle4"}, {9, 8, "LandObstacle4"}};
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pool " << c.pool << ", k " << c.k << " " << c.kind);
        a->obstaclePool = c.pool;
        // Ties the lane to the case so that all three are used: k 0 gives lane 1, k 1 lane 2 and k
        // 2 lane 0.
        const unsigned laneDraw = (c.k + 1) % 3;
        // The kind is drawn first, then the lane.
        ae::Random::game().seed(seedWhere([&](ae::Random& r) {
            return r.next() % static_cast<unsigned>(c.pool) == c.k && r.next() % 3 == laneDraw;
        }));
        const int wave = a->waveCount;
        Obstacles* o = spawnOne(a->groundLayer, [&] { a->addObstacle(0); });
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->kindName(), c.kind);
        EXPECT_EQ(o->tag(), tagLive);
        EXPECT_EQ(o->zOrder(), -4);
        EXPECT_TRUE(listed(a->blastables, o));
        // Ground objects are children of the ground layer and are entered in blastables, but not
        // in sceneNodes, unlike the enemy balloons further down.
        EXPECT_FALSE(listed(a->sceneNodes, o));
        EXPECT_EQ(a->waveCount, wave + 1);
        EXPECT_EQ(o->position(), kRoadLanes[laneDraw]->start);
        const bool target = std::string(c.kind) != "LandObstacle1";
        // The test keeps its own count of targets. A LandObstacle1 takes no drop number, so it
        // gets 0 and the next target's number follows on without a gap.
        if (target) ++serial;
        EXPECT_EQ(o->dropSerial, target ? serial : 0);

        ae::RefPtr<ae::Node> keep(o);
        frames(90);
        expectOnLane(o, *kRoadLanes[laneDraw], 90);
        const Track t = track(o, 300);
        // Tracking starts after 90 frames, so those are added back to get the time since the
        // spawn. A value of -1 means the moment never came and must stay -1, not become 89.
        EXPECT_EQ(t.shootable < 0 ? -1 : 90 + t.shootable, target ? stepOf(1.6268) : -1);
        EXPECT_EQ(90 + t.hazard, stepOf(3.0));
        EXPECT_EQ(90 + t.gone, stepOf(4.0));
    }
    // The fifth target moved the drop number from 5 to 10.
    EXPECT_EQ(serial, 6);
    EXPECT_EQ(a->nextDropSerial, 10);
}

TEST_F(Area5Spawners, TreesComeDownEveryLaneAndAreOnlyEverAHazard) {
    enterQuiet();
    for (unsigned lane = 0; lane < 3; ++lane) {
        SCOPED_TRACE(testing::Message() << "lane " << lane);
        // addTrees draws just the lane, so the seed is searched for its first draw; addObstacle
        // above spends one on the kind before that.
        ae::Random::game().seed(seedWhere([&](ae::Random& r) { return r.next() % 3 == lane; }));
        Obstacles* tree = spawnOne(a->groundLayer, [&] { a->addTrees(0); });
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->kindName(), "LandObstacle1");
        EXPECT_EQ(tree->dropSerial, 0);
        EXPECT_TRUE(listed(a->blastables, tree));
        ae::RefPtr<ae::Node> keep(tree);
        frames(120);
        expectOnLane(tree, *kRoadLanes[lane], 120);
        const Track t = track(tree, 300);
        EXPECT_EQ(t.shootable, -1);
        EXPECT_EQ(120 + t.hazard, stepOf(3.0));
        EXPECT_EQ(120 + t.gone, stepOf(4.0));
    }
    // None of the three trees has used up a serial number, so they do not shift the drops of the
    // targets that follow.
    EXPECT_EQ(a->spawnSerial, 0);
}

TEST_F(Area5Spawners, MortarsLobAShellAt1Point6sEvenAsAWreck) {
    for (const bool wrecked : {false, true}) {
        SCOPED_TRACE(wrecked ? "wrecked first" : "whole");
        // Each pass begins on a fresh engine, so the mortar is the first target again and gets
        // drop number 1 both times.
        restartEngine();
        enterQuiet();
        a->groundMirror->setPosition(230, 84);
        a->playerBalloon->setPosition(100, 300);
        const int wave = a->waveCount;
        Obstacles* mortar = spawnOne(a->groundLayer, [&] { a->addObstacle2(0); });
        ASSERT_NE(mortar, nullptr);
        ae::RefPtr<ae::Node> keep(mortar);
        EXPECT_EQ(mortar->kindName(), "LandObstacle5");
        EXPECT_EQ(a->waveCount, wave + 1);
        EXPECT_EQ(mortar->dropSerial, 1);
        if (wrecked) {
            // The blast takes it on its way: tag 0, the wreck's frame.
            mortar->hitPoints = 0;
            mortar->setTag(tagSpent);
            a->blastables->remove(mortar);
            a->changeSprite(mortar);
        }
        // Stops one frame short of the shot. The sounds are cleared here, and the next single
        // frame, run inside fire, must hold the shell, the puff and the cannon's sound.
        frames(stepOf(1.6) - 1);
        ae::AudioEngine::instance().reset();
        auto [shots, puffs] = fire(mortar, [] { frames(1); });
        ASSERT_EQ(shots.size(), 1u);
        ASSERT_EQ(puffs.size(), 1u);
        EXPECT_EQ(ae::AudioEngine::instance().calls(), std::vector<std::string>{"sfx \"obs_cannon.mp3\""});
        ae::Node* shell = shots[0];
        ae::RefPtr<ae::Node> keepShell(shell);
        // At the frame's start the mortar was where the last frame left it.
        const float s = mortar->scale();
        const ae::Size sz = mortar->contentSize();
        EXPECT_EQ(puffs[0]->position(), ae::Vec2(sz.width / 2 + 23, sz.height / 2 - 13));
        // The puff grows as the mortar shrinks: its scale is 2 less the mortar's. The small
        // tolerance here and below is needed because the mortar is read after the frame, while the
        // shot was built from its state at the frame's start.
        EXPECT_NEAR(puffs[0]->scale(), 2 - s, 0.02f);
        EXPECT_EQ(puffs[0]->zOrder(), 1);
        EXPECT_EQ(frameOf(shell), "cannonball.png");
        EXPECT_EQ(kindOf(shell), "ObstacleProjectiles");
        EXPECT_NEAR(shell->scale(), s / 2, 0.01f);
        // The shell is a child of the scene and the mortar one of the ground layer, so the
        // expected place holds a shift between the two besides the muzzle's scaled offset. The
        // test puts groundMirror at a fixed point beforehand.
        EXPECT_NEAR(shell->x(), mortar->x() + 2.5f * s - 180, 1.5f);
        EXPECT_NEAR(shell->y(), mortar->y() - 59, 1.5f);
        EXPECT_EQ(shell->zOrder(), 2);
        EXPECT_EQ(shell->tag(), tagLive);
        EXPECT_TRUE(listed(a->sceneNodes, shell));
        EXPECT_EQ(a->playerBalloon->zOrder(), 2);
        const auto order = a->childrenInDrawOrder();
        // Shell and balloon share z 2, so z alone does not settle which is in front. Their places
        // in the draw order are compared instead; the one drawn later covers the other.
        EXPECT_GT(std::find(order.begin(), order.end(), a->playerBalloon) - order.begin(),
                  std::find(order.begin(), order.end(), shell) - order.begin())
            << "the balloon stays in front of the shell";

        const ae::Vec2 start = shell->position();
        frames(30);
        EXPECT_FALSE(listed(a->balloonHazards, shell));
        frames(1);
        const ae::Vec2 mid = bezier(start, {0, 0}, {0, 310}, {0, -310}, 0.5f);
        EXPECT_NEAR(shell->x(), mid.x, 1e-2);
        EXPECT_NEAR(shell->y(), mid.y, 1e-2);
        EXPECT_TRUE(listed(a->balloonHazards, shell)) << "a hazard from 0.5 s";
        frames(30);
        EXPECT_FALSE(onStage(shell));
        // Its removal in the flight's last step comes before its growth's last step.
        EXPECT_NEAR(shell->scale(), 1, 0.02f);
    }

    // Once the scene is being left nothing is built.
    restartEngine();
    enterQuiet();
    Obstacles* mortar = spawnOne(a->groundLayer, [&] { a->addObstacle2(0); });
    ASSERT_NE(mortar, nullptr);
    // The flag is set by hand and the shot is called directly, without waiting for its time. The
    // mortar is still whole and on stage, so the flag alone accounts for the missing shell.
    a->leavingScene = true;
    EXPECT_TRUE(fire(mortar, [&] { a->addCannonBall1(mortar); }).first.empty());
}

TEST_F(Area5Spawners, EnemyBalloonsStartFlyAndListByTheTable) {
    enterQuiet();
    struct Case {
        int kind;
        float playerX;
        unsigned side, mirror; // the draws for kinds 1 and 2
        ae::Vec2 start;
        float startScale, endScale;
        ae::Vec2 c1, c2, end;
        bool flippedBalloon, flippedCopy;
        double wait;          // before the path
        bool eased;           // the path's ease-in
        long hazard, gone;
    };
    const long s225 = stepOf(2.25), s3 = stepOf(3.0);
    // For kinds 1 and 2 the first draw picks the side: 0 starts left of the middle and flies left,
    // 1 does the mirror image on the right. Kinds 3 and 4 take the side away from the player: at x
    // 241 they start on the left, at 240 on the right. The starts mirror about 240, such as 200
    // and 280 or 190 and 290. A hazard of -1 says that the balloon itself never becomes one.
    const Case cases[] = {
        {1, 240, 0, 0, {200, 160}, 0.1f, 0.8f, {-50, 70}, {-100, 0}, {-200, 10}, false, true, 0, true, s225, s3},
        {1, 240, 1, 1, {280, 160}, 0.1f, 0.8f, {50, 70}, {100, 0}, {200, 10}, false, false, 0, true, s225, s3},
        {2, 240, 0, 0, {200, 160}, 0.05f, 1, {-50, 70}, {-100, 0}, {-200, -20}, false, false, 0, true, s225, s3},
        {2, 240, 1, 0, {280, 160}, 0.05f, 1, {50, 70}, {100, 0}, {200, -20}, false, false, 0, true, s225, s3},
        {3, 241, 0, 0, {200, 160}, 0.1f, 1, {-50, 70}, {-100, 0}, {-200, 10}, false, false, 0, true, -1, s3},
        {3, 240, 0, 0, {280, 160}, 0.1f, 1, {50, 70}, {100, 0}, {200, 10}, true, false, 0, true, -1, s3},
        {4, 241, 0, 0, {190, 190}, 0, 1, {0, 0}, {-170, 290}, {-150, -250}, true, false, 0.1713, false, -1, stepOf(3.1713)},
        {4, 240, 0, 0, {290, 190}, 0, 1, {0, 0}, {170, 290}, {150, -250}, false, false, 0.1713, false, -1, stepOf(3.1713)},
    };
    const std::function<void()> spawners[4] = {[this] { a->addBalloonObstacle1(0); }, [this] { a->addBalloonObstacle2(0); },
                                               [this] { a->addBalloonObstacle3(0); }, [this] { a->addBalloonObstacle4(0); }};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", player x " << c.playerX << ", draws " << c.side
                                        << " " << c.mirror);
        a->playerBalloon->setPosition(c.playerX, 300);
        // Kind 1 spends a second draw on the mirroring of its copy, so both must fit. For kind 2
        // the mirror column is not looked at, and for kinds 3 and 4 the seed does not affect the
        // expected side.
        ae::Random::game().seed(seedWhere([&](ae::Random& r) {
            return (r.next() & 1) == c.side && (c.kind != 1 || (r.next() & 1) == c.mirror);
        }));
        const int wave = a->waveCount;
        Obstacles* b = spawnOne(a, spawners[c.kind - 1]);
        ASSERT_NE(b, nullptr);
        ae::RefPtr<ae::Node> keep(b);
        EXPECT_EQ(b->kindName(), "BalloonObstacle" + std::to_string(c.kind));
        EXPECT_EQ(a->waveCount, wave + 1);
        EXPECT_EQ(b->position(), c.start);
        EXPECT_FLOAT_EQ(b->scale(), c.startScale);
        EXPECT_EQ(b->zOrder(), 0);
        EXPECT_EQ(b->tag(), tagLive);
        EXPECT_TRUE(listed(a->sceneNodes, b));
        EXPECT_TRUE(listed(a->blastables, b));
        EXPECT_EQ(b->isFlipX(), c.flippedBalloon);
        // Kinds 1 and 2 show through their bobbing copy, which is what fades in.
        ae::Sprite* copy = c.kind <= 2 ? static_cast<ae::Sprite*>(b->getChildByTag(tagLive)) : b;
        ASSERT_NE(copy, nullptr);
        if (c.kind <= 2) {
            EXPECT_EQ(copy->isFlipX(), c.flippedCopy);
        }
        EXPECT_EQ(copy->opacity(), 0);
        frames(stepOf(0.75));
        EXPECT_EQ(copy->opacity(), 255);
        if (c.kind <= 2) {
            EXPECT_EQ(b->opacity(), 0) << "the carrier stays invisible";
        }

        // Along the path: 1.65 s after the spawn, less the wait.
        const long half = 100;
        frames(half - stepOf(0.75));
        // After 100 frames 99 steps are done, which is 1.65 s. Without a wait that is 1.65 / 3 =
        // 0.55 of the path, and the ease-in squares it to 0.3025. Kind 4 first waits 0.1713 s and
        // then goes evenly, which gives about 0.493.
        const float p = static_cast<float>((99.0 / 60 - c.wait) / 3);
        const ae::Vec2 mid = bezier(c.start, c.c1, c.c2, c.end, c.eased ? p * p : p);
        EXPECT_NEAR(b->x(), mid.x, 0.05);
        EXPECT_NEAR(b->y(), mid.y, 0.05);
        const Track tr = track(b, 300);
        EXPECT_EQ(tr.hazard < 0 ? -1 : half + tr.hazard, c.hazard);
        EXPECT_EQ(half + tr.gone, c.gone);
        // The balloon has left the stage by now and is read through keep. Its growth must have
        // reached the final scale at the latest in the frame that removes it.
        EXPECT_FLOAT_EQ(b->scale(), c.endScale);
    }
}

TEST_F(Area5Spawners, EnemyBalloonsBecomeShootableOnTime) {
    enterQuiet();
    a->playerBalloon->setPosition(100, 300);
    const std::function<void()> spawners[4] = {[this] { a->addBalloonObstacle1(0); }, [this] { a->addBalloonObstacle2(0); },
                                               [this] { a->addBalloonObstacle3(0); }, [this] { a->addBalloonObstacle4(0); }};
    const long shootable[4] = {stepOf(1.05), stepOf(1.05), stepOf(1.05), stepOf(0.9)};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "kind " << k + 1);
        Obstacles* b = spawnOne(a, spawners[k]);
        ASSERT_NE(b, nullptr);
        ae::RefPtr<ae::Node> keep(b);
        // Tracking begins right at the spawn, so the numbers are frames since then and need no
        // offset.
        const Track t = track(b, 300);
        EXPECT_EQ(t.shootable, shootable[k]);
        // Kinds 1 and 2 leave the target list at 2.25 s, frame 136, before their flight ends.
        // Kinds 3 and 4 stay targets until they are gone.
        EXPECT_EQ(t.unshootable, k < 2 ? stepOf(2.25) : t.gone) << "kinds 1 and 2 stop being targets as hazards";
    }
}

TEST_F(Area5Spawners, MissilePairsFromTheMuzzleTableToTheFirstShotsBand) {
    enterQuiet();
    struct Case {
        int kind;
        float shooterX;
        ae::Vec2 first, firstPuff, second, secondPuff; // missile offsets (scaled) and puff points
        bool mirrored;
    };
    // A shooter at x 240 still fires to the right, and at 241 it is mirrored and fires to the
    // left. The muzzles are not exact mirror images: kind 3 uses 30 on one side and 33 on the
    // other, and kind 4 swaps its 18 and -15 between the first and second shot. Kind 4's puffs sit
    // 5 lower than its missiles start.
    const Case cases[] = {
        {3, 240, {30, -5}, {30, -5}, {-30, -5}, {-30, -5}, false},
        {3, 241, {-33, -5}, {-33, -5}, {33, -5}, {33, -5}, true},
        {4, 240, {18, 60}, {18, 55}, {-15, 60}, {-15, 55}, false},
        {4, 241, {-15, 60}, {-15, 55}, {18, 60}, {18, 55}, true},
    };
    for (const Case& c : cases) {
        // The heights lie on the two borders and just inside them: 214 belongs to the upper band
        // and 106 to the lower one, while 213.9 and 106.1 are both in the middle band.
        for (const float playerY : {214.0f, 213.9f, 106.1f, 106.0f}) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at x " << c.shooterX << ", player y " << playerY);
            // The shooter is placed directly rather than spawned, so no flight moves it and the
            // muzzle positions can be compared exactly. Its picture is set next, because the
            // puffs' places are worked out from the size of its content.
            Obstacles* shooter = place(c.kind == 3 ? "BalloonObstacle3" : "BalloonObstacle4", {c.shooterX, 180}, 0.6f,
                                       false);
            shooter->setDisplayFrame(ae::SpriteFrameCache::instance().frameOrEmpty(
                c.kind == 3 ? "balloobstacle3.png" : "balloobstacle4.png"));
            ae::RefPtr<ae::Node> keepShooter(shooter);
            a->playerBalloon->setPosition(100, playerY);
            auto [first, firstPuffs] = fire(shooter, [&] {
                c.kind == 3 ? a->addCannonBall3a(shooter) : a->addCannonBall4a(shooter);
            });
            // The player crosses a band border before the second shot: it keeps the first's band.
            a->playerBalloon->setPosition(100, playerY >= 214 ? 100.0f : 300.0f);
            auto [second, secondPuffs] = fire(shooter, [&] {
                c.kind == 3 ? a->addCannonBall3b(shooter) : a->addCannonBall4b(shooter);
            });
            ASSERT_EQ(first.size(), 1u);
            ASSERT_EQ(second.size(), 1u);
            ASSERT_EQ(firstPuffs.size(), 1u);
            ASSERT_EQ(secondPuffs.size(), 1u);
            const int band = playerY >= 214 ? 1 : playerY <= 106 ? 3 : 2;
            // The first shot writes its band, 1 to 3 from top to bottom, into the shooter's
            // variant. It is checked after the second shot, so the second must not have replaced
            // it.
            EXPECT_EQ(shooter->variant, band);
            const ae::Vec2 ends[3] = {{310, 80}, {320, -30}, {310, -180}};
            const float sign = c.mirrored ? -1.0f : 1.0f;
            // Mirroring turns the sign of the end's x alone. The path's first bend, {20, -20} in
            // the check below, is the same for both directions.
            const ae::Vec2 end{ends[band - 1].x * sign, ends[band - 1].y};
            const ae::Size sz = shooter->contentSize();
            const float s = shooter->scale();
            std::vector<ae::RefPtr<ae::Node>> keep = {ae::RefPtr<ae::Node>(first[0]), ae::RefPtr<ae::Node>(second[0])};
            const std::pair<ae::Node*, ae::Node*> shots[2] = {{first[0], firstPuffs[0]}, {second[0], secondPuffs[0]}};
            const ae::Vec2 offsets[2] = {c.first, c.second}, puffAt[2] = {c.firstPuff, c.secondPuff};
            for (int i = 0; i < 2; ++i) {
                ae::Node* m = shots[i].first;
                EXPECT_EQ(frameOf(m), "missile.png");
                EXPECT_EQ(m->position(), ae::Vec2(c.shooterX + offsets[i].x * s, 180 + offsets[i].y * s));
                EXPECT_FLOAT_EQ(m->scale(), s / 4);
                EXPECT_EQ(m->zOrder(), a->playerBalloon->zOrder() - 1);
                EXPECT_EQ(static_cast<ae::Sprite*>(m)->isFlipX(), c.mirrored);
                EXPECT_EQ(shots[i].second->position(), ae::Vec2(sz.width / 2 + puffAt[i].x, sz.height / 2 + puffAt[i].y));
                EXPECT_EQ(shots[i].second->zOrder(), 1);
            }
            const ae::Vec2 start = first[0]->position();
            // A flight of 1.3 s is 78 steps and 40 frames make 39 of them, exactly half the path.
            frames(40);
            const ae::Vec2 mid = bezier(start, {20, -20}, {0, 0}, end, 39.0f / 78.0f);
            EXPECT_NEAR(first[0]->x(), mid.x, 1e-2);
            EXPECT_NEAR(first[0]->y(), mid.y, 1e-2);
            EXPECT_FALSE(listed(a->balloonHazards, first[0]));
            frames(stepOf(0.8) - 40);
            EXPECT_TRUE(listed(a->balloonHazards, first[0])) << "a hazard from 0.8 s";
            frames(stepOf(1.3) - stepOf(0.8));
            EXPECT_FALSE(onStage(first[0]));
            // The second missile started in the same frame as the first, with the same path, so
            // its end is the first one's start moved by the scaled distance between the two
            // muzzles, plus the path's end. The heights of the two muzzles are equal and need no
            // such shift.
            EXPECT_NEAR(second[0]->x(), start.x + (offsets[1].x - offsets[0].x) * s + end.x, 1e-3);
            EXPECT_NEAR(second[0]->y(), start.y + end.y, 1e-3);
            // The shooter is taken away before the next case, so that none is left standing at the
            // same spot.
            a->removeSprite(shooter);
        }
    }
}

TEST_F(Area5Spawners, AnEnemyBalloonBlastedBeforeItsShotTimeFiresNothing) {
    enterQuiet();
    a->playerBalloon->setPosition(100, 300);
    Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle3(0); });
    ASSERT_NE(b, nullptr);
    // The balloon is alive and on its path for 20 frames, well before it even becomes shootable at
    // 1.05 s, and no shot has been fired yet.
    frames(20);
    // What the kill of a flying object does: removed at the start of the next frame.
    b->runAction(ae::CallFunc::create(std::function<void(ae::Node*)>([this](ae::Node* n) { a->removeSprite(n); })));
    frames(1);
    std::size_t missiles = 0;
    // Goes on for 2 s after the balloon has been removed and counts each missile in the frame it
    // would appear. A shot still waiting for its time within that span would be caught here.
    for (int i = 0; i < 120; ++i)
        for (ae::Node* n : added(a, [] { frames(1); })) missiles += frameOf(n) == "missile.png";
    EXPECT_EQ(missiles, 0u);
}

} // namespace
} // namespace game::test
