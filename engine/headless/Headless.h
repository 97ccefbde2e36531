#pragma once
// Steps frames on demand: the base of every test and of the headless player.
#include "engine/scene/Director.h"

#include <functional>

namespace ae {

class Headless {
public:
    // Runs n frames (fewer if the director ends).
    static void frames(long n);
    // Runs the frames that make up `seconds` of game time.
    static void seconds(double s);
    // Runs frames until `done` holds or `limit` frames have passed; returns whether it held.
    static bool until(const std::function<bool()>& done, long limit);
};

} // namespace ae
