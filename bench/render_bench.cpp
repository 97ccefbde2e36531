// What the GL renderer costs: one busy picture of area 1, its boss in the third phase over a sky
// full of shots, mines and flames, drawn off-screen on whatever GL ES the machine has (llvmpipe
// on a machine without a GPU).  The game is played to that moment once; then only the drawing is
// timed, glFinish included, so the GL work is counted and not just queued.
#include "Classes/AreaScene.h"
#include "Classes/Obstacles/Obstacles.h"
#include "engine/Engine.h"
#include "engine/gl/Egl.h"
#include "engine/gl/Renderer.h"
#include "tools/headless/GameView.h"
#include "tools/headless/HeadlessRun.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using aerostat::headless::HeadlessRun;
using aerostat::tools::StoreSetting;

// Area 1 played by the autopilot with pilot 3's flames, lives that never run out and the boss held
// in its third phase once there.
class BusyArea {
public:
    BusyArea() {
        aerostat::headless::HeadlessOptions o;
        o.player.area = 1;
        o.player.seed = 1;
        o.player.quiet = true;
        o.player.autopilot = true;
        o.player.frames = 40000;
        o.player.sets = {{"DHPilotPlayed", StoreSetting::Type::Int, "3"},
                         {"DHPilot3Unlock", StoreSetting::Type::Bool, "true"},
                         {"DHQcoinTutorial", StoreSetting::Type::Bool, "true"},
                         {"DHPowerMissile", StoreSetting::Type::Int, "5"}};
        run_ = std::make_unique<HeadlessRun>(o);
        if (!run_->start(error_)) return;
        AreaScene* area = nullptr;
        for (bool more = true; more && !bossInThirdPhase(area); more = run_->step()) {
            area = aerostat::headless::runningArea();
            if (area) area->lives = 10;
        }
        if (!bossInThirdPhase(area)) {
            error_ = "the run never reached the boss's third phase";
            return;
        }
        // A few seconds for the sky to fill.
        for (int i = 0; i < 300; ++i) {
            area->lives = 10;
            auto* boss = static_cast<Obstacles*>(area->bossNode.get());
            boss->hitPoints = std::max(boss->hitPoints, 15);
            ae::Director::instance().stepFrame();
        }
        area_ = area;
    }
    const std::string& error() const { return error_; }
    AreaScene* area() const { return area_; }

private:
    static bool bossInThirdPhase(AreaScene* area) {
        auto* boss = area ? dynamic_cast<Obstacles*>(area->bossNode.get()) : nullptr;
        return boss && boss->hitPoints <= 22 && area->missileOn;
    }
    std::unique_ptr<HeadlessRun> run_;
    AreaScene* area_ = nullptr;
    std::string error_;
};

long countNodes(const ae::Node* n) {
    long count = 1;
    for (const ae::Node* c : n->children()) count += countNodes(c);
    return count;
}

// Items are pictures: items per second is pictures per second.
void BM_DrawBusyAreaFrame(benchmark::State& state) {
    static BusyArea busy;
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
