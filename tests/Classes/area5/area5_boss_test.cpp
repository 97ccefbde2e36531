// Area 5's fights on the frame clock: the mini-boss's entry, sway, volleys and marks; the boss's
// rise and settling by the player's side, its three phases each once at 46 and 25 hit points (also
// when one check passes both), each phase's fire, the launchers' aim, the damage marks, and the
// death chain that ends in the result panel.
#include "tests/Classes/area5/Area5Test.h"

#include "Classes/Obstacles/Bosses.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"

namespace game::test {
namespace {

// The fixture supplies the pieces the tests below share: a way to call the boss, a way to bring it
// to the start of its fight, a hit that runs on until the target can be hit again, and a recorder
// that notes in which frame each shot appeared. Times are counted in whole frames at 60 a second,
// and an action's first frame steps it by no time. A moment t seconds in is therefore reached in
// frame 60 t + 1, so 11 s is frame 661 and half a second is frame 31.
class Area5Boss : public Area5Test {
protected:
    // The boss is built of child sprites, found by their tag in bossparts. The result is a plain
    // pointer into the boss's children and stays owned by the boss.
    static ae::Node* part(ae::Node* boss, int tag) { return boss->getChildByTag(tag); }

    // addBoss leaves the new boss in the scene's bossNode, and the pointer is read back from
    // there. No frame has run yet, so the boss is still at its starting point.
    Obstacles* callBoss() {
        a->addBoss();
        return asObject(a->bossNode.get());
    }
    // A boss that has come in and fights (phase 1 from its 661st frame).
    Obstacles* bossInFight() {
        enterQuiet();
        a->playerBalloon->setPosition(100, 300);
        Obstacles* boss = callBoss();
        frames(stepOf(11.0));
        EXPECT_TRUE(listed(a->shootables, boss));
        return boss;
    }
    // A hit, then the frames to the end of its return window (weapon level 1: 0.6 s), and the frame
    // in which a phase change it asked for runs.
    void hitAndReturn(Obstacles* o) {
        hit(o);
        frames(1 + stepOf(0.6) + 1);
    }

    // The shots of a frame or kind added to the scene over `n` frames, with the frame each came in.
    std::vector<std::pair<long, ae::RefPtr<ae::Node>>> shotsOver(long n, const std::string& frame) {
        std::vector<std::pair<long, ae::RefPtr<ae::Node>>> out;
        for (long i = 1; i <= n; ++i)
            for (ae::Node* s : added(a, [] { frames(1); }))
                if (frameOf(s) == frame) out.emplace_back(i, ae::RefPtr<ae::Node>(s));
        return out;
    }
    // Drops the nodes and keeps one entry for each shot, so shots fired together repeat their
    // frame number: two pairs come out as 7, 7, 13, 13.
    static std::vector<long> framesOf(const std::vector<std::pair<long, ae::RefPtr<ae::Node>>>& shots) {
        std::vector<long> out;
        for (const auto& [f, s] : shots) out.push_back(f);
        return out;
    }
};

TEST_F(Area5Boss, TheMiniBossComesInSwaysAndFiresFourShellsEveryTwoSeconds) {
    enterQuiet();
    a->playerBalloon->setPosition(100, 300);
    a->addMiniBoss();
    Obstacles* mini = nullptr;
    // addMiniBoss hands nothing back and the mini-boss is not kept in bossNode, so it is looked up
    // among the scene's children by its kind.
    for (ae::Node* c : a->children())
        if (kindOf(c) == "MiniBoss5") mini = asObject(c);
    ASSERT_NE(mini, nullptr);
    // Holds the mini-boss so the pointer stays valid for the whole first half, whatever the scene
    // does with it.
    ae::RefPtr<ae::Node> keep(mini);
    EXPECT_EQ(mini->hitPoints, 40);
    EXPECT_EQ(mini->position(), ae::Vec2(mini->contentSize().width / 2 + 480, 320));
    EXPECT_FLOAT_EQ(mini->scale(), 0.75f);
    EXPECT_EQ(mini->zOrder(), 0);
    EXPECT_EQ(mini->tag(), tagLive);
    EXPECT_TRUE(listed(a->sceneNodes, mini));
    EXPECT_TRUE(listed(a->blastables, mini));
    EXPECT_FALSE(listed(a->shootables, mini));

    frames(stepOf(0.5));
    EXPECT_EQ(a->scoreShadow->position(), ae::Vec2(320, 256));
    EXPECT_EQ(a->scoreLabel->position(), ae::Vec2(322, 257));
    EXPECT_EQ(a->bossBarFrame->position(), ae::Vec2(395, 298));

    // The recorded calls are cleared before the arrival, so the single cannon sound expected below
    // has to come from the first volley.
    ae::AudioEngine::instance().reset();
    // It arrives at (400, 200) at 2 s and fires at once.
    auto shells = shotsOver(stepOf(2.0) - stepOf(0.5), "cannonball.png");
    EXPECT_EQ(mini->position(), ae::Vec2(400, 200));
    EXPECT_TRUE(listed(a->shootables, mini));
    EXPECT_TRUE(shells.empty());
    const float s = mini->scale();
    std::vector<ae::Node*> puffs;
    shells.clear();
    // The two calls are nested around one and the same frame: the inner one collects what was
    // added to the mini-boss, which are the puffs, and the outer one what was added to the scene,
    // which are the shells.
    for (ae::Node* n : added(a, [&] { puffs = added(mini, [] { frames(1); }); }))
        if (frameOf(n) == "cannonball.png") shells.emplace_back(0, ae::RefPtr<ae::Node>(n));
    ASSERT_EQ(shells.size(), 4u) << "the first volley on arrival";
    ASSERT_EQ(puffs.size(), 4u);
    EXPECT_EQ(ae::AudioEngine::instance().calls(), std::vector<std::string>{"sfx \"obs_cannon.mp3\""});
    const ae::Vec2 muzzles[4] = {{-85, -35}, {85, -35}, {-30, 15}, {35, 15}};
    // The mini-boss's position at the moment of firing is worked back from the first shell,
    // because it may have moved within the frame. The loop then compares the layout of the four
    // muzzles relative to that point.
    const ae::Vec2 at = shells[0].second->position() - ae::Vec2(muzzles[0].x * s, muzzles[0].y * s);
    const ae::Size sz = mini->contentSize();
    for (int i = 0; i < 4; ++i) {
        ae::Node* shell = shells[static_cast<std::size_t>(i)].second.get();
        EXPECT_NEAR(shell->x(), at.x + muzzles[i].x * s, 1e-3);
        EXPECT_NEAR(shell->y(), at.y + muzzles[i].y * s, 1e-3);
        EXPECT_FLOAT_EQ(shell->scale(), s / 15);
        EXPECT_EQ(shell->zOrder(), 1);
        // The puffs are children of the mini-boss, so their places are offsets from the middle of
        // its content, not multiplied by its scale. The shells belong to the scene, where the same
        // offsets have to be scaled by s.
        EXPECT_EQ(puffs[static_cast<std::size_t>(i)]->position(),
                  ae::Vec2(sz.width / 2 + muzzles[i].x, sz.height / 2 + muzzles[i].y));
        EXPECT_FLOAT_EQ(puffs[static_cast<std::size_t>(i)]->scale(), 0.6f);
    }
    const ae::Vec2 start = shells[0].second->position();
    // In 31 frames the flight has been stepped 30 times, which is 0.5 s and half of its path,
    // hence the 0.5 given to bezier. The shell must be listed as a hazard by then.
    frames(31);
    const ae::Vec2 mid = bezier(start, {0, 0}, {0, 200}, {0, -320}, 0.5f);
    EXPECT_NEAR(shells[0].second->x(), mid.x, 1e-2);
    EXPECT_NEAR(shells[0].second->y(), mid.y, 1e-2);
    EXPECT_TRUE(listed(a->balloonHazards, shells[0].second.get()));

    // A volley every 2 s.
    const auto later = shotsOver(240, "cannonball.png");
    // 31 frames have passed since the first volley, so the next one, 120 frames after it, comes in
    // frame 120 - 31 = 89 of this recording and the one after in 209. Each number stands four
    // times, once for each shell.
    EXPECT_EQ(framesOf(later), (std::vector<long>{89, 89, 89, 89, 209, 209, 209, 209}));

    // The sway: the middle, the far left, the middle, back at (400, 200), 5 s each.
    restartEngine();
    enterQuiet();
    a->addMiniBoss();
    for (ae::Node* c : a->children())
        if (kindOf(c) == "MiniBoss5") mini = asObject(c);
    // One frame beyond the arrival, since the sway takes its first, timeless step in the frame
    // after it. From there each leg is exactly 300 frames.
    frames(stepOf(2.0) + 1);
    const ae::Vec2 stops[4] = {{240, 235}, {80, 200}, {240, 235}, {400, 200}};
    for (const ae::Vec2& stop : stops) {
        frames(300);
        EXPECT_NEAR(mini->x(), stop.x, 0.05);
        EXPECT_NEAR(mini->y(), stop.y, 0.05);
    }
}

TEST_F(Area5Boss, TheMiniBossesMarksComeAtTheirCountsOnceEach) {
    enterQuiet();
    a->addMiniBoss();
    Obstacles* mini = nullptr;
    for (ae::Node* c : a->children())
        if (kindOf(c) == "MiniBoss5") mini = asObject(c);
    ASSERT_NE(mini, nullptr);
    frames(stepOf(2.0));
    // Stopped just after it has become shootable and before the first hit, so that the entry, the
    // sway and the volleys no longer run on it while the marks are counted.
    mini->stopAllActions();
    // Down to each count in turn: the marks that count brings, and nothing between.
    const struct {
        int at;
        std::size_t marks;
        const char* look;
    } steps[] = {{37, 0, "balloobstacle5_1.png"}, {36, 1, "balloobstacle5_1.png"}, {33, 1, "balloobstacle5_1.png"},
                 {32, 2, "balloobstacle5_1.png"}, {28, 3, "balloobstacle5_1.png"}, {24, 4, "balloobstacle5_1.png"},
                 {21, 4, "balloobstacle5_1.png"}, {20, 4, "balloobstacle5_2.png"}, {16, 5, "balloobstacle5_2.png"},
                 {12, 6, "balloobstacle5_2.png"}, {7, 6, "balloobstacle5_2.png"},  {6, 7, "balloobstacle5_2.png"},
                 {1, 7, "balloobstacle5_2.png"}};
    for (const auto& st : steps) {
        SCOPED_TRACE(testing::Message() << "at " << st.at);
        // Set one above the wanted count, so the hit itself brings it there: for the row 36 it is
        // put to 37 and the hit leaves 36. Counts between two rows are jumped over, so a threshold
        // without a row of its own would show up only at the next row.
        mini->hitPoints = st.at + 1;
        hitAndReturn(mini);
        EXPECT_EQ(mini->hitPoints, st.at);
        EXPECT_TRUE(listed(a->shootables, mini));
        EXPECT_EQ(marksOn(mini), st.marks);
        EXPECT_EQ(frameOf(mini), st.look);
    }
    // The first mark, a fire at (w/2 - 15, h/2 - 30), 0.75, z 2.
    const ae::Size sz = mini->contentSize();
    ae::Node* fire = nullptr;
    for (ae::Node* p : mini->children())
        if (frameOf(p).rfind("fire_fx", 0) == 0 && !fire) fire = p;
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->position(), ae::Vec2(sz.width / 2 - 15, sz.height / 2 - 30));
    EXPECT_FLOAT_EQ(fire->scale(), 0.75f);
    EXPECT_EQ(fire->zOrder(), 2);

    // At weapon level 3 it is back 0.2 s after a hit.
    a->weaponLevel = 3;
    mini->hitPoints = 10;
    hit(mini);
    // After 13 frames it is still off the list and the next frame brings it back. This is the same
    // extra frame that hitAndReturn allows for.
    frames(stepOf(0.2));
    EXPECT_FALSE(listed(a->shootables, mini));
    frames(1);
    EXPECT_TRUE(listed(a->shootables, mini));
}

TEST_F(Area5Boss, TheBossRisesShrinksIntoPlaceAndSettlesByThePlayersSide) {
    // The stock is written once ahead of the loop, and both passes expect the shield button to
    // come back, so it has to outlast restartEngine. No missiles are stocked, which gives the
    // counterexample below.
    store().setInt(keys::PowerShield, 2);
    // The two values lie on either side of the border: at 240 the player still counts as left and
    // the boss settles at x 100, while at 241 it settles at 380.
    for (const float playerX : {240.0f, 241.0f}) {
        SCOPED_TRACE(testing::Message() << "player x " << playerX);
        restartEngine();
        enterQuiet();
        a->playerBalloon->setPosition(playerX, 300);
        // The fire has to be off beforehand, otherwise the checks at 11 s that it is given back
        // would prove nothing.
        a->stopPlayerFire(); // as the mini-boss's death leaves it
        ae::AudioEngine::instance().reset();
        Obstacles* boss = callBoss();
        ASSERT_NE(boss, nullptr);
        ae::RefPtr<ae::Node> keep(boss);
        EXPECT_EQ(boss->kindName, "Boss5");
        EXPECT_EQ(boss->hitPoints, 70);
        EXPECT_EQ(boss->position(), ae::Vec2(240, -180));
        EXPECT_FLOAT_EQ(boss->scale(), 0.75f);
        EXPECT_EQ(boss->zOrder(), -6);
        EXPECT_EQ(boss->tag(), tagExplosion);
        EXPECT_TRUE(listed(a->sceneNodes, boss));
        EXPECT_TRUE(listed(a->blastables, boss));
        EXPECT_FALSE(listed(a->shootables, boss));
        EXPECT_EQ(ae::AudioEngine::instance().currentMusic(), "BigBossBGMusic.mp3");
        EXPECT_TRUE(ae::AudioEngine::instance().isMusicLooping());
        EXPECT_TRUE(a->isScheduled("updateLifeBar"));

        long now = 0;
        // Takes a frame number counted from the boss's call and runs just the frames still
        // missing, so the checkpoints read as absolute times: to(421) and then to(481) runs 60
        // frames. The checkpoints must be given in rising order.
        auto to = [&now](long step) {
            frames(step - now);
            now = step;
        };
        to(stepOf(7.0));
        EXPECT_EQ(boss->position(), ae::Vec2(240, 240));
        to(stepOf(8.0));
        EXPECT_EQ(boss->position(), ae::Vec2(240, 240)) << "it holds a second";
        EXPECT_FLOAT_EQ(boss->scale(), 0.75f);
        // One frame before the end of the entry, so the checks on both sides pin the start of the
        // fight to a single frame.
        to(stepOf(11.0) - 1);
        EXPECT_FALSE(listed(a->shootables, boss)) << "not a target while it comes in";
        EXPECT_FALSE(running(a->bossLoop1));
        to(stepOf(11.0));
        EXPECT_EQ(boss->position(), ae::Vec2(240, 210));
        EXPECT_FLOAT_EQ(boss->scale(), 0.6f);
        EXPECT_TRUE(listed(a->shootables, boss));
        EXPECT_TRUE(running(a->bossLoop1));
        EXPECT_EQ(a->bossPhase, 1);
        EXPECT_FALSE(a->fireStopped);
        EXPECT_FALSE(a->isScheduled("addProjectile")) << "the fire's restart is queued on the scene";
        EXPECT_TRUE(a->shieldMenu->isEnabled()) << "a stocked button comes back";
        EXPECT_FALSE(a->missileMenu->isEnabled()) << "an empty one stays off";
        to(stepOf(11.0) + 1);
        EXPECT_TRUE(a->isScheduled("addProjectile"));
        to(stepOf(11.0) + 2);
        EXPECT_EQ(frameOf(part(boss, bossparts::kBoss5Guns)), "boss5_m1.png");
        // The guns' loop is started by the call in frame 661 and takes its timeless step in 662.
        // By 663 it has run 0.017 s and shows the first picture, and by 665 it has run 0.05 s,
        // past the 0.04 s of one picture.
        to(stepOf(11.0) + 4);
        EXPECT_EQ(frameOf(part(boss, bossparts::kBoss5Guns)), "boss5_m2.png") << "the guns turn at 0.04 s a frame";

        to(stepOf(17.0));
        const float settledX = playerX > 240 ? 380.0f : 100.0f;
        EXPECT_NEAR(boss->x(), settledX, 1e-3);
        EXPECT_NEAR(boss->y(), 170, 1e-3);
        // The sway: through the middle to the other side and back, 20 s a cycle.
        const ae::Vec2 stops[4] = {{240, 210}, {480 - settledX, 170}, {240, 210}, {settledX, 170}};
        // The sway steps from the frame after the settling ends, so this frame carries no movement
        // and each following 300 frames are one leg of 5 s.
        frames(1);
        for (const ae::Vec2& stop : stops) {
            frames(300);
            EXPECT_NEAR(boss->x(), stop.x, 0.05);
            EXPECT_NEAR(boss->y(), stop.y, 0.05);
        }
    }
}

TEST_F(Area5Boss, PhaseOneFiresSpinningBulletPairsEveryTenthOfASecond) {
    Obstacles* boss = bossInFight();
    // The fight's own loop is stopped so that the bullets counted below come from one loop whose
    // start is known. The fixed position gives the muzzles a known origin.
    boss->stopAllActions();
    boss->setPosition(200, 210);
    const float s = boss->scale();
    // The loop itself: a pair every 6 frames.
    a->bossLoop1 = boss->runAction(ae::RepeatForever::create(ae::Sequence::create(
        {ae::Delay::create(0.1), ae::CallFunc::create(std::function<void(ae::Node*)>([this](ae::Node* n) {
             a->addCannonBall6a(n);
         }))})));
    ae::AudioEngine::instance().reset();
    const auto bullets = shotsOver(13, "machinegun.png");
    // The loop's first frame steps no time, so the delay of 6 frames ends in frame 7 and the
    // second one in frame 13. A recording of 13 frames just includes the second pair.
    EXPECT_EQ(framesOf(bullets), (std::vector<long>{7, 7, 13, 13}));
    // One sound for each pair, not for each bullet: four bullets, two calls.
    EXPECT_EQ(ae::AudioEngine::instance().calls().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        ae::Node* b = bullets[i].second.get();
        EXPECT_EQ(kindOf(b), "FireThrower");
        EXPECT_EQ(b->tag(), tagLive);
        EXPECT_EQ(b->zOrder(), 1);
        // A bullet that has already left the stage is excused, since the recording may outlive it.
        EXPECT_TRUE(listed(a->sceneNodes, bullets[i].second.get()) || !onStage(b));
    }
    // One pair fired by hand: where it starts, how it spins and moves, when it hurts and goes.
    boss->stopAllActions();
    std::vector<ae::Node*> pair = added(a, [&] { a->addCannonBall6a(boss); });
    ASSERT_EQ(pair.size(), 2u);
    std::vector<ae::RefPtr<ae::Node>> keep(pair.begin(), pair.end());
    for (int i = 0; i < 2; ++i) {
        ae::Node* b = pair[static_cast<std::size_t>(i)];
        // The first bullet of a pair starts on the right and the second on the left. They are told
        // apart here by the order in which they were added.
        const float side = i == 0 ? 1.0f : -1.0f;
        EXPECT_EQ(b->position(), ae::Vec2(200 + 38 * side * s, 210 - 70 * s));
        EXPECT_FLOAT_EQ(b->scale(), s / 1.8f);
    }
    frames(6);
    // Six frames are five steps, and a half turn takes 0.08 s or 4.8 steps, so the angle is 180 *
    // 5 / 4.8 = 187.5 degrees. It is compared as it is, not wrapped at 180.
    EXPECT_NEAR(pair[0]->rotation(), -180 * 5.0f / 4.8f, 1e-2) << "a half turn every 0.08 s, each its way";
    EXPECT_NEAR(pair[1]->rotation(), 180 * 5.0f / 4.8f, 1e-2);
    frames(25);
    EXPECT_TRUE(listed(a->balloonHazards, pair[0])) << "a hazard after 0.5 s";
    // The bullets live 0.75 s, which is frame 46. 6 + 25 = 31 frames have been run, leaving 15.
    frames(stepOf(0.75) - 31);
    EXPECT_FALSE(onStage(pair[0]));
    EXPECT_FALSE(onStage(pair[1]));
    // The bullets are off the stage by now and are read through the references in keep. In its
    // life the right one drifts 28 to the right, and the pair sinks by 30.
    EXPECT_NEAR(pair[0]->x(), 200 + 38 * s + 28, 1e-3);
    EXPECT_NEAR(pair[1]->y(), 210 - 70 * s - 30, 1e-3);
    EXPECT_LT(pair[0]->scale(), 1.3f) << "gone before it is fully grown";
}

TEST_F(Area5Boss, PhaseTwoAt46SwitchesTheGunsForShellPairsOnce) {
    Obstacles* boss = bossInFight();
    // The handle is copied before the hit, so the check afterwards is about the very loop that
    // phase 1 started.
    const ae::ActionHandle loop1 = a->bossLoop1;
    boss->hitPoints = 47;
    hitAndReturn(boss);
    EXPECT_EQ(boss->hitPoints, 46);
    EXPECT_FALSE(running(loop1)) << "phase 2 stops the bullets";
    ASSERT_TRUE(running(a->bossLoop2));
    EXPECT_EQ(a->bossPhase, 2);
    EXPECT_EQ(marksOn(boss), 2u) << "the smoke of 63 and the fire of 46";
    frames(2);
    EXPECT_EQ(frameOf(part(boss, bossparts::kBoss5Guns)), "boss5_m5.png");
    frames(stepOf(1.0));
    EXPECT_NEAR(boss->scale(), 0.65f, 1e-5);
    // Further hits start nothing again.
    const ae::ActionHandle loop2 = a->bossLoop2;
    // Three hits take the boss from 46 to 43, which passes no further mark; the next one is due at
    // 39. An unchanged handle shows that the loop was not started anew, as running alone would
    // not.
    for (int i = 0; i < 3; ++i) hitAndReturn(boss);
    EXPECT_EQ(a->bossLoop2, loop2);
    EXPECT_TRUE(running(loop2));
    EXPECT_EQ(marksOn(boss), 2u);

    // A pair of shells every 1.25 s, no bullets.
    EXPECT_TRUE(shotsOver(150, "machinegun.png").empty());
    // The phase's loop is stopped before a pair is fired by hand, so the two shells and two puffs
    // collected below can come from that one call alone.
    boss->stopAllActions();
    boss->setPosition(240, 210);
    const float s = boss->scale();
    std::vector<ae::Node*> puffs;
    ae::AudioEngine::instance().reset();
    std::vector<ae::Node*> shells = added(a, [&] { puffs = added(boss, [&] { a->addCannonBall6b(boss); }); });
    ASSERT_EQ(shells.size(), 2u);
    ASSERT_EQ(puffs.size(), 2u);
    EXPECT_EQ(ae::AudioEngine::instance().calls(), std::vector<std::string>{"sfx \"obs_cannon.mp3\""});
    const ae::Size sz = boss->contentSize();
    const ae::Vec2 offsets[2] = {{-140, -73}, {150, -73}};
    for (int i = 0; i < 2; ++i) {
        ae::Node* shell = shells[static_cast<std::size_t>(i)];
        // The offsets are scaled for the shells in the scene and unscaled for the puffs on the
        // boss. With the boss at 0.65 the left shell starts 91 to the left of its middle and the
        // puff sits 140 from it in the boss's own measure.
        EXPECT_EQ(shell->position(), ae::Vec2(240 + offsets[i].x * s, 210 + offsets[i].y * s));
        EXPECT_FLOAT_EQ(shell->scale(), s / 8);
        EXPECT_EQ(shell->zOrder(), 1);
        EXPECT_EQ(puffs[static_cast<std::size_t>(i)]->position(),
                  ae::Vec2(sz.width / 2 + offsets[i].x, sz.height / 2 + offsets[i].y));
        EXPECT_FLOAT_EQ(puffs[static_cast<std::size_t>(i)]->scale(), s + 0.8f);
    }
    ae::RefPtr<ae::Node> keep(shells[0]);
    const ae::Vec2 start = shells[0]->position();
    frames(31);
    const ae::Vec2 mid = bezier(start, {0, 0}, {0, 300}, {0, -320}, 0.5f);
    EXPECT_NEAR(shells[0]->y(), mid.y, 1e-2);
    EXPECT_TRUE(listed(a->balloonHazards, shells[0]));
}

TEST_F(Area5Boss, PhaseThreeAt25RaisesTheWingsFiresTheLaunchersAndThenTheTop) {
    Obstacles* boss = bossInFight();
    // Phase 2 is gone through first, so there is a running loop of shell pairs for phase 3 to
    // stop.
    boss->hitPoints = 47;
    hitAndReturn(boss);
    const ae::ActionHandle loop2 = a->bossLoop2;
    ASSERT_TRUE(running(loop2));
    ae::Node* wings = part(boss, bossparts::kBoss5Wings);
    ae::Node* top = part(boss, bossparts::kBoss5Top);
    // The wings' place is noted before the phase starts, because their rise is measured from where
    // they were.
    const ae::Vec2 wingsAt = wings->position();
    boss->hitPoints = 26;
    hit(boss);
    // This is hitAndReturn without its last frame: the window has ended and the phase has been
    // asked for but has not run. Frame 1 of the loop below is thus the frame in which phase 3
    // begins.
    frames(1 + stepOf(0.6));
    // The check at 25 asks for the phase: it runs in the next frame, with the launchers' loop.
    EXPECT_EQ(a->bossPhase, 2);
    std::vector<std::pair<long, ae::RefPtr<ae::Node>>> missiles, shells;
    // Frames are run singly and the checkpoints are tested inside the loop, so the shots are
    // recorded and the parts watched in the same 181 frames.
    for (long i = 1; i <= stepOf(3.0); ++i) {
        for (ae::Node* n : added(a, [] { frames(1); })) {
            if (frameOf(n) == "missile.png") missiles.emplace_back(i, ae::RefPtr<ae::Node>(n));
            if (frameOf(n) == "cannonball.png") shells.emplace_back(i, ae::RefPtr<ae::Node>(n));
        }
        if (i == 1) {
            EXPECT_EQ(a->bossPhase, 3);
            EXPECT_FALSE(running(loop2)) << "phase 3 stops the shell pairs";
            EXPECT_TRUE(running(a->bossLoop3));
        }
        if (i == 2) {
            EXPECT_EQ(frameOf(boss), "boss5_2.png");
        }
        // The phase's call ran in frame 1: its own actions step from frame 2.
        if (i == 1 + stepOf(0.5)) {
            EXPECT_EQ(wings->opacity(), 255) << "the wings show in 0.5 s";
        }
        if (i == 1 + stepOf(1.5)) {
            EXPECT_EQ(wings->x(), wingsAt.x);
            EXPECT_NEAR(wings->y(), wingsAt.y + 110, 1e-3) << "and rise 110 in 1.5 s";
            EXPECT_EQ(top->opacity(), 255);
        }
        // The rise's end calls the second stage, whose loops step from the next frame.
        if (i == 2 + stepOf(1.5)) {
            EXPECT_EQ(frameOf(wings), "boss5_w1.png");
        }
        // The beat takes its timeless step in frame 93, and 15 frames later 0.25 s are over, so
        // both the wings and the top change picture in frame 108.
        if (i == 2 + stepOf(1.5) + 15) {
            EXPECT_EQ(frameOf(wings), "boss5_w2.png") << "then beat at 0.25 s a frame";
            EXPECT_EQ(frameOf(top), "boss5_e2.png");
        }
    }
    // The left launcher 1.5 s into the phase, the right one 0.7 s later; the first top shell 0.25 s
    // after the rise (1.75 s and a frame, through the rise's call), then one every 0.75 s.
    EXPECT_EQ(framesOf(missiles), (std::vector<long>{1 + stepOf(1.5), 1 + stepOf(2.2)}));
    const long firstShell = 1 + stepOf(1.5) + stepOf(0.25);
    EXPECT_EQ(framesOf(shells), (std::vector<long>{firstShell, firstShell + 45}));
    ASSERT_EQ(shells.size(), 2u);
    ae::Node* shell = shells[0].second.get();
    EXPECT_EQ(shell->zOrder(), 1);
    EXPECT_EQ(shell->tag(), tagLive);

    // A hit later in the phase starts nothing more.
    const ae::ActionHandle loop3 = a->bossLoop3;
    hitAndReturn(boss);
    EXPECT_EQ(a->bossLoop3, loop3);
    EXPECT_EQ(a->bossPhase, 3);
}

TEST_F(Area5Boss, TheTopShellStartsAtTheTopAtTheBossesScale) {
    Obstacles* boss = bossInFight();
    boss->stopAllActions();
    boss->setPosition(300, 200);
    // The scale is set by hand because this boss is still in phase 1. The muzzle lies 125 above
    // its middle, scaled: 125 * 0.65 = 81.25, so the shell starts at y 281.25.
    boss->setScale(0.65f);
    std::vector<ae::Node*> puffs;
    std::vector<ae::Node*> made = added(a, [&] { puffs = added(boss, [&] { a->addCannonBall6e(boss); }); });
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(puffs.empty()) << "no puff";
    ae::Node* shell = made[0];
    ae::RefPtr<ae::Node> keep(shell);
    EXPECT_EQ(shell->position(), ae::Vec2(300, 200 + 125 * 0.65f));
    EXPECT_FLOAT_EQ(shell->scale(), 0.65f);
    frames(31);
    const ae::Vec2 mid = bezier({300, 200 + 125 * 0.65f}, {0, 0}, {0, 20}, {0, -320}, 0.5f);
    EXPECT_NEAR(shell->y(), mid.y, 1e-2);
    EXPECT_TRUE(listed(a->balloonHazards, shell));
    // 31 + 30 = 61 frames, the end of a flight of 1 s. The shell is removed in that same frame.
    frames(30);
    EXPECT_FALSE(onStage(shell));
}

TEST_F(Area5Boss, PhasesPassedInOneCheckAllApplyInOrderOnce) {
    // Blasts during the entry can bring the boss below both counts before its first phase.
    enterQuiet();
    a->stopPlayerFire();
    Obstacles* boss = callBoss();
    // The boss has 661 frames of entry before it, so at frame 100 it is far from its first-phase
    // call. One hit from 26 to 25 then lies below both 46 and 25 at once.
    frames(100);
    boss->hitPoints = 26;
    hit(boss);
    frames(1 + stepOf(0.6));
    EXPECT_TRUE(listed(a->shootables, boss)) << "the return makes it shootable";
    frames(1); // phase 2, then phase 3
    EXPECT_EQ(a->bossPhase, 3);
    EXPECT_FALSE(running(a->bossLoop2)) << "phase 3's stop ends what phase 2 started";
    EXPECT_TRUE(running(a->bossLoop3));
    // Every mark above 25: two smokes and two fires, the plate and the body's picture.
    frames(1);
    // The marks at 63, 46, 39 and 32 all come from the single check, although the counts in
    // between were never taken one by one. The next is due at 18.
    EXPECT_EQ(marksOn(boss), 4u);
    EXPECT_EQ(frameOf(part(boss, bossparts::kBoss5Plate)), "boss5_c2.png");
    EXPECT_EQ(frameOf(boss), "boss5_2.png");
    // At 11 s the entry's first-phase call gives the fire back but starts no bullets.
    frames(stepOf(11.0));
    EXPECT_FALSE(a->fireStopped);
    EXPECT_FALSE(running(a->bossLoop1));
    EXPECT_TRUE(shotsOver(60, "machinegun.png").empty());
    // The guns keep the picture phase 2 gave them, so the late first-phase call does not set them
    // turning again either.
    EXPECT_EQ(frameOf(part(boss, bossparts::kBoss5Guns)), "boss5_m5.png");
}

TEST_F(Area5Boss, LaunchersAimBySidesOfBossAndPlayer) {
    Obstacles* boss = bossInFight();
    boss->stopAllActions();
    struct Case {
        float bossX, playerX, playerY;
        bool left; // which launcher
        ae::Vec2 c1, end;
        bool flipped;
    };
    const float bossY = 210;
    // An x of 240 counts as left for both boss and player. On the same side the missile ends
    // straight below or above its start, moved by the player's height less the boss's: 150 - 210 =
    // -60. Across, it goes 310 or 320 towards the player and ends in one of three bands: up 80
    // from 214, down 180 up to 106, and down 30 between. The picture is flipped when the player is
    // strictly to the left of the boss, so at equal x it is not.
    const Case cases[] = {
        {200, 100, 150, true, {0, -20}, {0, 150 - bossY}, true}, // same side: straight down to its height
        {300, 400, 120, false, {0, -20}, {0, 120 - bossY}, false},
        {240, 240, 300, true, {0, -20}, {0, 300 - bossY}, false},
        {240, 241, 106, true, {20, -20}, {310, -180}, false}, // across: the bands
        {240, 300, 106.5f, false, {20, -20}, {320, -30}, false},
        {240, 300, 214, true, {20, -20}, {310, 80}, false},
        {241, 240, 213, false, {20, -20}, {-320, -30}, true},
        {300, 100, 300, true, {20, -20}, {-310, 80}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "boss x " << c.bossX << ", player " << c.playerX << ", " << c.playerY);
        // Both are set before the shot, since the aim is taken from where they stand when the
        // launcher fires. The boss has no actions left and keeps its place through the flight.
        boss->setPosition(c.bossX, bossY);
        a->playerBalloon->setPosition(c.playerX, c.playerY);
        std::vector<ae::Node*> puffs;
        std::vector<ae::Node*> made = added(a, [&] {
            puffs = added(boss, [&] { c.left ? a->addCannonBall6c(boss) : a->addCannonBall6d(boss); });
        });
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(puffs.size(), 1u);
        ae::Node* m = made[0];
        ae::RefPtr<ae::Node> keep(m);
        const float s = boss->scale();
        // The launchers are not symmetric about the boss's middle: the left one is 140 away and
        // the right one 150.
        const float dx = c.left ? -140.0f : 150.0f;
        const ae::Vec2 start{c.bossX + dx * s, bossY - 80 * s};
        EXPECT_EQ(m->position(), start);
        const ae::Size sz = boss->contentSize();
        EXPECT_EQ(puffs[0]->position(), ae::Vec2(sz.width / 2 + dx, sz.height / 2 - 80));
        EXPECT_FLOAT_EQ(m->scale(), s / 4);
        EXPECT_EQ(m->zOrder(), boss->zOrder() + 2);
        EXPECT_EQ(static_cast<ae::Sprite*>(m)->isFlipX(), c.flipped);
        frames(31);
        const ae::Vec2 mid = bezier(start, c.c1, {0, 0}, c.end, 0.5f);
        EXPECT_NEAR(m->x(), mid.x, 1e-2);
        EXPECT_NEAR(m->y(), mid.y, 1e-2);
        EXPECT_FALSE(listed(a->balloonHazards, m));
        // Brings the count from frame 31 to the frame of 61.5 %. The check just above it, at half
        // the flight, shows that the missile is not yet a hazard.
        frames(stepOf(0.615) - 31);
        EXPECT_TRUE(listed(a->balloonHazards, m)) << "a hazard from 61.5 % of its flight";
        frames(stepOf(1.0) - stepOf(0.615));
        EXPECT_FALSE(onStage(m));
        // The flight's end is an offset from its start, not a point in the scene. The missile is
        // gone by now and is read through keep.
        EXPECT_NEAR(m->x(), start.x + c.end.x, 1e-3);
        EXPECT_NEAR(m->y(), start.y + c.end.y, 1e-3);
    }
}

TEST_F(Area5Boss, TheBossesMarksComeAtTheirCounts) {
    Obstacles* boss = bossInFight();
    const struct {
        int at;
        // Eight counts bring a mark: 63, 46, 39, 32, 18, 11, 6 and 3. At 25 phase 3 starts, but
        // the number of marks stays at 4. The hits at 46 and 25 start the phases here too, so the
        // marks are counted while these run.
        std::size_t marks;
    } steps[] = {{64, 0}, {63, 1}, {47, 1}, {46, 2}, {39, 3}, {33, 3}, {32, 4},
                 {25, 4}, {18, 5}, {11, 6}, {6, 7},  {3, 8},  {1, 8}};
    for (const auto& st : steps) {
        SCOPED_TRACE(testing::Message() << "at " << st.at);
        boss->hitPoints = st.at + 1;
        hitAndReturn(boss);
        EXPECT_EQ(marksOn(boss), st.marks);
    }
    const ae::Size sz = boss->contentSize();
    struct Mark {
        const char* prefix;
        ae::Vec2 offset;
        int z;
    };
    // Listed in the order in which the marks come, from 63 down to 3. The comparison by index
    // relies on the boss's children being given in the order they were added, not by z, since the
    // z values here are mixed.
    const Mark marks[] = {{"smoke_fx", {-70, 40}, 2}, {"fire_fx", {110, 35}, 1}, {"smoke_fx", {40, -5}, 2},
                          {"fire_fx", {0, 100}, 1},   {"smoke_fx", {110, 90}, 2}, {"fire_fx", {-140, 45}, 1},
                          {"smoke_fx", {35, 120}, 0}, {"fire_fx", {-25, -30}, 1}};
    std::vector<ae::Node*> found;
    for (ae::Node* p : boss->children())
        if (frameOf(p).rfind("smoke_fx", 0) == 0 || frameOf(p).rfind("fire_fx", 0) == 0) found.push_back(p);
    ASSERT_EQ(found.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(testing::Message() << "mark " << i);
        EXPECT_EQ(frameOf(found[i]).rfind(marks[i].prefix, 0), 0u);
        EXPECT_EQ(found[i]->position(), ae::Vec2(sz.width / 2 + marks[i].offset.x, sz.height / 2 + marks[i].offset.y));
        EXPECT_FLOAT_EQ(found[i]->scale(), 1);
        EXPECT_EQ(found[i]->zOrder(), marks[i].z);
    }
}

TEST_F(Area5Boss, TheDeathChainEndsInTheResultPanel) {
    store().setInt(keys::Qcoins, 5);
    Obstacles* boss = bossInFight();
    // The boss is taken off the stage at the end of the chain, and the checks there still use it,
    // so it must be held from outside.
    ae::RefPtr<ae::Node> keep(boss);
    a->score = 3000;
    a->coinsCollected = 2;
    boss->hitPoints = 1;
    // The shot is built by hand and laid on the boss with the boss's own scale, so the two
    // overlap. It takes part in the collision check once it is in playerShots; being a child of
    // the scene alone is not what the check goes by.
    Obstacles* shot = object("BalloonProjectiles");
    shot->hitSize = 40;
    shot->setPosition(boss->position());
    shot->setScale(boss->scale());
    a->addChild(shot, 1, tagLive);
    a->playerShots->addUnique(shot);
    // A step of 0 runs the scene's check once without moving time on, so the chain's frames can be
    // counted from here.
    a->update(0);
    a->removeSprite(shot);
    ASSERT_EQ(a->gameStatus, "ac");
    // Position and scale are noted before the chain runs. The explosions up to 8 s are compared
    // with these values, so the boss must stay where it died.
    const ae::Vec2 at = boss->position();
    const float s = boss->scale();
    // Explosions at 3, 4, 5, 6, 7 and 8 s; offsets not scaled with the boss.
    const ae::Vec2 offsets[6] = {{-90, 15}, {90, 15}, {0, -20}, {-40, 30}, {40, 30}, {0, 20}};
    std::vector<std::pair<long, ae::RefPtr<ae::Node>>> blasts;
    for (long i = 1; i <= ae::framesFor(8.0); ++i)
        for (ae::Node* n : added(a, [] { frames(1); }))
            if (frameOf(n) == "explo_c1.png") blasts.emplace_back(i, ae::RefPtr<ae::Node>(n));
    ASSERT_EQ(blasts.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(testing::Message() << "step " << k + 1);
        EXPECT_EQ(blasts[static_cast<std::size_t>(k)].first, ae::framesFor(3.0 + k));
        ae::Node* b = blasts[static_cast<std::size_t>(k)].second.get();
        EXPECT_EQ(b->position(), at + offsets[k]);
        // The first five explosions are 0.2 smaller than the boss's scale, while the last has
        // scale 1 whatever the boss's scale.
        EXPECT_FLOAT_EQ(b->scale(), k < 5 ? s - 0.2f : 1.0f);
        EXPECT_EQ(b->zOrder(), boss->zOrder() + 1);
        EXPECT_EQ(b->tag(), tagExplosion);
    }
    EXPECT_FALSE(boss->isVisible()) << "hidden with the last one";
    EXPECT_FALSE(a->runOver);
    // 30 frames end one short of the removal, and the next frame both takes the boss away and
    // opens the panel.
    frames(stepOf(0.5) - 1);
    EXPECT_TRUE(onStage(boss));
    EXPECT_FALSE(a->runOver);
    frames(1);
    EXPECT_FALSE(onStage(boss));
    EXPECT_TRUE(a->runOver) << "the result panel opens 0.5 s after the last explosion";
    ASSERT_NE(a->resultMenu, nullptr);
    EXPECT_EQ(store().getString(keys::Result, ""), "ac");
    // The boss's end adds 100 to the 3000 set above. The coins are added to the stock in the
    // store: 5 + 2 = 7.
    EXPECT_EQ(store().getInt(keys::areaHighScore(5), 0), 3100);
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 7);
    // Winning area 5 sets none of the unlock flags from 1 to 5.
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(store().getBool(keys::areaUnlock(n), false)) << n;
}

} // namespace
} // namespace game::test
