#pragma once
// Shots.  Enemy shots carry no hit points or hit size (the scenes give them their own boxes); the
// player's shots set `hitSize` and a start scale and shrink as they fly, so that a shot that flies
// on loses depth as well as size.
#include "Classes/Obstacles/Obstacles.h"

// Enemy missiles and cannon balls ("ObstacleProjectiles").
class ObstacleProjectiles {
public:
    ObstacleProjectiles() = delete;
    static Obstacles* Projectile();  // missile with two counter-spinning glows
    static Obstacles* Projectile2(); // spinning cannon ball, glows fading over 1 s
    static Obstacles* Projectile3(); // area 3's boss missile: flips after 0.75 s, glows fading over 2 s
};

// Enemy flames and bullets ("FireThrower").
class FireThrower {
public:
    FireThrower() = delete;
    static Obstacles* Projectile();  // area 2's boss flame
    static Obstacles* Projectile2(); // area 5's boss gun bullet
};

// The player's gun shots ("BalloonProjectiles").
class BalloonProjectiles {
public:
    BalloonProjectiles() = delete;
    static Obstacles* Projectile1();
    static Obstacles* Projectile2();
    static Obstacles* Projectile3();
    static Obstacles* Projectile4();
    static Obstacles* Projectile5();
};

// The player's flame and laser ("BalloonFireThrower").
class BalloonFireThrower {
public:
    BalloonFireThrower() = delete;
    static Obstacles* Projectile();  // flame
    static Obstacles* Projectile2(); // laser
};

// The missile power's missiles ("BalloonMissile"): full size for 0.5 s, then shrinking.
class BalloonMissile {
public:
    BalloonMissile() = delete;
    static Obstacles* Projectile();
};
