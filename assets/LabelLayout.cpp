#include "assets/LabelLayout.h"

#include <algorithm>

namespace aerostat::assets {

std::vector<std::string> labelLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '|')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}

int textWidth(const std::string& text, int scale) {
  size_t longest = 0;
  for (const auto& line : labelLines(text)) longest = std::max(longest, line.size());
  return longest == 0 ? 0 : static_cast<int>(longest * 6 - 1) * scale;
}

LabelLayout labelLayout(const Picture& p) {
  LabelLayout l;
  if (p.label.empty() || p.shape == "none" || p.height < 9) return l;
  // Landscape layers are see-through above their horizon: their label goes in the lower half. A
  // basket picture is see-through but for its bottom strip, where the label goes. The manifest may
  // name another room, clear of what the game puts over the picture.
  const bool low = p.shape == "hills" || p.shape == "lower";
  const bool basket = p.shape == "basket";
  int roomWidth = p.width;
  int room = low ? p.height / 2 : basket ? p.height * 19 / 100 + 4 : p.height;
  l.centreX = p.width / 2;
  l.centreY = low ? p.height * 3 / 4 : basket ? p.height * 81 / 100 : p.height / 2;
  if (p.labelRoom) {
    roomWidth = p.labelRoom->width;
    room = p.labelRoom->height;
    l.centreX = p.labelRoom->x + roomWidth / 2;
    l.centreY = p.labelRoom->y + room / 2;
  }
  const int lines = static_cast<int>(labelLines(p.label).size());
  // Largest whole scale that fits with a small margin; the text takes at most about half the
  // height, so the game's own labels on a picture stay legible.
  auto fits = [&](int s) {
    int tall = (9 * lines - 2) * s;
    return textWidth(p.label, s) <= roomWidth - 6 && tall <= room - 6 && (s == 1 || tall * 100 <= room * 48);
  };
  l.faint = p.width >= 400 || p.height >= 250;
  const int maxScale = l.faint ? 2 : 8;
  l.scale = 1;
  while (l.scale < maxScale && fits(l.scale + 1)) ++l.scale;
  l.width = textWidth(p.label, l.scale);
  l.height = (9 * lines - 2) * l.scale;
  l.left = l.centreX - l.width / 2;
  l.top = l.centreY - l.height / 2;
  return l;
}

}  // namespace aerostat::assets
