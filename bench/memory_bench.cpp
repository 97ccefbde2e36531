// Whether a long run keeps growing: the peak resident memory of autopilot runs of 100 k and 1 M
// frames from the launch, each in a process of its own.  Flat means the longer run's peak stays
// near the shorter one's (ratio near 1).
#include "tools/headless/HeadlessRun.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The peak resident memory in kB of a child process that plays `frames` frames, or -1.
long peakOfRun(long frames) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        aerostat::headless::HeadlessOptions o;
        o.player.autopilot = true;
        o.player.quiet = true;
        o.player.seed = 1;
        o.player.frames = frames;
        int status = 1;
        {
            aerostat::headless::HeadlessRun run(o);
            std::string error;
            if (run.start(error)) {
                run.runToEnd();
                status = run.framesRun() == frames ? 0 : 1;
            }
        }
        ::_exit(status);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

void BM_PeakMemoryOfALongRun(benchmark::State& state) {
    long shortPeak = 0, longPeak = 0;
    for (auto _ : state) {
        shortPeak = peakOfRun(100'000);
        longPeak = peakOfRun(1'000'000);
    }
    if (shortPeak <= 0 || longPeak <= 0) {
        state.SkipWithError("a run failed");
        return;
    }
    state.counters["peak_100k_MB"] = static_cast<double>(shortPeak) / 1024.0;
    state.counters["peak_1M_MB"] = static_cast<double>(longPeak) / 1024.0;
    state.counters["ratio"] = static_cast<double>(longPeak) / static_cast<double>(shortPeak);
}
BENCHMARK(BM_PeakMemoryOfALongRun)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
