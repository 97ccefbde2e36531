/*
 * Turns an obstacle number into a root sprite: the public factories pass 1 to 8 to one helper,
 * which derives both the frame name and the kind name from it.
 */
#include "Classes/Obstacles/LandObstacles.h"

#include "Classes/Obstacles/ObstacleParts.h"

namespace {

Obstacles* landObstacle(int n) {
    const std::string kind = parts::named("LandObstacle%d", n);
    // For n = 3 this asks for "obstacle3_1.png" with the kind "LandObstacle3".
    Obstacles* o = parts::root(parts::named("obstacle%d_1.png", n), kind, 1);
    // root gives null for a missing frame, and that null goes on to the caller.
    if (o) o->variant = n;
    return o;
}

} // namespace

// The leading :: is needed: inside a member the plain name would find the static method, which
// takes no argument.
Obstacles* LandObstacle1::landObstacle() { return ::landObstacle(1); }
Obstacles* LandObstacle2::landObstacle() { return ::landObstacle(2); }
Obstacles* LandObstacle3::landObstacle() { return ::landObstacle(3); }
Obstacles* LandObstacle4::landObstacle() { return ::landObstacle(4); }
Obstacles* LandObstacle5::landObstacle() { return ::landObstacle(5); }
Obstacles* LandObstacle6::landObstacle() { return ::landObstacle(6); }
Obstacles* LandObstacle7::landObstacle() { return ::landObstacle(7); }
Obstacles* LandObstacle8::landObstacle() { return ::landObstacle(8); }
