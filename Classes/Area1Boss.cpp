// Area 1's boss: its entry, three phases, fire loops and the mines of its last phase.
#include "Classes/Area1Scene.h"

void Area1Scene::addBoss() {}

void Area1Scene::bossFlame() {}

void Area1Scene::bossAction1a() {}

void Area1Scene::bossAction1b(ae::Node*) {}

void Area1Scene::bossAction2Func() {}

void Area1Scene::bossAction3a() {}

void Area1Scene::bossAction3b() {}

void Area1Scene::bossAction3c(ae::Node*) {}

void Area1Scene::addCannonBall6a(ae::Node*) {}

void Area1Scene::addCannonBall6b(ae::Node*) {}

void Area1Scene::addCannonBall6c(ae::Node*) {}

void Area1Scene::addMineBomb() {}

void Area1Scene::addMovingMines() {}
