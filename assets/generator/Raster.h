// A plain RGBA picture and the few drawing operations the placeholder art needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/AssetList.h"

namespace aerostat::assetgen {

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // row 0 is the top row

  Raster(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

  void blend(int x, int y, std::uint32_t colour);
  void put(int x, int y, std::uint32_t colour);
  // Copies another picture in at (x, y) unchanged.
  void paste(const Raster& from, int x, int y);
};

// Draws the placeholder picture of a frame or image: its shape in its colour with a darker edge, and
// its label in a contrasting colour where the label's layout puts it.
Raster drawPicture(const assets::Picture& picture);

// Writes text into a picture with the built-in 5x7 font, scaled up by `scale`, centred at (cx, cy);
// lines split at '|'.
void drawText(Raster& r, const std::string& text, int cx, int cy, int scale, std::uint32_t colour);

}  // namespace aerostat::assetgen
