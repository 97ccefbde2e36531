// What the headless player times: whole autopilot runs of area 1, and single frames of the game
// at its busiest and with a growing number of live objects.
#include "Classes/AreaScene.h"
#include "Classes/Obstacles/Obstacles.h"
#include "Classes/Tags.h"
#include "engine/Engine.h"
#include "tools/headless/GameView.h"
#include "tools/headless/HeadlessRun.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using aerostat::headless::HeadlessOptions;
using aerostat::headless::HeadlessRun;

HeadlessOptions area1(std::initializer_list<std::pair<const char*, const char*>> ints = {}) {
    HeadlessOptions o;
    o.player.area = 1;
    o.player.quiet = true;
    o.player.seed = 1;
    for (const auto& [key, value] : ints)
        o.player.sets.push_back({key, aerostat::tools::StoreSetting::Type::Int, value});
    return o;
}

void startOrSkip(HeadlessRun& run, benchmark::State& state) {
    std::string error;
    if (!run.start(error)) state.SkipWithError(error.c_str());
}

// A full run of area 1 from its loading screen to the result panel, the autopilot playing on a
// fresh store (tutorial pages included).  Items are frames: items per second is frames per second.
void BM_AutopilotRunOfArea1(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        HeadlessOptions o = area1();
        o.player.autopilot = true;
        o.untilResult = true;
        o.player.frames = 30000;
        HeadlessRun run(o);
        startOrSkip(run, state);
        run.runToEnd();
        frames += run.framesRun();
    }
    state.SetItemsProcessed(frames);
    state.counters["frames/run"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AutopilotRunOfArea1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same run replayed from its record: the game alone, without the autopilot's planning.
void BM_ReplayedRunOfArea1(benchmark::State& state) {
    const std::string record = (std::filesystem::temp_directory_path() / "aerostat-bench-area1.txt").string();
    {
        HeadlessOptions o = area1();
        o.player.autopilot = true;
        o.untilResult = true;
        o.player.frames = 30000;
        o.player.record = record;
        HeadlessRun run(o);
        startOrSkip(run, state);
        run.runToEnd();
        std::ostringstream ignored;
        run.finish(ignored);
    }
    long frames = 0;
    for (auto _ : state) {
        HeadlessOptions o = area1();
        o.player.script = record;
        o.untilResult = true;
        o.player.frames = 30000;
        HeadlessRun run(o);
        startOrSkip(run, state);
        run.runToEnd();
        frames += run.framesRun();
    }
    std::filesystem::remove(record);
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_ReplayedRunOfArea1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Holds the run where it is: the balloon cannot die or lose its weapon, and the boss stays in its
// third phase.
void holdTheFight(AreaScene& area, bool fullVolley) {
    area.lives = 10;
    if (fullVolley && area.weaponLevel != 3) {
        area.weaponLevel = 3;
        area.upgradeWeapon();
    }
    if (auto* boss = dynamic_cast<Obstacles*>(area.bossNode.get()); boss && boss->hitPoints < 15) boss->hitPoints = 15;
}

long liveMembers(const AreaScene& area) {
    return static_cast<long>(area.sceneNodes->count() + area.groundLayer->childCount());
}

// One frame at the busiest moment: the boss in its third phase laying mines and swaying, the
// balloon at weapon level 3 with pilot 3's flame pairs (about 45 flames in the air) and the
// missile stream.  The autopilot plays the run up to there; from then on the balloon holds still
// under the boss and only the frames are timed.
void BM_BusiestFrame(benchmark::State& state) {
    HeadlessOptions o = area1({{"DHPilotPlayed", "3"}, {"DHBalloonLife", "10"}, {"DHPowerMissile", "5"},
                               {"DHPowerShield", "5"}});
    o.player.sets.push_back({"DHQcoinTutorial", aerostat::tools::StoreSetting::Type::Bool, "true"});
    o.player.sets.push_back({"DHPilot3Unlock", aerostat::tools::StoreSetting::Type::Bool, "true"});
    o.player.autopilot = true;
    o.player.frames = 40000;
    HeadlessRun run(o);
    startOrSkip(run, state);
    AreaScene* area = nullptr;
    auto inPhase3 = [&] {
        area = aerostat::headless::runningArea();
        auto* boss = area ? dynamic_cast<Obstacles*>(area->bossNode.get()) : nullptr;
        return boss && boss->hitPoints <= 22 && area->missileOn;
    };
    while (!inPhase3() && run.step()) {
        if (area && area->isRunning()) holdTheFight(*area, false);
    }
    if (!inPhase3()) {
        state.SkipWithError("the run never reached the boss's third phase");
        return;
    }
    // Full volley from here on, and a few seconds for the mines and flames to fill the screen.
    auto& director = ae::Director::instance();
    for (int i = 0; i < 240; ++i) {
        holdTheFight(*area, true);
        director.stepFrame();
    }
    long objects = 0, shots = 0;
    for (auto _ : state) {
        holdTheFight(*area, true);
        director.stepFrame();
        objects += liveMembers(*area);
        shots += static_cast<long>(area->playerShots->count());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["objects"] = benchmark::Counter(static_cast<double>(objects) / n);
    state.counters["shots"] = benchmark::Counter(static_cast<double>(shots) / n);
    state.counters["live"] = benchmark::Counter(static_cast<double>(ae::Ref::liveObjects()));
}
BENCHMARK(BM_BusiestFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// One frame of area 1 with N extra targets and N extra shots in the air that never meet, on top of
// a quiet early run: every shot is tested against every target, and every flying object is
// depth-sorted, each frame.
void BM_FrameWithObjects(benchmark::State& state) {
    HeadlessOptions o = area1({{"DHBalloonLife", "10"}});
    o.player.sets.push_back({"DHQcoinTutorial", aerostat::tools::StoreSetting::Type::Bool, "true"});
    o.player.frames = 100000;
    HeadlessRun run(o);
    startOrSkip(run, state);
    // Past the loading screen and the intro covers.
    for (int i = 0; i < 700; ++i) run.step();
    AreaScene* area = aerostat::headless::runningArea();
    if (!area || !area->isRunning()) {
        state.SkipWithError("area 1 did not start");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        const float x = 10 + static_cast<float>(i % 46) * 10;
        Obstacles* target = Obstacles::create(ae::SpriteFrame::createEmpty());
        target->kindName = "BalloonObstacle3";
        target->hitPoints = 1000;
        target->setTag(tagLive);
        target->setScale(0.5f);
        target->setPosition(x, 300);
        area->addChild(target, 0);
        area->sceneNodes->add(target);
        area->shootables->add(target);
        Obstacles* shot = Obstacles::create(ae::SpriteFrame::createEmpty());
        shot->kindName = "BalloonProjectiles";
        shot->hitSize = 20;
        shot->setTag(tagLive);
        shot->setScale(0.5f);
        shot->setPosition(x, 5);
        area->addChild(shot, 2);
        area->sceneNodes->add(shot);
        area->playerShots->add(shot);
    }
    auto& director = ae::Director::instance();
    for (auto _ : state) {
        area->lives = 10;
        director.stepFrame();
    }
    state.counters["objects"] = benchmark::Counter(static_cast<double>(liveMembers(*area)));
    state.SetComplexityN(n);
}
BENCHMARK(BM_FrameWithObjects)
    ->RangeMultiplier(4)
    ->Range(16, 1024)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
