// The manifest's sizes fit the game's layouts, and every scene finds its frames in the sheets it has
// loaded, without a name that unloading one sheet would take away from another.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/AssetList.h"
#include "assets/LabelLayout.h"

using aerostat::assets::AssetList;
using aerostat::assets::labelLayout;
using aerostat::assets::Picture;

namespace {

const AssetList& manifest() {
  static const AssetList list = AssetList::load(AEROSTAT_ASSET_MANIFEST);
  return list;
}

const Picture& frame(const std::string& sheet, const std::string& name) {
  static const Picture none{};
  const auto* s = manifest().sheet(sheet);
  if (!s) {
    ADD_FAILURE() << "no sheet " << sheet;
    return none;
  }
  for (const auto& f : s->frames)
    if (f.name == name) return f;
  ADD_FAILURE() << sheet << " has no " << name;
  return none;
}

const Picture& image(const std::string& name) {
  static const Picture none{};
  const auto* i = manifest().image(name);
  if (!i) ADD_FAILURE() << "no image " << name;
  return i ? *i : none;
}

std::string area(int n) { return "Area" + std::to_string(n) + "Elems.plist"; }
std::string obstacles(int n) { return "Obstacle" + std::to_string(n) + "Elems.plist"; }
std::string balloon(int n) { return "Balloon" + std::to_string(n) + "Elems.plist"; }

// "name{a..b}" -> the names; one range at most, enough for these lists.
std::vector<std::string> expand(const std::string& s) {
  auto open = s.find('{');
  if (open == std::string::npos) return {s};
  auto dots = s.find("..", open);
  auto close = s.find('}', dots);
  int from = std::stoi(s.substr(open + 1, dots - open - 1));
  int to = std::stoi(s.substr(dots + 2, close - dots - 2));
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i)
    for (const auto& rest : expand(s.substr(close + 1))) out.push_back(s.substr(0, open) + std::to_string(i) + rest);
  return out;
}

void expectFramesIn(const std::vector<std::string>& sheets, const std::vector<std::string>& names,
                    const std::string& who) {
  for (const auto& pattern : names)
    for (const auto& name : expand(pattern)) {
      bool found = false;
      for (const auto& s : sheets) found = found || manifest().sheetHas(s, name);
      EXPECT_TRUE(found) << who << " needs " << name;
    }
}

TEST(AssetLayout, AreaScreensLineUp) {
  for (int a = 1; a <= 5; ++a) {
    SCOPED_TRACE(area(a));
    // The sky is also the intro covers' carrier, assumed to be the screen.
    EXPECT_EQ(frame(area(a), "game_bg1.png").width, 480);
    EXPECT_EQ(frame(area(a), "game_bg1.png").height, 320);
    // The ground-to-screen conversion of ground objects assumes an 860 x 270 ground.
    for (int g = 4; g <= 6; ++g) {
      EXPECT_EQ(frame(area(a), "game_bg" + std::to_string(g) + ".png").width, 860);
      EXPECT_EQ(frame(area(a), "game_bg" + std::to_string(g) + ".png").height, 270);
    }
    // The tilt moves the far and middle layers: wider than the screen.
    EXPECT_GT(frame(area(a), "game_bg2.png").width, 480);
    EXPECT_GT(frame(area(a), "game_bg3.png").width, 480);
  }
  // Area 4's smoke plumes stand up to x 565 of the middle layer.
  EXPECT_GE(frame(area(4), "game_bg3.png").width, 565);
  // The boss bar's frame waits at x 575, off screen only when narrower than 190.
  const auto& bar = frame("EffectElems.plist", "lifebar_con.png");
  EXPECT_GE(575 - bar.width / 2.0, 480.0);
  EXPECT_LT(image("lifebar.png").width, bar.width);
  // The pause panel's buttons stand at x 61.5 .. 239 of its middle piece, the result panel's at
  // 99 .. 202 and y 39, under labels at h/2 + 23.
  const auto& pause2 = frame("EffectElems.plist", "popup2_pause.png");
  EXPECT_GE(pause2.width, 239 + frame("EffectElems.plist", "exit.png").width / 2);
  EXPECT_GE(pause2.height, 60 + frame("EffectElems.plist", "replay.png").height / 2);
  const auto& result2 = frame("EffectElems.plist", "popup2_result.png");
  EXPECT_GE(result2.width, 202 + frame("EffectElems.plist", "next.png").width / 2);
  EXPECT_GT(result2.height / 2 + 23, 39 + frame("EffectElems.plist", "next.png").height / 2);
  // The tutorial page sits in the popup, below its close button at (pw/2 + 125, ph - 35).
  const auto& popup = image("popup_con.png");
  const auto& page = frame("HowtoElems.plist", "howto1.png");
  EXPECT_LE(page.width, popup.width);
  EXPECT_LE(popup.height / 2 + page.height / 2, popup.height - 35 - frame("HowtoElems.plist", "close.png").height / 2);
}

TEST(AssetLayout, PiecesKeepTheirSizeWhenTheirFrameChanges) {
  for (int p = 1; p <= 5; ++p) {
    const auto& upright = frame(balloon(p), "balloon_6_1.png");
    for (int pose = 1; pose <= 11; ++pose)
      for (int f = 1; f <= (pose == 6 ? 4 : 2); ++f) {
        const auto& b = frame(balloon(p), "balloon_" + std::to_string(pose) + "_" + std::to_string(f) + ".png");
        EXPECT_EQ(b.width, upright.width) << b.name;
        EXPECT_EQ(b.height, upright.height) << b.name;
      }
    // The damage marks sit up to 55 points right of and 50 above the balloon's centre.
    EXPECT_GE(upright.width / 2, 55);
    EXPECT_GE(upright.height / 2, 50);
  }
  // A wreck has its intact frame's size: the pickup hangs at (w/2, h/2 - 80) of whichever shows.
  for (int a = 1; a <= 5; ++a) {
    const auto* s = manifest().sheet(obstacles(a));
    ASSERT_NE(s, nullptr);
    for (const auto& f : s->frames) {
      std::string intact;
      if (f.name.starts_with("obstacle") && f.name.ends_with("_2.png"))
        intact = f.name.substr(0, f.name.size() - 6) + "_1.png";
      if (f.name == "box_2.png") intact = "box_1.png";
      if (f.name == "minebomb_2.png") intact = "minebomb_1.png";
      if (intact.empty()) continue;
      EXPECT_EQ(frame(obstacles(a), intact).width, f.width) << obstacles(a) << " " << f.name;
      EXPECT_EQ(frame(obstacles(a), intact).height, f.height) << obstacles(a) << " " << f.name;
    }
    // Area 1's mini-boss wing stands at the fixed point (67, 35) of the root.
    const auto& mini = frame(obstacles(a), "balloobstacle5_1.png");
    EXPECT_EQ(mini.width, 134);
    EXPECT_GE(mini.height / 2, 86);  // area 2's wing at h/2 - 86
  }
  // Area 4's cannon flashes at h/2 - 90, its plain enemy balloon at w/2 + 55.
  EXPECT_GE(frame(obstacles(4), "obstacle6_1.png").height, 180);
  EXPECT_GE(frame(obstacles(4), "balloobstacle4.png").width, 110);
  // Boss 1's props at w/2 -/+ 176, boss 2's muzzles at w/2 + 160, boss 4's wings at w/2 -/+ 145.
  EXPECT_GE(frame(obstacles(1), "boss1_1.png").width, 352);
  EXPECT_GE(frame(obstacles(2), "boss2_1.png").width, 320);
  EXPECT_GE(frame(obstacles(4), "boss4_1.png").width, 290);
}

TEST(AssetLayout, MenuPicturesEnterAndLeaveOffScreen) {
  // The intro: the maker's logo waits at y 420, the mascot and two story pictures at y 480, the
  // fourth at x -240; the second picture starts at x 842 and must cover the screen at x 118.
  EXPECT_LE(image("quorin_logo.png").height, 200);
  for (int q = 20; q <= 126; ++q) {
    std::string name = "qor" + std::to_string(q) + ".png";
    std::string sheet = q <= 55 ? "qor_1.plist" : q <= 90 ? "qor_2.plist" : "qor_3.plist";
    EXPECT_LE(frame(sheet, name).height, 320) << name;
  }
  EXPECT_LE(image("sb_bg3.png").height, 320);
  EXPECT_LE(image("sb_bg5.png").height, 320);
  EXPECT_LE(image("sb_bg4.png").width, 480);
  const auto& story2 = frame("StoryBoardElems.plist", "sb_bg2.png");
  EXPECT_GE(842 - story2.width / 2.0, 480.0);
  EXPECT_GE(118 + story2.width / 2.0, 480.0);
  const auto& story1 = frame("StoryBoardElems.plist", "sb_bg1.png");
  EXPECT_GE(80 + story1.width / 2.0, 480.0);
  EXPECT_GE(story1.width * 0.6, 480.0);
  // The main menu: strips 480 apart, clouds and balloons that vanish at their lanes' ends.
  EXPECT_EQ(frame("MainMenuElems.plist", "layer.png").width, 480);
  for (int c = 1; c <= 4; ++c) EXPECT_LE(frame("MainMenuElems.plist", "cloud" + std::to_string(c) + ".png").width, 200);
  EXPECT_LE(frame("MainMenuElems.plist", "cloud5.png").width, 380);
  for (const char* s : {"s1.png", "s2.png", "s3.png"}) EXPECT_LE(frame("MainMenuElems.plist", s).width, 44);
  // The area cards: at most 380 wide, a lock card the size of its unlocked card.
  for (int a = 1; a <= 5; ++a) {
    const auto& card = frame("SelectionMenuElems.plist", "area" + std::to_string(a) + "_bg.png");
    const auto& lock = frame("SelectionMenuElems.plist", "area" + std::to_string(a) + "_lock.png");
    EXPECT_LE(card.width, 380);
    EXPECT_EQ(card.width, lock.width);
    EXPECT_EQ(card.height, lock.height);
  }
  // The store's rows are 100 apart; taller than 70 they would show the row above.
  for (const auto& f : manifest().sheet("StoreElems.plist")->frames)
    if (f.name.ends_with("_tbg.png")) {
      EXPECT_LE(f.height, 70) << f.name;
    }
  // The selection background and the store's detail pictures are full screen.
  for (const char* name : {"sm_bg1.png", "pilot1_pbg.png", "pilot5_pbg.png", "powerup4_pbg.png"}) {
    EXPECT_EQ(image(name).width, 480) << name;
    EXPECT_EQ(image(name).height, 320) << name;
  }
}

// What the game draws over a placeholder picture, in the design space (y up).
struct Box {
  double left = 0, bottom = 0, right = 0, top = 0;
};
struct Circle {
  double x = 0, y = 0, r = 0;
};

bool overlaps(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool overlaps(const Box& a, const Circle& c) {
  if (a.left >= a.right) return false;  // no letters
  const double dx = c.x - std::clamp(c.x, a.left, a.right), dy = c.y - std::clamp(c.y, a.bottom, a.top);
  return dx * dx + dy * dy < c.r * c.r;
}

// The box of a picture's baked letters when the picture stands with its centre at (x, y).
Box lettersOf(const Picture& p, double x, double y) {
  const auto l = labelLayout(p);
  if (l.scale == 0) return {};
  const double left = x - p.width / 2.0 + l.left, top = y + p.height / 2.0 - l.top;
  return {left, top - l.height, left + l.width, top};
}

// A gear, a coin: round pictures at (x, y) scaled by s.
Circle round(const Picture& p, double x, double y, double s) { return {x, y, p.width / 2.0 * s}; }

// A label of the game centred at (x, y) in its box: the box, widened to its longest text at the
// engine's estimate of 0.6 x the font size a character (a word never breaks), and at least one line
// of 1.2 x the size tall.
Box gameLabel(double x, double y, double w, double h, double size, const std::string& longest) {
  w = std::max(w, 0.6 * size * static_cast<double>(longest.size()));
  h = std::max(h, 1.2 * size);
  return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

TEST(AssetLayout, NoBakedLetterHidesUnderAPieceTheGamePutsOverIt) {
  struct Case {
    std::string what;
    Picture picture;
    double x = 0, y = 0;  // its centre
    std::vector<Circle> rounds;
    std::vector<Box> labels;
  };
  std::vector<Case> cases;

  // The main menu: the start plate at (240, 50) carries gears at (cw/2 -/+ 58, ch - 4 / ch - 12),
  // scaled 0.7 / 0.75, and at (cw/2 + 35, ch/2 + 27) scaled 0.9, all drawn over the signs. The
  // store button stands at (sw/2, sh/2 + 17) of its sign at (150, 66); the credits button so on its
  // sign at (330, 63) while the first-run tutorial is pending, after it at (sw/2, sh/2 + 39) of the
  // taller sign at (330, 67), over the how-to button at (sw/2, sh/2 - 14).
  const std::string menu = "MainMenuElems.plist";
  const double plateTop = 50 + frame(menu, "start_con.png").height / 2.0;
  const std::vector<Circle> plateGears = {round(frame(menu, "mgear1.png"), 182, plateTop - 4, 0.7),
                                          round(frame(menu, "mgear1.png"), 298, plateTop - 12, 0.75),
                                          round(frame(menu, "mgear2.png"), 275, 77, 0.9)};
  for (const char* name : {"store.png", "store_sel.png"}) cases.push_back({name, frame(menu, name), 150, 83, plateGears, {}});
  for (const char* name : {"cp.png", "cp_sel.png"}) {
    cases.push_back({std::string(name) + ", tutorial pending", frame(menu, name), 330, 80, plateGears, {}});
    cases.push_back({std::string(name) + ", tutorial over", frame(menu, name), 330, 106, plateGears, {}});
  }
  for (const char* name : {"howto.png", "howto_sel.png"}) cases.push_back({name, frame(menu, name), 330, 53, plateGears, {}});

  // The pause panel's top piece carries gears at (248, 34) scaled 0.9 and (58, 46).
  const auto& pause = frame("EffectElems.plist", "popup1_pause.png");
  cases.push_back({"the pause panel", pause, pause.width / 2.0, pause.height / 2.0,
                   {round(frame("EffectElems.plist", "gear4.png"), 248, 34, 0.9),
                    round(frame("EffectElems.plist", "gear5.png"), 58, 46, 1)},
                   {}});

  // The store's detail view: the buy button at (155, 60) for a pilot, (240, 60) for a power-up,
  // with the price coin scaled 0.68 25 points left of it and the price (a 200 x 35 box, left
  // aligned, scaled 1.2) at (iw/2 + 145, ih - 22) of the coin, or "Select" at (iw/2 + 120, ...).
  const std::string store = "StoreElems.plist";
  const auto& coin = frame(store, "qcoin.png");
  auto price = [&](double coinX, double offset) {
    const double x = coinX + offset * 0.68, y = 60 + (coin.height / 2.0 - 22) * 0.68;
    const double w = 200 * 1.2 * 0.68, h = 35 * 1.2 * 0.68;
    return Box{x - w / 2, y - h / 2, x + w / 2, y + h / 2};
  };
  for (double at : {155.0, 240.0})
    cases.push_back({"the buy button at x " + std::to_string(static_cast<int>(at)), frame(store, "pbutton.png"), at, 60,
                     {round(coin, at - 25, 60, 0.68)},
                     {price(at - 25, 145), price(at - 25, 120)}});

  // The store's rows, in their own space: a pilot's state label (80 x 30, size 23) at
  // (iw/2 - 30, ih/2 - 23), or at iw/2 - 20 beside a coin scaled 0.68 at (iw/2 - 58, ih/2 - 18); a
  // power-up's (200 x 30) at iw/2 - 20 beside its coin at iw/2 - 53, or "Fully Upgraded" in size 24
  // at iw/2 - 30.
  for (int p = 1; p <= 5; ++p) {
    const auto& row = frame(store, "pilot" + std::to_string(p) + "_tbg.png");
    const double cx = row.width / 2.0, cy = row.height / 2.0;
    cases.push_back({row.name, row, cx, cy, {round(coin, cx - 58, cy - 18, 0.68)},
                     {gameLabel(cx - 30, cy - 23, 80, 30, 23, "Selected"), gameLabel(cx - 20, cy - 23, 80, 30, 23, "15000")}});
  }
  for (int p = 1; p <= 4; ++p) {
    const auto& row = frame(store, "powerup" + std::to_string(p) + "_tbg.png");
    const double cx = row.width / 2.0, cy = row.height / 2.0;
    cases.push_back({row.name, row, cx, cy, {round(coin, cx - 53, cy - 18, 0.68)},
                     {gameLabel(cx - 20, cy - 23, 200, 30, 23, "15000"),
                      gameLabel(cx - 30, cy - 23, 200, 30, 24, "Fully Upgraded")}});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Box letters = lettersOf(c.picture, c.x, c.y);
    for (const Circle& r : c.rounds)
      EXPECT_FALSE(overlaps(letters, r)) << "\"" << c.picture.label << "\" under the piece at (" << r.x << ", " << r.y << ")";
    for (const Box& l : c.labels)
      EXPECT_FALSE(overlaps(letters, l)) << "\"" << c.picture.label << "\" under the label over x " << l.left << ".." << l.right;
  }
}

TEST(AssetLayout, EveryAreaFindsItsFramesInTheSheetsItLoads) {
  const std::vector<std::string> frameNames = {
      "game_bg{1..6}.png", "qcoins.png", "life.png", "powershield_btn.png", "powershield2_btn.png",
      "powermissile_btn.png", "powermissile2_btn.png", "powerblast_btn.png", "powerblast2_btn.png",
      "blastAll.png", "pause.png", "pause_sel.png", "resume.png", "resume_sel.png", "replay.png",
      "replay_sel.png", "exit.png", "exit_sel.png", "next.png", "next_sel.png", "lifebar_con.png",
      "popup{1..3}_pause.png", "popup{1..3}_result.png", "gameover.png", "areacleared.png", "gear{2..5}.png",
      "chain.png", "gradient.png", "clouds.png", "clouds1.png", "clouds2.png", "flyingballoon.png",
      "smoke_fx{1..9}.png", "fire_fx{1..6}.png", "powerup.png", "powergear.png", "weaponup.png", "lifeup.png",
      "shieldup.png", "qcoin.png", "powerup_fx{1..2}.png", "balloon_{1..11}_1.png", "balloon_{1..11}_2.png",
      "balloon_6_{3..4}.png", "damage.png", "damage_{1..11}.png", "e.png", "weapon1_1_{1..3}.png",
      "weapon1_2_{1..3}.png", "weapon1_3_{1..3}.png", "powershield{1..2}.png", "explo_a{1..4}.png",
      "explo_b{1..4}.png", "explo_c{1..5}.png", "puffeffect.png", "projectile1_{1..3}.png", "projectile2.png",
      "projectile3_{1..2}.png", "projectile3.png", "projectile3_e{1..2}.png", "ft{1..5}.png", "laser{1..3}.png",
      "pmissile.png", "missile.png", "cannonball.png", "cannonball_e.png", "balloobstacle5_1.png",
      "balloobstacle5_2.png", "balloobstacle5_w1.png"};
  const std::map<int, std::vector<std::string>> own = {
      {1,
       {"grass.png", "rock.png", "rocks.png", "obstacle{1..7}_1.png", "obstacle{1..7}_2.png", "minebomb.png",
        "minebomb_{1..6}.png", "balloobstacle{1..4}.png", "balloobstacle5_w2.png", "boss1_1.png", "boss1_2.png",
        "boss1_e.png", "boss1_w{1..2}.png", "boss1_t{1..2}.png", "boss1_c{1..2}.png", "fireblust_{1..4}.png"}},
      {2,
       {"grass.png", "cactus{1..2}.png", "rock.png", "obstacle{1..6}_1.png", "obstacle{1..6}_2.png",
        "balloobstacle{1..4}.png", "box.png", "box_{1..2}.png", "boss2_1.png", "boss2_2.png", "boss2_e.png",
        "boss2_w{1..2}.png", "boss2_f{1..2}.png", "boss2_ft.png", "firethrower{1..5}.png"}},
      {3,
       {"obstacle{1..8}_1.png", "obstacle3_{3..5}.png", "obstacle{4..8}_2.png", "obstacle{1..2}_2.png",
        "balloobstacle1_{1..2}.png", "balloobstacle2_{1..2}.png", "balloobstacle3.png",
        "balloobstacle4_{1..2}.png", "balloobstacle5_w2.png", "box_{1..2}.png", "boss3.png", "boss3_t.png",
        "boss3_b.png", "boss3_r.png", "boss3_w.png", "boss3_g{1..3}.png", "boss3_l.png", "boss3_w{1..2}.png",
        "boss3_d{1..3}.png", "missiles.png"}},
      {4,
       {"lsmoke{1..3}.png", "grass{1..2}.png", "skull.png", "rock{1..2}.png", "flyingballoon2.png",
        "obstacle{1..6}_1.png", "obstacle{1..6}_2.png", "balloobstacle{1..4}.png", "obs_e{1..3}.png", "box.png",
        "box_{1..2}.png", "boss4_1.png", "boss4_2.png", "boss4_w.png", "boss4_r{1..2}.png", "boss4_f{1..3}.png",
        "boss4_l.png", "boss4_g.png", "cball_ex{1..4}.png"}},
      {5,
       {"flyingballoon{2..3}.png", "obstacle{1..5}_1.png", "obstacle{1..5}_2.png", "balloobstacle{1..4}.png",
        "box_2.png", "boss5_1.png", "boss5_2.png", "boss5_m{1..5}.png", "boss5_c{1..2}.png", "boss5_w{1..3}.png",
        "boss5_e{1..3}.png", "machinegun.png"}},
  };
  for (int a = 1; a <= 5; ++a)
    for (int p = 1; p <= 5; ++p) {
      std::vector<std::string> loaded = {area(a), obstacles(a), balloon(p), "EffectElems.plist"};
      std::string who = "area " + std::to_string(a) + " with pilot " + std::to_string(p);
      expectFramesIn(loaded, frameNames, who);
      expectFramesIn(loaded, own.at(a), who);
    }
  expectFramesIn({"HowtoElems.plist"}, {"howto{1..5}.png", "close.png", "close_sel.png"}, "the tutorial");
}

TEST(AssetLayout, EveryMenuFindsItsFramesInItsSheet) {
  expectFramesIn({"qor_1.plist", "qor_2.plist", "qor_3.plist"}, {"qor{20..126}.png"}, "the splash");
  expectFramesIn({"StoryBoardElems.plist"},
                 {"sb_bg{1..2}.png", "bandits.png", "effect{1..3}.png", "aviator{1..3}.png", "grass.png"},
                 "the story");
  expectFramesIn({"MainMenuElems.plist"},
                 {"layer.png", "chains.png", "mchain.png", "start.png", "start_sel.png", "mbtn_con.png",
                  "mbtn_con2.png", "store.png", "store_sel.png", "cp.png", "cp_sel.png", "howto.png", "howto_sel.png",
                  "close.png", "close_sel.png", "marrow.png", "marrow_sel.png", "credits.png", "howto{1..5}.png",
                  "cloud{1..5}.png", "mgear{1..2}.png", "start_con.png", "s{1..3}.png", "e{1..3}.png"},
                 "the main menu");
  expectFramesIn({"SelectionMenuElems.plist"},
                 {"sback.png", "sback_sel.png", "play.png", "play_sel.png", "play_dis.png", "qcoin.png",
                  "area{1..5}_bg.png", "area{1..5}_lock.png", "comingsoon_bg.png", "transparentButton2.png",
                  "bullet.png", "selection_tbar{1..2}.png", "gear{4..5}.png", "selection_bbar{1..2}.png", "frame.png"},
                 "the area selection");
  expectFramesIn({"StoreElems.plist"},
                 {"back.png", "back_sel.png", "pilot.png", "pilot_sel.png", "powerups.png", "powerups_sel.png",
                  "pilot{1..5}_tbg.png", "powerup{1..4}_tbg.png", "qcoin.png", "close1.png", "close1_sel.png",
                  "pbutton.png", "btn_con.png", "chain.png", "gear3.png", "tbar{1..2}.png", "gear{4..5}.png",
                  "bbar{1..2}.png", "frame.png"},
                 "the store");
}

// Unloading a sheet removes every name it lists, whichever sheet put the frame in the cache. Two
// sheets that are loaded at the same time, where one may go first, must not share a name.
TEST(AssetLayout, SheetsLoadedTogetherShareNoName) {
  std::vector<std::pair<std::string, std::string>> pairs = {
      // A menu scene loads its sheet on entry; the one it replaces unloads its own at the fade's end.
      {"MainMenuElems.plist", "SelectionMenuElems.plist"},
      {"MainMenuElems.plist", "StoreElems.plist"},
      {"StoryBoardElems.plist", "MainMenuElems.plist"},
      {"qor_1.plist", "StoryBoardElems.plist"},
      {"qor_2.plist", "StoryBoardElems.plist"},
      {"qor_3.plist", "StoryBoardElems.plist"},
  };
  for (int a = 1; a <= 5; ++a) {
    std::vector<std::string> set = {area(a), obstacles(a), "EffectElems.plist", "HowtoElems.plist"};
    for (int p = 1; p <= 5; ++p) {
      set.push_back(balloon(p));
      for (size_t i = 0; i < set.size(); ++i)
        for (size_t j = i + 1; j < set.size(); ++j) pairs.emplace_back(set[i], set[j]);
      set.pop_back();
    }
  }
  for (const auto& [a, b] : pairs) {
    const auto* sa = manifest().sheet(a);
    ASSERT_NE(sa, nullptr) << a;
    for (const auto& f : sa->frames) EXPECT_FALSE(manifest().sheetHas(b, f.name)) << f.name << " in " << a << " and " << b;
  }
}

}  // namespace
