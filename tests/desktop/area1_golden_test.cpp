// Area 1 in the window program, as a player sees it: the HUD once the intro clouds have gone and the
// pause panel once it has dropped.  Only the HUD and the panel are pinned, not the scenery and
// the objects that move behind them.
#include "DesktopTest.h"
#include "Golden.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

namespace ae::test {
namespace {

class Area1GoldenTest : public ::testing::Test {
protected:
    // A shot of area 1 at `frame` (the area starts at frame 361 after its loading screen) from a
    // player with 7 lives, some power-ups and the tutorial done, holding the phone at rest.
    SDL_Surface* shot(long frame, const std::string& input = "") {
        const std::string script = dir_.path("input.txt");
        std::ofstream(script) << "0 tilt 0 -0.5\n" << input;
        const std::string png = dir_.path("shot.png");
        const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + AEROSTAT_DESKTOP_PROGRAM +
                                "' --area 1 --seed 1 --set DHQcoinTutorial bool true --set DHBalloonLife int 7"
                                " --set DHPowerShield int 2 --set DHPowerMissile int 1 --set DHPowerBlast int 3"
                                " --store '" + dir_.path("store.sqlite") + "' --script '" + script +
                                "' --screenshot " + std::to_string(frame) + " '" + png + "' >/dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        return IMG_Load(png.c_str());
    }
    ScratchFolder dir_;
};

TEST_F(Area1GoldenTest, HudAtEntry) {
    SDL_Surface* s = shot(560);
    ASSERT_NE(s, nullptr);
    // Lives, coins, score, the three power-up buttons with their counts, the pause button.
    SDL_Surface* hud = keepOnly(s, {Rect(0, 284, 300, 36), Rect(8, 244, 120, 42), Rect(380, 262, 100, 58),
                                    Rect(0, 0, 80, 172), Rect(425, 0, 55, 55)});
    EXPECT_TRUE(matchesGolden(hud, "area1_hud_entry"));
    SDL_FreeSurface(hud);
    SDL_FreeSurface(s);
}

TEST_F(Area1GoldenTest, PausePanelDropped) {
    // The pause button at frame 600; the three pieces have dropped 1.4 s later.
    SDL_Surface* s = shot(700, "600 tap 455 25\n");
    ASSERT_NE(s, nullptr);
    SDL_Surface* panel = keepOnly(s, {Rect(88, 62, 304, 258), Rect(0, 0, 80, 172), Rect(425, 0, 55, 55)});
    EXPECT_TRUE(matchesGolden(panel, "area1_pause_dropped"));
    SDL_FreeSurface(panel);
    SDL_FreeSurface(s);
}

} // namespace
} // namespace ae::test
