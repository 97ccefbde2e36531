#pragma once
// Drives an area's wave table through spawn counts: what the table changes (the spawners that run
// with their intervals, in their frame order, the ground pool and the scene's delayed calls) and at
// which counts it changed.
#include "Classes/AreaScene.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace game::test {

struct WaveState {
    std::vector<std::pair<std::string, float>> spawners;
    int obstaclePool = 3;
    int delayedCalls = 0;
    bool operator==(const WaveState&) const = default;
};

inline void PrintTo(const WaveState& s, std::ostream* os) {
    *os << "{";
    for (const auto& [key, interval] : s.spawners)
        *os << key << " " << interval << "; ";
    *os << "pool " << s.obstaclePool << ", calls " << s.delayedCalls << "}";
}

// The spawners a wave table starts and stops.
inline const std::vector<std::string>& waveSpawners() {
    static const std::vector<std::string> spawners = {"addTrees",
                                                      "addObstacle",
                                                      "addObstacle2",
                                                      "addBalloonObstacle1",
                                                      "addBalloonObstacle2",
                                                      "addBalloonObstacle3",
                                                      "addBalloonObstacle4"};
    return spawners;
}

inline WaveState waveState(AreaScene* a) {
    WaveState s;
    const auto& spawners = waveSpawners();
    for (const auto& entry : ae::Scheduler::instance().scheduled(a))
        if (std::find(spawners.begin(), spawners.end(), entry.first) != spawners.end())
            s.spawners.push_back(entry);
    s.obstaclePool = a->obstaclePool;
    s.delayedCalls = a->runningActionCount();
    return s;
}

// Sets each count in turn, one frame's rules for each, and notes every count at which the state
// changed.
inline std::vector<std::pair<int, WaveState>> driveWaves(AreaScene* a, const std::vector<int>& counts) {
    std::vector<std::pair<int, WaveState>> changes;
    WaveState last = waveState(a);
    for (int count : counts) {
        a->waveCount = count;
        a->update(0);
        WaveState now = waveState(a);
        if (!(now == last)) changes.emplace_back(count, now);
        last = now;
    }
    return changes;
}

// The steps' states paired with the counts at which they are expected.
inline std::vector<std::pair<int, WaveState>> expectWaves(const std::vector<WaveState>& steps,
                                                          const std::vector<int>& at) {
    std::vector<std::pair<int, WaveState>> out;
    for (std::size_t i = 0; i < at.size() && i < steps.size(); ++i)
        out.emplace_back(at[i], steps[i]);
    return out;
}

} // namespace game::test
