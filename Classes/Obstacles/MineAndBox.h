#pragma once
// Area 1's boss mines and the crates that the bosses of areas 2-4 drop: one sprite, one hit.
#include "Classes/Obstacles/Obstacles.h"

class Mine { public: Mine() = delete; static Obstacles* Obstacle(); };
class Box { public: Box() = delete; static Obstacles* Obstacle(); };
