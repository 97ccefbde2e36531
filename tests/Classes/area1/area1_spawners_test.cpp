// Area 1's spawners on the frame clock: what each makes, where it starts, the path it flies, how
// long, and the moments of its flight at which it becomes shootable and a hazard; the numbering of
// ground objects for drops, the wave count, the enemies' shots and the moving scenery.
#include "tests/Classes/area1/Area1Test.h"

#include "engine/base/Ref.h"

namespace game::test {
namespace {

// Calls the spawners in a quieted scene and follows what they make frame by frame. Where chance
// decides, a seed is first searched whose draws give the wanted case, so the order in which a
// spawner draws is part of what is tested. Expected moments are shares of the flight turned into
// frame numbers. An action's first frame counts as zero, so after n frames a flight is (n - 1) /
// 60 s old. Objects whose end is checked are held by a reference, as the scene lets go of them
// first.
class Area1Spawners : public Area1Test {};

TEST_F(Area1Spawners, RoadsideObstaclesBecomeHazardsAt3sButNeverShootable) {
    enterQuiet();
    for (unsigned kindDraw : {0u, 1u, 2u}) {
        for (unsigned laneDraw : {0u, 1u, 2u}) {
            SCOPED_TRACE(testing::Message() << "kind draw " << kindDraw << ", lane draw " << laneDraw);
            // The lambda repeats the spawner's draws in its order, kind first and then lane. If
            // the spawner drew the lane first or drew once more in between, the seed would pick
            // another case.
            ae::Random::game().seed(seedWhere([&](ae::Random& r) {
                return r.next() % 3 == kindDraw && r.next() % 3 == laneDraw;
            }));
            const int wave = a->waveCount;
            Obstacles* tree = spawnOne(a->groundLayer, [&] { a->addTrees(0); });
            ASSERT_NE(tree, nullptr);
            // Draws 0 and 1 both give LandObstacle1, so it comes twice as often as LandObstacle2.
            EXPECT_EQ(tree->kindName(), kindDraw == 2 ? "LandObstacle2" : "LandObstacle1");
            EXPECT_EQ(tree->zOrder(), -4);
            EXPECT_EQ(tree->tag(), tagLive);
            EXPECT_EQ(tree->dropSerial, 0) << "roadside obstacles are not numbered";
            EXPECT_TRUE(listed(a->blastables, tree));
            EXPECT_FALSE(listed(a->sceneNodes, tree));
            EXPECT_EQ(a->waveCount, wave + 1);
            const Lane& lane = *kRoadLanes[laneDraw];
            EXPECT_EQ(tree->position(), lane.start);
            EXPECT_FLOAT_EQ(tree->scale(), 0.1f);

            ae::RefPtr<ae::Node> keep(tree);
            // The first 120 frames are stepped by hand to check a point in mid-flight. track
            // counts from there, which is why 120 is added to its results below.
            frames(120);
            expectOnLane(tree, lane, 120);
            const Track t = track(tree, 400);
            EXPECT_EQ(t.shootable, -1);
            EXPECT_EQ(120 + t.hazard, stepOf(3.0));
            EXPECT_EQ(120 + t.gone, stepOf(4.0));
            // lane.end is a displacement and not a place, so the end of the path is start plus
            // end.
            EXPECT_NEAR(tree->x(), lane.start.x + lane.end.x, 1e-3) << "the whole path is flown";
            EXPECT_NEAR(tree->y(), lane.start.y + lane.end.y, 1e-3);
            EXPECT_FALSE(listed(a->blastables, tree));
            EXPECT_FALSE(listed(a->balloonHazards, tree));
        }
    }
}

TEST_F(Area1Spawners, GroundObstacleKindsByPoolAndTheirShootableWindow) {
    enterQuiet();
    struct Case {
        int pool;
        unsigned k;
        int oddEven; // the further draw for k 2-3: 1 odd, 0 even, -1 none
        const char* kind;
    };
    // The draw k is taken modulo the pool, so a bigger pool opens the higher kinds: 0 and 1 give
    // LandObstacle3, 4 and 5 LandObstacle4, 6 and 7 LandObstacle5, 8 and 9 LandObstacle6, and 10
    // LandObstacle7. With k 2 or 3 a roadside kind comes instead, chosen by one more draw. Each k
    // has to be below its pool.
    const Case cases[] = {
        {3, 0, -1, "LandObstacle3"}, {3, 1, -1, "LandObstacle3"}, {3, 2, 1, "LandObstacle1"},
        {3, 2, 0, "LandObstacle2"},  {5, 3, 1, "LandObstacle1"},  {5, 4, -1, "LandObstacle4"},
        {7, 5, -1, "LandObstacle4"}, {7, 6, -1, "LandObstacle5"}, {9, 7, -1, "LandObstacle5"},
        {9, 8, -1, "LandObstacle6"}, {11, 9, -1, "LandObstacle6"}, {11, 10, -1, "LandObstacle7"},
    };
    // Runs on across the cases, because they share one scene and its counter is not reset between
    // them.
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pool " << c.pool << ", k " << c.k << " " << c.kind);
        a->obstaclePool = c.pool;
        // Derived from k just to vary the lane over the table. In the spawner the lane is a draw
        // of its own.
        const unsigned laneDraw = c.k % 3;
        ae::Random::game().seed(seedWhere([&](ae::Random& r) {
            if (r.next() % static_cast<unsigned>(c.pool) != c.k || r.next() % 3 != laneDraw) return false;
            // The third draw is tested only where the spawner takes one; for the other kinds its
            // value does not matter.
            return c.oddEven < 0 || static_cast<int>(r.next() % 2) == c.oddEven;
        }));
        Obstacles* o = spawnOne(a->groundLayer, [&] { a->addObstacle(0); });
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->kindName(), c.kind);
        EXPECT_EQ(o->tag(), tagLive);
        EXPECT_EQ(o->zOrder(), -4);
        EXPECT_TRUE(listed(a->blastables, o));
        EXPECT_EQ(o->position(), kRoadLanes[laneDraw]->start);
        // The roadside kinds keep serial 0 and leave the counter alone, even when this spawner
        // makes them. They never become shootable either, but are hazards from the same moment as
        // the rest.
        const bool numbered = c.oddEven < 0;
        if (numbered) ++serial;
        EXPECT_EQ(a->spawnSerial, serial);
        EXPECT_EQ(o->dropSerial, numbered ? serial : 0);

        const Track t = track(o, 300);
        EXPECT_EQ(t.shootable, numbered ? stepOf(1.6268) : -1) << "40.67 % of the 4 s flight";
        EXPECT_EQ(t.unshootable, numbered ? stepOf(3.0) : -1) << "leaves the targets as it becomes a hazard";
        EXPECT_EQ(t.hazard, stepOf(3.0)) << "75 %";
        EXPECT_EQ(t.gone, stepOf(4.0));
    }
}

TEST_F(Area1Spawners, NumberingRaisesTheNextDropAndGroundSpawnsStopCountingAfter19) {
    enterQuiet();
    a->obstaclePool = 2; // LandObstacle3 only
    // Up to serial 4 the next drop is 5; serial 5 moves it to 10 and serial 10 to 15, where it
    // still stands at 12.
    for (int n = 1; n <= 12; ++n) {
        a->addObstacle(0);
        EXPECT_EQ(a->spawnSerial, n);
        // Whenever the serial reaches the next drop, the one after is five further on.
        EXPECT_EQ(a->nextDropSerial, 5 * (n / 5) + 5) << n;
    }
    // From 18 the two ground spawns lead to 19 and 20, and two more change nothing. The three
    // balloon spawns then go on to 23.
    a->waveCount = 18;
    a->addObstacle(0);
    EXPECT_EQ(a->waveCount, 19);
    a->addTrees(0);
    EXPECT_EQ(a->waveCount, 20);
    a->addTrees(0);
    a->addObstacle(0);
    EXPECT_EQ(a->waveCount, 20) << "ground spawns count only up to 20";
    a->addBalloonObstacle1(0);
    a->addBalloonObstacle2(0);
    a->addBalloonObstacle3(0);
    EXPECT_EQ(a->waveCount, 23) << "balloon spawns always count";
}

TEST_F(Area1Spawners, KindOneAndTwoBalloonsByMixAndSide) {
    enterQuiet();
    struct Case {
        int mix;
        int kindDraw; // for a mix other than 1 and 2
        bool odd;
        const char* kind;
    };
    // Mix 1 and mix 2 fix the kind without a draw, marked by -1. Another mix draws from three,
    // where 0 and 1 give the first kind and 2 the second.
    const Case cases[] = {{1, -1, false, "BalloonObstacle1"}, {1, -1, true, "BalloonObstacle1"},
                          {2, -1, false, "BalloonObstacle2"}, {2, -1, true, "BalloonObstacle2"},
                          {3, 0, true, "BalloonObstacle1"},   {3, 1, false, "BalloonObstacle1"},
                          {3, 2, true, "BalloonObstacle2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mix " << c.mix << " " << c.kind << (c.odd ? " odd" : " even"));
        a->balloonMix = c.mix;
        ae::Random::game().seed(seedWhere([&](ae::Random& r) {
            // The kind is drawn before the side. For mixes 1 and 2 nothing may be taken here, or
            // the side would be read from the second draw while the spawner uses the first.
            if (c.kindDraw >= 0 && static_cast<int>(r.next() % 3) != c.kindDraw) return false;
            return (r.next() % 2 == 1) == c.odd;
        }));
        Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle1(0); });
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->kindName(), c.kind);
        EXPECT_EQ(b->zOrder(), 0);
        EXPECT_EQ(b->tag(), tagLive);
        EXPECT_TRUE(listed(a->sceneNodes, b));
        EXPECT_TRUE(listed(a->blastables, b));
        EXPECT_EQ(b->opacity(), 0);
        EXPECT_FLOAT_EQ(b->scale(), 0.1f);
        const ae::Vec2 start = c.odd ? ae::Vec2{280, 160} : ae::Vec2{200, 160};
        EXPECT_EQ(b->position(), start);
        EXPECT_EQ(b->isFlipX(), c.odd);
        // The two sides mirror each other: an odd draw starts at 280 and flies right, an even one
        // starts at 200 and flies left, so only the x offsets change sign.
        const float sx = c.odd ? 1.0f : -1.0f;

        ae::RefPtr<ae::Node> keep(b);
        // The fade takes 0.25 of 3 s, which is 0.75 s. Stopping one frame before shows that full
        // opacity is not reached early.
        frames(stepOf(0.75) - 1);
        EXPECT_LT(b->opacity(), 255);
        frames(1);
        EXPECT_EQ(b->opacity(), 255) << "faded in over 25 % of the flight";
        // Brings the total to 90 frames, whatever stepOf(0.75) gives, so that the flight is 89/60
        // s old.
        frames(90 - stepOf(0.75));
        // The share of the flight is 0.494, and its square 0.244 drives both path and size, a slow
        // start that speeds up. The balloon is then about 37 to the side and 29 up from its start,
        // at a scale of 0.1 + 0.9 * 0.244 = 0.32.
        const float t = 89.0f / 60.0f / 3.0f;
        const ae::Vec2 at = bezier(start, {50 * sx, 70}, {100 * sx, 0}, {200 * sx, 10}, t * t);
        EXPECT_NEAR(b->x(), at.x, 0.01);
        EXPECT_NEAR(b->y(), at.y, 0.01);
        EXPECT_NEAR(b->scale(), 0.1f + 0.9f * t * t, 1e-4);
        const Track tr = track(b, 200);
        EXPECT_EQ(90 + tr.hazard, stepOf(2.25)) << "75 %";
        EXPECT_EQ(90 + tr.unshootable, stepOf(2.25));
        EXPECT_EQ(90 + tr.gone, stepOf(3.0));
    }
}

TEST_F(Area1Spawners, KindOneBalloonIsShootableFrom35Percent) {
    enterQuiet();
    Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle1(0); });
    const Track t = track(b, 200);
    // Tracked from the first frame, so nothing is added to the results. The 3 s flight gives 0.35
    // * 3 = 1.05 s here and 0.75 * 3 = 2.25 s for the hazard.
    EXPECT_EQ(t.shootable, stepOf(1.05));
    EXPECT_EQ(t.hazard, stepOf(2.25));
}

TEST_F(Area1Spawners, ClimbingBalloonFiresTwoStraightMissilesAndIsNoHazard) {
    enterQuiet();
    for (const bool odd : {false, true}) {
        SCOPED_TRACE(odd ? "odd: from the right" : "even: from the left");
        ae::Random::game().seed(seedWhere([&](ae::Random& r) { return (r.next() % 2 == 1) == odd; }));
        Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle2(0); });
        ASSERT_NE(b, nullptr);
        // The spawner's number and the kind's differ: addBalloonObstacle2 makes a
        // BalloonObstacle3, as the first spawner already covers two kinds.
        EXPECT_EQ(b->kindName(), "BalloonObstacle3");
        const ae::Vec2 start = odd ? ae::Vec2{280, 160} : ae::Vec2{200, 160};
        const ae::Vec2 target = odd ? ae::Vec2{500, 260} : ae::Vec2{-20, 260};
        EXPECT_EQ(b->position(), start);
        EXPECT_EQ(b->isFlipX(), odd);
        ae::RefPtr<ae::Node> keep(b);

        // It waits 6.67 % of the flight before it climbs and grows.
        frames(stepOf(0.2001) - 1);
        EXPECT_EQ(b->position(), start);
        EXPECT_FLOAT_EQ(b->scale(), 0.1f);
        frames(1);
        EXPECT_NE(b->position(), start);

        std::vector<Obstacles*> shots;
        long shootable = -1, gone = -1;
        // n counts frames since the spawn, so it starts after those already stepped. Each pass
        // steps exactly one frame, inside added, and 400 bounds the loop if the balloon never
        // leaves.
        for (long n = stepOf(0.2001) + 1; n <= 400 && gone < 0; ++n) {
            for (ae::Node* s : added(a, [] { frames(1); })) {
                if (kindOf(s) == "ObstacleProjectiles") {
                    shots.push_back(asObject(s));
                    // The vector holds plain pointers, and a shot may leave the scene before the
                    // loop ends. The matching release is at the end of the case.
                    s->retain();
                    // Where and how the shot starts, from the shooter as it is now.
                    const float sign = b->x() > 240 ? -1.0f : 1.0f;
                    // The shot is already in the vector, so a size of 1 means the first one. The
                    // offsets grow with the shooter's scale and point to the middle of the screen:
                    // left for a balloon right of 240, right for one on the other side.
                    const float dx = shots.size() == 1 ? 28.0f : 20.0f;
                    EXPECT_EQ(n, shots.size() == 1 ? stepOf(1.2501) : stepOf(1.3501)) << "41.67 %, then 0.1 s on";
                    EXPECT_NEAR(s->x(), b->x() + dx * b->scale() * sign, 1e-3);
                    EXPECT_NEAR(s->y(), b->y() - 40 * b->scale(), 1e-3);
                    EXPECT_FLOAT_EQ(s->scale(), b->scale() / 4);
                    EXPECT_EQ(s->zOrder(), 1);
                    EXPECT_EQ(s->tag(), tagLive);
                    EXPECT_EQ(asObject(s)->isFlipX(), odd);
                    EXPECT_TRUE(listed(a->sceneNodes, s));
                    EXPECT_FALSE(listed(a->blastables, s));
                }
            }
            if (listed(a->shootables, b) && shootable < 0) shootable = n;
            EXPECT_FALSE(listed(a->balloonHazards, b)) << n;
            if (!onStage(b)) gone = n;
        }
        EXPECT_EQ(shootable, stepOf(1.2));
        // The wait of 0.2001 s comes on top of a full 3 s climb.
        EXPECT_EQ(gone, stepOf(3.2001));
        EXPECT_NEAR(b->x(), target.x, 1e-3);
        EXPECT_NEAR(b->y(), target.y, 1e-3);
        ASSERT_EQ(shots.size(), 2u);
        for (Obstacles* s : shots) s->release();
    }
}

TEST_F(Area1Spawners, StraightMissileFliesItsMoveAndBecomesAHazardAfterHalfASecond) {
    enterQuiet();
    struct Case {
        float shooterX;
        bool second;
        ae::Vec2 move;
        float puffDx;
    };
    // 240 and 241 lie on either side of the switch: at 240 the shooter still counts as left, one
    // further it is mirrored. Both shots fall 25, but the second goes 75 to the side instead of
    // 25.
    const Case cases[] = {{240, false, {-25, -25}, 28}, {240, true, {-75, -25}, -20},
                          {241, false, {25, -25}, -28}, {241, true, {75, -25}, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.shooterX << (c.second ? " 2b" : " 2a"));
        Obstacles* shooter = spawnOne(a, [&] { a->addBalloonObstacle2(0); });
        // Without its actions the shooter neither moves nor fires by itself, so the one shot found
        // comes from the call below.
        shooter->stopAllActions();
        shooter->setPosition(c.shooterX, 200);
        shooter->setScale(0.5f);
        std::vector<ae::Node*> puffs;
        std::vector<ae::Node*> shots = added(a, [&] {
            // Two collections around a single call: the inner one takes the puff, a child of the
            // shooter, and the outer one the missile, a child of the scene.
            puffs = added(shooter, [&] { c.second ? a->addCannonBall2b(shooter) : a->addCannonBall2a(shooter); });
        });
        ASSERT_EQ(shots.size(), 1u);
        ASSERT_EQ(puffs.size(), 1u);
        EXPECT_EQ(frameOf(puffs[0]), "puffeffect.png");
        EXPECT_EQ(puffs[0]->zOrder(), 1);
        const ae::Size sz = shooter->contentSize();
        // The puff is placed in the shooter's own coordinates, from the middle of its picture, so
        // the offset is not multiplied by the scale as the missile's is.
        EXPECT_EQ(puffs[0]->position(), ae::Vec2(sz.width / 2 + c.puffDx, sz.height / 2 - 40));
        ae::Node* shot = shots[0];
        const ae::Vec2 start = shot->position();
        ae::RefPtr<ae::Node> keep(shot), keepPuff(puffs[0]);
        const Track t = track(shot, 100);
        EXPECT_EQ(t.hazard, stepOf(0.5));
        EXPECT_EQ(t.gone, stepOf(0.75));
        EXPECT_NEAR(shot->x(), start.x + c.move.x, 1e-3);
        EXPECT_NEAR(shot->y(), start.y + c.move.y, 1e-3);
        // The puff needs 0.1 + 0.5 = 0.6 s, which is over when the missile goes at 0.75 s.
        EXPECT_FALSE(onStage(puffs[0])) << "the puff waits 0.1 s and fades over 0.5 s";
        a->removeSprite(shooter);
    }
    EXPECT_EQ(ae::AudioEngine::instance().calls().back(), "sfx \"missile.mp3\"");
}

TEST_F(Area1Spawners, BigCurveBalloonComesFromThePlayersOtherSideAndAimsBothShotsAtOneBand) {
    enterQuiet();
    for (const float playerX : {240.0f, 241.0f}) {
        SCOPED_TRACE(testing::Message() << "player x " << playerX);
        a->playerBalloon->setPosition(playerX, 150);
        Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle3(0); });
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->kindName(), "BalloonObstacle4");
        // The side depends on where the player is and not on a draw, so no seed is needed. A
        // player at 240 brings the balloon in at 310, one at 241 brings it in mirrored at 170.
        const bool mirrored = playerX > 240;
        const ae::Vec2 start = mirrored ? ae::Vec2{170, 200} : ae::Vec2{310, 200};
        EXPECT_EQ(b->position(), start);
        EXPECT_EQ(b->isFlipX(), mirrored);
        ae::RefPtr<ae::Node> keep(b);

        std::vector<ae::Node*> shots;
        long shootable = -1, gone = -1;
        for (long n = 1; n <= 400 && gone < 0; ++n) {
            // Set before the frame is stepped and between the shots at 0.7713 and 0.8713 s. A
            // height of 300 belongs to band 1, so the variant of 2 checked at the end shows that
            // the second shot did not choose anew.
            if (n == stepOf(0.8)) a->playerBalloon->setPosition(playerX, 300); // between the two shots
            for (ae::Node* s : added(a, [] { frames(1); })) {
                if (kindOf(s) != "ObstacleProjectiles") continue;
                shots.push_back(s);
                s->retain();
                EXPECT_EQ(n, shots.size() == 1 ? stepOf(0.7713) : stepOf(0.8713));
                EXPECT_EQ(s->zOrder(), a->playerBalloon->zOrder() - 1);
            }
            if (n == stepOf(0.1713) - 1) {
                EXPECT_EQ(b->position(), start) << "the curve starts after 5.71 %";
            }
            if (listed(a->shootables, b) && shootable < 0) shootable = n;
            EXPECT_FALSE(listed(a->balloonHazards, b));
            if (!onStage(b)) gone = n;
        }
        EXPECT_EQ(shootable, stepOf(0.9));
        // The curve waits 0.1713 s and then takes 3 s. It ends 250 below its start at 200, which
        // is under the bottom edge.
        EXPECT_EQ(gone, stepOf(3.1713));
        EXPECT_FLOAT_EQ(b->scale(), 1.1f);
        const float sign = mirrored ? -1.0f : 1.0f;
        EXPECT_NEAR(b->x(), start.x + 150 * sign, 1e-3);
        EXPECT_NEAR(b->y(), start.y - 250, 1e-3);
        EXPECT_EQ(b->variant, 2) << "the band of the player's height at the first shot";
        ASSERT_EQ(shots.size(), 2u);
        for (ae::Node* s : shots) s->release();
    }
}

TEST_F(Area1Spawners, AimedMissilePathByBandAndSide) {
    enterQuiet();
    struct Case {
        float playerY;
        int band;
        ae::Vec2 end;
    };
    // The heights stand next to the limits at one and two thirds of 320, about 106.67 and 213.33.
    // Low players get band 3 and a path that falls, high ones band 1 and a path that rises.
    const Case cases[] = {{106, 3, {310, -180}}, {107, 2, {320, -30}}, {213, 2, {320, -30}}, {214, 1, {310, 80}}};
    for (const float shooterX : {240.0f, 300.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "shooter x " << shooterX << ", player y " << c.playerY);
            Obstacles* shooter = spawnOne(a, [&] { a->addBalloonObstacle3(0); });
            shooter->stopAllActions();
            shooter->setPosition(shooterX, 220);
            shooter->setScale(0.8f);
            a->playerBalloon->setPosition(100, c.playerY);
            const bool mirrored = shooterX > 240;
            const float sign = mirrored ? -1.0f : 1.0f;
            std::vector<ae::Node*> puffA, puffB;
            // Both shots are fired inside one collection, so shots[0] is the first and shots[1]
            // the second. The player's height is turned over in between: 106 becomes 214, which
            // would be band 1 instead of 3 if the second call looked again.
            std::vector<ae::Node*> shots = added(a, [&] {
                puffA = added(shooter, [&] { a->addCannonBall3a(shooter); });
                a->playerBalloon->setPosition(100, 320 - c.playerY); // the second shot keeps the band
                puffB = added(shooter, [&] { a->addCannonBall3b(shooter); });
            });
            ASSERT_EQ(shots.size(), 2u);
            EXPECT_EQ(shooter->variant, c.band);
            const ae::Size sz = shooter->contentSize();
            ASSERT_EQ(puffA.size(), 1u);
            ASSERT_EQ(puffB.size(), 1u);
            EXPECT_EQ(puffA[0]->position(), ae::Vec2(sz.width / 2 + 15 * sign, sz.height / 2 - 65));
            EXPECT_EQ(puffB[0]->position(), ae::Vec2(sz.width / 2 - 45 * sign, sz.height / 2 - 50));
            // The offsets shrink with the shooter's scale of 0.8. From 240 the first shot starts
            // at 240 + 12 = 252 and 220 - 48 = 172, the second at 204 and 180.
            const ae::Vec2 starts[2] = {{shooterX + 15 * 0.8f * sign, 220 - 60 * 0.8f},
                                        {shooterX - 45 * 0.8f * sign, 220 - 50 * 0.8f}};
            const ae::Vec2 end{c.end.x * sign, c.end.y};
            for (int i = 0; i < 2; ++i) {
                ae::Node* s = shots[static_cast<std::size_t>(i)];
                EXPECT_NEAR(s->x(), starts[i].x, 1e-4);
                EXPECT_NEAR(s->y(), starts[i].y, 1e-4);
                EXPECT_FLOAT_EQ(s->scale(), 0.2f);
                EXPECT_EQ(asObject(s)->isFlipX(), mirrored);
            }
            ae::RefPtr<ae::Node> k0(shots[0]), k1(shots[1]);
            // After 40 frames 39/60 = 0.65 s have passed, half of the 1.3 s flight.
            frames(40);
            // Only the end point is mirrored; the first control point stays at {20, -20} on both
            // sides.
            const ae::Vec2 mid = bezier(starts[0], {20, -20}, {0, 0}, end, 39.0f / 60.0f / 1.3f);
            EXPECT_NEAR(shots[0]->x(), mid.x, 0.01);
            EXPECT_NEAR(shots[0]->y(), mid.y, 0.01);
            const Track t = track(shots[1], 100);
            EXPECT_EQ(40 + t.hazard, stepOf(0.8));
            EXPECT_EQ(40 + t.gone, stepOf(1.3));
            // It grows to 1 in the same 1.3 s; the removal in the last step comes first.
            EXPECT_NEAR(shots[1]->scale(), 1, 0.011);
            EXPECT_NEAR(shots[1]->x(), starts[1].x + end.x, 1e-3);
            EXPECT_NEAR(shots[1]->y(), starts[1].y + end.y, 1e-3);
            a->removeSprite(shooter);
        }
    }
}

TEST_F(Area1Spawners, MiniBossEntersSwaysBackToItsStartEvery21sAndFiresEvery2s) {
    enterQuiet();
    for (const bool even : {true, false}) {
        SCOPED_TRACE(even ? "even: from the right" : "odd: from the left");
        ae::Random::game().seed(seedWhere([&](ae::Random& r) { return (r.next() % 2 == 0) == even; }));
        Obstacles* boss = spawnOne(a, [&] { a->addMiniBoss(); });
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->kindName(), "MiniBoss1");
        EXPECT_EQ(boss->hitPoints, 30);
        EXPECT_FLOAT_EQ(boss->scale(), 0.8f);
        EXPECT_EQ(boss->zOrder(), 0);
        EXPECT_EQ(boss->tag(), tagLive);
        EXPECT_TRUE(listed(a->sceneNodes, boss));
        EXPECT_TRUE(listed(a->blastables, boss));
        const float w = boss->contentSize().width;
        // The centre is half a width beyond the edge, so the mini-boss starts just out of sight.
        EXPECT_EQ(boss->position(), even ? ae::Vec2(w / 2 + 480, 320) : ae::Vec2(-w / 2, 320));
        const ae::Vec2 arrival = even ? ae::Vec2{435, 220} : ae::Vec2{45, 220};
        ae::RefPtr<ae::Node> keep(boss);

        // Ends one frame before arrival, so that the loop can see the very frame in which it
        // becomes shootable.
        frames(stepOf(2.0) - 1);
        EXPECT_FALSE(listed(a->shootables, boss));
        std::vector<long> volleys;
        long n = stepOf(2.0) - 1;
        float lowest = 1000, highest = -1000, leftmost = 1000, rightmost = -1000;
        // 1260 frames are the 21 s of one full sway cycle after arrival.
        while (n < stepOf(2.0) + 1260) {
            ++n;
            const std::vector<ae::Node*> made = added(a, [] { frames(1); });
            if (n == stepOf(2.0)) {
                EXPECT_EQ(boss->position(), arrival);
                EXPECT_TRUE(listed(a->shootables, boss)) << "shootable on arrival";
            }
            int balls = 0;
            for (ae::Node* s : made) balls += kindOf(s) == "ObstacleProjectiles";
            if (balls) {
                EXPECT_EQ(balls, 2);
                volleys.push_back(n);
            }
            lowest = std::min(lowest, boss->y());
            highest = std::max(highest, boss->y());
            leftmost = std::min(leftmost, boss->x());
            rightmost = std::max(rightmost, boss->x());
        }
        // The sway's cycle ends in the last frame stepped: back where it arrived.
        EXPECT_NEAR(boss->x(), arrival.x, 0.05);
        EXPECT_NEAR(boss->y(), arrival.y, 0.05);
        // 390 is the distance between the two arrival points, 435 and 45. The sway spans the whole
        // of it, and since arrival is one of its extremes it leads across the screen first.
        EXPECT_NEAR(rightmost - leftmost, 390, 1e-2);
        EXPECT_NEAR(even ? rightmost : leftmost, arrival.x, 1e-2) << "out towards the other side";
        EXPECT_LE(lowest, arrival.y - 50);
        EXPECT_GE(highest, arrival.y + 70);
        ASSERT_FALSE(volleys.empty());
        EXPECT_EQ(volleys.front(), stepOf(2.0) + 1) << "the first volley comes at once";
        // 120 frames are 2 s. The gaps are compared and not absolute frames, so a drift in the
        // firing would show.
        for (std::size_t i = 1; i < volleys.size(); ++i) EXPECT_EQ(volleys[i] - volleys[i - 1], 120);
        // Clears the stage before the mini-boss comes from the other side, so its volleys cannot
        // mix with the next ones.
        a->removeSprite(boss);
    }
    // The score and the boss bar make room.
    EXPECT_EQ(a->scoreShadow->position(), ae::Vec2(320, 256));
    EXPECT_EQ(a->scoreLabel->position(), ae::Vec2(322, 257));
    EXPECT_EQ(a->bossBarFrame->position(), ae::Vec2(395, 298));
}

TEST_F(Area1Spawners, MiniBossBallsFallFromItsMuzzles) {
    enterQuiet();
    Obstacles* boss = spawnOne(a, [&] { a->addMiniBoss(); });
    boss->stopAllActions();
    boss->setPosition(300, 220);
    // Moves the balloon to a z other than 2, so the check below shows that firing is what puts it
    // back.
    a->reorderChild(a->playerBalloon, 7);
    std::vector<ae::Node*> puffs;
    std::vector<ae::Node*> balls = added(a, [&] { puffs = added(boss, [&] { a->addCannonBall5(boss); }); });
    ASSERT_EQ(balls.size(), 2u);
    ASSERT_EQ(puffs.size(), 2u);
    EXPECT_EQ(a->playerBalloon->zOrder(), 2) << "put back in front";
    const ae::Size sz = boss->contentSize();
    const float s = 0.8f;
    // One ball per muzzle: 13 right and 18 left of the centre, times the boss's scale, which puts
    // them at 310.4 and 285.6. The bends then lead them apart.
    const float dx[2] = {13, -18}, bend[2] = {30, -30};
    std::vector<ae::RefPtr<ae::Node>> keep(balls.begin(), balls.end());
    keep.insert(keep.end(), puffs.begin(), puffs.end());
    for (int i = 0; i < 2; ++i) {
        ae::Node* ball = balls[static_cast<std::size_t>(i)];
        EXPECT_EQ(kindOf(ball), "ObstacleProjectiles");
        EXPECT_EQ(frameOf(ball), "cannonball.png");
        EXPECT_NEAR(ball->x(), 300 + dx[i] * s, 1e-4);
        EXPECT_NEAR(ball->y(), 220 - 29 * s, 1e-4);
        EXPECT_FLOAT_EQ(ball->scale(), s / 10);
        EXPECT_EQ(puffs[static_cast<std::size_t>(i)]->position(), ae::Vec2(sz.width / 2 + dx[i], sz.height / 2 - 29));
        EXPECT_FLOAT_EQ(puffs[static_cast<std::size_t>(i)]->scale(), 0.6f);
    }
    // 31 frames make 0.5 s, half of the 1 s fall. The curve first rises: at this point a ball is
    // 15 to its side and 45 - 40 = 5 above its muzzle, before it drops to 320 below.
    frames(31);
    for (int i = 0; i < 2; ++i) {
        const ae::Vec2 at = bezier({300 + dx[i] * s, 220 - 29 * s}, {0, 0}, {bend[i], 120}, {bend[i], -320}, 0.5f);
        EXPECT_NEAR(balls[static_cast<std::size_t>(i)]->x(), at.x, 1e-2);
        EXPECT_NEAR(balls[static_cast<std::size_t>(i)]->y(), at.y, 1e-2);
        EXPECT_TRUE(listed(a->balloonHazards, balls[static_cast<std::size_t>(i)])) << "a hazard after 0.5 s";
    }
    frames(30);
    EXPECT_FALSE(onStage(balls[0]));
    EXPECT_FALSE(onStage(balls[1]));
    EXPECT_FALSE(onStage(puffs[0])) << "puffs fade out over 0.5 s";
}

TEST_F(Area1Spawners, GroundDecorationIsInNoListAndUsesFiveLanes) {
    enterQuiet();
    const char* const kFrames[3] = {"rocks.png", "grass.png", "rock.png"};
    for (unsigned laneDraw = 0; laneDraw < 5; ++laneDraw) {
        // Frame and flip are derived from the lane, so five cases cover all lanes, all three
        // pictures and both directions. The seed must match the order of the draws: picture, flip,
        // lane.
        const unsigned frameDraw = laneDraw % 3;
        const bool odd = laneDraw % 2 == 1;
        SCOPED_TRACE(testing::Message() << "lane draw " << laneDraw);
        ae::Random::game().seed(seedWhere([&](ae::Random& r) {
            return r.next() % 3 == frameDraw && (r.next() % 2 == 1) == odd && r.next() % 5 == laneDraw;
        }));
        std::vector<ae::Node*> made = added(a->groundLayer, [&] { a->addMovingObjects(); });
        ASSERT_EQ(made.size(), 1u);
        auto* piece = static_cast<ae::Sprite*>(made[0]);
        EXPECT_EQ(asObject(piece), nullptr) << "a plain sprite";
        EXPECT_EQ(frameOf(piece), kFrames[frameDraw]);
        EXPECT_EQ(piece->isFlipX(), odd);
        EXPECT_EQ(piece->tag(), tagDecoration);
        EXPECT_EQ(piece->zOrder(), -4);
        const Lane& lane = *kDecoLanes[laneDraw];
        EXPECT_EQ(piece->position(), lane.start);
        ae::RefPtr<ae::Node> keep(piece);
        frames(60);
        expectOnLane(piece, lane, 60);
        // In none of these lists, the piece can neither be hit nor hurt the balloon, and code that
        // walks sceneNodes does not meet it.
        for (ae::Array* list : {a->sceneNodes, a->shootables, a->balloonHazards, a->blastables, a->pickups})
            EXPECT_FALSE(listed(list, piece));
        const Track t = track(piece, 300);
        EXPECT_EQ(60 + t.gone, stepOf(4.0));
        EXPECT_EQ(t.hazard, -1);
    }
}

TEST_F(Area1Spawners, SkyLanesFlyLeftAndReArm) {
    enterQuiet();
    // Hides, inside this test, the Lane of the road and decoration lanes. The member pointers let
    // one loop run four spawners, each with its own start field.
    struct Lane {
        const char* name;
        void (Area1Scene::*spawn)();
        int Area1Scene::*startX;
        const char* frame;
        int z;
        float yFrom, yRange, referenceX;
        bool whole; // the move's time is cut to whole seconds
    };
    const Lane lanes[] = {
        {"distant balloon", &Area1Scene::addFBalloon, &Area1Scene::fBalloonX, "flyingballoon.png", -21, 150, 50, 120, true},
        {"cloud 1", &Area1Scene::addCloud1, &Area1Scene::cloud1X, "clouds1.png", -22, 140, 50, -90, false},
        {"cloud 2", &Area1Scene::addCloud2, &Area1Scene::cloud2X, "clouds2.png", -22, 160, 60, -60, false},
        {"cloud 3", &Area1Scene::addCloud3, &Area1Scene::cloud3X, "clouds2.png", -22, 250, 70, 400, true},
    };
    // The lanes' sprites from the scene's entry go, with their re-arms.
    for (ae::Node* child : std::vector<ae::Node*>(a->children()))
        for (const Lane& lane : lanes)
            if (frameOf(child) == lane.frame) a->removeSprite(child);
    for (const Lane& lane : lanes) {
        SCOPED_TRACE(lane.name);
        // Stops the re-arm that the lane before left running on the scene. Clouds 2 and 3 share
        // picture and z, so a late cloud 2 would be taken for the next cloud 3.
        a->stopAllActions();
        const int startX = 430;
        a->*lane.startX = startX;
        ae::Random::game().seed(7);
        // A second generator with the same seed foretells the spawner's first draw, from which the
        // height comes: the lane's base plus 0 up to one less than its range.
        ae::Random probe(7);
        const float y = lane.yFrom + static_cast<float>(probe.next() % static_cast<unsigned>(lane.yRange));
        Area1Scene* scene = a;
        std::vector<ae::Node*> made = added(a, [scene, &lane] { (scene->*lane.spawn)(); });
        ASSERT_EQ(made.size(), 1u);
        ae::Node* sprite = made[0];
        ae::RefPtr<ae::Node> keep(sprite);
        EXPECT_EQ(frameOf(sprite), lane.frame);
        EXPECT_EQ(sprite->zOrder(), lane.z);
        EXPECT_EQ(sprite->position(), ae::Vec2(430, y));
        EXPECT_TRUE(listed(a->sceneNodes, sprite));
        const float w = sprite->contentSize().width;
        EXPECT_EQ(a->*lane.startX, static_cast<int>(w / 2 + 480)) << "the next one starts off the right edge";

        // The time is the distance to the lane's reference x over 4.8. From 430 the distant
        // balloon gets 310 / 4.8 = 64.58, cut to 64 s, and cloud 3 gets 30 / 4.8 = 6.25, cut to 6
        // s. Clouds 1 and 2 keep the fraction.
        const float d = std::abs(430 - lane.referenceX) / 4.8f;
        const double flight = lane.whole ? static_cast<int>(d) : d;
        // Stepping to the end of the flight; the re-arm makes the next sprite of the lane.
        long next = -1, gone = -1;
        for (long n = 1; n <= stepOf(flight) + 2 && (gone < 0 || next < 0); ++n) {
            for (ae::Node* s : added(a, [] { frames(1); }))
                if (frameOf(s) == lane.frame && s->zOrder() == lane.z && next < 0) next = n;
            if (!onStage(sprite) && gone < 0) gone = n;
        }
        EXPECT_EQ(gone, stepOf(flight));
        EXPECT_NEAR(sprite->x(), -w / 2, 1e-3);
        EXPECT_EQ(sprite->y(), y);
        double rearm = flight; // the cloud's own sequence re-arms the lane
        // The distant balloon and cloud 3 re-arm while still flying, after 64 / 1.3 = 49.2 s and 6
        // / 2 = 3 s, so two sprites of the lane overlap.
        if (lane.spawn == &Area1Scene::addFBalloon) rearm = static_cast<int>(d) / 1.3;
        if (lane.spawn == &Area1Scene::addCloud3) rearm = static_cast<int>(d) / 2;
        EXPECT_EQ(next, stepOf(rearm));
        // Walks a copy of the children, because removeSprite changes the list it would be walking.
        for (ae::Node* child : std::vector<ae::Node*>(a->children()))
            if (frameOf(child) == lane.frame) a->removeSprite(child);
    }
}

TEST_F(Area1Spawners, LeavingTheSceneStopsTheSkyLanesButNotWhatFlies) {
    enterQuiet();
    // Made before the flag is set, since afterwards the spawner would add nothing.
    std::vector<ae::Node*> flying = added(a, [&] { a->addCloud1(); });
    ASSERT_EQ(flying.size(), 1u);
    a->leavingScene = true;
    for (void (Area1Scene::*spawn)() : {&Area1Scene::addFBalloon, &Area1Scene::addCloud1, &Area1Scene::addCloud2,
                                         &Area1Scene::addCloud3}) {
        Area1Scene* scene = a;
        EXPECT_TRUE(added(a, [scene, spawn] { (scene->*spawn)(); }).empty());
    }
    const ae::Vec2 before = flying[0]->position();
    frames(10);
    EXPECT_NE(flying[0]->position(), before) << "a cloud already moving finishes its flight";
}

TEST_F(Area1Spawners, AnObjectThatCannotBeMadeStillCounts) {
    enterQuiet();
    a->balloonMix = 1;
    auto& cache = ae::SpriteFrameCache::instance();
    // Without its pictures no obstacle can be created, so all five spawners run into the failed
    // creation.
    cache.removeSpriteFramesFromFile("Obstacle1Elems.plist");
    const int wave = a->waveCount, serial = a->spawnSerial;
    EXPECT_TRUE(added(a->groundLayer, [&] {
                    a->addTrees(0);
                    a->addObstacle(0);
                }).empty());
    EXPECT_TRUE(added(a, [&] {
                    a->addBalloonObstacle1(0);
                    a->addBalloonObstacle2(0);
                    a->addBalloonObstacle3(0);
                }).empty());
    // Two ground and three balloon spawns count although nothing appeared, so a failed creation
    // does not hold up the waves. The two ground spawns count only below 20, which the scene has
    // not reached here.
    EXPECT_EQ(a->waveCount, wave + 5);
    EXPECT_EQ(a->spawnSerial, serial) << "nothing was numbered";
    // The cache is shared by the whole program, so the pictures have to be back for the tests that
    // follow.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("Obstacle1Elems.plist"));
}

} // namespace
} // namespace game::test
