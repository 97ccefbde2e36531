// What the GL renderer costs: one busy picture of area 1, its boss in the third phase over a sky
// full of shots, mines and flames, drawn off-screen on whatever GL ES the machine has (llvmpipe
// on a machine without a GPU).  The game is played to that moment once; then only the drawing is
// timed, glFinish included, so the GL work is counted and not just queued.
#include "bench/BusyArea.h"
#include "engine/Engine.h"
#include "engine/gl/Egl.h"
#include "engine/gl/Renderer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

long countNodes(const ae::Node* n) {
    long count = 1;
    for (const ae::Node* c : n->children()) count += countNodes(c);
    return count;
}

// Items are pictures: items per second is pictures per second.
void BM_DrawBusyAreaFrame(benchmark::State& state) {
    static bench::BusyArea busy;
    if (!busy.area()) {
        state.SkipWithError(busy.error().c_str());
        return;
    }
    const int width = static_cast<int>(state.range(0)), height = width * 2 / 3;
    std::string error;
    auto surface = ae::gl::OffscreenSurface::create(width, height, &error);
    if (!surface) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        ae::gl::Renderer renderer(surface->api());
        auto picture = [&] {
            renderer.begin(width, height);
            renderer.drawDirector();
            renderer.end();
            surface->api().Finish();
        };
        picture(); // textures and text uploaded outside the timing
        for (auto _ : state) picture();
        state.SetItemsProcessed(state.iterations());
        state.counters["draw calls"] = renderer.drawCalls();
        state.counters["quads"] = renderer.quadsDrawn();
        state.counters["nodes"] = static_cast<double>(countNodes(ae::Director::instance().runningScene()));
        if (renderer.glErrors() > 0) state.SkipWithError("GL reported errors");
    }
}
BENCHMARK(BM_DrawBusyAreaFrame)->Arg(480)->Arg(960)->Arg(1920)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
