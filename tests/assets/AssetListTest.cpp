/*
 * Parses small asset manifests held in strings and checks the resulting AssetList, so no manifest
 * file is read. One well-formed manifest, shared by the parsing test and the end of the pattern
 * test, covers groups, ranges, labels and the non-sheet kinds of line. Malformed manifests must
 * throw std::runtime_error, and the message must carry the source name and line number. The last
 * test checks printf-style patterns against single names first, then against the names of a parsed
 * list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "assets/AssetList.h"

using aerostat::assets::AssetList;
using aerostat::assets::matchesPattern;

namespace {

// Expected counts and indexes below depend on the order of these lines. A range makes one frame
// per number, and $1 and $2 in a label stand for the numbers of the first and second range.
constexpr const char* kSmall = R"(
# a comment
group hud
frame life.png 24x24 balloon #D03030 L
frame pause.png 40x40 round #806040 II
end
sheet Area1Elems.plist
use hud
frame game_bg{4..6}.png 860x270 vgrad #6A8F3A GROUND $1
frame sign.png 64x30 round #3A7AB0 @2,1,44x28 STO RE
sheet Balloon1Elems.plist
frame balloon_{1..2}_{1..2}.png 60x90 balloon #E03030 P$1 F$2
image lifebar.png 120x10 rect #C02020 -
sound tap.wav 0.1 1000 sine
music WinBGMusic.mp3 2 392
font CaslonAntique.ttf /nowhere/font.ttf
)";

TEST(AssetList, ReadsSheetsGroupsRangesAndFiles) {
  AssetList list = AssetList::parse(kSmall);
  ASSERT_EQ(list.sheets().size(), 2u);
  const auto* area = list.sheet("Area1Elems.plist");
  ASSERT_NE(area, nullptr);
  // Two frames from the group, three from game_bg{4..6} and the sign make six, in manifest order;
  // index 4 is therefore game_bg6.png.
  ASSERT_EQ(area->frames.size(), 6u);
  EXPECT_EQ(area->frames[0].name, "life.png");
  EXPECT_EQ(area->frames[4].name, "game_bg6.png");
  EXPECT_EQ(area->frames[4].label, "GROUND 6");
  EXPECT_EQ(area->frames[4].width, 860);
  // The manifest gives six hex digits; the parsed colour has an opaque alpha byte, FF, added at
  // the low end.
  EXPECT_EQ(area->frames[4].rgba, 0x6A8F3AFFu);
  EXPECT_FALSE(area->frames[4].labelRoom);
  EXPECT_EQ(area->frames[5].label, "STO RE");
  // ASSERT rather than EXPECT, because the lines below dereference the room.
  ASSERT_TRUE(area->frames[5].labelRoom);
  EXPECT_EQ(area->frames[5].labelRoom->x, 2);
  EXPECT_EQ(area->frames[5].labelRoom->y, 1);
  EXPECT_EQ(area->frames[5].labelRoom->width, 44);
  EXPECT_EQ(area->frames[5].labelRoom->height, 28);
  EXPECT_EQ(area->pageName(), "Area1Elems.png");

  const auto* balloon = list.sheet("Balloon1Elems.plist");
  ASSERT_NE(balloon, nullptr);
  // Two ranges of two give four frames, with the last range running fastest: 1_1, 1_2, 2_1, 2_2.
  ASSERT_EQ(balloon->frames.size(), 4u);
  EXPECT_EQ(balloon->frames[1].name, "balloon_1_2.png");
  EXPECT_EQ(balloon->frames[1].label, "P1 F2");
  EXPECT_EQ(balloon->frames[2].name, "balloon_2_1.png");

  EXPECT_TRUE(list.sheetHas("Area1Elems.plist", "pause.png"));
  EXPECT_FALSE(list.sheetHas("Balloon1Elems.plist", "pause.png"));
  EXPECT_EQ(list.sheetsWith("balloon_2_2.png"), std::vector<std::string>{"Balloon1Elems.plist"});
  ASSERT_NE(list.image("lifebar.png"), nullptr);
  // A lone "-" in the manifest means no label, so the text is empty.
  EXPECT_EQ(list.image("lifebar.png")->label, "");
  // Sound and music lines share one lookup; the music flag tells them apart.
  ASSERT_NE(list.sound("WinBGMusic.mp3"), nullptr);
  EXPECT_TRUE(list.sound("WinBGMusic.mp3")->music);
  EXPECT_FALSE(list.sound("tap.wav")->music);
  EXPECT_EQ(list.font("CaslonAntique.ttf")->source, "/nowhere/font.ttf");

  for (const char* name : {"Area1Elems.plist", "life.png", "lifebar.png", "tap.wav", "CaslonAntique.ttf"})
    EXPECT_TRUE(list.hasName(name)) << name;
  // Near misses: numbers just outside a range, a wrong extension, and a sheet's page picture,
  // which is not a listed name although pageName() returns it.
  for (const char* name : {"Area2Elems.plist", "game_bg3.png", "Area1Elems.png", "tap.mp3", "balloon_3_1.png"})
    EXPECT_FALSE(list.hasName(name)) << name;
}

TEST(AssetList, RejectsBadManifests) {
  const char* bad[] = {
      "frame a.png 10x10 rect #FFFFFF A",                                       // frame outside a sheet
      "sheet A.plist\nframe a.png 10x10 rect #FFFFFF A\nframe a.png 10x10 rect #FFFFFF A",  // twice
      "sheet A.plist\nframe a.png 10x10 blob #FFFFFF A",                        // unknown shape
      "sheet A.plist\nframe a.png 10by10 rect #FFFFFF A",                       // bad size
      "sheet A.plist\nframe a.png 10x10 rect FFFFFF A",                         // bad colour
      "sheet A.plist\nframe a{3..1}.png 10x10 rect #FFFFFF A",                  // empty range
      "sheet A.plist\nframe a.png 10x10 rect #FFFFFF",                          // no label
      "sheet A.plist\nuse nothing",                                             // unknown group
      "sheet A.plist\nframe a.png 10x10 rect #FFFFFF @0,0,20x5 A",              // room wider than the picture
      "sheet A.plist\nframe a.png 10x10 rect #FFFFFF @0,0 A",                   // room without a size
      "sheet A.plist\nframe a.png 10x10 rect #FFFFFF @0,0,4x4",                 // room, no label
      "sheet A.txt",                                                            // not a plist
      "group g\nframe a.png 10x10 rect #FFFFFF A",                              // group not ended
      "sheet A.plist\nsheet A.plist",                                           // sheet twice
      "image a.png 10x10 rect #FFFFFF A\nimage a.png 10x10 rect #FFFFFF A",     // image twice
      "sheet A.plist\nimage A.png 10x10 rect #FFFFFF A",                        // image over a page
      "sound a.wav 0.1 1000 hum",                                               // unknown wave
      "sound a.wav 0 1000 sine",                                                // no length
      "font a.ttf",                                                             // no source
      "picture a.png",                                                          // unknown line
  };
  // The text is printed on failure, since the loop gives every entry the same source line.
  for (const char* text : bad) EXPECT_THROW(AssetList::parse(text), std::runtime_error) << text;
}

TEST(AssetList, ErrorsNameTheLine) {
  try {
    AssetList::parse("sheet A.plist\n\nframe a.png 10x10 blob #FFFFFF A\n", "test.txt");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("test.txt:3"), std::string::npos) << e.what();
  }
}

TEST(AssetList, PrintfPatterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // %d takes one or more digits without a leading zero, as printf would write them, so 06 fails.
  // %s needs at least one character, %% is a plain percent sign, and the pattern must cover the
  // whole name.
  const Case cases[] = {
      {"balloon_%d_%d.png", "balloon_6_4.png", true},
      {"balloon_%d_%d.png", "balloon_11_2.png", true},
      {"balloon_%d_%d.png", "balloon_6_.png", false},
      {"balloon_%d_%d.png", "balloon_06_1.png", false},
      {"balloon_%d_%d.png", "balloon_6_1.pngx", false},
      {"balloon_%d_%d.png", "balloon6_1.png", false},
      {"qor%d.png", "qor126.png", true},
      {"qor%d.png", "qor.png", false},
      {"qor%d.png", "qorx.png", false},
      {"Area%dElems.plist", "Area3Elems.plist", true},
      {"%s.png", "life.png", true},
      {"%s.png", ".png", false},
      {"100%%.png", "100%.png", true},
      {"explo_a%d.png", "explo_b1.png", false},
  };
  for (const auto& c : cases) EXPECT_EQ(matchesPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;

  AssetList list = AssetList::parse(kSmall);
  EXPECT_EQ(list.namesMatching("game_bg%d.png"),
            (std::vector<std::string>{"game_bg4.png", "game_bg5.png", "game_bg6.png"}));
  // A misspelt pattern gives an empty list, not an exception.
  EXPECT_TRUE(list.namesMatching("ballon_%d_%d.png").empty());
}

}  // namespace
