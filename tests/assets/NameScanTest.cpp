// Every asset name that the game's sources spell out resolves in the pack: string literals ending in
// .png, .plist, .mp3, .wav or .ttf, and printf patterns of them ("balloon_%d_%d.png").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/AssetList.h"

namespace fs = std::filesystem;
using aerostat::assets::AssetList;

namespace {

// The string literals of a C++ source, comments and character literals skipped.
std::vector<std::string> stringLiterals(const std::string& src) {
  // One pass over the text, where each branch consumes a whole comment or literal. That way a
  // quote inside a comment, or a // inside a string, is never taken for the start of something
  // else. An unclosed block comment or raw string ends the scan and keeps what was found so far.
  std::vector<std::string> out;
  size_t i = 0;
  while (i < src.size()) {
    char c = src[i];
    if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      i = src.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      i = src.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"') {
      size_t open = src.find('(', i);
      if (open == std::string::npos) break;
      // A raw string ends only at its own delimiter: for R"x(raw.png)x" the characters between the
      // quote and the parenthesis are "x", so the closing text is )x" and nothing shorter stops
      // it.
      std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
      size_t end = src.find(close, open);
      if (end == std::string::npos) break;
      out.push_back(src.substr(open + 1, end - open - 1));
      i = end + close.size();
    } else if (c == '"' || c == '\'') {
      std::string text;
      // Stopping at a newline keeps an unpaired quote from swallowing the lines after it.
      for (++i; i < src.size() && src[i] != c && src[i] != '\n'; ++i) {
        // Skips the backslash and keeps the character after it, so \" adds a quote to the text
        // without ending the literal.
        if (src[i] == '\\' && i + 1 < src.size()) ++i;
        text += src[i];
      }
      // Character literals are walked through but dropped; without that, '"' would open a string.
      if (c == '"') out.push_back(text);
      // Steps over the closing quote or the newline. At the end of the text this leaves i one past
      // the size, which the outer loop's test still handles.
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

// The whole literal must be one file name: no spaces, quotes or slashes, and at least one
// character before the extension. A percent sign is allowed, so printf patterns pass as well.
bool isAssetName(const std::string& s) {
  static const std::regex name(R"(^[^\s"/\\]+\.(png|plist|mp3|wav|ttf)$)");
  return std::regex_match(s, name);
}

// Widths and flags in a conversion ("%02d", "%i", "%u") read as plain "%d".
std::string plainPattern(const std::string& s) {
  static const std::regex conversion(R"(%[-+ #0-9]*[diu])");
  return std::regex_replace(s, conversion, "%d");
}

// Each value replaces the first "%d" still left, so values go in from left to right:
// "balloon_%d_%d.png" with {6, 3} gives "balloon_6_3.png". There must be no more values than
// conversions, since replace() throws when find() returns npos.
std::string fill(std::string pattern, const std::vector<int>& values) {
  for (int v : values) pattern.replace(pattern.find("%d"), 2, std::to_string(v));
  return pattern;
}

// Builds the value lists that fill() takes, with both ends included. The default second range is
// empty, so cross(1, 3) gives {1}, {2}, {3}, while cross(1, 11, 1, 2) gives 22 pairs.
std::vector<std::vector<int>> cross(int from1, int to1, int from2 = 0, int to2 = -1) {
  std::vector<std::vector<int>> out;
  for (int a = from1; a <= to1; ++a) {
    if (to2 < from2) out.push_back({a});
    for (int b = from2; b <= to2; ++b) out.push_back({a, b});
  }
  return out;
}

// The values that the game fills into each known pattern. A pattern not listed here must match at
// least one name, and a one-number pattern must match an unbroken run of numbers.
const std::map<std::string, std::vector<std::vector<int>>>& knownPatterns() {
  // Built on the first call and shared afterwards. Keys are compared as exact text after
  // plainPattern(), so they must be written with a bare %d.
  static const auto table = [] {
    std::map<std::string, std::vector<std::vector<int>>> t;
    t["Area%dElems.plist"] = cross(1, 5);
    t["Obstacle%dElems.plist"] = cross(1, 5);
    t["Balloon%dElems.plist"] = cross(1, 5);
    t["qor_%d.plist"] = cross(1, 3);
    t["qor%d.png"] = cross(20, 126);
    t["game_bg%d.png"] = cross(1, 6);
    t["howto%d.png"] = cross(1, 5);
    auto balloon = cross(1, 11, 1, 2);
    // Only pose 6 has a third and fourth frame, which a plain cross product cannot express; they
    // bring the 22 pairs to 24.
    balloon.push_back({6, 3});
    balloon.push_back({6, 4});
    t["balloon_%d_%d.png"] = balloon;
    t["damage_%d.png"] = cross(1, 11);
    t["weapon1_%d_%d.png"] = cross(1, 3, 1, 3);
    // Needs its own entry although the pattern above covers the same names, because the lookup
    // compares the pattern's text and here the second number is fixed.
    t["weapon1_%d_3.png"] = cross(1, 3);
    t["explo_a%d.png"] = cross(1, 4);
    t["explo_b%d.png"] = cross(1, 4);
    t["explo_c%d.png"] = cross(1, 5);
    t["smoke_fx%d.png"] = cross(1, 9);
    t["fire_fx%d.png"] = cross(1, 6);
    t["powerup_fx%d.png"] = cross(1, 2);
    t["obs_e%d.png"] = cross(1, 3);
    t["fireblust_%d.png"] = cross(1, 4);
    t["minebomb_%d.png"] = cross(1, 6);
    t["obstacle%d_1.png"] = cross(1, 8);
    t["obstacle%d_2.png"] = cross(1, 8);
    // Written out because 1, 3, 4, 5 is not one continuous range.
    t["obstacle3_%d.png"] = {{1}, {3}, {4}, {5}};
    t["firethrower%d.png"] = cross(1, 5);
    t["ft%d.png"] = cross(1, 5);
    t["laser%d.png"] = cross(1, 3);
    t["projectile1_%d.png"] = cross(1, 3);
    t["projectile3_e%d.png"] = cross(1, 2);
    t["boss4_r%d.png"] = cross(1, 2);
    t["boss4_f%d.png"] = cross(1, 3);
    t["boss5_m%d.png"] = cross(1, 5);
    t["boss5_w%d.png"] = cross(1, 3);
    t["boss5_e%d.png"] = cross(1, 3);
    t["cball_ex%d.png"] = cross(1, 4);
    t["lsmoke%d.png"] = cross(1, 3);
    t["e%d.png"] = cross(1, 2);
    t["cloud%d.png"] = cross(1, 5);
    t["area%d_bg.png"] = cross(1, 5);
    t["area%d_lock.png"] = cross(1, 5);
    t["pilot%d_tbg.png"] = cross(1, 5);
    t["pilot%d_pbg.png"] = cross(1, 5);
    t["powerup%d_tbg.png"] = cross(1, 4);
    t["powerup%d_pbg.png"] = cross(1, 4);
    return t;
  }();
  return table;
}

// The asset names of one source that the pack cannot give, each with a short reason.
std::vector<std::string> unresolved(const AssetList& list, const std::string& src) {
  // A name without a conversion must exist as it stands, a known pattern must resolve for every
  // listed value, and an unknown pattern is judged by the names it matches.
  std::vector<std::string> out;
  for (const auto& literal : stringLiterals(src)) {
    if (!isAssetName(literal)) continue;
    std::string pattern = plainPattern(literal);
    if (pattern.find('%') == std::string::npos) {
      if (!list.hasName(literal)) out.push_back(literal);
      continue;
    }
    auto known = knownPatterns().find(pattern);
    if (known != knownPatterns().end()) {
      for (const auto& values : known->second) {
        std::string name = fill(pattern, values);
        if (!list.hasName(name)) out.push_back(name + " (from " + literal + ")");
      }
      continue;
    }
    auto matches = list.namesMatching(pattern);
    if (matches.empty()) {
      out.push_back(literal + " (matches nothing)");
      continue;
    }
    // With two numbers or a %s there is no single sequence to check, so one match is enough.
    if (pattern.find("%d") != pattern.rfind("%d") || pattern.find("%s") != std::string::npos) continue;
    // One number: the matches must form an unbroken run, so a frame missing in between shows.
    std::set<int> numbers;
    // The text before the only %d is the same in every match, so the number starts at the same
    // offset in each: 5 for "spark%d.png".
    size_t at = pattern.find("%d");
    for (const auto& m : matches) {
      size_t end = at;
      while (end < m.size() && std::isdigit(static_cast<unsigned char>(m[end]))) ++end;
      numbers.insert(std::stoi(m.substr(at, end - at)));
    }
    // The set is ordered and the matches are not empty, so its ends bound the run. Numbers 1, 2
    // and 4 report only 3; a frame missing at either end does not show here, which is why exact
    // ranges belong in knownPatterns().
    for (int n = *numbers.begin(); n <= *numbers.rbegin(); ++n)
      if (!numbers.count(n)) out.push_back(fill(pattern, {n}) + " (gap in " + literal + ")");
  }
  return out;
}

const AssetList& manifest() {
  // Loaded on first use and kept, so the scan does not read the manifest again for every source
  // file.
  static const AssetList list = AssetList::load(AEROSTAT_ASSET_MANIFEST);
  return list;
}

TEST(NameScan, FindsLiteralsButNotCommentsOrCharacters) {
  auto found = stringLiterals(R"src(
    // "commented.png"
    /* "blocked.png" */
    auto a = "tap.wav"; char q = '"'; auto b = "say \"hi\".png";
    auto c = R"x(raw.png)x";
  )src");
  EXPECT_EQ(found, (std::vector<std::string>{"tap.wav", "say \"hi\".png", "raw.png"}));
  EXPECT_TRUE(isAssetName("balloon_%d_%d.png"));
  EXPECT_FALSE(isAssetName("DHArea%dUnlock"));
  EXPECT_FALSE(isAssetName("jni/../../Classes/Obstacles.cpp"));
  EXPECT_FALSE(isAssetName("a b.png"));
  EXPECT_EQ(plainPattern("qor%02d.png"), "qor%d.png");
}

TEST(NameScan, CatchesTyposMissingNamesAndGaps) {
  // The spark frames skip 3 on purpose, to give the gap check something to find.
  AssetList list = AssetList::parse(R"(
sheet EffectElems.plist
frame explo_a{1..4}.png 20x20 rect #FFFFFF E
frame spark{1..2}.png 20x20 rect #FFFFFF S
frame spark4.png 20x20 rect #FFFFFF S
frame glow_{1..2}_{1..2}.png 20x20 rect #FFFFFF G
sound tap.wav 0.1 1000 sine
)");
  // Covers three paths at once: a plain name, a pattern from the table, and a two-number pattern
  // that is not in the table.
  EXPECT_TRUE(unresolved(list, R"(play("tap.wav"); f("explo_a%d.png"); g("glow_%d_%d.png");)").empty());
  EXPECT_EQ(unresolved(list, R"(play("tapp.wav");)"), std::vector<std::string>{"tapp.wav"});
  EXPECT_EQ(unresolved(list, R"(f("explo_x%d.png");)"), std::vector<std::string>{"explo_x%d.png (matches nothing)"});
  EXPECT_EQ(unresolved(list, R"(f("spark%d.png");)"), std::vector<std::string>{"spark3.png (gap in spark%d.png)"});
  // A known pattern must resolve over the game's whole range: explo_a has four frames, smoke nine.
  EXPECT_EQ(unresolved(list, R"(f("smoke_fx%d.png");)").size(), 9u);
}

TEST(NameScan, EveryNameInTheGameSourcesIsInThePack) {
  const fs::path root = fs::path(AEROSTAT_SOURCE_DIR) / "Classes";
  std::vector<std::string> missing;
  int files = 0;
  // Without a Classes directory nothing is scanned, so the test passes and scanned_files records
  // 0.
  if (fs::exists(root)) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".inl")) continue;
      ++files;
      std::ifstream in(entry.path());
      std::stringstream text;
      // Reads the file whole because block comments and raw strings can span lines.
      text << in.rdbuf();
      for (const auto& name : unresolved(manifest(), text.str()))
        missing.push_back(fs::relative(entry.path(), AEROSTAT_SOURCE_DIR).string() + ": " + name);
    }
  }
  std::string report;
  // Collects every miss into one message, so a single run shows them all.
  for (const auto& m : missing) report += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << missing.size() << " asset names not in the pack (assets/manifest):" << report;
  RecordProperty("scanned_files", files);
}

}  // namespace
