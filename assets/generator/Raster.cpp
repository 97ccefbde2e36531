/*
 * Turns a manifest picture into pixels in memory. A shape is first sampled into a mask, then
 * filled with its colour and a darker edge read from that mask, and the label is blended on last
 * so that it lies over both. Colours travel as 0xRRGGBBAA words and are split into R, G, B, A
 * bytes only when a pixel is written. Label placement comes from the shared layout code, so the
 * letters drawn here and the box it reports must keep the same 5x7 cell arithmetic.
 */
#include "assets/generator/Raster.h"

#include "assets/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace aerostat::assetgen {

namespace {

struct Glyph {
  char c;
  std::uint8_t rows[7];
};

// A classic 5x7 font: one byte per row, bit 4 is the leftmost column.
constexpr Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}}, {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}}, {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {'\'', {0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}}, {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}}, {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
    {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}}, {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
};

// Small letters share the capitals' shapes. A character without a glyph becomes '?'; the table
// must keep its '?' entry, or this fallback would call itself without end.
const Glyph* glyph(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const auto& g : kFont)
    if (g.c == c) return &g;
  return glyph('?');
}

// Multiplies red, green and blue by f and keeps alpha. The clamp stops a brightened channel from
// spilling into its neighbour: 240 * 1.15 = 276 is stored as 255.
std::uint32_t scaled(std::uint32_t rgba, double f) {
  auto ch = [&](int shift) {
    double v = static_cast<double>((rgba >> shift) & 0xff) * f;
    return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)) << shift;
  };
  return ch(24) | ch(16) | ch(8) | (rgba & 0xff);
}

// Perceived brightness, 0 to 255, with green weighing most; alpha plays no part.
double luminance(std::uint32_t rgba) {
  return 0.299 * ((rgba >> 24) & 0xff) + 0.587 * ((rgba >> 16) & 0xff) + 0.114 * ((rgba >> 8) & 0xff);
}

// Whether the point (u, v), both in -1..1 across the picture (v grows downwards), is inside the shape.
bool inside(const std::string& shape, double u, double v, double aspect) {
  double r = std::sqrt(u * u + v * v);
  if (shape == "ellipse") return r <= 1.0;
  if (shape == "diamond") return std::abs(u) + std::abs(v) <= 1.0;
  // The apex is at the top: the half-width grows from 0 at v = -1 to 1 at v = 1.
  if (shape == "tri") return std::abs(u) <= (v + 1.0) / 2.0;
  if (shape == "arrow") {  // points left
    if (u < 0) return std::abs(v) <= (u + 1.0) * 1.0;
    return std::abs(v) <= 0.4;
  }
  if (shape == "gear") {
    // The sine is positive ten times round the circle, which gives ten teeth; between them the rim
    // drops to 0.78, and the middle is a hole.
    double teeth = std::sin(10.0 * std::atan2(v, u)) > 0 ? 1.0 : 0.78;
    return r <= teeth && r >= 0.25;
  }
  if (shape == "ring") return r <= 1.0 && r >= 0.62;
  if (shape == "cloud") {
    auto bump = [&](double cx, double cy, double rx, double ry) {
      double du = (u - cx) / rx, dv = (v - cy) / ry;
      return du * du + dv * dv <= 1.0;
    };
    return bump(-0.5, 0.25, 0.5, 0.75) || bump(0.5, 0.25, 0.5, 0.75) || bump(0.0, -0.15, 0.55, 0.85);
  }
  if (shape == "balloon") {
    // The envelope is an ellipse centred at v = -0.2, reaching from -0.98 to 0.58, so it overlaps
    // the start of the ropes at 0.55 and leaves no gap.
    double bu = u, bv = (v + 0.2) / 0.78;
    if (bu * bu + bv * bv <= 1.0) return true;
    if (v > 0.76) return std::abs(u) <= 0.22;          // the basket
    // The two ropes lean inwards: their centre lines run from |u| = 0.3 at v = 0.55 to 0.09 at v =
    // 0.76.
    if (v > 0.55) return std::abs(std::abs(u) - 0.3 + (v - 0.55)) <= 0.04;  // the ropes
    return false;
  }
  if (shape == "hills") return v >= -0.25 + 0.18 * std::sin(u * 7.0) + 0.08 * std::sin(u * 17.0);
  if (shape == "lower") return v >= 0.0;
  if (shape == "basket") return v >= 0.62 && std::abs(u) <= 0.55;
  if (shape == "round") {
    // The corner radius is 0.3 of the half height; dividing by the aspect keeps corners circular.
    // At 200x100 both directions give 15 pixels: 0.15 of 100 across and 0.3 of 50 down.
    double k = 0.3;
    double ku = std::max(0.0, std::abs(u) - (1 - k / aspect)) * aspect / k;
    double kv = std::max(0.0, std::abs(v) - (1 - k)) / k;
    return ku * ku + kv * kv <= 1.0;
  }
  return true;  // rect, vgrad, outline
}

}  // namespace

// Overwrites the pixel, alpha included; points outside the picture are ignored.
void Raster::put(int x, int y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  p[0] = static_cast<std::uint8_t>(colour >> 24);
  p[1] = static_cast<std::uint8_t>(colour >> 16);
  p[2] = static_cast<std::uint8_t>(colour >> 8);
  p[3] = static_cast<std::uint8_t>(colour);
}

void Raster::blend(int x, int y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  unsigned a = colour & 0xff;
  // A see-through pixel has no colour worth mixing: averaging with its zero bytes would darken the
  // new colour, so the colour is stored as it is, with its own alpha.
  if (a == 255 || p[3] == 0) {
    put(x, y, colour);
    return;
  }
  for (int i = 0; i < 3; ++i) {
    unsigned c = (colour >> (24 - 8 * i)) & 0xff;
    // Weighted average in whole numbers: ink 32 with alpha 112 over 200 gives (32 * 112 + 200 *
    // 143) / 255 = 126.
    p[i] = static_cast<std::uint8_t>((c * a + p[i] * (255 - a)) / 255);
  }
  // Alpha never drops, so faint ink on an opaque picture leaves it opaque.
  p[3] = static_cast<std::uint8_t>(std::max<unsigned>(p[3], a));
}

// Copies whole rows without clipping, unlike put and blend: the source must lie entirely inside
// this picture at (x, y).
void Raster::paste(const Raster& from, int x, int y) {
  for (int row = 0; row < from.height; ++row)
    std::memcpy(&rgba[(static_cast<size_t>(y + row) * width + x) * 4],
                &from.rgba[static_cast<size_t>(row) * from.width * 4], static_cast<size_t>(from.width) * 4);
}

void drawText(Raster& r, const std::string& text, int cx, int cy, int scale, std::uint32_t colour) {
  auto lines = assets::labelLines(text);
  int lineHeight = 9 * scale;
  // A line takes 7 rows plus a gap of 2, and the last line's gap is not counted. Two lines at
  // scale 2 are 2 * 18 - 4 = 32 pixels tall, so they start 16 above cy. labelLayout computes its
  // height the same way.
  int top = cy - (static_cast<int>(lines.size()) * lineHeight - 2 * scale) / 2;
  for (size_t l = 0; l < lines.size(); ++l) {
    // Each line is centred by its own width, so short lines sit in the middle under longer ones.
    int left = cx - assets::textWidth(lines[l], scale) / 2;
    int y0 = top + static_cast<int>(l) * lineHeight;
    for (size_t i = 0; i < lines[l].size(); ++i) {
      // Text is read byte by byte, so a UTF-8 character of two bytes shows as two question marks.
      const Glyph* g = glyph(lines[l][i]);
      int x0 = left + static_cast<int>(i) * 6 * scale;
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g->rows[row] & (0x10 >> col))
            for (int dy = 0; dy < scale; ++dy)
              for (int dx = 0; dx < scale; ++dx) r.blend(x0 + col * scale + dx, y0 + row * scale + dy, colour);
    }
  }
}

Raster drawPicture(const assets::Picture& p) {
  // The raster starts fully transparent, so whatever the shape does not cover stays see-through.
  Raster r(p.width, p.height);
  if (p.shape == "none") return r;
  const double aspect = static_cast<double>(p.width) / p.height;
  // The shape's mask once, so the edge test below reads it instead of asking the shape again.
  std::vector<std::uint8_t> mask(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // Samples at pixel centres to keep shapes symmetrical: a width of 4 gives u = -0.75, -0.25,
      // 0.25 and 0.75.
      double u = (x + 0.5) / p.width * 2.0 - 1.0;
      double v = (y + 0.5) / p.height * 2.0 - 1.0;
      mask[static_cast<size_t>(y) * p.width + x] = inside(p.shape, u, v, aspect) ? 1 : 0;
    }
  // Points beyond the picture count as outside the shape, so a shape that touches the picture's
  // border gets its dark edge there too.
  auto in = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < p.width && y < p.height && mask[static_cast<size_t>(y) * p.width + x] != 0;
  };
  const int edge = std::min(p.width, p.height) >= 24 ? 2 : 1;
  // The frame's thickness is a tenth of the shorter side, at least 2: 100x60 gives 6. It is never
  // thinner than the dark edge, which is drawn within it.
  const int outline = std::max(2, std::min(p.width, p.height) / 10);
  const std::uint32_t dark = scaled(p.rgba, 0.55);
  const bool outlined = p.shape == "outline";
  const bool shaded = p.shape == "vgrad" || p.shape == "hills" || p.shape == "lower";
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      if (!in(x, y)) continue;
      // A pixel belongs to the edge when the shape ends within reach straight left, right, up or
      // down; diagonals are not looked at.
      bool border = !in(x - edge, y) || !in(x + edge, y) || !in(x, y - edge) || !in(x, y + edge);
      if (outlined) {
        // The mask is full for this shape, so the hollow middle is made here by leaving those
        // pixels unwritten.
        bool ring = x < outline || y < outline || x >= p.width - outline || y >= p.height - outline;
        if (ring) r.put(x, y, border ? dark : p.rgba);
        continue;
      }
      std::uint32_t c = p.rgba;
      // Fades from 1.15 times the colour in the top row to 0.7 in the bottom row; the max avoids
      // dividing by zero in a picture one row high.
      if (shaded)
        c = scaled(p.rgba, 1.15 - 0.45 * y / std::max(1, p.height - 1));
      r.put(x, y, border ? dark : c);
    }
  const assets::LabelLayout label = assets::labelLayout(p);
  if (label.scale == 0) return r;
  // An outline's label stands over the hollow middle, so it takes a darker tone of the frame's own
  // colour. Other shapes get near-black ink on bright colours and white on the rest: 0xFFE000FF
  // has luminance of about 208 and gets the dark ink.
  std::uint32_t ink =
      p.shape == "outline" ? scaled(p.rgba, 0.4) : (luminance(p.rgba) > 140 ? 0x202020ffu : 0xffffffffu);
  // Only the alpha byte changes, to 112 of 255, so blend lets about 56 percent of an opaque
  // backdrop through.
  if (label.faint) ink = (ink & 0xffffff00u) | 0x70u;
  drawText(r, p.label, label.centreX, label.centreY, label.scale, ink);
  return r;
}

}  // namespace aerostat::assetgen
