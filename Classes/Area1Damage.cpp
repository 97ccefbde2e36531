// Area 1's damage marks on the mini-boss and the boss, and the blast of the boss's mines.
#include "Classes/Area1Scene.h"

#include "Classes/Obstacles/Bosses.h"
#include "Classes/PieceActions.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"

namespace {

using pieces::showFrame;

using Mark = DamageStep::Mark;

const std::vector<DamageStep>& miniBossSteps() {
    static const std::vector<DamageStep> steps = {
        {27, Mark::Other, {}, 1, 0,
         [](AreaScene&, ae::Node* m) {
             showFrame(m, "balloobstacle5_2.png", 0.1f);
             // The wings; a passing muzzle puff keeps its own picture.
             for (ae::Node* wing : m->childrenWithTag(1)) showFrame(wing, "balloobstacle5_w2.png", 0.01f);
         }},
        {22, Mark::Smoke, {30, -10}, 0.8f, 2},
        {18, Mark::Fire, {50, 20}, 0.7f, 1},
        {12, Mark::Smoke, {-15, 35}, 0.7f, 2},
        {9, Mark::Fire, {-45, 20}, 0.7f, 1},
        {6, Mark::Smoke, {78, 35}, 0.7f, 2},
        {3, Mark::Fire, {0, -40}, 0.6f, 1},
    };
    return steps;
}

// Highest first; where a phase and a mark share a count the phase comes first.
const std::vector<DamageStep>& bossSteps() {
    static const std::vector<DamageStep> steps = {
        {54, Mark::Other, {}, 1, 0,
         [](AreaScene&, ae::Node* b) {
             for (ae::Node* part : b->children()) {
                 if (part->tag() == bossparts::kBoss1Wing) showFrame(part, "boss1_w2.png", 0.1f);
                 else if (part->tag() == bossparts::kBoss1Turret) showFrame(part, "boss1_t2.png", 0.1f);
                 else if (part->tag() == bossparts::kBoss1Cannon) showFrame(part, "boss1_c2.png", 0.1f);
             }
         }},
        {48, Mark::Other, {}, 1, 0, [](AreaScene&, ae::Node* b) { showFrame(b, "boss1_2.png", 0.01f); }},
        {45, Mark::Other, {}, 1, 0, [](AreaScene& s, ae::Node* b) { s.callFrom(b, &Area1Scene::bossAction2Func); }},
        {42, Mark::Smoke, {10, 20}, 1, 2},
        {36, Mark::Fire, {100, 40}, 1, 1},
        {30, Mark::Smoke, {-90, 80}, 1, 2},
        {25, Mark::Other, {}, 1, 0, [](AreaScene& s, ae::Node* b) { s.callFrom(b, &Area1Scene::bossAction3a); }},
        {24, Mark::Fire, {-30, 90}, 1, 1},
        {18, Mark::Smoke, {185, 80}, 1, 2},
        {12, Mark::Fire, {-90, -20}, 1, 1},
        {6, Mark::Smoke, {140, 5}, 1, 2},
        {3, Mark::Fire, {40, 20}, 1, 1},
    };
    return steps;
}

} // namespace

void Area1Scene::obstacleDamage(ae::Node* miniBoss) { applyDamage(miniBoss, miniBossSteps(), miniBossMarksDone); }

void Area1Scene::bossDamage(ae::Node* boss) { applyDamage(boss, bossSteps(), bossStepsDone); }

void Area1Scene::mineExplosion(ae::Node* mine) {
    // A mine that was hit never goes off; nor does anything once the scene is being left.
    if (leavingScene || mine->tag() != tagLive) return;
    ae::AudioEngine::instance().playEffect("boss_mine_explosion.mp3");
    mine->runAction(ae::Sequence::create(
        {ae::Animate::create(pieces::numberedAnimation("minebomb_%d.png", 3, 6, 0.1f)), callOn(&AreaScene::removeSprite)}));
    mine->runAction(ae::Sequence::create({ae::Delay::create(0.4), callOn(&AreaScene::removeObject),
                                          ae::FadeOut::create(0.4), callOn(&AreaScene::removeSprite)}));
    mine->runAction(ae::Sequence::create({ae::Delay::create(0.4), ae::MoveBy::create(0.4, {0, 20})}));
    // Its blast hurts from here until the animation's end takes it out of every list.
    mine->runAction(ae::Sequence::create({ae::Delay::create(0.2), callOn(&AreaScene::reorderChildFunc)}));
}
