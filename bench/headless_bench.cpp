// What the headless player times, each report in one run of the program:
// - replayed runs of every area (the game alone) and autopilot runs of area 1, in frames per second
//   and as multiples of real time (`x_realtime`: seconds of game time per second of CPU time);
// - one frame at the busiest moment of area 1;
// - frames with a growing number of shots and targets that never meet, and the cost of one
//   shot-target test (`time/pair`);
// - heap allocations per steady frame of area 1 (frames 5,000-9,000 of an autopilot run), and the
//   frames that allocate although they make no node, action or array.
// Only the frames are timed: the launch, the script's reading and the teardown are not.
#include "Classes/AreaScene.h"
#include "Classes/Obstacles/Obstacles.h"
#include "Classes/Tags.h"
#include "bench/BusyArea.h"
#include "bench/CountingAllocator.h"
#include "engine/Engine.h"
#include "tools/headless/GameView.h"
#include "tools/headless/HeadlessRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using aerostat::headless::HeadlessOptions;
using aerostat::headless::HeadlessRun;
using aerostat::tools::StoreSetting;

constexpr double kFramesPerSecond = 60;

// A folder of the program's own for stores and records, in memory where the machine has it, so
// that a store's flush does not wait for a disk.
const fs::path& scratch() {
    static const fs::path dir = [] {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("aerostat-bench-" + std::to_string(::getpid()));
        fs::create_directories(d, ec);
        return d;
    }();
    return dir;
}

struct ScratchCleanup {
    ~ScratchCleanup() {
        std::error_code ec;
        fs::remove_all(scratch(), ec);
    }
} g_cleanup;

// A run of `area` with seed 1.
HeadlessOptions areaRun(int area) {
    HeadlessOptions o;
    o.player.area = area;
    o.player.quiet = true;
    o.player.seed = 1;
    return o;
}

void setInt(HeadlessOptions& o, const char* key, const char* value) {
    o.player.sets.push_back({key, StoreSetting::Type::Int, value});
}
void setBool(HeadlessOptions& o, const char* key, const char* value) {
    o.player.sets.push_back({key, StoreSetting::Type::Bool, value});
}

// A store file of its own for each run.
std::string freshStore() {
    static int stores = 0;
    return (scratch() / ("store-" + std::to_string(++stores) + ".sqlite")).string();
}

// Starts a run on a fresh store of its own.
std::unique_ptr<HeadlessRun> startOrSkip(HeadlessOptions o, benchmark::State& state) {
    o.player.store = freshStore();
    auto run = std::make_unique<HeadlessRun>(o);
    std::string error;
    if (!run->start(error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return run;
}

// The autopilot's run of an area from its loading screen to the result panel.
HeadlessOptions autopilotRun(int area) {
    HeadlessOptions o = areaRun(area);
    o.player.autopilot = true;
    o.untilResult = true;
    o.player.frames = 30000;
    return o;
}

// The record of the autopilot's run of an area, made once per program.
const std::string& recordOf(int area, benchmark::State& state) {
    static std::map<int, std::string> records;
    auto [it, made] = records.try_emplace(area);
    if (made) {
        it->second = (scratch() / ("record-" + std::to_string(area) + ".txt")).string();
        HeadlessOptions o = autopilotRun(area);
        o.player.record = it->second;
        if (auto run = startOrSkip(o, state)) {
            run->runToEnd();
            std::ostringstream ignored;
            run->finish(ignored);
        }
    }
    return it->second;
}

// Runs each iteration's run to its end, timing its frames alone.
void timeWholeRuns(benchmark::State& state, const HeadlessOptions& options) {
    long frames = 0, firstLength = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = startOrSkip(options, state);
        if (!run) return;
        const std::uint64_t before = bench::heapAllocations();
        state.ResumeTiming();
        run->runToEnd();
        state.PauseTiming();
        allocations += bench::heapAllocations() - before;
        frames += run->framesRun();
        // Every run is a function of its seed and input: each iteration plays the same frames.
        if (firstLength == 0) firstLength = run->framesRun();
        if (run->framesRun() != firstLength) {
            state.SkipWithError("two runs of the same seed and input differ");
            return;
        }
        run.reset();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    const auto f = static_cast<double>(frames);
    state.SetItemsProcessed(frames);
    state.counters["frames/run"] = benchmark::Counter(f / n);
    state.counters["x_realtime"] = benchmark::Counter(f / kFramesPerSecond, benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / f);
}

// A full run of area 1, the autopilot playing on a fresh store (tutorial pages included).  Items
// are frames: items per second is frames per second.
void BM_AutopilotRunOfArea1(benchmark::State& state) { timeWholeRuns(state, autopilotRun(1)); }
BENCHMARK(BM_AutopilotRunOfArea1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The autopilot's run of each area replayed from its record: the game alone.
void BM_ReplayedRun(benchmark::State& state) {
    const int area = static_cast<int>(state.range(0));
    HeadlessOptions o = areaRun(area);
    o.player.script = recordOf(area, state);
    o.untilResult = true;
    o.player.frames = 30000;
    timeWholeRuns(state, o);
}
BENCHMARK(BM_ReplayedRun)->ArgName("area")->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->Iterations(5);

long liveMembers(const AreaScene& area) {
    return static_cast<long>(area.sceneNodes->count() + area.groundLayer->childCount());
}

// One frame at the busiest moment: the boss in its third phase laying mines and swaying, the
// balloon at weapon level 3 with pilot 3's flame pairs (about 45 flames in the air) and the
// missile stream.  The autopilot plays the run up to there; from then on the balloon holds still
// under the boss and only the frames are timed.
void BM_BusiestFrame(benchmark::State& state) {
    bench::BusyArea busy(freshStore());
    AreaScene* area = busy.area();
    if (!area) {
        state.SkipWithError(busy.error().c_str());
        return;
    }
    long objects = 0, shots = 0;
    for (auto _ : state) {
        busy.step();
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
// depth-sorted, each frame.  At the larger N the shot tests are nearly the whole frame, and
// `time/pair` is the cost of one.
void BM_FrameWithObjects(benchmark::State& state) {
    HeadlessOptions o = areaRun(1);
    setInt(o, "DHBalloonLife", "10");
    setBool(o, "DHQcoinTutorial", "true");
    o.player.frames = 100000;
    auto run = startOrSkip(o, state);
    if (!run) return;
    // Past the loading screen and the intro covers.
    for (int i = 0; i < 700; ++i) run->step();
    AreaScene* area = aerostat::headless::runningArea();
    if (!area || !area->isRunning()) {
        state.SkipWithError("area 1 did not start");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        const float x = 10 + static_cast<float>(i % 46) * 10;
        Obstacles* target = Obstacles::create(ae::SpriteFrame::createEmpty());
        target->setKind("BalloonObstacle3");
        target->hitPoints = 1000;
        target->setTag(tagLive);
        target->setScale(0.5f);
        target->setPosition(x, 300);
        area->addChild(target, 0);
        area->sceneNodes->add(target);
        area->shootables->add(target);
        Obstacles* shot = Obstacles::create(ae::SpriteFrame::createEmpty());
        shot->setKind("BalloonProjectiles");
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
    const double pairs = static_cast<double>(area->playerShots->count() * area->shootables->count());
    state.counters["objects"] = benchmark::Counter(static_cast<double>(liveMembers(*area)));
    state.counters["time/pair"] =
        benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(n);
}
BENCHMARK(BM_FrameWithObjects)
    ->RangeMultiplier(4)
    ->Range(16, 1024)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// Heap allocations of the game's frames 5,000-9,000 of the autopilot's run of area 1 (the
// autopilot's own are not counted): on average, at most, and in the frames that make no node,
// action or array (`quiet frames`), where there should be none.
void BM_AllocationsPerSteadyFrame(benchmark::State& state) {
    constexpr long kFirst = 5000, kLast = 9000;
    double perFrame = 0, most = 0, quiet = 0, quietAllocating = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = startOrSkip(autopilotRun(1), state);
        if (!run) return;
        std::uint64_t total = 0, highest = 0;
        long frames = 0, quietFrames = 0, quietAllocatingFrames = 0;
        auto& director = ae::Director::instance();
        while (run->beginStep()) {
            const long f = run->frame();
            const std::uint64_t before = bench::heapAllocations();
            const long made = ae::Ref::madeObjects();
            director.stepFrame();
            const std::uint64_t allocations = bench::heapAllocations() - before;
            if (f >= kFirst && f <= kLast) {
                ++frames;
                total += allocations;
                highest = std::max(highest, allocations);
                if (ae::Ref::madeObjects() == made) {
                    ++quietFrames;
                    if (allocations > 0) ++quietAllocatingFrames;
                }
            }
            if (!run->endStep()) break;
        }
        if (frames == 0) {
            state.SkipWithError("the run ended before frame 5000");
            return;
        }
        perFrame = static_cast<double>(total) / static_cast<double>(frames);
        most = static_cast<double>(highest);
        quiet = static_cast<double>(quietFrames);
        quietAllocating = static_cast<double>(quietAllocatingFrames);
        run.reset();
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] = benchmark::Counter(perFrame);
    state.counters["most"] = benchmark::Counter(most);
    state.counters["quiet frames"] = benchmark::Counter(quiet);
    state.counters["quiet allocating"] = benchmark::Counter(quietAllocating);
}
BENCHMARK(BM_AllocationsPerSteadyFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
