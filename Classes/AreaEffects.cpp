// What a hit shows: the explosion at the hit, the wreck frame of a destroyed ground object, and the
// boss's chain of death explosions that ends the run.
#include "Classes/AreaScene.h"

void AreaScene::changeSprite(ae::Node*) {}

void AreaScene::obstacleExplosion(ae::Node*) {}

void AreaScene::bossExplosion(float) {}
