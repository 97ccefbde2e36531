// The player's balloon: tilt steering with the scenery's parallax, pose frames, lives and their
// icons, damage marks, the explosion at a lost life, the shield and the pickup flash.
#include "Classes/AreaScene.h"

void AreaScene::didAccelerate(const ae::Acceleration&) {}

void AreaScene::changeBalloon() {}

void AreaScene::balloonIdle() {}

void AreaScene::addLife() {}

void AreaScene::lessLife() {}

void AreaScene::balloonDamage() {}

void AreaScene::clearDamage() {}

void AreaScene::fireSFX() {}

void AreaScene::balloonExplosion(ae::Node*) {}

void AreaScene::addShield() {}

void AreaScene::addPowerEffect(ae::Node*) {}
