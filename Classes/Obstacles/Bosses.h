#pragma once
// The bosses of areas 1-5.  Their parts carry the tags that the boss scripts and damage marks look
// up; props and gears spin, wings swing, thruster fires and rotors loop their frames.
#include "Classes/Obstacles/Obstacles.h"

// Part tags, by boss.
namespace bossparts {
// Boss1: wings, turret, cannons, thruster fires (the props are untagged).
inline constexpr int kBoss1Wing = 1, kBoss1Turret = 2, kBoss1Cannon = 3, kBoss1Fire = 5;
// Boss2: wings, face, arm (the props are untagged).
inline constexpr int kBoss2Wing = 1, kBoss2Face = 2, kBoss2Arm = 3;
// Boss3: top and side part share 4; the gears are tagged 0.
inline constexpr int kBoss3Body = 1, kBoss3Lower = 2, kBoss3Wall = 3, kBoss3Top = 4, kBoss3Side = 4,
                     kBoss3Gear = 0, kBoss3Splash = 10;
// Boss4: wings, the lower part, gun, rotors, fires (opacity 0 until the scene shows them).
inline constexpr int kBoss4Wing = 1, kBoss4Lower = 2, kBoss4Gun = 3, kBoss4Rotor = 5, kBoss4Fire = 6;
// Boss5: guns, plate, and two parts at opacity 0.
inline constexpr int kBoss5Guns = 1, kBoss5Plate = 2, kBoss5Wings = 3, kBoss5Top = 4;
} // namespace bossparts

class Boss1 { public: Boss1() = delete; static Obstacles* boss(); };
class Boss2 { public: Boss2() = delete; static Obstacles* boss(); };
class Boss3 { public: Boss3() = delete; static Obstacles* boss(); };
class Boss4 { public: Boss4() = delete; static Obstacles* boss(); };
// The only enemy whose factory scales its root (0.75).
class Boss5 { public: Boss5() = delete; static Obstacles* boss(); };
