// What the generator writes: PNG files, sheet pages with their property lists, and WAV sounds.
#pragma once

#include <string>
#include <vector>

#include "assets/AssetList.h"
#include "assets/generator/Raster.h"

namespace aerostat::assetgen {

// Throws std::runtime_error when the file cannot be written.
void writePng(const std::string& path, const Raster& picture);

struct Placed {
  const assets::Picture* frame;
  int x;
  int y;
};

struct Page {
  int width = 0;
  int height = 0;
  std::vector<Placed> frames;  // in the sheet's order
};

// Shelf packing: tallest frames first, rows left to right, a 2-point gap; the page is as narrow as
// the widest of a few tries allows, at most kMaxPage on a side. Throws when the frames do not fit.
constexpr int kMaxPage = 4096;
Page pack(const assets::Sheet& sheet);

// The sheet's property list: the frames dictionary and the metadata naming the page picture.
std::string plistText(const assets::Sheet& sheet, const Page& page);

// A mono 16-bit 22050 Hz RIFF WAV file.
void writeSound(const std::string& path, const assets::Sound& sound);

}  // namespace aerostat::assetgen
