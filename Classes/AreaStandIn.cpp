/*
 * Builds the content records for areas 3 to 5 once and hands out references to them.
 */
#include "Classes/AreaStandIn.h"

#include "Classes/PieceActions.h"

#include <array>

namespace {

AreaContent makeContent(int area) {
    AreaContent c;
    c.area = area;
    // Area 5 has no successor and gets 0.
    c.nextArea = area < 5 ? area + 1 : 0;
    c.sky = {"game_bg1.png", {240, 210}, -23};
    // Area 1's places until the area is built.
    c.far = {"game_bg2.png", {240, 110}, -20};
    c.mid = {"game_bg3.png", {240, 95}, -20};
    c.ground = {"game_bg4.png", {240, 80}, -5};
    c.groundFrames = {"game_bg4.png", "game_bg5.png", "game_bg6.png"};
    // The balloon sheet keeps its %d unfilled, unlike the two area sheets before it.
    c.sheets = {pieces::format("Area%dElems.plist", area), pieces::format("Obstacle%dElems.plist", area),
                "Balloon%dElems.plist", "EffectElems.plist"};
    c.miniBossKind = pieces::format("MiniBoss%d", area);
    c.bossKind = pieces::format("Boss%d", area);
    return c;
}

} // namespace

const AreaContent& AreaStandIn::standInContent(int area) {
    static const std::array<AreaContent, 3> contents = {makeContent(3), makeContent(4), makeContent(5)};
    // Area 3 is index 0; a number outside 3 to 5 makes at() throw instead of reading past the
    // array.
    return contents.at(static_cast<std::size_t>(area - 3));
}
