// Where the generator bakes a placeholder picture's label: the scale of its 5x7 font and the box
// its letters take, so that tests can tell what the game draws over them.
#pragma once

#include <string>
#include <vector>

#include "assets/AssetList.h"

namespace aerostat::assets {

struct LabelLayout {
  int scale = 0;  // 0: no label
  // The centre the lines are set around, and the box of the letters (the widest line, all lines),
  // in pixels from the picture's top-left corner.
  int centreX = 0, centreY = 0;
  int left = 0, top = 0, width = 0, height = 0;
  // A backdrop's (screen-sized scenery, panels' backgrounds): small and faint, so that it does not
  // shout over the game drawn on it.
  bool faint = false;
};

// The label's layout: as large as fits its room (the picture, or the part the manifest names).
LabelLayout labelLayout(const Picture& picture);

// A label's lines (split at '|') and the width of the widest at a scale of the 5x7 font.
std::vector<std::string> labelLines(const std::string& text);
int textWidth(const std::string& text, int scale);

}  // namespace aerostat::assets
