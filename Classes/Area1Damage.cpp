// Area 1's damage marks on the mini-boss and the boss, and the blast of the boss's mines.
#include "Classes/Area1Scene.h"

#include "Classes/Fire.h"
#include "Classes/Obstacles/Bosses.h"
#include "Classes/Obstacles/ObstacleParts.h"
#include "Classes/PieceActions.h"
#include "Classes/Smoke.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"

#include <iterator>

namespace {

// One step of a fight's damage, due once the hit points are at or below `at`.
struct DamageStep {
    enum Kind { Pictures, Smoke, Fire, Phase2, Phase3 } kind;
    int at;
    ae::Vec2 offset{}; // from the centre, in the object's own coordinates
    float scale = 1;
    int z = 0;
};

// Highest first; where a phase and a mark share a count the phase comes first.
const DamageStep kMiniBossSteps[] = {
    {DamageStep::Pictures, 27},
    {DamageStep::Smoke, 22, {30, -10}, 0.8f, 2},
    {DamageStep::Fire, 18, {50, 20}, 0.7f, 1},
    {DamageStep::Smoke, 12, {-15, 35}, 0.7f, 2},
    {DamageStep::Fire, 9, {-45, 20}, 0.7f, 1},
    {DamageStep::Smoke, 6, {78, 35}, 0.7f, 2},
    {DamageStep::Fire, 3, {0, -40}, 0.6f, 1},
};

constexpr int kBossPartsHit = 54, kBossBodyHit = 48;
const DamageStep kBossSteps[] = {
    {DamageStep::Pictures, kBossPartsHit},
    {DamageStep::Pictures, kBossBodyHit},
    {DamageStep::Phase2, 45},
    {DamageStep::Smoke, 42, {10, 20}, 1, 2},
    {DamageStep::Fire, 36, {100, 40}, 1, 1},
    {DamageStep::Smoke, 30, {-90, 80}, 1, 2},
    {DamageStep::Phase3, 25},
    {DamageStep::Fire, 24, {-30, 90}, 1, 1},
    {DamageStep::Smoke, 18, {185, 80}, 1, 2},
    {DamageStep::Fire, 12, {-90, -20}, 1, 1},
    {DamageStep::Smoke, 6, {140, 5}, 1, 2},
    {DamageStep::Fire, 3, {40, 20}, 1, 1},
};

// A frame that must stay, shown by a one-frame animation played once.
void show(ae::Node* node, const char* frame, float delay) {
    node->runAction(ae::Animate::create(ae::Animation::create(ae::framesNamed({frame}), delay)));
}

// Smoke or fire added to a damaged object.
void addEffect(ae::Node* object, const DamageStep& step) {
    ae::Sprite* effect = step.kind == DamageStep::Smoke ? Smoke::smoke() : Fire::fire();
    effect->setPosition(parts::fromCentre(object, step.offset.x, step.offset.y));
    effect->setScale(step.scale);
    object->addChild(effect, step.z);
}

// Runs `apply` on every step not yet applied whose count the hit points have reached, in order.
template <std::size_t N, class F> void catchUp(const DamageStep (&steps)[N], int hitPoints, int& done, F apply) {
    while (done < static_cast<int>(N) && hitPoints <= steps[done].at) apply(steps[done++]);
}

} // namespace

void Area1Scene::obstacleDamage(ae::Node* node) {
    auto* miniBoss = static_cast<Obstacles*>(node);
    catchUp(kMiniBossSteps, miniBoss->hitPoints, miniBossMarksDone, [miniBoss](const DamageStep& step) {
        if (step.kind != DamageStep::Pictures) {
            addEffect(miniBoss, step);
            return;
        }
        show(miniBoss, "balloobstacle5_2.png", 0.1f);
        // The wings; a passing muzzle puff keeps its own picture.
        for (ae::Node* wing : miniBoss->childrenWithTag(1)) show(wing, "balloobstacle5_w2.png", 0.01f);
    });
}

void Area1Scene::bossDamage(ae::Node* node) {
    auto* boss = static_cast<Obstacles*>(node);
    catchUp(kBossSteps, boss->hitPoints, bossStepsDone, [this, boss](const DamageStep& step) {
        switch (step.kind) {
        case DamageStep::Phase2: boss->runAction(call(&Area1Scene::bossAction2Func)); break;
        case DamageStep::Phase3: boss->runAction(call(&Area1Scene::bossAction3a)); break;
        case DamageStep::Smoke:
        case DamageStep::Fire: addEffect(boss, step); break;
        case DamageStep::Pictures:
            if (step.at == kBossBodyHit) {
                show(boss, "boss1_2.png", 0.01f);
                break;
            }
            for (ae::Node* part : boss->children()) {
                if (part->tag() == bossparts::kBoss1Wing) show(part, "boss1_w2.png", 0.1f);
                else if (part->tag() == bossparts::kBoss1Turret) show(part, "boss1_t2.png", 0.1f);
                else if (part->tag() == bossparts::kBoss1Cannon) show(part, "boss1_c2.png", 0.1f);
            }
            break;
        }
    });
}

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
