// Area 1's damage marks on the mini-boss and the boss, and the blast of the boss's mines.
#include "Classes/Area1Scene.h"

void Area1Scene::obstacleDamage(ae::Node*) {}

void Area1Scene::bossDamage(ae::Node*) {}

void Area1Scene::mineExplosion(ae::Node*) {}
