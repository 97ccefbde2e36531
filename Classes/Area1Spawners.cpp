// Everything area 1 sends at the player before its boss, and its moving scenery.
#include "Classes/Area1Scene.h"

void Area1Scene::addTrees(float) {}

void Area1Scene::addObstacle(float) {}

void Area1Scene::addBalloonObstacle1(float) {}

void Area1Scene::addBalloonObstacle2(float) {}

void Area1Scene::addCannonBall2a(ae::Node*) {}

void Area1Scene::addCannonBall2b(ae::Node*) {}

void Area1Scene::addBalloonObstacle3(float) {}

void Area1Scene::addCannonBall3a(ae::Node*) {}

void Area1Scene::addCannonBall3b(ae::Node*) {}

void Area1Scene::addMiniBoss() {}

void Area1Scene::balloonObstacle5Action(ae::Node*) {}

void Area1Scene::addCannonBall5(ae::Node*) {}

void Area1Scene::addMovingObjects() {}

void Area1Scene::addFBalloon() {}

void Area1Scene::addCloud1() {}

void Area1Scene::addCloud2() {}

void Area1Scene::addCloud3() {}
