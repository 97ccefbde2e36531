#pragma once
// The mini-bosses of areas 1-5.  All share the root "balloobstacle5_1.png" (each area's obstacle sheet
// gives it its look) and differ in hit points and in their wing and flame parts; every wing is
// tagged 1, which the damage marks look up.
#include "Classes/Obstacles/Obstacles.h"

class MiniBoss1 { public: MiniBoss1() = delete; static Obstacles* miniBoss(); };
class MiniBoss2 { public: MiniBoss2() = delete; static Obstacles* miniBoss(); };
class MiniBoss3 { public: MiniBoss3() = delete; static Obstacles* miniBoss(); };
class MiniBoss4 { public: MiniBoss4() = delete; static Obstacles* miniBoss(); };
class MiniBoss5 { public: MiniBoss5() = delete; static Obstacles* miniBoss(); };
