// Area 4's spawners on the frame clock: the ground kinds by pool and their moments, the cannons
// that fire across the field before they can be shot, the floating balloons with their mirrored
// copies, and the shooter whose two missiles take the band the first one found.
#include "tests/Classes/area4/Area4Test.h"

#include "engine/base/Ref.h"

namespace game::test {
namespace {

// Each test seeds the game's random source so that a spawner's first draws give the wanted kind,
// lane or side, then calls the spawner directly and catches the object it adds. The object's start
// state is checked at once. After that the frame clock is stepped to the frame before an event and
// over it, so that a moment is pinned to one frame. The tests share the scene `a`; those that loop
// over timed cases call restartEngine() and then quiet() to begin each case on a fresh scene and
// clock.
class Area4Spawners : public Area4Test {
protected:
    Area4Scene* quiet() {
        enterQuiet();
        a->balloonPose = 6;
        return a;
    }
    // The enemy shots that a frame adds to the scene.
    std::vector<ae::RefPtr<Obstacles>> shotsOfNextFrame() {
        // The references keep a shot readable after it has left the scene, which the checks of its
        // end position need. The call itself steps one frame, so callers stop one short:
        // frames(stepOf(1.6) - 1) and then this lands on the frame of 1.6 s.
        std::vector<ae::RefPtr<Obstacles>> out;
        for (ae::Node* n : added(a, [] { frames(1); }))
            if (kindOf(n) == "ObstacleProjectiles") out.emplace_back(asObject(n));
        return out;
    }
};

TEST_F(Area4Spawners, GroundKindsFollowThePoolAndOnlyTheShootableOnesAreNumbered) {
    quiet();
    // The pool bounds the first draw: pool 3 gives 0 to 2, so it yields LandObstacle3 or a
    // roadside kind, and LandObstacle4 needs a draw of 4, which takes a pool of at least 5.
    // `third` matters where r is 2 or 3 and is ignored elsewhere.
    const struct {
        int pool;
        unsigned r;
        unsigned third; // the draw between the roadside kinds
        const char* kind;
    } cases[] = {{3, 0, 0, "LandObstacle3"}, {3, 1, 0, "LandObstacle3"}, {3, 2, 1, "LandObstacle1"},
                 {3, 2, 0, "LandObstacle2"}, {5, 3, 1, "LandObstacle1"}, {5, 4, 0, "LandObstacle4"},
                 {7, 5, 0, "LandObstacle4"}, {7, 6, 0, "LandObstacle5"}, {9, 8, 0, "LandObstacle5"}};
    for (const auto& c : cases)
        for (unsigned lane = 0; lane < 3; ++lane) {
            SCOPED_TRACE(testing::Message() << "pool " << c.pool << " r " << c.r << " lane " << lane);
            a->obstaclePool = c.pool;
            // The predicate must draw in the spawner's own order: kind, lane, then the roadside
            // choice. && keeps that order from left to right. For pool 5, r 3, lane 1, third 1 the
            // seed's draws must leave 3 modulo 5, 1 modulo 3 and 1 modulo 2.
            ae::Random::game().seed(seedWhere([&](ae::Random& d) {
                return d.next() % static_cast<unsigned>(c.pool) == c.r && d.next() % 3 == lane &&
                       (c.r < 2 || c.r > 3 || d.next() % 2 == c.third);
            }));
            const int serial = a->spawnSerial;
            Obstacles* o = spawnOne(a->groundLayer, [&] { a->addObstacle(0); });
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->kindName, c.kind);
            EXPECT_EQ(o->position(), kRoadLanes[lane]->start);
            EXPECT_FLOAT_EQ(o->scale(), 0.1f);
            EXPECT_EQ(o->tag(), tagLive);
            EXPECT_EQ(o->zOrder(), -4);
            // Roadside kinds are listed as blastable too, although they take no number. Ground
            // objects stay out of sceneNodes, unlike the floating balloons and the enemy shots.
            EXPECT_TRUE(listed(a->blastables, o));
            EXPECT_FALSE(listed(a->sceneNodes, o));
            // Variants below 3 are the roadside kinds: they leave spawnSerial as it was and keep a
            // dropSerial of 0. A shootable one raises the serial by one and carries the new value.
            const bool shootable = o->variant >= 3;
            EXPECT_EQ(a->spawnSerial, serial + (shootable ? 1 : 0));
            EXPECT_EQ(o->dropSerial, shootable ? a->spawnSerial : 0);
            // The 27 spawns share one scene, so each object goes before the next is made.
            a->removeSprite(o);
        }
}

TEST_F(Area4Spawners, AShootableGroundObjectsMomentsAndTheCountThatStopsAt20) {
    quiet();
    a->obstaclePool = 3;
    ae::Random::game().seed(seedWhere([](ae::Random& d) { return d.next() % 3 == 0 && d.next() % 3 == 1; }));
    // One below the cap, so that this spawn is the last one counted.
    a->waveCount = 19;
    Obstacles* o = spawnOne(a->groundLayer, [&] { a->addObstacle(0); });
    ASSERT_EQ(o->kindName, "LandObstacle3");
    EXPECT_EQ(a->waveCount, 20);
    // track() runs past the object's removal, so a reference has to hold it until then.
    ae::RefPtr<Obstacles> keep(o);
    const Track t = track(o, 400);
    EXPECT_EQ(t.shootable, stepOf(1.6268));
    // It stops being shootable on the very frame it becomes a hazard, so the two states never
    // overlap.
    EXPECT_EQ(t.unshootable, stepOf(3.0));
    EXPECT_EQ(t.hazard, stepOf(3.0));
    EXPECT_EQ(t.gone, stepOf(4.0));

    // The ground spawners stop counting at 20; the cannons and balloons never do.
    a->addObstacle(0);
    a->addTrees(0);
    EXPECT_EQ(a->waveCount, 20);
    a->addObstacle2(0);
    a->addBalloonObstacle1(0);
    a->addBalloonObstacle4(0);
    EXPECT_EQ(a->waveCount, 23);
}

TEST_F(Area4Spawners, CannonsLobAcrossTheFieldBeforeTheyCanBeShot) {
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left cannon" : "right cannon");
        restartEngine();
        quiet();
        // The mirror away from its rest, so that the ground point's conversion counts.
        a->groundMirror->setPosition(220, 90);
        a->waveCount = 64;
        // The low bit of the first draw picks the side: 1 for the left cannon, 0 for the right.
        ae::Random::game().seed(seedWhere([&](ae::Random& d) { return (d.next() & 1) == (left ? 1u : 0u); }));
        Obstacles* cannon = spawnOne(a->groundLayer, [&] { a->addObstacle2(0); });
        ASSERT_NE(cannon, nullptr);
        ae::RefPtr<Obstacles> keepCannon(cannon);
        EXPECT_EQ(cannon->kindName, "LandObstacle6");
        EXPECT_EQ(cannon->position(), left ? kLeft.start : kRight.start);
        EXPECT_EQ(cannon->isFlipX(), !left);
        EXPECT_EQ(a->waveCount, 65);
        EXPECT_EQ(cannon->dropSerial, a->spawnSerial) << "numbered as a shootable kind";

        // The shot comes before its own moves step in that frame, so they are read the frame before.
        frames(stepOf(1.6) - 1);
        const float cs = cannon->scale();
        const ae::Vec2 cp = cannon->position();
        std::vector<ae::RefPtr<Obstacles>> shots = shotsOfNextFrame();
        ASSERT_EQ(shots.size(), 1u);
        Obstacles* ball = shots[0].get();
        const float sign = left ? 1.0f : -1.0f;
        EXPECT_FALSE(listed(a->shootables, cannon)) << "it fires before it can be shot";
        EXPECT_EQ(frameOf(ball), "cannonball.png");
        EXPECT_FLOAT_EQ(ball->scale(), cs / 2);
        EXPECT_EQ(ball->zOrder(), 6);
        EXPECT_EQ(ball->tag(), tagLive);
        EXPECT_TRUE(listed(a->sceneNodes, ball));
        // The muzzle offset scales with the cannon and its x part mirrors with the side, while the
        // -170 and -65 do neither. A left cannon at scale 0.5 puts the ball at cp.x - 2.25 - 170
        // and cp.y - 35 - 65.
        EXPECT_EQ(ball->position(), ae::Vec2(cp.x - 4.5f * cs * sign - 170, cp.y - 70 * cs - 65));
        EXPECT_EQ(a->playerBalloon->zOrder(), 2);
        std::vector<ae::Node*> flashes;
        for (ae::Node* c : cannon->children())
            if (frameOf(c) == "puffeffect.png") flashes.push_back(c);
        ASSERT_EQ(flashes.size(), 1u);
        const ae::Size size = cannon->contentSize();
        EXPECT_EQ(flashes[0]->position(), ae::Vec2(size.width / 2 + 19 * sign, size.height / 2 - 90));
        // The flash is scaled up to make up for a small cannon: 1.5 on one at scale 0.5, and 1 on
        // one at full size.
        EXPECT_FLOAT_EQ(flashes[0]->scale(), (1 - cs) + 1);
        EXPECT_EQ(flashes[0]->zOrder(), 1);

        // Over the top and down through the field in 1 s, to the other side; a hazard from 0.5 s.
        const ae::Vec2 from = ball->position();
        frames(stepOf(0.5));
        // The control points are offsets from the start. Halfway, the second one weighs 0.375 and
        // the end 0.125, so the ball is 112.5 points across (82.5 + 30) and 77.5 up (116.25 -
        // 38.75).
        const ae::Vec2 half = bezier(from, {0, 0}, {220 * sign, 310}, {240 * sign, -310}, 0.5f);
        EXPECT_NEAR(ball->x(), half.x, 0.01);
        EXPECT_NEAR(ball->y(), half.y, 0.01);
        EXPECT_TRUE(listed(a->balloonHazards, ball));
        // Stops one frame short of 1 s, so that the next frame alone must take the ball away.
        frames(stepOf(1.0) - stepOf(0.5) - 1);
        EXPECT_TRUE(onStage(ball));
        EXPECT_FALSE(listed(a->shootables, ball)) << "a shot is never shootable";
        frames(1);
        EXPECT_FALSE(onStage(ball));
        EXPECT_NEAR(ball->x(), from.x + 240 * sign, 0.01);
        EXPECT_NEAR(ball->y(), from.y - 310, 0.01);
        // The cannon is now 2.6 s old, 1.6 s to the shot and 1 s of flight, which is inside that
        // span.
        EXPECT_TRUE(listed(a->shootables, cannon)) << "shootable from 1.6268 s to 3 s";
    }
}

// Lost during the cannon wave and left at once: a cannon still on its way fires nothing, for the
// sheets it would build from are being unloaded.
TEST_F(Area4Spawners, CannonsBuildNothingOnceTheSceneIsBeingLeft) {
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left cannon" : "right cannon");
        restartEngine();
        quiet();
        ae::Random::game().seed(seedWhere([&](ae::Random& d) { return (d.next() & 1) == (left ? 1u : 0u); }));
        Obstacles* cannon = spawnOne(a->groundLayer, [&] { a->addObstacle2(0); });
        ASSERT_NE(cannon, nullptr);
        ae::RefPtr<Obstacles> keepCannon(cannon);
        // Set after the spawn, so the shot is already pending and has to be held back when its
        // moment comes.
        a->leavingScene = true;
        // Drops the sounds logged so far, so that the last check sees just those from here on.
        ae::Trace::instance().clear();
        frames(stepOf(1.6) - 1);
        EXPECT_TRUE(shotsOfNextFrame().empty());
        for (ae::Node* c : cannon->children()) EXPECT_NE(frameOf(c), "puffeffect.png");
        EXPECT_TRUE(traced("sfx \"obs_cannon.mp3\"").empty());
    }
}

TEST_F(Area4Spawners, FloatingBalloonsFadeInTheirCopyMirroredByKindAndSide) {
    // Kinds 1 and 3 mirror their copy when they drift right, kind 2 when it drifts left.
    const struct {
        int kind;
        bool rightward;
        bool mirrored;
    } cases[] = {{1, false, false}, {1, true, true}, {2, false, true}, {2, true, false}, {3, false, false}, {3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.rightward ? " rightward" : " leftward"));
        restartEngine();
        quiet();
        ae::Random::game().seed(seedWhere([&](ae::Random& d) { return (d.next() & 1) == (c.rightward ? 1u : 0u); }));
        Obstacles* b = spawnOne(a, [&] {
            if (c.kind == 1) a->addBalloonObstacle1(0);
            if (c.kind == 2) a->addBalloonObstacle2(0);
            if (c.kind == 3) a->addBalloonObstacle3(0);
        });
        ASSERT_NE(b, nullptr);
        ae::RefPtr<Obstacles> keep(b);
        EXPECT_EQ(b->kindName, "BalloonObstacle" + std::to_string(c.kind));
        EXPECT_EQ(a->waveCount, 1);
        EXPECT_EQ(b->position(), c.rightward ? ae::Vec2(280, 160) : ae::Vec2(200, 160));
        EXPECT_FLOAT_EQ(b->scale(), 0.1f);
        EXPECT_EQ(b->zOrder(), 0);
        EXPECT_EQ(b->tag(), tagLive);
        EXPECT_TRUE(listed(a->sceneNodes, b));
        EXPECT_TRUE(listed(a->blastables, b));
        // The picture is a child found by its tag; the root carries the position, the scale and
        // the list entries but is never seen.
        auto* copy = dynamic_cast<ae::Sprite*>(b->getChildByTag(tagLive));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->isFlipX(), c.mirrored);
        EXPECT_FALSE(b->isFlipX()) << "the invisible root keeps its facing";

        frames(stepOf(0.75));
        EXPECT_EQ(copy->opacity(), 255) << "the copy fades in";
        EXPECT_EQ(b->opacity(), 0) << "the root stays invisible";
        const Track t = track(b, 400);
        // track() counts from now, 0.75 s into the balloon's life. Two frame numbers are
        // subtracted, instead of converting 0.3 s, so that any rounding matches moments counted
        // from the spawn.
        EXPECT_EQ(t.shootable, stepOf(1.05) - stepOf(0.75));
        EXPECT_EQ(t.hazard, stepOf(2.25) - stepOf(0.75));
        EXPECT_EQ(t.unshootable, t.hazard);
        EXPECT_EQ(t.gone, stepOf(3.0) - stepOf(0.75));
        const float sign = c.rightward ? 1.0f : -1.0f;
        // The drift is 200 points outwards, from 280 to 480 or from 200 to 0.
        EXPECT_NEAR(b->x(), (c.rightward ? 280 : 200) + 200 * sign, 0.01);
        EXPECT_NEAR(b->y(), 170, 0.01);
        EXPECT_FLOAT_EQ(b->scale(), 1);
    }
}

TEST_F(Area4Spawners, TheShooterComesFromTheSideAwayFromThePlayer) {
    // The two values sit on either side of the switch: 240 still counts as left, 241 as right.
    for (const float playerX : {240.0f, 241.0f}) {
        SCOPED_TRACE(testing::Message() << "player x " << playerX);
        restartEngine();
        quiet();
        // Placed before the spawn, because the side is chosen there and then.
        a->playerBalloon->setPosition(playerX, 160);
        Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle4(0); });
        ASSERT_NE(b, nullptr);
        const bool rightward = playerX <= 240;
        EXPECT_EQ(b->kindName, "BalloonObstacle4");
        EXPECT_EQ(b->position(), rightward ? ae::Vec2(280, 160) : ae::Vec2(200, 160));
        // Here the root itself is flipped and fades in; there is no hidden root with a copy as in
        // the other three kinds.
        EXPECT_EQ(b->isFlipX(), rightward);
        EXPECT_EQ(b->opacity(), 0);
        frames(stepOf(0.75));
        EXPECT_EQ(b->opacity(), 255);
    }
}

TEST_F(Area4Spawners, TheShootersMissilesSwapMuzzlesBySideAndKeepTheFirstOnesBand) {
    // The bands change between 106 and 107 and between 213 and 214, where thirds of a 320-point
    // height fall. Band 3 is the lowest and band 1 the highest.
    const struct {
        float playerX;
        float playerY; // at the first shot
        int band;
    } cases[] = {{100, 106, 3}, {100, 107, 2}, {100, 214, 1}, {300, 213, 2}, {300, 106, 3}, {300, 250, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "player at (" << c.playerX << ", " << c.playerY << ")");
        restartEngine();
        quiet();
        a->playerBalloon->setPosition(c.playerX, c.playerY);
        Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle4(0); });
        ASSERT_NE(b, nullptr);
        ae::RefPtr<Obstacles> keep(b);
        frames(stepOf(0.9) - 1);
        std::vector<ae::RefPtr<Obstacles>> first = shotsOfNextFrame();
        ASSERT_EQ(first.size(), 1u) << "the first shot at 0.9 s";
        // Read after the firing frame, unlike the cannon's: this shot leaves from where the
        // shooter stands once that frame's moves are done. The missile's own start is copied too,
        // since it flies on before it is checked.
        const ae::Vec2 at1 = b->position();
        const float s1 = b->scale();
        const ae::Vec2 m1 = first[0]->position();
        const float ms1 = first[0]->scale();
        // The shooter stores the band in its variant. The move below, to y 300 or 50, would give
        // band 1 or 3, which differs from the stored one in each case: 107 gives 2, while 300
        // would give 1.
        EXPECT_EQ(b->variant, c.band);
        // The player crosses a band boundary before the second shot: it keeps the first one's band.
        a->playerBalloon->setPosition(c.playerX, c.playerY > 160 ? 50 : 300);
        frames(stepOf(1.0) - stepOf(0.9) - 1);
        std::vector<ae::RefPtr<Obstacles>> second = shotsOfNextFrame();
        ASSERT_EQ(second.size(), 1u) << "the second at 1.0 s";
        const ae::Vec2 at2 = b->position();
        const float s2 = b->scale();
        const ae::Vec2 m2 = second[0]->position();
        const float ms2 = second[0]->scale();

        // Right of the middle the shooter fires to the left, mirrored, and its muzzles swap: the
        // first shot always leaves from the muzzle on the player's side.
        const bool right = at1.x > 240;
        ASSERT_EQ(right, c.playerX < 240) << "it came from the other side";
        const ae::Vec2 near = right ? ae::Vec2{-45, 15} : ae::Vec2{55, 10};
        const ae::Vec2 far = right ? ae::Vec2{55, 10} : ae::Vec2{-45, 15};
        const struct {
            Obstacles* m;
            ae::Vec2 muzzle, at;
            float s;
            ae::Vec2 start;
            float startScale;
        } shots[] = {{first[0].get(), near, at1, s1, m1, ms1}, {second[0].get(), far, at2, s2, m2, ms2}};
        for (const auto& sh : shots) {
            EXPECT_EQ(frameOf(sh.m), "missile.png");
            EXPECT_FLOAT_EQ(sh.startScale, sh.s / 4);
            EXPECT_EQ(sh.m->zOrder(), a->playerBalloon->zOrder() - 1);
            EXPECT_EQ(sh.m->isFlipX(), right);
            // The muzzle offset shrinks with the shooter: at scale 0.5 the muzzle (-45, 15) lies
            // 22.5 points left of its centre and 7.5 above.
            EXPECT_NEAR(sh.start.x, sh.at.x + sh.muzzle.x * sh.s, 1e-3);
            EXPECT_NEAR(sh.start.y, sh.at.y + sh.muzzle.y * sh.s, 1e-3);
        }
        std::vector<ae::Node*> flashes;
        for (ae::Node* ch : b->children())
            if (frameOf(ch) == "puffeffect.png") flashes.push_back(ch);
        ASSERT_EQ(flashes.size(), 2u);
        const ae::Size size = b->contentSize();
        // The flashes are children of the shooter, so their offsets are in its own unscaled
        // points, from the middle of its content. They come in firing order.
        EXPECT_EQ(flashes[0]->position(), ae::Vec2(size.width / 2 + near.x, size.height / 2 + near.y));
        EXPECT_FLOAT_EQ(flashes[0]->scale(), (1 - s1) + 0.5f);
        EXPECT_EQ(flashes[1]->position(), ae::Vec2(size.width / 2 + far.x, size.height / 2 + far.y));

        // Both end at the band's point; a hazard from 0.8 s, gone at 1.3 s.
        ae::Vec2 end = AreaScene::aimEnd(c.band);
        // aimEnd() gives the offset for a shot to the right; a shooter right of the middle fires
        // left, so x changes sign and y stays.
        if (right) end.x = -end.x;
        Obstacles* m = second[0].get();
        const ae::Vec2 from = m->position();
        // The second missile is the one followed, since it is the one fired after the player had
        // moved; its moments count from its own launch.
        const Track t = track(m, 200);
        EXPECT_EQ(t.hazard, stepOf(0.8));
        EXPECT_EQ(t.gone, stepOf(1.3));
        EXPECT_NEAR(m->x(), from.x + end.x, 0.01);
        EXPECT_NEAR(m->y(), from.y + end.y, 0.01);
    }
}

TEST_F(Area4Spawners, AShooterBlastedBeforeItFiresFiresNothing) {
    quiet();
    Obstacles* b = spawnOne(a, [&] { a->addBalloonObstacle4(0); });
    // Well before the first shot at 0.9 s, so both shots are still to come.
    frames(stepOf(0.5));
    a->removeSprite(b); // as the blast's kill does
    int shots = 0;
    // The run must go past 1.0 s of the shooter's life, when the second shot would have been due.
    // `b` is not held here and must not be read after its removal.
    for (int n = 0; n < 120; ++n)
        for (ae::Node* s : added(a, [] { frames(1); })) shots += kindOf(s) == "ObstacleProjectiles";
    EXPECT_EQ(shots, 0);
}

} // namespace
} // namespace game::test
