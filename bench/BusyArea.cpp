/*
 * Plays area 1 under the autopilot until the boss fight reaches the wanted phase, then keeps it
 * there by resetting lives, weapon level and boss health before each frame. The run object stays
 * alive as a member while the area pointer is in use.
 */
#include "bench/BusyArea.h"

#include "Classes/AreaScene.h"
#include "Classes/Obstacles/Obstacles.h"
#include "engine/Engine.h"
#include "tools/headless/GameView.h"

namespace bench {
namespace {

using aerostat::tools::StoreSetting;

// Null when there is no area, no boss node, or a boss node of another class.
Obstacles* bossOf(AreaScene* area) { return area ? dynamic_cast<Obstacles*>(area->bossNode.get()) : nullptr; }

bool bossInThirdPhase(AreaScene* area) {
    Obstacles* boss = bossOf(area);
    return boss && boss->hitPoints <= 22 && area->missileOn;
}

void holdTheFight(AreaScene& area, bool fullVolley) {
    area.lives = 10;
    if (fullVolley && area.weaponLevel != 3) {
        area.weaponLevel = 3;
        area.upgradeWeapon();
    }
    // The floor of 15 lies under the phase test's limit of 22, so the boss survives yet still
    // counts as being in its third phase.
    if (Obstacles* boss = bossOf(&area); boss && boss->hitPoints < 15) boss->hitPoints = 15;
}

} // namespace

BusyArea::BusyArea(const std::string& store) {
    aerostat::headless::HeadlessOptions o;
    o.player.area = 1;
    o.player.seed = 1;
    o.player.quiet = true;
    o.player.autopilot = true;
    o.player.frames = 40000;
    o.player.store = store;
    o.player.sets = {{"DHPilotPlayed", StoreSetting::Type::Int, "3"},
                     {"DHBalloonLife", StoreSetting::Type::Int, "10"},
                     {"DHPowerMissile", StoreSetting::Type::Int, "5"},
                     {"DHPowerShield", StoreSetting::Type::Int, "5"},
                     {"DHQcoinTutorial", StoreSetting::Type::Bool, "true"},
                     {"DHPilot3Unlock", StoreSetting::Type::Bool, "true"}};
    run_ = std::make_unique<aerostat::headless::HeadlessRun>(o);
    if (!run_->start(error_)) return;
    AreaScene* area = nullptr;
    // Looks the running area up afresh at each check, as there may be none yet.
    auto inPhase3 = [&] {
        area = aerostat::headless::runningArea();
        return bossInThirdPhase(area);
    };
    while (!inPhase3() && run_->step()) {
        if (area && area->isRunning()) holdTheFight(*area, false);
    }
    // The loop also ends when the run stops, so the phase is tested again to tell the two cases
    // apart.
    if (!inPhase3()) {
        error_ = "the run never reached the boss's third phase";
        return;
    }
    // Set only on success and before the first step(), which dereferences it; callers must
    // therefore check area() before stepping.
    area_ = area;
    // Full volley from here on, and a few seconds for the mines and flames to fill the screen.
    for (int i = 0; i < 240; ++i) step();
}

void BusyArea::step() {
    holdTheFight(*area_, true);
    ae::Director::instance().stepFrame();
}

} // namespace bench
