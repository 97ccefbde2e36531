// Automatic fire by weapon level and pilot, the missile stream, and the three power-up buttons.
#include "Classes/AreaScene.h"

void AreaScene::upgradeWeapon() {}

void AreaScene::addProjectile(float) {}

void AreaScene::addBalloonMissile(float) {}

void AreaScene::powerShield() {}

void AreaScene::powerMissile() {}

void AreaScene::powerBlast() {}
