/*
 * Builds two bare roots through parts::root, so a missing frame gives null.
 */
#include "Classes/Obstacles/MineAndBox.h"

#include "Classes/Obstacles/ObstacleParts.h"

Obstacles* Mine::Obstacle() { return parts::root("minebomb_1.png", "Mine", 1); }

Obstacles* Box::Obstacle() { return parts::root("box_1.png", "Box", 1); }
