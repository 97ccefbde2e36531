/*
 * Declares eight classes that serve as names for a static factory: the deleted constructors stop
 * anyone from making one. Each call returns an Obstacles whose kindName and variant, not its C++
 * type, carry the number, or null when the frame is missing.
 */
#pragma once
// Ground obstacles 1-8: one sprite "obstacle%d_1.png", one hit, their number in `variant` (which picks
// the wreck "obstacle%d_2.png").
#include "Classes/Obstacles/Obstacles.h"

class LandObstacle1 { public: LandObstacle1() = delete; static Obstacles* landObstacle(); };
class LandObstacle2 { public: LandObstacle2() = delete; static Obstacles* landObstacle(); };
class LandObstacle3 { public: LandObstacle3() = delete; static Obstacles* landObstacle(); };
class LandObstacle4 { public: LandObstacle4() = delete; static Obstacles* landObstacle(); };
class LandObstacle5 { public: LandObstacle5() = delete; static Obstacles* landObstacle(); };
class LandObstacle6 { public: LandObstacle6() = delete; static Obstacles* landObstacle(); };
class LandObstacle7 { public: LandObstacle7() = delete; static Obstacles* landObstacle(); };
class LandObstacle8 { public: LandObstacle8() = delete; static Obstacles* landObstacle(); };
