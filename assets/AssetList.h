// The placeholder asset pack's manifest, read into memory: every sprite sheet with its frames, every
// image file, sound and font the game asks for by name. The generator draws the pack from it and the
// tests check names against it.
//
// Manifest lines (blank lines and lines starting with '#' are ignored):
//   include FILE                          another manifest file, relative to this one
//   group NAME                            starts a reusable list of frames ...
//   end                                   ... and ends it
//   sheet NAME.plist                      starts a sprite sheet; its frames follow
//   use GROUP                             the frames of a group, inside a sheet or another group
//   frame NAME WxH SHAPE #RRGGBB[AA] [@X,Y,WxH] LABEL   one frame of the current sheet or group
//   image NAME WxH SHAPE #RRGGBB[AA] [@X,Y,WxH] LABEL   an image file of its own
//   sound NAME SECONDS HZ WAVE            a short effect (WAVE: sine square saw noise drop rise)
//   music NAME SECONDS HZ                 a background track, a few seconds of a tune on HZ
//   font NAME SOURCE                      a TrueType file, copied from SOURCE (absolute path)
// A frame or image name may hold up to two ranges "{a..b}"; the line then stands for every name of
// the ranges, and "$1" / "$2" in its label become the numbers. LABEL is the rest of the line ("-" for
// none). SHAPE is one of Picture's shapes below. "@X,Y,WxH" keeps the label to that part of the
// picture (pixels from its top-left corner), clear of what the game puts over the rest.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aerostat::assets {

struct Picture {
  std::string name;
  int width = 0;
  int height = 0;
  // rect round ellipse diamond tri arrow gear ring outline cloud balloon vgrad none, and the
  // landscape layers hills (a wavy horizon) and lower (the bottom half), and basket (a strip at
  // the bottom of a see-through picture, for overlays the size of the balloon)
  std::string shape;
  std::uint32_t rgba = 0;  // 0xRRGGBBAA
  std::string label;
  struct Room {
    int x = 0, y = 0, width = 0, height = 0;  // from the top-left corner
  };
  std::optional<Room> labelRoom;  // none: the whole picture
  std::string where;  // "file:line" of the manifest line, for messages
};

struct Sheet {
  std::string name;  // "Area1Elems.plist"
  std::vector<Picture> frames;
  std::string where;
  // The page picture beside the plist: the sheet's name with ".png" for ".plist".
  std::string pageName() const;
};

struct Sound {
  std::string name;
  double seconds = 0;
  double hz = 0;
  std::string wave;  // for music: "music"
  bool music = false;
  std::string where;
};

struct Font {
  std::string name;
  std::string source;
  std::string where;
};

class AssetList {
 public:
  // Reads a manifest and the files it includes; throws std::runtime_error naming file and line.
  static AssetList load(const std::string& path);
  static AssetList parse(std::string_view text, const std::string& fileName = "manifest");

  const std::vector<Sheet>& sheets() const { return sheets_; }
  const std::vector<Picture>& images() const { return images_; }
  const std::vector<Sound>& sounds() const { return sounds_; }
  const std::vector<Font>& fonts() const { return fonts_; }

  const Sheet* sheet(std::string_view name) const;
  const Picture* image(std::string_view name) const;
  const Sound* sound(std::string_view name) const;
  const Font* font(std::string_view name) const;

  bool sheetHas(std::string_view sheetName, std::string_view frame) const;
  // The sheets that hold a frame of this name, in manifest order.
  std::vector<std::string> sheetsWith(std::string_view frame) const;
  bool hasFrame(std::string_view frame) const { return !sheetsWith(frame).empty(); }

  // Whether the game can ask for this name: a sheet, a frame of any sheet, an image, a sound or a font.
  bool hasName(std::string_view name) const;
  // Every such name, sorted, once each.
  std::vector<std::string> allNames() const;

  // Names that match a printf pattern ("balloon_%d_%d.png"): each %d stands for a decimal number
  // without sign or leading zeros, %s for a non-empty run of characters; "%%" is a percent sign.
  std::vector<std::string> namesMatching(std::string_view pattern) const;

 private:
  struct Parser;
  std::vector<Sheet> sheets_;
  std::vector<Picture> images_;
  std::vector<Sound> sounds_;
  std::vector<Font> fonts_;
  std::map<std::string, std::vector<std::string>, std::less<>> frameSheets_;
};

// Whether a name matches a printf pattern, by the rule of AssetList::namesMatching.
bool matchesPattern(std::string_view pattern, std::string_view name);

}  // namespace aerostat::assets
