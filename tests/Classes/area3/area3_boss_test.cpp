// Area 3's fights on the frame clock: the mini-boss's entry, sway, volleys, marks and kill; the
// boss's descent, its first phase's missile pairs from three guns, the drop to the sea once at 30
// hit points, the second phase's volleys from four gun rows and its crates, the marks, and the
// death chain of seven blasts that ends in the result panel and opens area 4.
#include "tests/Classes/area3/Area3Test.h"

#include "Classes/Obstacles/Bosses.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"

namespace game::test {
namespace {

// The helpers split a fight into stages that the tests combine. miniBossIn and bossInFight run an
// entry until the target can be shot, hitAndReturn takes one hit and waits until the next can
// count, and blast deals damage through the band instead. Time passes only when frames are run, so
// a test can set hit points, position or gun between two calls and know the exact state that the
// next frame starts from.
class Area3Boss : public Area3Test {
  protected:
    // Runs the whole 2 s entry, so the mini-boss is at its fighting place and listed as shootable
    // on return. The result is a plain pointer: a test that kills the mini-boss and looks at it
    // afterwards has to hold it in a RefPtr first.
    Obstacles* miniBossIn() {
        Obstacles* m = spawnOne(a, [&] { a->addMiniBoss(); });
        frames(stepOf(2.0));
        return m;
    }
    // A boss that has come in and fights (its first phase from its 541st frame).
    Obstacles* bossInFight() {
        enterQuiet();
        a->stopPlayerFire(); // as the mini-boss's death leaves the player
        a->addBoss();
        Obstacles* boss = asObject(a->bossNode.get());
        // The 9 s are 8 s of descent and 1 s of waiting. stepOf(9.0) is frame 541, one more than 9
        // × 60, and it is on that frame that the boss becomes shootable.
        frames(stepOf(9.0));
        EXPECT_TRUE(listed(a->shootables, boss));
        return boss;
    }
    // Gathers the damage overlays by the start of their frame names; rfind with position 0 matches
    // at the start and nowhere else. The names come in the order of the boss's children, and the
    // tests compare that order too.
    static std::vector<std::string> overlaysOn(const ae::Node* node) {
        std::vector<std::string> out;
        for (ae::Node* part : node->children())
            if (frameOf(part).rfind("boss3_d", 0) == 0) out.push_back(frameOf(part));
        return out;
    }
    // A hit, then the frames to the end of its return window (weapon level 1: 0.6 s) and one more.
    void hitAndReturn(Obstacles* o) {
        hit(o);
        frames(2 + stepOf(0.6));
    }
    // The enemy objects of a kind that appear over `n` frames: the frame they came in, and where.
    struct Made {
        long frame;
        // Held, because a projectile can leave the stage before the frames are over, and tests
        // still read its z-order afterwards.
        ae::RefPtr<ae::Node> node;
        // Copied in the frame of arrival, since the node itself flies on while later frames run.
        ae::Vec2 at;
    };
    // Runs one frame at a time and compares the parent's children around it, so an object is dated
    // to the exact frame. Frames count from 1 at the call. The parent matters: projectiles are
    // children of the scene, crates of the ground layer.
    std::vector<Made> madeOver(ae::Node* parent, long n, const std::string& kind) {
        std::vector<Made> out;
        for (long i = 1; i <= n; ++i)
            for (ae::Node* s : added(parent, [] { frames(1); }))
                if (kindOf(s) == kind) out.push_back({i, ae::RefPtr<ae::Node>(s), s->position()});
        return out;
    }
    // Sweeps the blast band up the screen until it takes `o`.
    bool blast(Obstacles* o) {
        const int before = o->hitPoints;
        // No frames are run between the positions, so the target stays where it is during the
        // sweep. The return on the first loss of hit points keeps the band from hitting it again
        // further up.
        for (int y = -100; y <= 400; y += 5) {
            a->blastBand->setPosition(240, static_cast<float>(y));
            a->blastAllFunc(0);
            if (o->hitPoints < before) return true;
        }
        return false;
    }
};

TEST_F(Area3Boss, TheMiniBossComesFromTheRightSwaysOver16sAndFiresFourBalls) {
    enterQuiet();
    Obstacles* m = spawnOne(a, [&] { a->addMiniBoss(); });
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kindName(), "MiniBoss3");
    EXPECT_EQ(m->hitPoints, 30);
    EXPECT_EQ(m->position(), ae::Vec2(m->contentSize().width / 2 + 480, 320));
    EXPECT_FLOAT_EQ(m->scale(), 0.88f);
    EXPECT_EQ(m->tag(), tagLive);
    EXPECT_EQ(m->zOrder(), 0);
    EXPECT_TRUE(listed(a->sceneNodes, m));
    EXPECT_TRUE(listed(a->blastables, m));
    EXPECT_FALSE(listed(a->shootables, m));

    // Stops one frame short of the arrival, so that the next frame alone has to make the mini-boss
    // shootable. A listing that came early would fail here.
    frames(stepOf(2.0) - 1);
    EXPECT_FALSE(listed(a->shootables, m));
    frames(1);
    EXPECT_EQ(m->position(), ae::Vec2(400, 220));
    EXPECT_TRUE(listed(a->shootables, m)) << "shootable on arrival";
    EXPECT_EQ(a->scoreShadow->position(), ae::Vec2(320, 256));
    EXPECT_EQ(a->scoreLabel->position(), ae::Vec2(322, 257));
    EXPECT_EQ(a->bossBarFrame->position(), ae::Vec2(395, 298));

    std::vector<long> volleys;
    // One full round of the sway, 4 s to each point: from the right over the raised middle to the
    // left and back the same way. The first point is due in frame 4 × 60 + 1 = 241.
    const struct {
        long at;
        ae::Vec2 where;
    } marks[] = {{4 * 60 + 1, {240, 255}},
                 {8 * 60 + 1, {80, 220}},
                 {12 * 60 + 1, {240, 255}},
                 {16 * 60 + 1, {400, 220}}};
    for (long n = 1; n <= 16 * 60 + 1; ++n) {
        int balls = 0;
        for (ae::Node* s : added(a, [] { frames(1); }))
            balls += kindOf(s) == "ObstacleProjectiles";
        // Frames without balls are passed over, but a frame that has some must have the whole
        // volley of four, so muzzles firing in different frames would fail.
        if (balls) {
            EXPECT_EQ(balls, 4);
            volleys.push_back(n);
        }
        // The sway takes its first step in the frame after the arrival: left first, 35 up on the way.
        for (const auto& mk : marks) {
            if (mk.at != n) continue;
            EXPECT_NEAR(m->x(), mk.where.x, 1e-2) << n;
            EXPECT_NEAR(m->y(), mk.where.y, 1e-2) << n;
        }
    }
    // Ends the test if nothing was fired, since front() on an empty vector is undefined.
    ASSERT_FALSE(volleys.empty());
    EXPECT_EQ(volleys.front(), 1) << "the first volley the moment it arrives";
    // 1.25 s at 60 frames a second is 75 frames, so volleys are expected in frames 1, 76, 151 and
    // so on up to 901 within the 961 frames watched.
    for (std::size_t i = 1; i < volleys.size(); ++i)
        EXPECT_EQ(volleys[i] - volleys[i - 1], 75) << "1.25 s apart";
}

TEST_F(Area3Boss, TheMiniBossesBallsFallFromItsFourMuzzles) {
    enterQuiet();
    Obstacles* m = spawnOne(a, [&] { a->addMiniBoss(); });
    // Ends the sway and the firing loop, so that the position set next holds and the four balls
    // below come from the direct call alone.
    m->stopAllActions();
    m->setPosition(300, 220);
    // Moved away from 2 beforehand, so that the check for 2 after the volley proves that firing
    // puts the balloon there.
    a->reorderChild(a->playerBalloon, 7);
    ae::AudioEngine::instance().reset();
    std::vector<ae::Node*> puffs;
    // One call of addCannonBall5 is watched at two parents: the inner comparison collects the
    // puffs, which are children of the mini-boss, and the outer one the balls, which are children
    // of the scene.
    std::vector<ae::Node*> balls = added(a, [&] { puffs = added(m, [&] { a->addCannonBall5(m); }); });
    ASSERT_EQ(balls.size(), 4u);
    ASSERT_EQ(puffs.size(), 4u);
    EXPECT_EQ(ae::AudioEngine::instance().calls(), std::vector<std::string>{"sfx \"obs_cannon.mp3\""});
    EXPECT_EQ(a->playerBalloon->zOrder(), 2);
    const ae::Size sz = m->contentSize();
    const float s = 0.88f;
    const ae::Vec2 muzzle[4] = {{-45, -22}, {8, -22}, {-26, -65}, {-14, -65}};
    const float drift[4] = {-100, 100, -25, 25};
    std::vector<ae::RefPtr<ae::Node>> keep(balls.begin(), balls.end());
    // The balls and this one puff are asked about after they have left the stage, so they need an
    // owner here. The other puffs are not touched again once frames run.
    keep.emplace_back(puffs[0]);
    std::vector<ae::Vec2> starts;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(frameOf(balls[i]), "cannonball.png");
        // The ball is placed in the scene, so the muzzle's offset has to be scaled: the first one
        // starts at 300 - 45 × 0.88 = 260.4.
        EXPECT_NEAR(balls[i]->x(), 300 + muzzle[i].x * s, 1e-4);
        EXPECT_NEAR(balls[i]->y(), 220 + muzzle[i].y * s, 1e-4);
        EXPECT_FLOAT_EQ(balls[i]->scale(), s / 10);
        EXPECT_EQ(balls[i]->zOrder(), 1);
        EXPECT_EQ(balls[i]->tag(), tagLive);
        // The puff is inside the mini-boss, whose own scale applies to it, so here the same offset
        // is used unscaled and counted from the middle of the content size.
        EXPECT_EQ(puffs[i]->position(), ae::Vec2(sz.width / 2 + muzzle[i].x, sz.height / 2 + muzzle[i].y));
        EXPECT_FLOAT_EQ(puffs[i]->scale(), 0.6f);
        EXPECT_EQ(puffs[i]->zOrder(), 1);
        starts.push_back(balls[i]->position());
    }
    frames(stepOf(0.5));
    for (std::size_t i = 0; i < 4; ++i) {
        // The curve's points are offsets from the start. Halfway, the second control point weighs
        // 0.375 and the end 0.125, so y has changed by 75 - 40 = 35 and x by half the drift: the
        // balls rise before they fall.
        const ae::Vec2 at = bezier(starts[i], {0, 0}, {drift[i], 200}, {drift[i], -320}, 0.5f);
        EXPECT_NEAR(balls[i]->x(), at.x, 1e-2);
        EXPECT_NEAR(balls[i]->y(), at.y, 1e-2);
        EXPECT_TRUE(listed(a->balloonHazards, balls[i])) << "a hazard from 0.5 s";
    }
    // Both step counts run from the launch, so their difference is what remains. Running
    // stepOf(0.5) again would count the extra first frame twice.
    frames(stepOf(1.0) - stepOf(0.5));
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(onStage(balls[i]));
    EXPECT_FALSE(onStage(puffs[0])) << "puffs fade out over 0.5 s";
}

TEST_F(Area3Boss, MiniBossMarksAtTheirHitPointsEachOnce) {
    enterQuiet();
    Obstacles* m = miniBossIn();
    // Without this the firing loop would go on adding puffs as children of the mini-boss, and the
    // search below takes a new child to be the mark.
    m->stopAllActions();
    struct Mark {
        int at;
        bool smoke;
        ae::Vec2 offset;
        float scale;
        int z;
    };
    const Mark marks[] = {{27, true, {25, 0}, 0.8f, 1},   {22, false, {50, 25}, 0.7f, 1},
                          {12, true, {-15, 40}, 0.7f, 2}, {9, false, {-45, 25}, 0.7f, 1},
                          {6, true, {78, 40}, 0.7f, 2},   {3, false, {0, -40}, 0.6f, 2}};
    const ae::Size sz = m->contentSize();
    std::size_t expected = 0;
    while (m->hitPoints > 1) {
        const std::vector<ae::Node*> before = m->children();
        // New children are told from old ones by address. Holding the old ones keeps a freed
        // address from being given to a new mark, which would then pass for an old child.
        const std::vector<ae::RefPtr<ae::Node>> hold(before.begin(), before.end());
        hitAndReturn(m);
        SCOPED_TRACE(testing::Message() << "at " << m->hitPoints);
        EXPECT_TRUE(listed(a->shootables, m)) << "back after its return window";
        // The change of picture at 18 is a step of its own and adds no mark, which is why 18 is
        // not in the table.
        EXPECT_EQ(frameOf(m), m->hitPoints <= 18 ? "balloobstacle5_2.png" : "balloobstacle5_1.png");
        for (const Mark& mk : marks) {
            if (mk.at != m->hitPoints) continue;
            ++expected;
            ae::Node* mark = nullptr;
            for (ae::Node* c : m->children())
                if (std::find(before.begin(), before.end(), c) == before.end()) mark = c;
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(frameOf(mark).rfind(mk.smoke ? "smoke_fx" : "fire_fx", 0), 0u) << frameOf(mark);
            EXPECT_EQ(mark->position(), ae::Vec2(sz.width / 2 + mk.offset.x, sz.height / 2 + mk.offset.y));
            EXPECT_FLOAT_EQ(mark->scale(), mk.scale);
            EXPECT_EQ(mark->zOrder(), mk.z);
        }
        // Compared after each hit, not just at the listed values, so a mark that comes early, late
        // or twice fails at the hit points where it happens.
        EXPECT_EQ(marksOn(m), expected);
    }
    // The loop checks a mark only if its exact value is reached. This total shows that no row was
    // jumped over and so left unchecked.
    EXPECT_EQ(expected, 6u);

    // Marks passed over within one return window all come, each once.
    restartEngine();
    enterQuiet();
    Obstacles* again = miniBossIn();
    again->stopAllActions();
    again->hitPoints = 24;
    hitAndReturn(again); // 23: the mark at 27
    again->hitPoints = 9;
    hitAndReturn(again); // 8: 22, 18, 12 and 9 at once
    EXPECT_EQ(marksOn(again), 4u);
    EXPECT_EQ(frameOf(again), "balloobstacle5_2.png");
    // Five steps but four marks: 27, 22, 12 and 9 each add one, while the step at 18 changes the
    // picture.
    EXPECT_EQ(a->miniBossMarksDone, 5);
    hitAndReturn(again);
    EXPECT_EQ(marksOn(again), 4u) << "nothing twice";
}

TEST_F(Area3Boss, TheBlastKillsTheMiniBossAsAShotWouldAndTheBossFollows) {
    // With shields in stock, the disabled button below must come from the mini-boss's death and
    // not from an empty stock.
    store().setInt(keys::PowerShield, 2);
    enterQuiet();
    Obstacles* m = miniBossIn();
    ae::RefPtr<ae::Node> keep(m);
    m->hitPoints = 1;
    ASSERT_TRUE(blast(m));
    EXPECT_EQ(m->hitPoints, 0);
    EXPECT_FALSE(listed(a->blastables, m));
    EXPECT_TRUE(a->fireStopped);
    for (ae::Menu* menu : {a->shieldMenu, a->missileMenu, a->blastMenu})
        EXPECT_FALSE(menu->isEnabled());
    auto* item = dynamic_cast<ae::MenuItemSprite*>(a->shieldMenu->getChildByTag(tagPowerItem));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(frameOf(item->normalImage()), "powershield2_btn.png");
    frames(2);
    EXPECT_FALSE(onStage(m));
    for (ae::Node* w : a->playerBalloon->childrenWithTag(tagBalloonWeapon))
        EXPECT_EQ(frameOf(w), "weapon1_1_3.png");
    // The boss follows 2.5 s after the kill. Two of those frames have already been run above, so
    // they are taken off.
    EXPECT_EQ(stepsUntil([&] { return ofKind("Boss3") != nullptr; }), stepOf(2.5) - 2);
}

TEST_F(Area3Boss, TheBossComesDownFor8sAndFightsFrom9s) {
    // One power in stock and one without, so that the start of the fight can be seen to enable the
    // first button and leave the second off.
    store().setInt(keys::PowerShield, 2);
    store().setInt(keys::PowerMissile, 0);
    enterQuiet();
    a->stopPlayerFire();
    ae::AudioEngine::instance().reset();
    a->addBoss();
    auto* boss = asObject(a->bossNode.get());
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->kindName(), "Boss3");
    EXPECT_EQ(boss->hitPoints, 70);
    EXPECT_EQ(boss->position(), ae::Vec2(270, 500));
    EXPECT_FLOAT_EQ(boss->scale(), 0.95f);
    EXPECT_EQ(boss->zOrder(), -10);
    // The boss carries this tag from its creation, unlike the mini-boss, which comes in with
    // tagLive.
    EXPECT_EQ(boss->tag(), tagExplosion);
    EXPECT_TRUE(listed(a->sceneNodes, boss));
    EXPECT_TRUE(listed(a->blastables, boss));
    EXPECT_FALSE(listed(a->shootables, boss));
    EXPECT_EQ(a->bossPhase, 1);
    EXPECT_EQ(ae::AudioEngine::instance().calls(),
              (std::vector<std::string>{"music-stop", "music-play \"BigBossBGMusic.mp3\" loop"}));
    EXPECT_TRUE(a->isScheduled("updateLifeBar"));

    frames(stepOf(8.0));
    EXPECT_EQ(boss->position(), ae::Vec2(270, 270));
    // Brings the clock to frame 540, the last one of the wait, where the boss must still be out of
    // reach and the player's fire still stopped.
    frames(stepOf(9.0) - stepOf(8.0) - 1);
    EXPECT_FALSE(listed(a->shootables, boss));
    EXPECT_TRUE(a->fireStopped);
    frames(1);
    EXPECT_TRUE(listed(a->shootables, boss));
    EXPECT_FALSE(a->fireStopped) << "the first phase gives the player the fire back";
    EXPECT_TRUE(a->shieldMenu->isEnabled());
    EXPECT_FALSE(a->missileMenu->isEnabled()) << "no missiles in stock";
    auto* item = dynamic_cast<ae::MenuItemSprite*>(a->shieldMenu->getChildByTag(tagPowerItem));
    EXPECT_EQ(frameOf(item->normalImage()), "powershield_btn.png");
    EXPECT_TRUE(running(a->bossLoop1));
    frames(1);
    EXPECT_TRUE(a->isScheduled("addProjectile"));

    // It bobs 10 up and back every 1.6 s.
    frames(stepOf(0.8) - 1);
    // The bob started together with the first phase. One of its frames went by in the check of
    // addProjectile, hence the 1 taken off before this top point at 0.8 s.
    EXPECT_NEAR(boss->y(), 280, 1e-3);
    frames(stepOf(1.6) - stepOf(0.8));
    EXPECT_NEAR(boss->y(), 270, 1e-3);
    EXPECT_EQ(boss->x(), 270);
}

TEST_F(Area3Boss, PhaseOneFiresAMissilePairEvery1Point5sFromEachGunInTurn) {
    Obstacles* boss = bossInFight();
    // The fight already has a firing loop and a bob running. They are stopped before
    // bossAction1Func starts new ones, otherwise two loops would fire and the frames would not
    // match.
    boss->stopAllActions();
    boss->setPosition(270, 270);
    a->bossGun = 1;
    a->playerBalloon->setPosition(300, 150);
    a->bossAction1Func();
    // 4 × 90 + 1 = 361 frames are just enough for four pairs: stepOf(1.5) is 91, and the others
    // follow in 181, 271 and 361.
    const auto missiles = madeOver(a, 4 * 90 + 1, "ObstacleProjectiles");
    std::vector<long> when;
    for (const Made& m : missiles)
        when.push_back(m.frame);
    const long first = stepOf(1.5);
    EXPECT_EQ(when, (std::vector<long>{first, first, first + 90, first + 90, first + 180, first + 180,
                                       first + 270, first + 270}));
    EXPECT_EQ(a->bossGun, 2) << "1, 2, 3, round to 1 again, and 2 next";
    const float s = 0.95f;
    // A row for each pair in firing order, not for each gun: the fourth repeats the first because
    // the turn goes from gun 3 back to gun 1.
    const ae::Vec2 guns[4][2] = {{{-117, -108}, {-102, -108}},
                                 {{-43, -75}, {-28, -75}},
                                 {{3, -75}, {18, -75}},
                                 {{-117, -108}, {-102, -108}}};
    for (std::size_t i = 0; i < missiles.size(); ++i) {
        SCOPED_TRACE(i);
        // i / 2 is the pair and i % 2 the missile in it. The sixth missile, i = 5, takes
        // guns[2][1], which is {18, -75}.
        const ae::Vec2 muzzle = guns[i / 2][i % 2];
        EXPECT_NEAR(missiles[i].at.x, 270 + muzzle.x * s, 1e-3);
        // The boss bobs between 270 and 280 meanwhile.
        const float bossY = missiles[i].at.y - muzzle.y * s;
        // The boss's height at the shot is worked back from the missile's, since the bob has moved
        // it by an amount that differs from pair to pair.
        EXPECT_GE(bossY, 270 - 1e-3);
        EXPECT_LE(bossY, 280 + 1e-3);
        EXPECT_EQ(missiles[i].node->zOrder(), -5) << "five in front of the boss";
    }
}

TEST_F(Area3Boss, TheMissilePairAimsByThePlayersSideAndHeight) {
    Obstacles* boss = bossInFight();
    // Holds the boss still and silent, because the tracking below runs 100 frames for each case
    // and the loop would fire in between.
    boss->stopAllActions();
    boss->setPosition(270, 270);
    const float s = 0.95f;
    // The cases sit on both sides of each limit. Below a height of 107 the missile ends 180 lower,
    // from 107 to under 214 it ends 30 lower, and from 214 up it ends 80 higher. The way sideways
    // is 320 in the middle band and 310 in the other two.
    const struct {
        ae::Vec2 player;
        bool mirrored;
        ae::Vec2 end; // of the first missile
    } cases[] = {
        {{300, 106.9f}, false, {310, -180}},
        {{300, 107}, false, {320, -30}},
        {{241, 213.9f}, false, {320, -30}},
        {{241, 214}, false, {310, 80}},
        // At 240 (also 240.7, truncated) it flies left, yet 270 - 30 is not beyond it: unmirrored.
        {{240, 150}, false, {-320, -30}},
        {{240.7f, 300}, false, {-310, 80}},
        {{239.9f, 50}, true, {-310, -180}},
        {{100, 150}, true, {-320, -30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "player at " << c.player.x << ", " << c.player.y);
        // Set again for each case, since every call moves on to the next gun.
        a->bossGun = 2;
        a->playerBalloon->setPosition(c.player);
        ae::AudioEngine::instance().reset();
        std::vector<ae::Node*> puffs;
        std::vector<ae::Node*> made =
            added(a, [&] { puffs = added(boss, [&] { a->addCannonBall6a(boss); }); });
        ASSERT_EQ(made.size(), 2u);
        ASSERT_EQ(puffs.size(), 2u);
        EXPECT_EQ(a->bossGun, 3);
        EXPECT_EQ(ae::AudioEngine::instance().calls(), std::vector<std::string>{"sfx \"missile.mp3\""});
        const ae::Size sz = boss->contentSize();
        EXPECT_EQ(puffs[0]->position(), ae::Vec2(sz.width / 2 - 43, sz.height / 2 - 75));
        EXPECT_EQ(puffs[1]->position(), ae::Vec2(sz.width / 2 - 28, sz.height / 2 - 75));
        EXPECT_FLOAT_EQ(puffs[0]->scale(), 0.8f);
        std::vector<ae::RefPtr<ae::Node>> keep(made.begin(), made.end());
        std::vector<ae::Vec2> starts;
        for (ae::Node* m : made) {
            EXPECT_FLOAT_EQ(m->scale(), s / 6);
            EXPECT_EQ(static_cast<ae::Sprite*>(m)->isFlipX(), c.mirrored);
            EXPECT_EQ(m->tag(), tagLive);
            starts.push_back(m->position());
        }
        const Track t = track(made[1], 100);
        EXPECT_EQ(t.hazard, stepOf(0.615));
        EXPECT_EQ(t.gone, stepOf(1.0));
        // The second always lands 15 further right.
        for (std::size_t k = 0; k < 2; ++k) {
            // Both have left the stage by now and keep their last positions. The pair starts 15 ×
            // 0.95 = 14.25 apart, and the second travels 15 further, so they end 29.25 apart.
            EXPECT_NEAR(made[k]->x(), starts[k].x + c.end.x + 15.0f * static_cast<float>(k), 1e-2) << k;
            EXPECT_NEAR(made[k]->y(), starts[k].y + c.end.y, 1e-2) << k;
        }
        EXPECT_NEAR(starts[0].x, 270 - 43 * s, 1e-3);
    }
}

TEST_F(Area3Boss, TheBossDropsToTheSeaOnceAt30) {
    Obstacles* boss = bossInFight();
    // A copy of the handle, so that the test goes on asking about this very loop whatever the
    // scene's own field holds later.
    const ae::ActionHandle loop1 = a->bossLoop1;
    ASSERT_TRUE(running(loop1));
    std::vector<ae::Vec2> bodies, lowers;
    for (ae::Node* p : boss->childrenWithTag(bossparts::kBoss3Body))
        bodies.push_back(p->position());
    for (ae::Node* p : boss->childrenWithTag(bossparts::kBoss3Lower))
        lowers.push_back(p->position());
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_EQ(lowers.size(), 1u);
    boss->hitPoints = 32;
    hitAndReturn(boss); // 31
    EXPECT_EQ(a->bossPhase, 1);
    EXPECT_TRUE(running(loop1));
    // A plain hit without the wait, so that the frames until the switch can be counted below.
    hit(boss); // 30
    // The switch is made by the return at the end of the 0.6 s window, not by the hit itself.
    // hitAndReturn runs one frame beyond that return, which is the 1 taken off here.
    ASSERT_EQ(stepsUntil([&] { return !running(loop1); }, 100), 2 + stepOf(0.6) - 1);
    // The switch: the first phase's loop and bob gone, down to the sea, the hull and the lower part
    // drawn apart.
    EXPECT_TRUE(listed(a->shootables, boss)) << "the return that ran it made it shootable";
    EXPECT_EQ(a->bossPhase, 1) << "the first phase's boxes until the move ends";
    int missiles = 0;
    // Goes up to the frame before the landing; the single frame after this loop has to finish the
    // move and begin the second phase.
    for (long n = 1; n < stepOf(2.0); ++n)
        for (ae::Node* s : added(a, [] { frames(1); }))
            missiles += kindOf(s) == "ObstacleProjectiles";
    EXPECT_EQ(missiles, 0) << "it fires nothing on the way down";
    EXPECT_EQ(a->bossPhase, 1);
    frames(1);
    EXPECT_EQ(boss->position(), ae::Vec2(270, 170));
    EXPECT_EQ(a->bossPhase, 2);
    EXPECT_TRUE(running(a->bossLoop2));
    EXPECT_TRUE(running(a->bossLoop3));
    for (ae::Node* p : boss->childrenWithTag(bossparts::kBoss3Body)) {
        // Compared with the places noted before the drop: inside the boss the hull goes 90 down
        // while the lower part goes 85 up.
        EXPECT_NEAR(p->x(), bodies[0].x, 1e-3);
        EXPECT_NEAR(p->y(), bodies[0].y - 90, 1e-3);
    }
    for (ae::Node* p : boss->childrenWithTag(bossparts::kBoss3Lower)) {
        EXPECT_NEAR(p->x(), lowers[0].x, 1e-3);
        EXPECT_NEAR(p->y(), lowers[0].y + 85, 1e-3);
    }
    // The move down takes 2 s but the shrinking from 0.95 to 0.93 takes 3 s, so on landing the
    // scale has not arrived yet.
    EXPECT_GT(boss->scale(), 0.93f);
    frames(stepOf(3.0) - stepOf(2.0));
    EXPECT_FLOAT_EQ(boss->scale(), 0.93f) << "in 3 s";
    EXPECT_GT(boss->y(), 170) << "bobbing again";
    EXPECT_LE(boss->y(), 180);

    // Further hits never switch again.
    const ae::ActionHandle loop2 = a->bossLoop2;
    while (boss->hitPoints > 20)
        hitAndReturn(boss);
    // The same id means that the loop was not started anew. A loop that was stopped and replaced
    // would also be running, so that check alone would not show it.
    EXPECT_EQ(a->bossLoop2.id, loop2.id);
    EXPECT_TRUE(running(loop2));
    EXPECT_EQ(a->bossPhase, 2);
}

TEST_F(Area3Boss, APassedThirtyStillBringsTheSecondPhase) {
    Obstacles* boss = bossInFight();
    boss->hitPoints = 32;
    hitAndReturn(boss); // 31
    boss->hitPoints = 28;
    hitAndReturn(boss); // 27: 30 and 27 in one check
    EXPECT_FALSE(running(a->bossLoop1));
    EXPECT_TRUE(listed(a->shootables, boss));
    frames(stepOf(2.0));
    EXPECT_EQ(a->bossPhase, 2);
    // The first overlay belongs to 54 and the second to 30. Neither value was hit exactly, so both
    // come from steps that were passed over.
    EXPECT_EQ(overlaysOn(boss), (std::vector<std::string>{"boss3_d1.png", "boss3_d2.png"}));
}

TEST_F(Area3Boss, PhaseTwoVolleysFromEachRowInTurn) {
    Obstacles* boss = bossInFight();
    a->bossGun = 3; // as the last gun of the first phase left it
    boss->hitPoints = 31;
    hitAndReturn(boss);
    ASSERT_EQ(boss->hitPoints, 30);
    // The limit covers the 2 s descent with frames to spare, and a switch that does not come fails
    // here instead of looping on.
    ASSERT_GT(stepsUntil([&] { return a->bossPhase == 2; }, 200), 0);
    // Held in place, without its crates.
    boss->stopAllActions();
    boss->setPosition(270, 170);
    // Stopping all actions also ended the loops of the second phase, so they are started again
    // here. That restart is the zero point for the frames counted below.
    a->bossAction2Func();
    boss->stopAction(a->bossLoop3);
    const float s = boss->scale();
    std::vector<Made> shots;
    for (long i = 1; i <= 5 * 75 + 1; ++i) {
        // bossAction2Func has started the bob again, so the boss is put back before each frame to
        // keep the muzzles at the places calculated below.
        boss->setPosition(270, 170);
        for (ae::Node* n : added(a, [] { frames(1); }))
            if (kindOf(n) == "ObstacleProjectiles")
                shots.push_back({i, ae::RefPtr<ae::Node>(n), n->position()});
    }
    // The checks below read up to shots[19], so the test must end here if a volley is missing.
    ASSERT_EQ(shots.size(), 20u);
    const float rowX[4][4] = {
        {-140, -118, -96, -74}, {-40, -18, 4, 26}, {-138, -117, -97, -76}, {-38, -17, 3, 24}};
    const float rowY[4] = {14, 14, 36, 36};
    // The second phase goes on from the gun number that the first one left, here 3, and wraps
    // after 4 instead of after 3.
    const int rows[5] = {3, 4, 1, 2, 3};
    for (std::size_t v = 0; v < 5; ++v) {
        EXPECT_EQ(shots[v * 4].frame, stepOf(1.25) + 75 * static_cast<long>(v)) << "volley " << v + 1;
        for (std::size_t i = 0; i < 4; ++i) {
            const Made& m = shots[v * 4 + i];
            SCOPED_TRACE(testing::Message() << "volley " << v + 1 << " shot " << i + 1);
            EXPECT_EQ(m.frame, shots[v * 4].frame);
            const int r = rows[v] - 1;
            EXPECT_NEAR(m.at.x, 270 + rowX[r][i] * s, 1e-3);
            EXPECT_NEAR(m.at.y, 170 + rowY[r] * s, 1e-3);
        }
    }
    EXPECT_EQ(a->bossGun, 4);
}

TEST_F(Area3Boss, AVolleysShotsSpreadAndFallPastThePlayer) {
    enterQuiet();
    Obstacles* boss = place("Boss3", {270, 170}, 0.93f, false, 25);
    a->reorderChild(a->playerBalloon, 7);
    a->bossGun = 2;
    ae::AudioEngine::instance().reset();
    std::vector<ae::Node*> puffs;
    std::vector<ae::Node*> shots = added(a, [&] { puffs = added(boss, [&] { a->addCannonBall6b(boss); }); });
    ASSERT_EQ(shots.size(), 4u);
    ASSERT_EQ(puffs.size(), 4u);
    EXPECT_EQ(a->bossGun, 3);
    EXPECT_EQ(ae::AudioEngine::instance().calls(), std::vector<std::string>{"sfx \"obs_cannon.mp3\""});
    EXPECT_EQ(a->playerBalloon->zOrder(), 2);
    const float s = 0.93f;
    const float x[4] = {-40, -18, 4, 26};
    const float drift[4] = {-70, -20, 20, 70};
    const ae::Size sz = boss->contentSize();
    std::vector<ae::RefPtr<ae::Node>> keep(shots.begin(), shots.end());
    std::vector<ae::Vec2> starts;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(frameOf(shots[i]), "missiles.png");
        EXPECT_EQ(kindOf(shots[i]), "ObstacleProjectiles");
        EXPECT_FLOAT_EQ(shots[i]->scale(), s / 15);
        EXPECT_EQ(shots[i]->zOrder(), 1);
        EXPECT_EQ(shots[i]->tag(), tagLive);
        EXPECT_TRUE(listed(a->sceneNodes, shots[i]));
        EXPECT_EQ(puffs[i]->position(), ae::Vec2(sz.width / 2 + x[i], sz.height / 2 + 14));
        EXPECT_FLOAT_EQ(puffs[i]->scale(), 0.85f);
        starts.push_back(shots[i]->position());
    }
    const Track t = track(shots[0], 60);
    EXPECT_EQ(t.hazard, stepOf(0.8));
    // -1 stands for not seen in the frames tracked: after 60 frames the shot is still flying.
    EXPECT_EQ(t.gone, -1);
    for (std::size_t i = 0; i < 4; ++i) {
        // The flight takes 1.5 s, or 90 frames. The first of the 60 frames run only starts it, so
        // 59 ninetieths are behind it.
        const ae::Vec2 at = bezier(starts[i], {0, 0}, {drift[i], 270}, {drift[i], -320}, 59.0f / 90.0f);
        EXPECT_NEAR(shots[i]->x(), at.x, 1e-2) << i;
        EXPECT_NEAR(shots[i]->y(), at.y, 1e-2) << i;
    }
    // The count of this second tracking starts at 1 again, so the 60 frames already run are added.
    const Track end = track(shots[3], 60);
    EXPECT_EQ(60 + end.gone, stepOf(1.5));
}

TEST_F(Area3Boss, CratesRollDownTheSeaLanesNumberedForTheDrops) {
    Obstacles* boss = bossInFight();
    boss->hitPoints = 31;
    hitAndReturn(boss);
    ASSERT_GT(stepsUntil([&] { return a->bossPhase == 2; }, 200), 0);
    const int wave = a->waveCount;
    const int serial = a->spawnSerial;
    // The first crate comes in the frame after the second phase begins, then one a second.
    std::vector<Made> crates = madeOver(a->groundLayer, 3 * 60 + 1, "Box");
    std::vector<long> when;
    for (const Made& c : crates)
        when.push_back(c.frame);
    EXPECT_EQ(when, (std::vector<long>{1, 61, 121, 181}));
    EXPECT_EQ(a->waveCount, wave) << "crates do not count";
    EXPECT_EQ(a->spawnSerial, serial + 4);

    // One crate per lane draw, on its lane, shootable from 1.6268 s and never a hazard.
    for (unsigned draw = 0; draw < 5; ++draw) {
        SCOPED_TRACE(testing::Message() << "lane draw " << draw);
        // Looks for a seed whose next number leaves the wanted remainder. The lane is then fixed
        // as long as addMovingBox draws it first; another draw before it would shift the result.
        ae::Random::game().seed(seedWhere([&](ae::Random& r) { return r.next() % 5 == draw; }));
        // Read afresh for each draw, because the boss's own crate loop goes on during the tracked
        // frames and raises the number as well.
        const int before = a->spawnSerial;
        // Makes the crate that is spawned next the one due to carry a drop.
        a->nextDropSerial = before + 1;
        Obstacles* box = spawnOne(a->groundLayer, [&] { a->addMovingBox(); });
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->kindName(), "Box");
        EXPECT_EQ(box->tag(), tagLive);
        EXPECT_EQ(box->zOrder(), -4);
        EXPECT_TRUE(listed(a->blastables, box));
        EXPECT_EQ(box->position(), kDecoLanes[draw]->start);
        EXPECT_FLOAT_EQ(box->scale(), 0.1f);
        EXPECT_EQ(box->dropSerial, before + 1);
        // The next number due is five further on: from before + 1 to before + 6.
        EXPECT_EQ(a->nextDropSerial, before + 6) << "its number was the drop's";
        ae::RefPtr<ae::Node> keep(box);
        frames(90);
        expectOnLane(box, *kDecoLanes[draw], 90);
        const Track t = track(box, 300);
        // The first 90 frames went to the lane check, so the tracked frame numbers are counted
        // from there.
        EXPECT_EQ(90 + t.shootable, stepOf(1.6268));
        EXPECT_EQ(t.hazard, -1);
        EXPECT_EQ(90 + t.gone, stepOf(4.0));
    }
}

TEST_F(Area3Boss, TheBossesMarksAtTheirHitPointsEachOnce) {
    // This boss goes on moving and firing during the test, so puffs can appear among its new
    // children. The marks are therefore looked up by picture and exact place, not by being new
    // alone.
    Obstacles* boss = bossInFight();
    struct Mark {
        int at;
        bool smoke;
        ae::Vec2 offset;
        float scale;
    };
    const Mark marks[] = {
        {60, true, {-55, -40}, 0.63f},   {54, true, {95, -68}, 0.6f},    {54, false, {100, 10}, 0.6f},
        {48, false, {-150, -40}, 0.65f}, {42, true, {-168, 40}, 0.65f},  {36, false, {20, -25}, 0.68f},
        {30, true, {-120, -60}, 0.7f},   {27, false, {-90, -10}, 0.63f}, {24, true, {70, 38}, 0.66f},
        {12, false, {-180, 70}, 0.7f},   {6, true, {-185, 110}, 0.75f},  {3, false, {80, 90}, 0.55f}};
    const ae::Size sz = boss->contentSize();
    std::vector<ae::Node*> gears = boss->childrenWithTag(bossparts::kBoss3Gear);
    ASSERT_EQ(gears.size(), 3u);
    std::vector<ae::Node*> bodies = boss->childrenWithTag(bossparts::kBoss3Body);
    ae::Node* splash = boss->getChildByTag(bossparts::kBoss3Splash);
    ASSERT_NE(splash, nullptr);
    std::size_t expected = 0;
    while (boss->hitPoints > 1) {
        const std::vector<ae::Node*> before = boss->children();
        // Held, so that no new mark can take the place of a part that has gone meanwhile.
        const std::vector<ae::RefPtr<ae::Node>> hold(before.begin(), before.end());
        // Noted before each hit, because the return at 24 starts the slide and the hull's place
        // from before it is needed for comparison.
        const std::vector<ae::Vec2> bodyAt = [&] {
            std::vector<ae::Vec2> v;
            for (ae::Node* b : bodies)
                v.push_back(b->position());
            return v;
        }();
        hitAndReturn(boss);
        const int hp = boss->hitPoints;
        SCOPED_TRACE(testing::Message() << "at " << hp);
        EXPECT_TRUE(listed(a->shootables, boss));
        for (const Mark& m : marks) {
            if (m.at != hp) continue;
            ++expected;
            bool found = false;
            for (ae::Node* c : boss->children()) {
                if (std::find(before.begin(), before.end(), c) != before.end()) continue;
                if (frameOf(c).rfind(m.smoke ? "smoke_fx" : "fire_fx", 0) != 0) continue;
                if (c->position() != ae::Vec2(sz.width / 2 + m.offset.x, sz.height / 2 + m.offset.y))
                    continue;
                found = true;
                EXPECT_FLOAT_EQ(c->scale(), m.scale);
                EXPECT_EQ(c->zOrder(), m.smoke ? 12 : 11);
            }
            EXPECT_TRUE(found) << (m.smoke ? "smoke" : "fire");
        }
        EXPECT_EQ(marksOn(boss), expected);
        std::vector<std::string> overlays;
        // Overlays add up: at 18 or less all three are there, in the order in which they came.
        if (hp <= 54) overlays.push_back("boss3_d1.png");
        if (hp <= 30) overlays.push_back("boss3_d2.png");
        if (hp <= 18) overlays.push_back("boss3_d3.png");
        EXPECT_EQ(overlaysOn(boss), overlays);
        for (ae::Node* c : boss->children())
            if (frameOf(c).rfind("boss3_d", 0) == 0) {
                EXPECT_EQ(c->zOrder(), 9);
                EXPECT_EQ(c->position(), ae::Vec2(sz.width / 2, sz.height / 2));
            }
        EXPECT_EQ(frameOf(splash), hp <= 36 ? "boss3_w2.png" : "boss3_w1.png");
        EXPECT_GT(splash->runningActionCount(), 0) << "it keeps pulsing";
        // Tested at every value on the way down, so gears that stop too early fail as well as
        // gears that turn on after 27.
        for (ae::Node* g : gears)
            EXPECT_EQ(g->runningActionCount() > 0, hp > 27) << "gears turn until 27";
        if (hp == 24) {
            frames(stepOf(0.5));
            for (std::size_t i = 0; i < bodies.size(); ++i)
                EXPECT_NEAR(bodies[i]->x(), bodyAt[i].x - 50, 1e-3) << "the hull slides aside";
        }
    }
    EXPECT_EQ(expected, 12u);
}

TEST_F(Area3Boss, TheDeathChainSinksTheBossThroughSevenBlastsToTheResult) {
    Obstacles* boss = bossInFight();
    // The last blast's end takes the boss off the stage, and it is still asked about after that.
    ae::RefPtr<ae::Node> keep(boss);
    boss->hitPoints = 31;
    hitAndReturn(boss);
    ASSERT_GT(stepsUntil([&] { return a->bossPhase == 2; }, 200), 0);
    frames(30);

    boss->hitPoints = 1;
    Obstacles* shot = object("BalloonProjectiles");
    shot->setPosition(boss->position());
    shot->setScale(0.5f);
    shot->hitSize = 100;
    a->addChild(shot);
    a->playerShots->addUnique(shot);
    ae::AudioEngine::instance().reset();
    const int score = a->score;
    // Runs the hit check without letting time pass, so everything checked below has happened in
    // the same step as the kill.
    a->update(0);
    ASSERT_EQ(boss->hitPoints, 0);
    EXPECT_EQ(a->score, score + 100);
    EXPECT_EQ(a->gameStatus, "ac");
    EXPECT_EQ(store().getString(keys::Result, ""), "ac");
    EXPECT_EQ(boss->runningActionCount(), 0) << "its loops, bob and the hit's explosion stop";
    EXPECT_TRUE(a->fireStopped);
    EXPECT_FALSE(a->isScheduled("addProjectile"));
    for (ae::Menu* menu : {a->shieldMenu, a->missileMenu, a->blastMenu})
        EXPECT_FALSE(menu->isEnabled());
    EXPECT_EQ(ae::AudioEngine::instance().calls(),
              (std::vector<std::string>{"music-stop", "music-play \"WinBGMusic.mp3\" once"}));
    a->removeSprite(shot);

    const ae::Vec2 at = boss->position();
    const struct {
        ae::Vec2 offset;
        float less; // below the boss's scale; the last is drawn at 1
    } blasts[7] = {{{-100, -30}, 0.21f}, {{60, -15}, 0.25f}, {{-70, -5}, 0.22f}, {{80, 20}, 0.3f},
                   {{-100, 30}, 0.2f},   {{100, 50}, 0.15f}, {{-120, 75}, 0}};
    std::vector<long> when;
    int step = 0, others = 0;
    long result = -1;
    // The cap of 600 frames ends the loop if no result comes; result then stays -1 and the check
    // after the loop fails.
    for (long n = 1; n <= 600 && result < 0; ++n) {
        for (ae::Node* e : added(a, [] { frames(1); })) {
            others += kindOf(e) == "ObstacleProjectiles" || frameOf(e) == "explo_b1.png";
            if (frameOf(e).rfind("explo_c", 0) != 0) continue;
            SCOPED_TRACE(testing::Message() << "blast " << step + 1);
            when.push_back(n);
            // Stands before the table is read, so an eighth blast ends the test instead of reading
            // past the end.
            ASSERT_LT(step, 7);
            // Beside the boss where it has sunk to by now.
            EXPECT_NEAR(e->x(), boss->x() + blasts[step].offset.x, 1e-3);
            // The wider margin allows for the sinking within the frame of the blast. It goes
            // straight down, so x needs no such allowance.
            EXPECT_NEAR(e->y(), boss->y() + blasts[step].offset.y, 0.34);
            // Read from the boss and not fixed at 0.93: it dies about 2.5 s into the 3 s of
            // shrinking, and its death stops that action.
            EXPECT_FLOAT_EQ(e->scale(), step < 6 ? boss->scale() - blasts[step].less : 1.0f);
            EXPECT_EQ(e->zOrder(), boss->zOrder() + 1);
            EXPECT_EQ(e->tag(), tagExplosion);
            EXPECT_TRUE(listed(a->sceneNodes, e));
            ++step;
        }
        if (step == 1 && n == when[0]) {
            EXPECT_EQ(boss->position(), at) << "it sinks from here";
        }
        // This is when a surviving boss would be back in the list after a hit.
        if (n == 2 + stepOf(0.6)) {
            EXPECT_FALSE(listed(a->shootables, boss)) << "no way back for a dead boss";
        }
        if (a->runOver) result = n;
    }
    EXPECT_EQ(others, 0) << "nothing more is fired, and the killing hit shows no explosion";
    // The first blast comes at 180 and the others 48 frames, or 0.8 s, apart: 180 + 6 × 48 = 468.
    EXPECT_EQ(when, (std::vector<long>{180, 228, 276, 324, 372, 420, 468}));
    EXPECT_EQ(result, 468 + stepOf(0.5));
    EXPECT_FALSE(onStage(boss));
    EXPECT_NE(a->resultPanel1, nullptr);
    EXPECT_TRUE(store().getBool(keys::areaUnlock(4), false));
    EXPECT_FALSE(store().getBool(keys::areaUnlock(5), false));
}

TEST_F(Area3Boss, WithoutABossTheRunEndsAsALossAndWithoutAMiniBossTheBossFollows) {
    enterQuiet();
    auto& cache = ae::SpriteFrameCache::instance();
    // Without the sheet's frames neither boss can be built, which brings both calls below onto
    // their paths for a missing object.
    cache.removeSpriteFramesFromFile("Obstacle3Elems.plist");
    EXPECT_TRUE(added(a, [&] { a->addMiniBoss(); }).empty());
    EXPECT_TRUE(a->fireStopped) << "its kill steps ran";
    EXPECT_TRUE(added(a, [&] { a->addBoss(); }).empty());
    // The cache is shared by the whole process, so the sheet is put back before frames run and
    // before other tests need it.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("Obstacle3Elems.plist"));
    EXPECT_EQ(a->gameStatus, "go");
    EXPECT_EQ(stepsUntil([&] { return a->runOver; }), stepOf(0.35));
    EXPECT_FALSE(store().getBool(keys::areaUnlock(4), false));
    // The mini-boss's kill steps bring the boss after 2.5 s. The sheet is back by now, so the boss
    // could be built, and its absence shows that the ended run holds it off.
    frames(stepOf(2.5));
    EXPECT_EQ(a->bossNode.get(), nullptr);
}

} // namespace
} // namespace game::test
