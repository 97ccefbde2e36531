/*
 * Watches the running area frame by frame and, when its result menu first appears, adds the
 * outcome to the totals and builds its line. An area left before that adds nothing to either.
 */
#include "tools/headless/RunSummary.h"

#include "Classes/AreaScene.h"
#include "Classes/LoadingScene.h"
#include "tools/headless/GameView.h"

#include <cstdio>

namespace aerostat::headless {

std::string gameTime(long frames) {
    // Whole seconds, rounded down: 9060 frames are 151 s, shown as "2:31".
    const long s = frames / 60;
    char buf[48];
    if (s >= 3600) std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

bool RunSummary::afterFrame(long frame) {
    AreaScene* area = runningArea();
    if (!area) return false;
    // A different area layer, a replay included, starts a new count and may report again.
    if (area_.get() != area) {
        area_ = area;
        enteredAt_ = frame;
        reported_ = false;
    }
    // The menu stays up for many frames; the flag lets it count once.
    if (reported_ || !area->resultMenu) return false;
    reported_ = true;
    const bool won = area->gameStatus == "ac";
    (won ? won_ : lost_) += 1;
    score_ += area->score;
    coins_ += area->coinsCollected;
    // A next area of 0 marks the end of the campaign.
    if (won && area->content().nextArea == 0) lastAreaWon_ = true;
    const long frames = frame - enteredAt_;
    line_ = "area " + std::to_string(area->content().area) + ", " + LoadingScene::areaNameOf(area->content().area) +
            ": " + (won ? "won" : "lost") + ", score " + std::to_string(area->score) + ", " +
            std::to_string(area->coinsCollected) + " coins, " + std::to_string(frames) + " frames (" + gameTime(frames) +
            " of game time)";
    return true;
}

std::string RunSummary::closingLine(long frames, double realSeconds) const {
    char speed[64];
    // Guards the division: 36000 frames in 20 s are 600 s of game time, so 30x.
    if (realSeconds > 0)
        std::snprintf(speed, sizeof speed, "in %.1f s, %.0fx real time", realSeconds,
                      static_cast<double>(frames) / 60.0 / realSeconds);
    else
        std::snprintf(speed, sizeof speed, "in no measurable time");
    return "total: " + std::to_string(won_) + (won_ == 1 ? " area" : " areas") + " won, " + std::to_string(lost_) +
           " lost, score " + std::to_string(score_) + ", " + std::to_string(coins_) + " coins, " +
           std::to_string(frames) + " frames (" + gameTime(frames) + " of game time) " + speed;
}

} // namespace aerostat::headless
