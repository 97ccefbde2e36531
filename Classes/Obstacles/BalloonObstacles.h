#pragma once
// Enemy balloons 1-4, one hit each.  Their art follows the area in "DHAreaPlayed", read at every call:
// - area 3: kinds 1, 2 and 4 pick "balloobstacle%d_1.png" (odd draw) or "_2.png" (even draw);
// - area 4 (kinds 1-3) and area 5 (kinds 1-2): an invisible root (opacity 0, it gives the hit-box
//   size) carrying a bobbing copy of itself, tag 1, z 1, also at opacity 0 for the scene to fade in;
//   a flip or tint meant for the player must go on that copy;
// - otherwise the plain "balloobstacle%d.png".
#include "Classes/Obstacles/Obstacles.h"

class BalloonObstacle1 { public: BalloonObstacle1() = delete; static Obstacles* ballObstacle(); };
class BalloonObstacle2 { public: BalloonObstacle2() = delete; static Obstacles* ballObstacle(); };
class BalloonObstacle3 { public: BalloonObstacle3() = delete; static Obstacles* ballObstacle(); };
class BalloonObstacle4 { public: BalloonObstacle4() = delete; static Obstacles* ballObstacle(); };
