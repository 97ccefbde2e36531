/*
 * Reads the text list of a game's assets (sheets of frames, single images, sounds, music and
 * fonts) into an AssetList and answers lookups by name. load() and parse() each create a Parser,
 * feed it the text line by line and then call finish(), which checks that file names do not clash
 * and builds the index from frame to sheets that sheetHas() and sheetsWith() read. The Parser's
 * open target and its groups are shared by included files, so an include behaves as if its lines
 * stood in place. Any bad line throws std::runtime_error with its file and line number, and since
 * the list is local until returned, callers do not get a half-read one.
 */
#include "assets/AssetList.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace aerostat::assets {

namespace {

// The transparent std::less<> lets a string_view be looked up without building a std::string
// first.
const std::set<std::string, std::less<>> kShapes = {
    "rect", "round", "ellipse", "diamond", "tri", "arrow", "gear",
    "ring", "outline", "cloud", "balloon", "vgrad", "hills", "lower", "basket", "none"};

const std::set<std::string, std::less<>> kWaves = {"sine", "square", "saw", "noise", "drop", "rise"};

// Dropping '\r' as well lets files with Windows line ends parse the same, because lines are split
// at '\n' alone.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the first whitespace-separated word.
std::string_view nextWord(std::string_view& rest) {
  // Both word and rest are views into the caller's text and come back trimmed; when no word is
  // left, both are empty, which callers test for.
  rest = trim(rest);
  size_t end = rest.find_first_of(" \t");
  std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : trim(rest.substr(end));
  return word;
}

// The whole word must be a number: "12a", "+5" and an empty word fail, and so does a value too big
// for int. A minus sign is accepted, so callers check the range themselves.
bool toInt(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool toDouble(std::string_view s, double& out) {
  // strtod needs a terminating null, which a view into the middle of a line does not have, hence
  // the copy.
  std::string copy(s);
  char* end = nullptr;
  out = std::strtod(copy.c_str(), &end);
  return !copy.empty() && end == copy.c_str() + copy.size();
}

// Both ends are included: {1..3} gives 1, 2 and 3.
struct Range {
  int from = 0;
  int to = 0;
};

// The search goes on behind the inserted text, so a replacement is not scanned again. `what` must
// not be empty, or the loop would find a match at each step without end.
void replaceAll(std::string& s, std::string_view what, std::string_view with) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

}  // namespace

// "game.plist" becomes "game.png"; a name without that ending, or consisting of nothing else, just
// gets ".png" added.
std::string Sheet::pageName() const {
  std::string page = name;
  if (page.size() > 6 && page.ends_with(".plist")) page.resize(page.size() - 6);
  return page + ".png";
}

struct AssetList::Parser {
  AssetList& list;
  // Frames collected under a group name, copied into a sheet by "use". A group that is not used
  // leaves no trace in the list.
  std::map<std::string, std::vector<Picture>, std::less<>> groups;
  // Null while no frame may be added. Pointing into the map is sound because std::map does not
  // move its elements when others are inserted.
  std::vector<Picture>* target = nullptr;  // the open sheet's or group's frames
  std::string targetName;
  bool inGroup = false;

  [[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
  }

  // "obs_e{1..3}.png" -> the names with their range values.
  std::vector<std::pair<std::string, std::vector<int>>> expand(const std::string& where, std::string_view name) {
    // Starts with one empty name, which each range multiplies by its values. "a{1..2}_{1..3}.png"
    // grows from 1 to 2 to 6 names, the last range changing fastest: a1_1.png, a1_2.png, a1_3.png,
    // a2_1.png and so on.
    std::vector<std::pair<std::string, std::vector<int>>> out{{std::string(), {}}};
    size_t at = 0;
    while (at < name.size()) {
      size_t open = name.find('{', at);
      if (open == std::string_view::npos) {
        for (auto& o : out) o.first += name.substr(at);
        break;
      }
      size_t close = name.find('}', open);
      if (close == std::string_view::npos) fail(where, "unclosed range in " + std::string(name));
      std::string_view inner = name.substr(open + 1, close - open - 1);
      size_t dots = inner.find("..");
      Range r;
      if (dots == std::string_view::npos || !toInt(inner.substr(0, dots), r.from) ||
          !toInt(inner.substr(dots + 2), r.to) || r.from > r.to)
        fail(where, "bad range {" + std::string(inner) + "}");
      std::vector<std::pair<std::string, std::vector<int>>> next;
      for (auto& o : out)
        for (int v = r.from; v <= r.to; ++v) {
          auto copy = o;
          // The text before the brace goes in along with the value. Numbers are written without
          // padding, so {01..03} also gives 1, 2, 3.
          copy.first += std::string(name.substr(at, open - at)) + std::to_string(v);
          copy.second.push_back(v);
          next.push_back(std::move(copy));
        }
      out = std::move(next);
      at = close + 1;
    }
    // All names carry the same number of values, so the first speaks for the rest; it exists
    // because a range with from above to has already failed. Two is the limit that labels can
    // refer to as $1 and $2.
    if (out.front().second.size() > 2) fail(where, "more than two ranges in " + std::string(name));
    return out;
  }

  // "@X,Y,WxH", inside the picture.
  Picture::Room labelRoom(const std::string& where, std::string_view text, const Picture& p) {
    Picture::Room r;
    // When a comma is missing, npos + 1 wraps to 0 and the next search merely starts at the front.
    // The npos tests below must stay ahead of the substr calls, which rely on real positions.
    const size_t comma1 = text.find(','), comma2 = text.find(',', comma1 + 1), x = text.find('x', comma2 + 1);
    if (comma1 == std::string_view::npos || comma2 == std::string_view::npos || x == std::string_view::npos ||
        !toInt(text.substr(1, comma1 - 1), r.x) || !toInt(text.substr(comma1 + 1, comma2 - comma1 - 1), r.y) ||
        !toInt(text.substr(comma2 + 1, x - comma2 - 1), r.width) || !toInt(text.substr(x + 1), r.height))
      fail(where, "bad label room " + std::string(text) + " (expected @X,Y,WxH)");
    // Touching the edge is allowed: "@4,6,20x10" ends at 24 and 16, so it fits a 24x16 picture but
    // not a 23x16 one.
    if (r.x < 0 || r.y < 0 || r.width < 1 || r.height < 1 || r.x + r.width > p.width || r.y + r.height > p.height)
      fail(where, "label room " + std::string(text) + " is not inside the picture");
    return r;
  }

  // Turns the words after "frame" or "image" into one Picture per expanded name, all sharing size,
  // shape, colour and room.
  std::vector<Picture> pictures(const std::string& where, std::string_view rest) {
    std::string_view name = nextWord(rest);
    std::string_view size = nextWord(rest);
    std::string_view shape = nextWord(rest);
    std::string_view colour = nextWord(rest);
    // The room is optional and known by its '@', so a label can start with '@' only when a room
    // stands before it.
    std::string_view room = rest.starts_with('@') ? nextWord(rest) : std::string_view();
    // The label is the rest of the line and may hold spaces; it must be present, with "-" standing
    // for no text.
    std::string_view label = rest;
    if (name.empty() || label.empty()) fail(where, "expected NAME WxH SHAPE #COLOUR LABEL");
    Picture p;
    size_t x = size.find('x');
    if (x == std::string_view::npos || !toInt(size.substr(0, x), p.width) || !toInt(size.substr(x + 1), p.height) ||
        p.width < 1 || p.height < 1 || p.width > 2048 || p.height > 2048)
      fail(where, "bad size " + std::string(size));
    if (!kShapes.contains(shape)) fail(where, "unknown shape " + std::string(shape));
    p.shape = shape;
    // The length test comes first because the code below reads colour[0] and starts parsing one
    // character in.
    if (colour.size() != 7 && colour.size() != 9) fail(where, "bad colour " + std::string(colour));
    unsigned long value = 0;
    auto r = std::from_chars(colour.data() + 1, colour.data() + colour.size(), value, 16);
    if (colour[0] != '#' || r.ec != std::errc() || r.ptr != colour.data() + colour.size())
      fail(where, "bad colour " + std::string(colour));
    // Six digits get full alpha in the low byte: "#336699" becomes 0x336699ff. Eight digits
    // already include alpha and are kept as they are.
    p.rgba = colour.size() == 7 ? static_cast<std::uint32_t>(value << 8 | 0xff) : static_cast<std::uint32_t>(value);
    if (!room.empty()) p.labelRoom = labelRoom(where, room, p);
    p.where = where;
    std::vector<Picture> out;
    for (auto& [expanded, values] : expand(where, name)) {
      Picture copy = p;
      copy.name = expanded;
      copy.label = label == "-" ? std::string() : std::string(label);
      // $1 is the first range's value and $2 the second's: for "obs_e{1..3}.png" with label "E$1",
      // the frame obs_e2.png is labelled "E2".
      for (size_t i = 0; i < values.size(); ++i)
        replaceAll(copy.label, "$" + std::to_string(i + 1), std::to_string(values[i]));
      out.push_back(std::move(copy));
    }
    return out;
  }

  // Takes the frames by value because they are moved out below; by reference, the first "use"
  // would empty the group for later ones. Names must be unique within one sheet or group, while
  // different sheets may share a frame name.
  void addFrames(const std::string& where, std::vector<Picture> frames) {
    if (!target) fail(where, "frame outside a sheet or group");
    for (auto& f : frames) {
      for (const auto& have : *target)
        if (have.name == f.name)
          fail(where, "frame " + f.name + " twice in " + targetName + " (first at " + have.where + ")");
      target->push_back(std::move(f));
    }
  }

  void file(const std::filesystem::path& path, int depth) {
    // The top file has depth 0, so eight levels of include are allowed. This also ends a file that
    // includes itself.
    if (depth > 8) fail(path.string(), "includes nest too deep");
    std::ifstream in(path);
    if (!in) fail(path.string(), "cannot read");
    std::stringstream text;
    text << in.rdbuf();
    // The temporary string lives until lines() returns, and whatever the parser keeps from it is
    // copied into strings of its own.
    lines(text.str(), path.string(), path.parent_path(), depth);
  }

  void lines(std::string_view text, const std::string& fileName, const std::filesystem::path& dir, int depth) {
    int number = 0;
    while (!text.empty()) {
      size_t eol = text.find('\n');
      std::string_view line = trim(text.substr(0, eol));
      text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
      // Blank and comment lines count too, so the number matches what an editor shows.
      ++number;
      // '#' marks a comment only at the start of a line; further on it begins a colour.
      if (line.empty() || line.front() == '#') continue;
      std::string where = fileName + ":" + std::to_string(number);
      std::string_view rest = line;
      std::string_view word = nextWord(rest);
      if (word == "include") {
        if (rest.empty()) fail(where, "include needs a file");
        // The path is relative to the directory of the including file, not to the working
        // directory.
        file(dir / std::string(rest), depth + 1);
      } else if (word == "group") {
        if (inGroup) fail(where, "group inside group " + targetName);
        std::string name(nextWord(rest));
        if (name.empty() || groups.contains(name)) fail(where, "bad or repeated group " + name);
        target = &groups[name];
        targetName = name;
        inGroup = true;
      } else if (word == "end") {
        if (!inGroup) fail(where, "end without group");
        inGroup = false;
        target = nullptr;
      } else if (word == "sheet") {
        if (inGroup) fail(where, "sheet inside group " + targetName);
        std::string name(nextWord(rest));
        if (!name.ends_with(".plist")) fail(where, "a sheet's name ends in .plist");
        if (list.sheet(name)) fail(where, "sheet " + name + " twice");
        // Adding a sheet may move the earlier ones, so target is taken afresh from the new last
        // element right after.
        list.sheets_.push_back(Sheet{name, {}, where});
        target = &list.sheets_.back().frames;
        targetName = name;
      } else if (word == "use") {
        std::string name(nextWord(rest));
        auto g = groups.find(name);
        if (g == groups.end()) fail(where, "unknown group " + name);
        // The open group is already in the map, so the lookup alone would find it half filled.
        // Other groups are complete by now, as groups cannot nest, and must be defined before
        // their use.
        if (inGroup && name == targetName) fail(where, "group uses itself");
        addFrames(where, g->second);
      } else if (word == "frame") {
        addFrames(where, pictures(where, rest));
      } else if (word == "image") {
        for (auto& p : pictures(where, rest)) {
          if (list.image(p.name)) fail(where, "image " + p.name + " twice");
          list.images_.push_back(std::move(p));
        }
      } else if (word == "sound" || word == "music") {
        Sound s;
        s.name = nextWord(rest);
        s.music = word == "music";
        // The words are read in the order name, length, pitch and, for a sound only, wave. A
        // missing name shows up here, since the length is then empty as well.
        if (!toDouble(nextWord(rest), s.seconds) || s.seconds <= 0 || s.seconds > 30)
          fail(where, "bad length for " + s.name);
        if (!toDouble(nextWord(rest), s.hz) || s.hz < 20 || s.hz > 8000) fail(where, "bad pitch for " + s.name);
        s.wave = s.music ? std::string("music") : std::string(nextWord(rest));
        if (!s.music && !kWaves.contains(s.wave)) fail(where, "unknown wave " + s.wave);
        if (!rest.empty()) fail(where, "extra words after " + s.name);
        if (list.sound(s.name)) fail(where, "sound " + s.name + " twice");
        s.where = where;
        list.sounds_.push_back(std::move(s));
      } else if (word == "font") {
        Font f;
        f.name = nextWord(rest);
        // The source is the rest of the line, so it may contain spaces.
        f.source = rest;
        if (f.name.empty() || f.source.empty()) fail(where, "expected font NAME SOURCE");
        if (list.font(f.name)) fail(where, "font " + f.name + " twice");
        f.where = where;
        list.fonts_.push_back(std::move(f));
      } else {
        fail(where, "unknown line \"" + std::string(word) + "\"");
      }
      // A sheet stays open until the next sheet or group; a frame after "end" has no home.
      if (word == "end") target = nullptr;
    }
    // Checked only at the outermost level, so a group may be opened in an included file and ended
    // by the file that includes it.
    if (inGroup && depth == 0) fail(fileName, "group " + targetName + " not ended");
  }

  // Runs once, after the last line. Sheets, their page pictures, images, sounds and fonts share
  // one space of file names: a sheet "game.plist" also claims "game.png", so an image of that name
  // fails. Frames are left out because they live inside a page.
  void finish() {
    std::set<std::string, std::less<>> files;
    auto claim = [&](const std::string& name, const std::string& where) {
      if (!files.insert(name).second) fail(where, "file name " + name + " used twice in the pack");
    };
    for (const auto& s : list.sheets_) {
      claim(s.name, s.where);
      claim(s.pageName(), s.where);
    }
    for (const auto& i : list.images_) claim(i.name, i.where);
    for (const auto& s : list.sounds_) claim(s.name, s.where);
    for (const auto& f : list.fonts_) claim(f.name, f.where);
    // A sheet holds a frame name once, so it appears once in that frame's entry, and the entries
    // follow the order of the sheets in the list.
    for (const auto& s : list.sheets_)
      for (const auto& f : s.frames) list.frameSheets_[f.name].push_back(s.name);
  }
};

AssetList AssetList::load(const std::string& path) {
  AssetList list;
  Parser parser{list, {}, nullptr, {}, false};
  parser.file(path, 0);
  parser.finish();
  return list;
}

// fileName serves only for error messages; includes in the text are looked up from the current
// working directory.
AssetList AssetList::parse(std::string_view text, const std::string& fileName) {
  AssetList list;
  Parser parser{list, {}, nullptr, {}, false};
  parser.lines(text, fileName, std::filesystem::current_path(), 0);
  parser.finish();
  return list;
}

// The pointer refers into this list and is good only as long as the list lives unchanged. The
// parser uses these same lookups to reject repeated names.
const Sheet* AssetList::sheet(std::string_view name) const {
  for (const auto& s : sheets_)
    if (s.name == name) return &s;
  return nullptr;
}

const Picture* AssetList::image(std::string_view name) const {
  for (const auto& i : images_)
    if (i.name == name) return &i;
  return nullptr;
}

const Sound* AssetList::sound(std::string_view name) const {
  for (const auto& s : sounds_)
    if (s.name == name) return &s;
  return nullptr;
}

const Font* AssetList::font(std::string_view name) const {
  for (const auto& f : fonts_)
    if (f.name == name) return &f;
  return nullptr;
}

// False both for an unknown frame and for a frame that is only in other sheets.
bool AssetList::sheetHas(std::string_view sheetName, std::string_view frame) const {
  auto it = frameSheets_.find(frame);
  if (it == frameSheets_.end()) return false;
  return std::find(it->second.begin(), it->second.end(), sheetName) != it->second.end();
}

std::vector<std::string> AssetList::sheetsWith(std::string_view frame) const {
  auto it = frameSheets_.find(frame);
  return it == frameSheets_.end() ? std::vector<std::string>() : it->second;
}

bool AssetList::hasName(std::string_view name) const {
  return sheet(name) || hasFrame(name) || image(name) || sound(name) || font(name);
}

// Passing through a set gives sorted names without repeats, so a frame held by three sheets is
// listed once. A sheet's page picture is not added.
std::vector<std::string> AssetList::allNames() const {
  std::set<std::string> names;
  for (const auto& s : sheets_) names.insert(s.name);
  for (const auto& [frame, in] : frameSheets_) names.insert(frame);
  for (const auto& i : images_) names.insert(i.name);
  for (const auto& s : sounds_) names.insert(s.name);
  for (const auto& f : fonts_) names.insert(f.name);
  return {names.begin(), names.end()};
}

std::vector<std::string> AssetList::namesMatching(std::string_view pattern) const {
  std::vector<std::string> out;
  for (const auto& name : allNames())
    if (matchesPattern(pattern, name)) out.push_back(name);
  return out;
}

// Tells whether a printf-style pattern could have produced the whole name, trying each possible
// length for %d and %s. "obs_e%d.png" against "obs_e12.png" first takes "1", fails on the
// left-over "2.png", then takes "12" and matches ".png".
bool matchesPattern(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '%' && pattern.size() > 1) {
    char kind = pattern[1];
    std::string_view rest = pattern.substr(2);
    if (kind == '%') return !name.empty() && name[0] == '%' && matchesPattern(rest, name.substr(1));
    if (kind == 'd') {
      if (name.empty() || name[0] < '0' || name[0] > '9') return false;
      // A number starting with 0 can only be 0 itself, as %d prints no leading zeros: "%d" matches
      // "0" but not "01".
      if (name[0] == '0') return matchesPattern(rest, name.substr(1));
      for (size_t n = 1; n <= name.size() && name[n - 1] >= '0' && name[n - 1] <= '9'; ++n)
        if (matchesPattern(rest, name.substr(n))) return true;
      return false;
    }
    if (kind == 's') {
      // %s stands for at least one character, so "a%s" does not match "a".
      for (size_t n = 1; n <= name.size(); ++n)
        if (matchesPattern(rest, name.substr(n))) return true;
      return false;
    }
  }
  // Ordinary characters must be equal. A '%' at the end of the pattern, or before any letter not
  // handled above, is compared as a plain character too.
  return !name.empty() && name[0] == pattern[0] && matchesPattern(pattern.substr(1), name.substr(1));
}

}  // namespace aerostat::assets
