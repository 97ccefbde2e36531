// Area 2's spawners on the frame clock: what each makes, where it starts, the path it flies, how
// long, and the moments of its flight at which it becomes shootable and a hazard; its muzzles and
// which way its shots are mirrored; the mini-boss's entry, sway and volleys; the desert decoration.
#include "tests/Classes/area2/Area2Test.h"

#include "engine/audio/AudioEngine.h"

namespace game::test {
namespace {

// Each test builds a nearly empty area, calls one spawner directly and then counts frames from
// that call, so the expected moments are step numbers and not wall-clock times. Where a spawner
// draws at random, the test first picks a seed whose draws give the wanted case.
class Area2Spawners : public Area2Test {
protected:
    // The shots that `call` adds to the scene and the puffs it adds to the shooter.
    std::pair<std::vector<ae::Node*>, std::vector<ae::Node*>> fire(ae::Node* shooter, const std::function<void()>& call) {
        // The two measurements are nested so that `call` runs once: the inner one lists what the
        // shooter gained, the outer one what the scene gained during that same call. Running them
        // one after the other would fire twice and pair shots with the wrong puffs.
        std::vector<ae::Node*> puffs;
        std::vector<ae::Node*> shots = added(a, [&] { puffs = added(shooter, call); });
        return {shots, puffs};
    }
};

// The kind comes from one draw modulo the pool, the lane from a second draw modulo 3, and only k
// 2-3 take a third draw that splits LandObstacle1 from LandObstacle2. Adding, dropping or
// reordering a draw in the spawner makes the seeds found here select other cases.
TEST_F(Area2Spawners, GroundObstacleKindsByPoolAndTheirWindows) {
    enterQuiet();
    struct Case {
        int pool;
        unsigned k;
        int oddEven; // the further draw for k 2-3: 1 odd, 0 even, -1 none
        const char* kind;
    };
    // Growing the pool adds kinds without moving the earlier ones: k 0-1 give kind 3, k 2-3 the
    // two roadside kinds, k 4-5 kind 4, k 6-7 kind 5 and k 8 kind 6. A pool of 5 therefore reaches
    // k 4 at most, and kind 6 needs the pool of 9.
    const Case cases[] = {
        {3, 0, -1, "LandObstacle3"}, {3, 1, -1, "LandObstacle3"}, {3, 2, 1, "LandObstacle1"},
        {3, 2, 0, "LandObstacle2"},  {5, 3, 0, "LandObstacle2"},  {5, 4, -1, "LandObstacle4"},
        {7, 5, -1, "LandObstacle4"}, {7, 6, -1, "LandObstacle5"}, {9, 7, -1, "LandObstacle5"},
        {9, 8, -1, "LandObstacle6"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pool " << c.pool << ", k " << c.k << " " << c.kind);
        a->obstaclePool = c.pool;
        // The lane is tied to k only to vary it over the table; k 0 to 8 walk through lanes 0, 1,
        // 2 three times, so each lane is met with several kinds.
        const unsigned laneDraw = c.k % 3;
        // The predicate must consume its draws in the spawner's order: pool, lane, then parity. It
        // takes the third draw only for k 2-3, as the spawner does.
        ae::Random::game().seed(seedWhere([&](ae::Random& r) {
            if (r.next() % static_cast<unsigned>(c.pool) != c.k || r.next() % 3 != laneDraw) return false;
            return c.oddEven < 0 || static_cast<int>(r.next() % 2) == c.oddEven;
        }));
        const int wave = a->waveCount;
        Obstacles* o = spawnOne(a->groundLayer, [&] { a->addObstacle(0); });
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->kindName(), c.kind);
        EXPECT_EQ(o->tag(), tagLive);
        EXPECT_EQ(o->zOrder(), -4);
        EXPECT_TRUE(listed(a->blastables, o));
        EXPECT_EQ(a->waveCount, wave + 1);
        EXPECT_EQ(o->position(), kRoadLanes[laneDraw]->start);
        // Only kinds chosen without the parity draw carry a drop serial. The serial runs on across
        // the cases, as the same area is used throughout: the seven numbered cases get 1 to 7,
        // while the roadside kinds in between keep 0 and do not advance it.
        const bool numbered = c.oddEven < 0;
        if (numbered) ++serial;
        EXPECT_EQ(o->dropSerial, numbered ? serial : 0);

        // The reference keeps the obstacle alive after it leaves the stage, so that tracking it to
        // its end does not read a freed node.
        ae::RefPtr<ae::Node> keep(o);
        // The first 90 frames are run by hand to check a point midway along the lane, and the
        // tracker then counts from there, hence the 90 added below. This works because the
        // earliest event, at 1.6268 s or about 97.6 frames, still lies ahead. A roadside kind
        // never becomes shootable, so its -1 is passed through without the offset.
        frames(90);
        expectOnLane(o, *kRoadLanes[laneDraw], 90);
        const Track t = track(o, 300);
        EXPECT_EQ(t.shootable < 0 ? -1 : 90 + t.shootable, numbered ? stepOf(1.6268) : -1);
        EXPECT_EQ(90 + t.hazard, stepOf(3.0));
        EXPECT_EQ(90 + t.gone, stepOf(4.0));
    }
    // The largest pool makes nothing beyond the sixth kind.
    a->obstaclePool = 9;
    for (int n = 0; n < 60; ++n) {
        Obstacles* o = spawnOne(a->groundLayer, [&] { a->addObstacle(0); });
        ASSERT_NE(o, nullptr);
        EXPECT_LE(o->variant, 6);
    }
}

// One parity draw decides start, heading and mirroring together: odd starts at x 280, is flipped
// and ends at 480; even starts at 200 and ends at 0. Both climb only 10, and both start
// transparent at a tenth of their size.
TEST_F(Area2Spawners, FirstBalloonsFlyAShortCurveEitherWay) {
    enterQuiet();
    for (const bool odd : {false, true}) {
        SCOPED_TRACE(odd ? "odd" : "even");
        ae::Random::game().seed(seedWhere([&](ae::Random& r) { return (r.next() % 2 == 1) == odd; }));
        const int wave = a->waveCount;
        Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle1(0); });
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->kindName(), "BalloonObstacle1");
        EXPECT_EQ(a->waveCount, wave + 1);
        const ae::Vec2 start = odd ? ae::Vec2{280, 160} : ae::Vec2{200, 160};
        EXPECT_EQ(b->position(), start);
        EXPECT_EQ(b->isFlipX(), odd);
        EXPECT_EQ(b->opacity(), 0);
        EXPECT_FLOAT_EQ(b->scale(), 0.1f);
        ae::RefPtr<ae::Node> keep(b);
        const Track t = track(b, 400);
        // The order matters to play: the balloon can be shot from 1.05 s but can hurt only from
        // 2.25 s, which leaves 1.2 s to bring it down before it is a danger.
        EXPECT_EQ(t.shootable, stepOf(1.05));
        EXPECT_EQ(t.hazard, stepOf(2.25));
        EXPECT_EQ(t.gone, stepOf(3.0));
        // The end point is read after the balloon has left the stage, which works only because of
        // the reference held above.
        EXPECT_NEAR(b->x(), start.x + (odd ? 200 : -200), 1e-3);
        EXPECT_NEAR(b->y(), start.y + 10, 1e-3);
        EXPECT_FLOAT_EQ(b->scale(), 1);
    }
}

// The mirroring is the reverse of the first balloon's: here the even draw, heading left, is the
// flipped one. Its missiles must carry the same flip, or they would point against their flight.
TEST_F(Area2Spawners, TheClimbingBalloonHeadingLeftIsTheMirroredOne) {
    enterQuiet();
    for (const bool odd : {false, true}) {
        SCOPED_TRACE(odd ? "odd: right" : "even: left");
        ae::Random::game().seed(seedWhere([&](ae::Random& r) { return (r.next() % 2 == 1) == odd; }));
        Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle2(0); });
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->kindName(), "BalloonObstacle2");
        EXPECT_EQ(b->position(), odd ? ae::Vec2(280, 160) : ae::Vec2(200, 160));
        EXPECT_EQ(b->isFlipX(), !odd);
        ae::RefPtr<ae::Node> keep(b);
        std::vector<long> shots;
        long shootable = -1, gone = -1;
        // The flight is stepped frame by frame here because the missiles appear as new children of
        // the scene and their frame numbers are wanted too. If the balloon never leaves, the loop
        // stops after 400 frames with `gone` still -1 and the check below fails.
        for (long n = 1; n <= 400 && gone < 0; ++n) {
            for (ae::Node* s : added(a, [] { frames(1); }))
                if (kindOf(s) == "ObstacleProjectiles") {
                    shots.push_back(n);
                    auto* sprite = static_cast<ae::Sprite*>(s);
                    EXPECT_EQ(sprite->isFlipX(), !odd) << "its missiles are mirrored with it";
                }
            if (listed(a->shootables, b) && shootable < 0) shootable = n;
            // This is checked on each frame and not just at the end: the climbing balloon itself
            // is at no time a hazard, only its missiles are.
            EXPECT_FALSE(listed(a->balloonHazards, b));
            if (!onStage(b)) gone = n;
        }
        // At 60 frames a second 1.25 s is exactly 75 frames and 1.35 s exactly 81, so the extra
        // 0.0001 decides on which side of a frame boundary the shot falls. The same holds for
        // 3.2001 s and frame 192 below.
        EXPECT_EQ(shots, (std::vector<long>{stepOf(1.2501), stepOf(1.3501)}));
        EXPECT_EQ(shootable, stepOf(1.2));
        EXPECT_EQ(gone, stepOf(3.2001));
        // Both ends lie 20 beyond the 480-wide screen: 280 + 220 = 500 and 200 - 220 = -20.
        EXPECT_NEAR(b->x(), odd ? 500 : -20, 1e-3);
        EXPECT_NEAR(b->y(), 260, 1e-3);
    }
}

// The side is chosen from the shooter's x alone, with 240 itself counting as the mirrored side, so
// the cases sit right on that boundary. Mirroring negates the x of both muzzle and path and flips
// the sprite; the y values stay.
TEST_F(Area2Spawners, StraightMissilesFromArea2sMuzzles) {
    enterQuiet();
    struct Case {
        float shooterX;
        bool second;
        ae::Vec2 offset, move;
        bool flipped;
    };
    // Heading right (above x 240) the table's form; at 240 or less everything mirrored.
    const Case cases[] = {{241, false, {-37, -32}, {25, -25}, false}, {241, true, {30, -45}, {75, -25}, false},
                          {240, false, {37, -32}, {-25, -25}, true},  {240, true, {-30, -45}, {-75, -25}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.shooterX << (c.second ? " 2b" : " 2a"));
        Obstacles* shooter = spawnOne(a, [&] { a->addBalloonObstacle2(0); });
        // Stopping its actions holds the shooter at the position and scale set here and keeps its
        // own flight from firing further missiles into the count.
        shooter->stopAllActions();
        shooter->setPosition(c.shooterX, 200);
        shooter->setScale(0.5f);
        auto [shots, puffs] =
            fire(shooter, [&] { c.second ? a->addCannonBall2b(shooter) : a->addCannonBall2a(shooter); });
        ASSERT_EQ(shots.size(), 1u);
        ASSERT_EQ(puffs.size(), 1u);
        const ae::Size sz = shooter->contentSize();
        // The puff is a child of the shooter, so its place is in the shooter's own unscaled
        // coordinates, measured from the centre of its content.
        EXPECT_EQ(puffs[0]->position(), ae::Vec2(sz.width / 2 + c.offset.x, sz.height / 2 + c.offset.y));
        auto* shot = static_cast<ae::Sprite*>(shots[0]);
        EXPECT_EQ(kindOf(shot), "ObstacleProjectiles");
        EXPECT_EQ(shot->isFlipX(), c.flipped);
        EXPECT_FLOAT_EQ(shot->scale(), 0.125f);
        // The shot is a child of the scene, so the muzzle offset must be multiplied by the
        // shooter's scale of 0.5. For the first case that gives x 241 - 18.5 = 222.5 and y 200 -
        // 16 = 184.
        EXPECT_NEAR(shot->x(), c.shooterX + c.offset.x * 0.5f, 1e-4);
        EXPECT_NEAR(shot->y(), 200 + c.offset.y * 0.5f, 1e-4);
        EXPECT_EQ(shot->zOrder(), 1);
        const ae::Vec2 start = shot->position();
        ae::RefPtr<ae::Node> keep(shot);
        const Track t = track(shot, 100);
        EXPECT_EQ(t.hazard, stepOf(0.5));
        EXPECT_EQ(t.gone, stepOf(0.75));
        // The path, unlike the muzzle, is not scaled with the shooter: the first shot goes the
        // full 25 across, from 222.5 to 247.5.
        EXPECT_NEAR(shot->x(), start.x + c.move.x, 1e-3);
        EXPECT_NEAR(shot->y(), start.y + c.move.y, 1e-3);
        a->removeSprite(shooter);
    }
}

// No draw is involved: the player's x picks the side, and exactly 240 counts as the left half.
// With the player to the right the balloon flies from 200 to 0, otherwise from 280 to 480.
TEST_F(Area2Spawners, TheCurvingBalloonKeepsAwayFromThePlayersHalf) {
    enterQuiet();
    for (const float playerX : {241.0f, 240.0f}) {
        SCOPED_TRACE(testing::Message() << "player x " << playerX);
        a->playerBalloon->setPosition(playerX, 150);
        Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle3(0); });
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->kindName(), "BalloonObstacle3");
        const bool playerRight = playerX > 240;
        const ae::Vec2 start = playerRight ? ae::Vec2{200, 160} : ae::Vec2{280, 160};
        EXPECT_EQ(b->position(), start);
        EXPECT_EQ(b->isFlipX(), !playerRight);
        ae::RefPtr<ae::Node> keep(b);
        std::vector<long> shots;
        long shootable = -1, gone = -1;
        for (long n = 1; n <= 400 && gone < 0; ++n) {
            for (ae::Node* s : added(a, [] { frames(1); }))
                if (kindOf(s) == "ObstacleProjectiles") shots.push_back(n);
            if (listed(a->shootables, b) && shootable < 0) shootable = n;
            EXPECT_FALSE(listed(a->balloonHazards, b));
            if (!onStage(b)) gone = n;
        }
        // Unlike the climbing balloon, this one fires both missiles before it can be shot at 1.05
        // s, so shooting it cannot prevent them.
        EXPECT_EQ(shots, (std::vector<long>{stepOf(0.75), stepOf(0.85)}));
        EXPECT_EQ(shootable, stepOf(1.05));
        EXPECT_EQ(gone, stepOf(3.0));
        EXPECT_FLOAT_EQ(b->scale(), 1.1f);
        // Right of centre it heads left and ends 10 above its start; otherwise right and 100 above.
        EXPECT_NEAR(b->x(), start.x + (playerRight ? -200 : 200), 1e-3);
        EXPECT_NEAR(b->y(), start.y + (playerRight ? 10 : 100), 1e-3);
    }
}

// The first shot chooses a height band from the player's position and stores it in the shooter's
// `variant`; the second reads it back. Calling the second alone, or changing `variant` between
// them, would send it to another band.
TEST_F(Area2Spawners, AimedMissilesFromArea2sMuzzlesShareOneBand) {
    enterQuiet();
    for (const float shooterX : {240.0f, 300.0f}) {
        SCOPED_TRACE(testing::Message() << "shooter x " << shooterX);
        // The sides are opposite to those of the climbing balloon's missiles: here a shooter above
        // 240 is mirrored and fires left. The direction follows the shooter and not the player,
        // who stands at x 100 in both rounds while the shooter at 240 still fires right.
        const bool mirrored = shooterX > 240;
        const float sign = mirrored ? -1.0f : 1.0f;
        Obstacles* shooter = spawnOne(a, [&] { a->addBalloonObstacle3(0); });
        shooter->stopAllActions();
        shooter->setPosition(shooterX, 220);
        shooter->setScale(0.8f);
        a->playerBalloon->setPosition(100, 214);
        auto [first, puffA] = fire(shooter, [&] { a->addCannonBall3a(shooter); });
        EXPECT_EQ(shooter->variant, 1);
        // The player drops from 214 to 50, far below the shooter at 220. A second shot that aimed
        // afresh would have a different target, so the equal rise of 80 checked below shows that
        // the stored band was used.
        a->playerBalloon->setPosition(100, 50); // moved between the two shots
        auto [second, puffB] = fire(shooter, [&] { a->addCannonBall3b(shooter); });
        ASSERT_EQ(first.size(), 1u);
        ASSERT_EQ(second.size(), 1u);
        const ae::Size sz = shooter->contentSize();
        EXPECT_EQ(puffA[0]->position(), ae::Vec2(sz.width / 2 + 45 * sign, sz.height / 2 + 25));
        EXPECT_EQ(puffB[0]->position(), ae::Vec2(sz.width / 2 - 28 * sign, sz.height / 2 + 43));
        // Worked out for the shooter at 300: 45 * 0.8 = 36 to the left gives x 264, and 25 * 0.8 =
        // 20 up gives y 240. The second muzzle lies on the other side of the centre, at x 322.4.
        const ae::Vec2 startA{shooterX + 45 * 0.8f * sign, 220 + 25 * 0.8f};
        const ae::Vec2 startB{shooterX - 28 * 0.8f * sign, 220 + 43 * 0.8f};
        EXPECT_NEAR(first[0]->x(), startA.x, 1e-4);
        EXPECT_NEAR(first[0]->y(), startA.y, 1e-4);
        EXPECT_NEAR(second[0]->x(), startB.x, 1e-4);
        EXPECT_NEAR(second[0]->y(), startB.y, 1e-4);
        EXPECT_EQ(first[0]->zOrder(), a->playerBalloon->zOrder() - 1);
        EXPECT_EQ(static_cast<ae::Sprite*>(first[0])->isFlipX(), mirrored);
        ae::RefPtr<ae::Node> keepA(first[0]), keepB(second[0]);
        // No frame runs between the two shots, so they share one clock, and following the second
        // to its end also brings the first to its own. Both references are needed, as both end
        // points are read after the missiles are gone.
        const Track t = track(second[0], 200);
        EXPECT_EQ(t.hazard, stepOf(0.8));
        EXPECT_EQ(t.gone, stepOf(1.3));
        // Both to the high band of the first shot: 310 across (mirrored), 80 up.
        EXPECT_NEAR(first[0]->x(), startA.x + 310 * sign, 1e-2);
        EXPECT_NEAR(first[0]->y(), startA.y + 80, 1e-2);
        EXPECT_NEAR(second[0]->x(), startB.x + 310 * sign, 1e-2);
        EXPECT_NEAR(second[0]->y(), startB.y + 80, 1e-2);
        a->removeSprite(shooter);
    }
}

// The player's height chooses the side, with 240 still counting as low: with the player at x 300
// the balloon starts at 200 and flies right, or starts at 400 and flies left. It is the one
// balloon here that is a hazard from its first frame, and it loses that in the very call that
// makes it shootable.
TEST_F(Area2Spawners, TheFourthBalloonRisesBesideThePlayerDangerousUntilItCanBeShot) {
    enterQuiet();
    for (const float playerY : {240.0f, 241.0f}) {
        SCOPED_TRACE(testing::Message() << "player y " << playerY);
        a->playerBalloon->setPosition(300, playerY);
        const int wave = a->waveCount;
        Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle4(0); });
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->kindName(), "BalloonObstacle4");
        EXPECT_EQ(a->waveCount, wave + 1);
        const bool low = playerY <= 240;
        const float h = b->contentSize().height;
        // A third of its height below zero places the start at the lower edge of the screen, so it
        // rises into view at full opacity and needs no fade.
        const ae::Vec2 start{low ? 200.0f : 400.0f, -h / 3};
        EXPECT_EQ(b->position(), start);
        EXPECT_EQ(b->isFlipX(), low);
        EXPECT_FLOAT_EQ(b->scale(), 1.1f);
        EXPECT_EQ(b->opacity(), 255) << "not faded in";
        EXPECT_TRUE(listed(a->balloonHazards, b)) << "a hazard from its spawn";
        EXPECT_TRUE(listed(a->sceneNodes, b));
        EXPECT_TRUE(listed(a->blastables, b));
        ae::RefPtr<ae::Node> keep(b);
        const Track t = track(b, 200);
        EXPECT_EQ(t.shootable, stepOf(0.56));
        EXPECT_EQ(t.unhazard, stepOf(0.56)) << "in the same call";
        EXPECT_EQ(t.gone, stepOf(1.3));
        EXPECT_NEAR(b->x(), start.x + (low ? 350 : -350), 1e-3);
        EXPECT_NEAR(b->y(), start.y + 200, 1e-3);
        EXPECT_GT(b->scale(), 0.05f) << "the shrink outlasts the path";
        EXPECT_LT(b->scale(), 1.1f);
        // Turning towards its heading, and not there yet.
        if (low) {
            EXPECT_GT(b->rotation(), 0);
            EXPECT_LT(b->rotation(), 25);
        } else {
            EXPECT_LT(b->rotation(), 0);
            EXPECT_GT(b->rotation(), -25);
        }
    }
}

TEST_F(Area2Spawners, TheFourthBalloonHurtsOnlyBeforeItCanBeShot) {
    enterQuiet();
    // The update is put on the scheduler by the test itself, so that the frames run below include
    // it and a touch can cost a life.
    a->schedule("update", [this](float dt) { a->update(dt); });
    for (const bool early : {true, false}) {
        SCOPED_TRACE(early ? "at once" : "after 0.56 s");
        a->playerBalloon->setPosition(240, 150);
        Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle4(0); });
        ae::RefPtr<ae::Node> keep(b);
        // This also cancels the balloon's own delayed call that would end its hazard. In the early
        // round nothing replaces it, so the balloon stays dangerous; in the late round the same
        // step is rebuilt below without the flight.
        b->stopAllActions();
        if (!early) {
            b->runAction(ae::Sequence::create({ae::Delay::create(0.56),
                                               ae::CallFunc::create(std::function<void(ae::Node*)>(
                                                   [this](ae::Node* n) { a->addObject(n); }))}));
            frames(stepOf(0.56));
        }
        // Lives are read after the wait, so only what happens once the balloon is laid on the
        // player counts.
        const int lives = a->lives;
        b->setPosition(a->playerBalloon->position());
        // Three frames of contact cost exactly one life in the early round, not one per frame.
        frames(3);
        EXPECT_EQ(a->lives, early ? lives - 1 : lives);
        // The hit may already have taken the balloon off the stage, so it is removed only if still
        // there; a leftover could touch the player in the next round.
        if (onStage(b)) a->removeSprite(b);
    }
}

// The boss enters from just beyond the right edge and takes 2 s to reach (400, 220), where it
// becomes shootable, starts firing and begins to sway. The test counts its frames from that
// arrival.
TEST_F(Area2Spawners, TheMiniBossComesFromTheRightSwaysBackEvery20sAndFiresThreeBalls) {
    enterQuiet();
    Obstacles* boss = spawnOne(a, [&] { a->addMiniBoss(); });
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->kindName(), "MiniBoss2");
    EXPECT_EQ(boss->hitPoints, 30);
    EXPECT_EQ(boss->position(), ae::Vec2(boss->contentSize().width / 2 + 480, 320));
    EXPECT_FLOAT_EQ(boss->scale(), 0.85f);
    EXPECT_EQ(boss->tag(), tagLive);
    EXPECT_TRUE(listed(a->sceneNodes, boss));
    EXPECT_TRUE(listed(a->blastables, boss));
    EXPECT_FALSE(listed(a->shootables, boss));

    frames(stepOf(2.0));
    EXPECT_EQ(boss->position(), ae::Vec2(400, 220));
    EXPECT_TRUE(listed(a->shootables, boss)) << "shootable on arrival";
    std::vector<long> volleys;
    const long arrival = stepOf(2.0);
    // The sway takes its first step in the frame after the arrival.
    for (long n = 1; n <= 20 * 60 + 1; ++n) {
        int balls = 0;
        for (ae::Node* s : added(a, [] { frames(1); })) balls += kindOf(s) == "ObstacleProjectiles";
        if (balls) {
            EXPECT_EQ(balls, 3);
            volleys.push_back(n);
        }
        if (n == 5 * 60 + 1) {
            EXPECT_NEAR(boss->x(), 240, 1e-2);
            EXPECT_NEAR(boss->y(), 255, 1e-2);
        }
        if (n == 10 * 60 + 1) {
            EXPECT_NEAR(boss->x(), 80, 1e-2);
            EXPECT_NEAR(boss->y(), 220, 1e-2);
        }
        if (n == 15 * 60 + 1) {
            EXPECT_NEAR(boss->x(), 240, 1e-2);
        }
    }
    EXPECT_NEAR(boss->x(), 400, 1e-2);
    EXPECT_NEAR(boss->y(), 220, 1e-2);
    // Without this check an empty list would make `front()` undefined and let the spacing loop
    // pass without testing anything.
    ASSERT_FALSE(volleys.empty());
    EXPECT_EQ(volleys.front(), 1) << "the first volley the moment it arrives (" << arrival << ")";
    // Volleys are 120 frames, or 2 s, apart and go on through the whole sway, at frames 1, 121,
    // 241 and so on.
    for (std::size_t i = 1; i < volleys.size(); ++i) EXPECT_EQ(volleys[i] - volleys[i - 1], 120);
    // These places are read only after the full sway, so the test fixes where the score and the
    // bar frame end up, not when they move.
    EXPECT_EQ(a->scoreShadow->position(), ae::Vec2(320, 256));
    EXPECT_EQ(a->scoreLabel->position(), ae::Vec2(322, 257));
    EXPECT_EQ(a->bossBarFrame->position(), ae::Vec2(395, 298));
}

TEST_F(Area2Spawners, TheMiniBossesBallsFallFromItsThreeMuzzles) {
    enterQuiet();
    Obstacles* boss = spawnOne(a, [&] { a->addMiniBoss(); });
    boss->stopAllActions();
    boss->setPosition(300, 220);
    // The player is first moved to another depth so that the reset to 2 by the volley can be seen.
    a->reorderChild(a->playerBalloon, 7);
    auto [balls, puffs] = fire(boss, [&] { a->addCannonBall5(boss); });
    ASSERT_EQ(balls.size(), 3u);
    ASSERT_EQ(puffs.size(), 3u);
    EXPECT_EQ(a->playerBalloon->zOrder(), 2);
    EXPECT_EQ(ae::AudioEngine::instance().calls().back(), "sfx \"obs_cannon.mp3\"");
    const ae::Size sz = boss->contentSize();
    const float s = 0.85f;
    // The offsets are in the boss's own coordinates: puffs, being its children, use them as they
    // are, while balls, being in the scene, use them times 0.85. The first ball thus starts at
    // (300 - 21.25, 220 - 36.55) = (278.75, 183.45).
    const ae::Vec2 muzzle[3] = {{-25, -43}, {83, -25}, {22, -41}};
    const float bend[3] = {-100, 100, 0};
    std::vector<ae::RefPtr<ae::Node>> keep(balls.begin(), balls.end());
    // Only the first puff is held past its end, because it is the only one looked at after the
    // fade.
    keep.emplace_back(puffs[0]);
    std::vector<ae::Vec2> starts;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frameOf(balls[i]), "cannonball.png");
        EXPECT_NEAR(balls[i]->x(), 300 + muzzle[i].x * s, 1e-4);
        EXPECT_NEAR(balls[i]->y(), 220 + muzzle[i].y * s, 1e-4);
        EXPECT_FLOAT_EQ(balls[i]->scale(), s / 10);
        EXPECT_EQ(balls[i]->zOrder(), 1);
        EXPECT_EQ(puffs[i]->position(), ae::Vec2(sz.width / 2 + muzzle[i].x, sz.height / 2 + muzzle[i].y));
        EXPECT_FLOAT_EQ(puffs[i]->scale(), 0.6f);
        starts.push_back(balls[i]->position());
    }
    // As with the sway, the actions take their first step one frame late, so 31 frames bring the
    // balls to half of their 1 s flight.
    frames(31);
    for (std::size_t i = 0; i < 3; ++i) {
        // The control points are offsets from the start, with the first one on the start itself.
        // At one half the curve gives 3/8 * 200 - 1/8 * 320 = 35 above the muzzle and half the
        // bend sideways: the balls first rise, then drop to 320 below.
        const ae::Vec2 at = bezier(starts[i], {0, 0}, {bend[i], 200}, {bend[i], -320}, 0.5f);
        EXPECT_NEAR(balls[i]->x(), at.x, 1e-2);
        EXPECT_NEAR(balls[i]->y(), at.y, 1e-2);
        EXPECT_TRUE(listed(a->balloonHazards, balls[i])) << "a hazard after 0.5 s";
    }
    frames(30);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(onStage(balls[i]));
    EXPECT_FALSE(onStage(puffs[0])) << "puffs fade out over 0.5 s";
}

// The draws are taken in the order picture, mirroring, lane. The pieces go on the ground layer as
// plain sprites and not as obstacles, so they have no kind, variant or hit points.
TEST_F(Area2Spawners, DesertDecorationOnTheFiveLanes) {
    enterQuiet();
    const char* const kFrames[4] = {"rock.png", "grass.png", "cactus1.png", "cactus2.png"};
    for (unsigned laneDraw = 0; laneDraw < 5; ++laneDraw) {
        // The shift by one keeps picture and lane from being equal, so mixing up the two draws
        // would show. The five rounds give 1, 2, 3, 0, 1 and so meet all four pictures.
        const unsigned frameDraw = (laneDraw + 1) % 4;
        const bool odd = laneDraw % 2 == 0;
        SCOPED_TRACE(testing::Message() << "lane draw " << laneDraw);
        ae::Random::game().seed(seedWhere([&](ae::Random& r) {
            return r.next() % 4 == frameDraw && (r.next() % 2 == 1) == odd && r.next() % 5 == laneDraw;
        }));
        std::vector<ae::Node*> made = added(a->groundLayer, [&] { a->addMovingObjects(); });
        ASSERT_EQ(made.size(), 1u);
        auto* piece = static_cast<ae::Sprite*>(made[0]);
        EXPECT_EQ(asObject(piece), nullptr);
        EXPECT_EQ(frameOf(piece), kFrames[frameDraw]);
        EXPECT_EQ(piece->isFlipX(), odd);
        EXPECT_EQ(piece->tag(), tagDecoration);
        EXPECT_EQ(piece->zOrder(), -4);
        EXPECT_EQ(piece->position(), kDecoLanes[laneDraw]->start);
        // Being in none of these lists is what makes a piece mere scenery: it cannot be shot,
        // collected or run into.
        for (ae::Array* list : {a->sceneNodes, a->shootables, a->balloonHazards, a->blastables, a->pickups})
            EXPECT_FALSE(listed(list, piece));
        const Track t = track(piece, 300);
        EXPECT_EQ(t.gone, stepOf(4.0));
    }
}

// From 18, the first two roadside obstacles bring the count to 19 and 20, and the third leaves it
// there. The balloons have no such ceiling, so the four calls that follow take it to 24; the waves
// therefore need the other spawners to get past 20.
TEST_F(Area2Spawners, RoadsideObstaclesCountTheWavesUpTo20) {
    enterQuiet();
    a->waveCount = 18;
    a->addTrees(0);
    a->addTrees(0);
    a->addTrees(0);
    EXPECT_EQ(a->waveCount, 20);
    a->addBalloonObstacle1(0);
    a->addBalloonObstacle2(0);
    a->addBalloonObstacle3(0);
    a->addBalloonObstacle4(0);
    EXPECT_EQ(a->waveCount, 24) << "balloon spawns always count";
}

} // namespace
} // namespace game::test
