// What a hit shows: the explosion at the hit, the wreck frame of a destroyed ground object, and the
// boss's chain of death explosions that ends the run.
#include "Classes/AreaScene.h"

#include "Classes/Obstacles/Obstacles.h"
#include "Classes/PieceActions.h"
#include "Classes/Tags.h"
#include "engine/audio/AudioEngine.h"

#include <algorithm>

namespace {

// An explosion that plays its frames once and then goes.
ae::Sprite* explosion(const char* pattern, int frames, ae::Action* end) {
    ae::Sprite* blast = pieces::frameSprite(pieces::format(pattern, 1));
    blast->runAction(ae::Sequence::create(
        {ae::Animate::create(pieces::numberedAnimation(pattern, 1, frames, 0.11f)), end}));
    return blast;
}

} // namespace

void AreaScene::changeSprite(ae::Node* node) {
    auto* object = Obstacles::of(node);
    if (!object) return;
    static const kinds::Kind mine = kinds::of("Mine"), box = kinds::of("Box");
    std::string wreck;
    if (object->kind() == mine)
        wreck = "minebomb_2.png";
    else if (object->kind() == box)
        wreck = "box_2.png";
    else
        wreck = pieces::format("obstacle%d_2.png", object->variant);
    // Repeated forever so that the wreck keeps showing while the object flies on.
    object->runAction(ae::RepeatForever::create(pieces::stillFrame(wreck, 0.05f)));
}

void AreaScene::obstacleExplosion(ae::Node* node) {
    auto* object = Obstacles::of(node);
    if (!object) return;
    ae::AudioEngine::instance().playEffect("obstacle_explosion.mp3");

    ae::Sprite* blast = explosion("explo_b%d.png", 4, callOn(&AreaScene::removeSprite));
    blast->setPosition(lastHitPoint);
    const kinds::Kind kind = object->kind();
    int z = object->zOrder() + 1;
    if (kinds::among(contentKinds().groundExplosion, kind)) {
        // Shown at the balloon's height whatever the object's depth, a little larger than it.
        blast->setPosition(object->x() - (groundMirror->x() - 50), playerBalloon->y() - 25);
        blast->setScale(object->scale() + 0.2f);
        z = groundLayer->zOrder() + 1;
    } else if (kind == contentKinds().miniBoss) {
        blast->setScale(object->scale());
        returnStep(object);
    } else if (kind == contentKinds().boss) {
        blast->setScale(object->scale() / 1.2f);
        returnStep(object);
    } else {
        blast->setScale(object->scale() + 0.1f);
    }
    addChild(blast, z, tagExplosion);
    sceneNodes->addUnique(blast);
}

void AreaScene::returnStep(ae::Node* node) {
    auto* object = Obstacles::of(node);
    // A destroyed mini-boss or boss never comes back and takes no more damage.
    if (!object || object->hitPoints <= 0) return;
    const bool boss = object->kind() == contentKinds().boss;
    object->runAction(ae::Sequence::create({
        ae::Delay::create(0.6 / weaponLevel),
        callOn(&AreaScene::addObject),
        boss ? callOn(&AreaScene::bossDamage) : callOn(&AreaScene::obstacleDamage),
    }));
}

void AreaScene::bossExplosion(float) {
    ae::Node* boss = bossNode.get();
    if (!boss) {
        // Nothing left to blow up: end the run all the same.
        unschedule("bossExplosion");
        runAction(call(&AreaScene::getResult));
        return;
    }
    ae::AudioEngine::instance().playEffect("boss_explosion.mp3");
    deathBlastExtras(boss);
    ae::Sprite* blast = explosion("explo_c%d.png", 5, callOn(&AreaScene::removeSprite));

    const std::vector<DeathBlast>& chain = content_.deathBlasts;
    const int last = static_cast<int>(chain.size());
    const int step = std::clamp(bossExplosionStep, 1, std::max(last, 1));
    if (last > 0) {
        const DeathBlast& b = chain[static_cast<std::size_t>(step - 1)];
        blast->setPosition(boss->position() + b.offset);
        if (step < last) blast->setScale(boss->scale() - b.shrink);
    }
    if (step == 1 && last > 1) {
        // The first blast comes 3 s after the kill, the others closer together.
        unschedule("bossExplosion");
        schedule("bossExplosion", [this](float dt) { bossExplosion(dt); }, content_.deathBlastInterval);
        if (content_.deathSinkSeconds > 0)
            boss->runAction(ae::MoveBy::create(content_.deathSinkSeconds, content_.deathSink));
    }
    if (step >= last) {
        unschedule("bossExplosion");
        boss->setVisible(false);
        // The removal stops this sequence, but its last call still runs in the same step.
        boss->runAction(ae::Sequence::create(
            {ae::Delay::create(0.5), callOn(&AreaScene::removeSprite), call(&AreaScene::getResult)}));
    }
    bossExplosionStep += 1;
    addChild(blast, boss->zOrder() + 1, tagExplosion);
    sceneNodes->addUnique(blast);
}
