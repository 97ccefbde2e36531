#pragma once
// Area 1 at its busiest, for the benchmarks that time a frame of it or draw a picture of it: the
// autopilot plays it with pilot 3's flame pairs and the missile stream until the boss is in its
// third phase, laying mines and swaying; then, held there at weapon level 3, a few seconds fill the
// sky with mines and flames.  The balloon never runs out of lives.
#include "tools/headless/HeadlessRun.h"

#include <memory>
#include <string>

class AreaScene;

namespace bench {

class BusyArea {
public:
    // `store` is the run's store file ("" for a temporary one of its own).
    explicit BusyArea(const std::string& store = {});
    // Null, with the reason in error(), when the run never got there.
    AreaScene* area() const { return area_; }
    const std::string& error() const { return error_; }
    // One more frame held where it is: the balloon cannot die or lose its weapon, and the boss
    // stays in its third phase.
    void step();

private:
    std::unique_ptr<aerostat::headless::HeadlessRun> run_;
    AreaScene* area_ = nullptr;
    std::string error_;
};

} // namespace bench
