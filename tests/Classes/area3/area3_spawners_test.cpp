// Area 3's spawners on the frame clock: what each makes, where it starts, the path it flies, how
// long, and the moments of its flight at which it becomes shootable and a hazard; the third
// roadside kind's overlay as it passes; the aimed pair's muzzles, bands and mirrors; the fourth
// balloon that starts near and shrinks away.
#include "tests/Classes/area3/Area3Test.h"

#include "engine/audio/AudioEngine.h"

namespace game::test {
namespace {

// Each test drives one spawner by hand and compares its timing with the frame clock. The usual
// order is to seed the game source, call the spawner through spawnOne, hold the result in a
// RefPtr, then step frames or let track record when the object joins or leaves the scene's lists.
// Seeding has to come directly before the spawn, because a draw taken in between would shift the
// sequence the predicate matched. Where frames run before track, its counts start from that point,
// so the frames already spent are added back.
class Area3Spawners : public Area3Test {
  protected:
    // The shots that `call` adds to the scene and the puffs it adds to the shooter.
    std::pair<std::vector<ae::Node*>, std::vector<ae::Node*>> fire(ae::Node* shooter,
                                                                   const std::function<void()>& call) {
        // The two captures are nested so that the call runs once: the inner one collects what it
        // adds to the shooter, the outer one what it adds to the scene.
        std::vector<ae::Node*> puffs;
        std::vector<ae::Node*> shots = added(a, [&] { puffs = added(shooter, call); });
        return {shots, puffs};
    }
    // Seeds the game source so that its next draws satisfy `wanted`.
    static void drawsWhere(const std::function<bool(ae::Random&)>& wanted) {
        // The predicate must take its draws in the same order as the spawner, with the same
        // divisors; && keeps that order, since it evaluates from left to right.
        ae::Random::game().seed(seedWhere(wanted));
    }
};

// All twelve cases share one scene, so the serials, the wave count and the next drop carry over
// from case to case, and the order of the table matters.
TEST_F(Area3Spawners, GroundObstacleKindsByPoolAndTheirWindows) {
    enterQuiet();
    struct Case {
        int pool;
        unsigned k, pick;
        const char* kind;
    };
    // k is the first draw modulo the pool. For k of 0 or 1 the pick chooses the kind: 1 and 2 give
    // LandObstacle1 and 2, and 0 gives LandObstacle3. From 2 up, each pair of k values shares a
    // kind, 4 + (k - 2) / 2 in whole numbers: k 7 gives 4 + 2 = 6, k 10 gives 8. A larger pool
    // therefore only adds higher kinds.
    const Case cases[] = {
        {3, 0, 1, "LandObstacle1"}, {3, 1, 2, "LandObstacle2"},  {3, 0, 0, "LandObstacle3"},
        {3, 2, 1, "LandObstacle4"}, {5, 3, 0, "LandObstacle4"},  {5, 4, 2, "LandObstacle5"},
        {7, 5, 0, "LandObstacle5"}, {7, 6, 1, "LandObstacle6"},  {9, 7, 2, "LandObstacle6"},
        {9, 8, 0, "LandObstacle7"}, {11, 9, 1, "LandObstacle7"}, {11, 10, 2, "LandObstacle8"},
    };
    // Counts the numbered objects spawned so far, as the scene's own spawnSerial should.
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pool " << c.pool << ", k " << c.k << ", pick " << c.pick << " " << c.kind);
        a->obstaclePool = c.pool;
        // Mixes lanes with kinds, so that the table reaches all three lanes: k 5 with pick 0 gives
        // lane 2, k 6 with pick 1 gives lane 1.
        const unsigned laneDraw = (c.k + c.pick) % 3;
        // The order of draws is pool, lane, pick. The lane comes before the pick, although the
        // pick is what settles the roadside kind.
        drawsWhere([&](ae::Random& r) {
            return r.next() % static_cast<unsigned>(c.pool) == c.k && r.next() % 3 == laneDraw &&
                   r.next() % 3 == c.pick;
        });
        const int wave = a->waveCount;
        Obstacles* o = spawnOne(a->groundLayer, [&] { a->addObstacle(0); });
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->kindName, c.kind);
        EXPECT_EQ(o->tag(), tagLive);
        EXPECT_EQ(o->zOrder(), -4);
        EXPECT_TRUE(listed(a->blastables, o));
        EXPECT_FALSE(listed(a->sceneNodes, o));
        EXPECT_EQ(a->waveCount, wave + 1);
        EXPECT_EQ(o->position(), kRoadLanes[laneDraw]->start);
        // Variants 1 to 3 are the roadside kinds, which carry no serial and never become
        // shootable; from 4 up each spawn takes the next serial.
        const bool numbered = o->variant >= 4;
        if (numbered) ++serial;
        EXPECT_EQ(o->dropSerial, numbered ? serial : 0);
        EXPECT_EQ(a->spawnSerial, serial);

        // The reference keeps the object alive after the scene drops it at 4.0 s, while track is
        // still looking at it.
        ae::RefPtr<ae::Node> keep(o);
        // Stopping at 90 frames allows a check of the lane path in mid-flight, before a numbered
        // object becomes shootable at 1.6268 s.
        frames(90);
        expectOnLane(o, *kRoadLanes[laneDraw], 90);
        const Track t = track(o, 300);
        // A numbered object can be shot from 1.6268 s until 3.0 s, the same step at which it
        // becomes a hazard. The -1 for an event that never came is passed through without the 90,
        // so that it still compares as -1.
        EXPECT_EQ(t.shootable < 0 ? -1 : 90 + t.shootable, numbered ? stepOf(1.6268) : -1);
        EXPECT_EQ(t.unshootable < 0 ? -1 : 90 + t.unshootable, numbered ? stepOf(3.0) : -1);
        EXPECT_EQ(90 + t.hazard, stepOf(3.0));
        EXPECT_EQ(90 + t.gone, stepOf(4.0));
    }
    // Three of the twelve cases are roadside kinds, which leaves nine numbered ones. The drop
    // stood at 5 and moved to 10 when the fifth came; the ninth has not reached it.
    EXPECT_EQ(serial, 9);
    EXPECT_EQ(a->nextDropSerial, 10) << "the fifth numbered object moved the drop on by five";

    // The starting pool brings only the roadside kinds and the first numbered one, two thirds of
    // them roadside.
    a->obstaclePool = 3;
    // No frames run in this loop and each object is removed at once, so the count depends on the
    // draws alone.
    int roadside = 0;
    for (int n = 0; n < 300; ++n) {
        Obstacles* o = spawnOne(a->groundLayer, [&] { a->addObstacle(0); });
        ASSERT_NE(o, nullptr);
        EXPECT_LE(o->variant, 4);
        roadside += o->variant <= 3;
        a->removeSprite(o);
    }
    // With a pool of 3, two of the three k values are roadside, so about 200 of 300 are expected.
    // The standard deviation is about 8, which puts both bounds nearly five deviations away.
    EXPECT_GT(roadside, 160);
    EXPECT_LT(roadside, 240);
}

// addTrees draws the kind first and the lane second. Kind draws 0 and 1 both give LandObstacle1
// and only 2 gives LandObstacle2, so the first kind is twice as likely.
TEST_F(Area3Spawners, RoadsideObstaclesAndTheCountUpTo20) {
    enterQuiet();
    for (unsigned kind = 0; kind < 3; ++kind) {
        // Gives lanes 2, 0 and 1 for kinds 0, 1 and 2, so each lane is used once.
        const unsigned laneDraw = (kind + 2) % 3;
        drawsWhere([&](ae::Random& r) { return r.next() % 3 == kind && r.next() % 3 == laneDraw; });
        Obstacles* o = spawnOne(a->groundLayer, [&] { a->addTrees(0); });
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->kindName, kind == 2 ? "LandObstacle2" : "LandObstacle1");
        EXPECT_EQ(o->position(), kRoadLanes[laneDraw]->start);
        EXPECT_TRUE(listed(a->blastables, o));
        EXPECT_EQ(o->dropSerial, 0);
        ae::RefPtr<ae::Node> keep(o);
        const Track t = track(o, 300);
        EXPECT_EQ(t.shootable, -1);
        EXPECT_EQ(t.hazard, stepOf(3.0));
        EXPECT_EQ(t.gone, stepOf(4.0));
    }

    // Ground spawns stop counting at 20; the enemy balloons always count.
    a->waveCount = 18;
    // From 18, the first two calls bring the count to 19 and 20 and the next two leave it there.
    // The four balloons then take it to 24, past the limit that holds the ground spawns.
    a->addTrees(0);
    a->addObstacle(0);
    a->addTrees(0);
    a->addObstacle(0);
    EXPECT_EQ(a->waveCount, 20);
    a->addBalloonObstacle1(0);
    a->addBalloonObstacle2(0);
    a->addBalloonObstacle3(0);
    a->addBalloonObstacle4(0);
    EXPECT_EQ(a->waveCount, 24);
}

TEST_F(Area3Spawners, TheThirdRoadsideKindOpensAndClosesAsItPasses) {
    enterQuiet();
    a->obstaclePool = 3;
    // Three draws of 0 mean k 0, lane 0 and pick 0, which is LandObstacle3, the kind with the
    // overlay.
    drawsWhere([](ae::Random& r) { return r.next() % 3 == 0 && r.next() % 3 == 0 && r.next() % 3 == 0; });
    Obstacles* o = spawnOne(a->groundLayer, [&] { a->addObstacle(0); });
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->kindName, "LandObstacle3");
    ae::RefPtr<ae::Node> keep(o);
    // Stops one frame short of 3.0 s to show that the overlay arrives in the same step as the
    // hazard listing and not before.
    frames(stepOf(3.0) - 1);
    EXPECT_TRUE(o->children().empty());
    frames(1);
    EXPECT_TRUE(listed(a->balloonHazards, o));
    ASSERT_EQ(o->children().size(), 1u);
    ae::Node* overlay = o->children()[0];
    // A child's position is in its parent's own coordinates, so half the content size is the
    // obstacle's centre whatever its scale.
    EXPECT_EQ(overlay->position(), ae::Vec2(o->contentSize().width / 2, o->contentSize().height / 2));
    EXPECT_EQ(overlay->zOrder(), 0);
    EXPECT_EQ(frameOf(overlay), "obstacle3_1.png");
    // Open over 0.3 s, held 0.3 s, closed over 0.3 s, a frame each 0.1 s.
    std::vector<std::string> shown;
    for (int n = 0; n < 60; ++n) {
        frames(1);
        // Only changes are recorded, so the fully open frame, obstacle3_5.png, appears once
        // however long it is held. The starting obstacle3_1.png is missing because the animation
        // has replaced it by the first frame stepped here.
        if (shown.empty() || shown.back() != frameOf(overlay)) shown.push_back(frameOf(overlay));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"obstacle3_3.png", "obstacle3_4.png", "obstacle3_5.png",
                                               "obstacle3_4.png", "obstacle3_3.png"}));
    EXPECT_TRUE(onStage(overlay)) << "closed, it rides on until the obstacle goes";
    frames(stepOf(4.0) - stepOf(3.0) - 60);
    EXPECT_FALSE(onStage(o));

    // The other kinds get no overlay.
    Obstacles* tree = place("LandObstacle1", {431, 130}, 0.5f, true);
    // Calls the step directly on a placed LandObstacle1 instead of flying one to 3.0 s.
    a->reorderChildFunc(tree);
    EXPECT_TRUE(tree->children().empty());
}

// The overlay hangs two levels below the ground layer; the freeze holds it with the rest.
TEST_F(Area3Spawners, TheRoadsideOverlayHoldsStillWhileTheGameIsFrozen) {
    enterQuiet();
    a->obstaclePool = 3;
    drawsWhere([](ae::Random& r) { return r.next() % 3 == 0 && r.next() % 3 == 0 && r.next() % 3 == 0; });
    Obstacles* o = spawnOne(a->groundLayer, [&] { a->addObstacle(0); });
    ASSERT_NE(o, nullptr);
    ae::RefPtr<ae::Node> keep(o);
    // Six frames past 3.0 s the overlay is still in the first 0.1 s of opening, so the freeze
    // catches the animation part way.
    frames(stepOf(3.0) + 6);
    ASSERT_EQ(o->children().size(), 1u);
    ae::Node* overlay = o->children()[0];
    const std::string openedTo = frameOf(overlay);
    EXPECT_EQ(openedTo, "obstacle3_3.png");

    // Both the overlay's frame and the obstacle's position must hold for 60 frames. That is longer
    // than the 0.9 s the animation takes, so one that ran on would be seen to change.
    a->freezeGame();
    const ae::Vec2 at = o->position();
    for (int n = 0; n < 60; ++n) {
        frames(1);
        EXPECT_EQ(frameOf(overlay), openedTo) << n;
    }
    EXPECT_EQ(o->position(), at);

    a->unfreezeGame();
    // The list starts with the frame held during the freeze, so the result can be compared with
    // the whole sequence of an unfrozen pass. If the frozen time had counted, the middle frames
    // would be missing.
    std::vector<std::string> shown{openedTo};
    for (int n = 0; n < 60; ++n) {
        frames(1);
        if (shown.back() != frameOf(overlay)) shown.push_back(frameOf(overlay));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"obstacle3_3.png", "obstacle3_4.png", "obstacle3_5.png",
                                               "obstacle3_4.png", "obstacle3_3.png"}));
}

// The two kinds start on opposite sides of the centre but leave at the same edges: an even side
// draw ends at x 0 (200 - 200 and 280 - 280), an odd one at 480.
TEST_F(Area3Spawners, TheFirstTwoBalloonsCurveAwayEitherWay) {
    enterQuiet();
    const struct {
        const char* kind;
        // Lambdas without captures convert to plain function pointers, so the table can hold the
        // spawner; the scene is passed in because it differs from test to test.
        void (*spawn)(Area3Scene*);
        double seconds;
        ae::Vec2 evenStart; // the side of an even draw, which flies left unmirrored
        float across;
        // The sprite frame for an even look draw. That draw is separate from the side draw and is
        // pinned to even for both sides.
        const char* evenLook;
    } kinds[] = {{"BalloonObstacle1",
                  [](Area3Scene* s) { s->addBalloonObstacle1(0); },
                  3,
                  {200, 160},
                  200,
                  "balloobstacle1_2.png"},
                 {"BalloonObstacle2",
                  [](Area3Scene* s) { s->addBalloonObstacle2(0); },
                  2,
                  {280, 160},
                  280,
                  "balloobstacle2_2.png"}};
    for (const auto& k : kinds) {
        for (const bool odd : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.kind << (odd ? " odd" : " even"));
            // Its look is drawn first, then its side.
            drawsWhere([&](ae::Random& r) { return r.next() % 2 == 0 && (r.next() % 2 == 1) == odd; });
            Obstacles* b = spawnOne(a, [&] { k.spawn(a); });
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->kindName, k.kind);
            EXPECT_EQ(frameOf(b), k.evenLook);
            // An odd draw mirrors the start about the 480 wide stage, so 200 becomes 280; the
            // height stays.
            const ae::Vec2 start = odd ? ae::Vec2{480 - k.evenStart.x, 160} : k.evenStart;
            const float sign = odd ? 1.0f : -1.0f;
            EXPECT_EQ(b->position(), start);
            EXPECT_EQ(b->isFlipX(), odd);
            EXPECT_EQ(b->opacity(), 0);
            EXPECT_FLOAT_EQ(b->scale(), 0.1f);
            EXPECT_EQ(b->zOrder(), 0);
            EXPECT_EQ(b->tag(), tagLive);
            EXPECT_TRUE(listed(a->sceneNodes, b));
            EXPECT_TRUE(listed(a->blastables, b));
            ae::RefPtr<ae::Node> keep(b);
            frames(stepOf(0.25 * k.seconds) - 1);
            EXPECT_LT(b->opacity(), 255);
            frames(1);
            EXPECT_EQ(b->opacity(), 255) << "faded in over a quarter of its flight";
            const Track t = track(b, 400);
            // The moments scale with the length of the flight. For 3 s they are 0.75 s faded in,
            // 1.05 s shootable, 2.25 s a hazard and 3 s gone; for 2 s they are 0.5, 0.7, 1.5 and 2
            // s.
            const long before = stepOf(0.25 * k.seconds);
            EXPECT_EQ(before + t.shootable, stepOf(0.35 * k.seconds));
            EXPECT_EQ(before + t.hazard, stepOf(0.75 * k.seconds));
            EXPECT_EQ(before + t.gone, stepOf(k.seconds));
            EXPECT_NEAR(b->x(), start.x + sign * k.across, 1e-3);
            EXPECT_NEAR(b->y(), start.y + 10, 1e-3);
            EXPECT_FLOAT_EQ(b->scale(), 1);
        }
    }
}

TEST_F(Area3Spawners, TheAimingBalloonComesUpOppositeThePlayerAndNeverHurts) {
    enterQuiet();
    // 241 and 240 lie on either side of the test for the player being right of centre; exactly 240
    // counts as not right.
    for (const float playerX : {241.0f, 240.0f}) {
        SCOPED_TRACE(testing::Message() << "player x " << playerX);
        a->playerBalloon->setPosition(playerX, 150);
        Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle3(0); });
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->kindName, "BalloonObstacle3");
        EXPECT_EQ(frameOf(b), "balloobstacle3.png");
        const bool playerRight = playerX > 240;
        const ae::Vec2 start = playerRight ? ae::Vec2{200, 160} : ae::Vec2{280, 160};
        EXPECT_EQ(b->position(), start);
        EXPECT_EQ(b->isFlipX(), !playerRight);
        ae::RefPtr<ae::Node> keep(b);
        std::vector<long> shots;
        long shootable = -1, gone = -1;
        // Steps one frame at a time instead of using track, since it must also catch the shots
        // added to the scene in each frame. The limit of 400 ends the loop if the balloon never
        // leaves.
        for (long n = 1; n <= 400 && gone < 0; ++n) {
            for (ae::Node* s : added(a, [] { frames(1); }))
                if (kindOf(s) == "ObstacleProjectiles") shots.push_back(n);
            if (listed(a->shootables, b) && shootable < 0) shootable = n;
            EXPECT_FALSE(listed(a->balloonHazards, b));
            if (!onStage(b)) gone = n;
        }
        EXPECT_EQ(shots, (std::vector<long>{stepOf(0.75), stepOf(0.85)}));
        // It becomes shootable only after both shots are out, at 0.35 of its 3 s flight.
        EXPECT_EQ(shootable, stepOf(1.05));
        EXPECT_EQ(gone, stepOf(3.0));
        EXPECT_FLOAT_EQ(b->scale(), 1);
        // Right of centre it heads left and ends 10 above its start; otherwise right and 100 above.
        EXPECT_NEAR(b->x(), start.x + (playerRight ? -200 : 200), 1e-3);
        EXPECT_NEAR(b->y(), start.y + (playerRight ? 10 : 100), 1e-3);
    }

    // Destroyed before it fires, it fires nothing.
    Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle3(0); });
    // Thirty frames end before the first shot at 0.75 s, and the sixty after the removal run past
    // the second at 0.85 s, so a shot still pending would show up.
    frames(30);
    a->removeSprite(b);
    int shots = 0;
    for (int n = 0; n < 60; ++n)
        for (ae::Node* s : added(a, [] { frames(1); }))
            shots += kindOf(s) == "ObstacleProjectiles";
    EXPECT_EQ(shots, 0);
}

// The first shot picks a band from the player's height and stores it in the shooter's variant; the
// second reuses it. addCannonBall3a must therefore run before addCannonBall3b on the same shooter.
TEST_F(Area3Spawners, TheAimedPairTakesOneBandFromTheFirstShot) {
    enterQuiet();
    const struct {
        float playerY;
        int band;
        // The heights sit on the band edges: 106 is still band 3 and 214 is already band 1, with
        // band 2 strictly between. The end is an offset from the muzzle, not a point on the stage.
        ae::Vec2 end; // unmirrored
    } bands[] = {
        {106, 3, {310, -180}}, {106.5f, 2, {320, -30}}, {213.9f, 2, {320, -30}}, {214, 1, {310, 80}}};
    // 240 and 240.5 straddle the mirror test: only a shooter strictly right of centre fires
    // mirrored.
    for (const float shooterX : {240.0f, 240.5f}) {
        for (const auto& band : bands) {
            SCOPED_TRACE(testing::Message() << "shooter x " << shooterX << ", player y " << band.playerY);
            const bool mirrored = shooterX > 240;
            const float sign = mirrored ? -1.0f : 1.0f;
            Obstacles* shooter = spawnOne(a, [&] { a->addBalloonObstacle3(0); });
            // The flight is stopped so that the position and scale set next stay as given while
            // the muzzles are measured.
            shooter->stopAllActions();
            shooter->setPosition(shooterX, 220);
            shooter->setScale(0.8f);
            a->playerBalloon->setPosition(100, band.playerY);
            // Clears the recorded calls so that the list compared below holds just the sounds of
            // the two shots.
            ae::AudioEngine::instance().reset();
            auto [first, puffA] = fire(shooter, [&] { a->addCannonBall3a(shooter); });
            EXPECT_EQ(shooter->variant, band.band);
            // The player moves into another band between the two shots.
            a->playerBalloon->setPosition(100, band.playerY < 150 ? 300 : 50);
            // The player now stands at 300 (band 1) or 50 (band 3), never in the band of the first
            // shot, so a second shot that aimed afresh would change the variant and miss the
            // expected end.
            auto [second, puffB] = fire(shooter, [&] { a->addCannonBall3b(shooter); });
            ASSERT_EQ(first.size(), 1u);
            ASSERT_EQ(second.size(), 1u);
            EXPECT_EQ(shooter->variant, band.band);
            EXPECT_EQ(ae::AudioEngine::instance().calls(),
                      (std::vector<std::string>{"sfx \"missile.mp3\"", "sfx \"missile.mp3\""}));
            const ae::Size sz = shooter->contentSize();
            // A puff is a child of the shooter, so its offset from the centre is unscaled;
            // mirroring flips only the horizontal part.
            EXPECT_EQ(puffA[0]->position(), ae::Vec2(sz.width / 2 + 36 * sign, sz.height / 2 - 14));
            EXPECT_EQ(puffB[0]->position(), ae::Vec2(sz.width / 2 - 33 * sign, sz.height / 2 + 5));
            // The shots live in the scene, so the same offsets are multiplied by the shooter's
            // scale of 0.8. Unmirrored from (240, 220), the first starts at 240 + 28.8 = 268.8 and
            // 220 - 11.2 = 208.8.
            const ae::Vec2 startA{shooterX + 36 * 0.8f * sign, 220 - 14 * 0.8f};
            const ae::Vec2 startB{shooterX - 33 * 0.8f * sign, 220 + 5 * 0.8f};
            EXPECT_NEAR(first[0]->x(), startA.x, 1e-4);
            EXPECT_NEAR(first[0]->y(), startA.y, 1e-4);
            EXPECT_NEAR(second[0]->x(), startB.x, 1e-4);
            EXPECT_NEAR(second[0]->y(), startB.y, 1e-4);
            EXPECT_FLOAT_EQ(first[0]->scale(), 0.2f);
            EXPECT_EQ(first[0]->zOrder(), a->playerBalloon->zOrder() - 1);
            EXPECT_EQ(first[0]->tag(), tagLive);
            EXPECT_TRUE(listed(a->sceneNodes, first[0]));
            EXPECT_EQ(static_cast<ae::Sprite*>(first[0])->isFlipX(), mirrored);
            EXPECT_EQ(static_cast<ae::Sprite*>(second[0])->isFlipX(), mirrored);
            ae::RefPtr<ae::Node> keepA(first[0]), keepB(second[0]);
            // No frames ran between the two shots, so tracking the second to its end brings the
            // first to its end as well.
            const Track t = track(second[0], 200);
            EXPECT_EQ(t.hazard, stepOf(0.8));
            EXPECT_EQ(t.gone, stepOf(1.3));
            EXPECT_NEAR(first[0]->x(), startA.x + band.end.x * sign, 1e-2);
            EXPECT_NEAR(first[0]->y(), startA.y + band.end.y, 1e-2);
            EXPECT_NEAR(second[0]->x(), startB.x + band.end.x * sign, 1e-2);
            EXPECT_NEAR(second[0]->y(), startB.y + band.end.y, 1e-2);
            // The path ends first and takes it off the stage in the same step, just short of full size.
            EXPECT_GT(second[0]->scale(), 0.98f);
            EXPECT_LT(second[0]->scale(), 1);
            a->removeSprite(shooter);
        }
    }
}

// An even side draw starts at x 560 and an odd one at -80, both outside the 480 wide stage. Each
// travels 380 inwards, ending at 180 or 300, while its tilt grows from 10 to 20 degrees.
TEST_F(Area3Spawners, TheFourthBalloonStartsNearAndHurtsUntilItIsGone) {
    enterQuiet();
    for (const bool odd : {false, true}) {
        SCOPED_TRACE(odd ? "odd: from the left" : "even: from the right");
        // The look is drawn before the side; an odd look draw gives balloobstacle4_1.png.
        drawsWhere([&](ae::Random& r) { return r.next() % 2 == 1 && (r.next() % 2 == 1) == odd; });
        const int wave = a->waveCount;
        Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle4(0); });
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->kindName, "BalloonObstacle4");
        EXPECT_EQ(frameOf(b), "balloobstacle4_1.png");
        EXPECT_EQ(a->waveCount, wave + 1);
        const float sign = odd ? 1.0f : -1.0f;
        const ae::Vec2 start = odd ? ae::Vec2{-80, 130} : ae::Vec2{560, 130};
        EXPECT_EQ(b->position(), start);
        EXPECT_EQ(b->rotation(), 10 * sign);
        EXPECT_EQ(b->isFlipX(), odd);
        EXPECT_FLOAT_EQ(b->scale(), 1.1f);
        EXPECT_EQ(b->opacity(), 255);
        EXPECT_EQ(b->zOrder(), 0);
        EXPECT_TRUE(listed(a->balloonHazards, b)) << "a hazard from its spawn";
        EXPECT_TRUE(listed(a->sceneNodes, b));
        EXPECT_TRUE(listed(a->blastables, b));
        ae::RefPtr<ae::Node> keep(b);
        frames(stepOf(0.6));
        EXPECT_TRUE(listed(a->shootables, b));
        EXPECT_TRUE(listed(a->balloonHazards, b)) << "shootable, it still hurts";
        // Each wait subtracts the steps already run, so the checks fall at 1.7778 s and 1.8 s from
        // the spawn without rounding errors adding up.
        frames(stepOf(1.7778) - stepOf(0.6));
        EXPECT_FLOAT_EQ(b->rotation(), 20 * sign);
        frames(stepOf(1.8) - stepOf(1.7778));
        EXPECT_EQ(b->opacity(), 255) << "the fade begins at 1.8 s";
        frames(3);
        EXPECT_LT(b->opacity(), 255);
        const ae::Vec2 nearEnd = b->position();
        EXPECT_LT(b->scale(), 0.3f);
        const Track t = track(b, 60);
        // track starts three frames after 1.8 s, so those steps are added back before comparing
        // with the end at 2.0 s.
        EXPECT_EQ(stepOf(1.8) + 3 + t.gone, stepOf(2.0));
        EXPECT_GT(b->opacity(), 0) << "gone before the fade ends";
        EXPECT_NEAR(b->x(), start.x + 380 * sign, 1e-3);
        EXPECT_NEAR(b->y(), start.y + 50, 1e-3);
        EXPECT_NE(b->position(), nearEnd);
        // Gone at the path's end, one step before the shrink would have reached 0.05.
        EXPECT_GT(b->scale(), 0.05f);
        EXPECT_LT(b->scale(), 0.1f);
    }
}

TEST_F(Area3Spawners, TheFourthBalloonHurtsFromItsFirstFrameAndAfterItCanBeShot) {
    enterQuiet();
    // The touch is handled in update, which has to be scheduled here for the balloon to cost a
    // life.
    a->schedule("update", [this](float dt) { a->update(dt); });
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "after 0.6 s" : "at once");
        a->playerBalloon->setPosition(240, 150);
        Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle4(0); });
        ae::RefPtr<ae::Node> keep(b);
        if (later) frames(stepOf(0.6));
        EXPECT_EQ(listed(a->shootables, b), later);
        // Without this the balloon's own flight would carry it off the player before the touch is
        // checked.
        b->stopAllActions();
        const int lives = a->lives;
        b->setPosition(a->playerBalloon->position());
        frames(3);
        // Three frames pass but only one life goes, because the touch removes the balloon.
        EXPECT_EQ(a->lives, lives - 1);
        EXPECT_FALSE(onStage(b)) << "removed by the touch";
    }
}

} // namespace
} // namespace game::test
