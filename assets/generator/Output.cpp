/*
 * Produces the pack's content: PNG files through libpng, property-list text for sprite sheets, and
 * WAV sounds. For a sheet, pack() places the frames on a page and plistText() writes that layout
 * out. A page's entries point into sheet.frames, so the sheet must stay alive and unchanged while
 * the page is in use. Sounds are built completely in memory before their file is opened.
 */
#include "assets/generator/Output.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace aerostat::assetgen {

void writePng(const std::string& path, const Raster& picture) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // info is also null when png is, so one test covers both allocations.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng: out of memory for " + path);
  }
  // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
  // Create no object with a destructor between here and png_write_end, as the jump would skip it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed on " + path);
  }
  png_init_io(png, file.get());
  // Flat placeholder colours compress well even at a low level, and the pack must build in seconds.
  png_set_compression_level(png, 3);
  png_set_filter(png, 0, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are tightly packed at 4 bytes a pixel: in a picture 10 wide, row 3 starts at byte 120.
  for (int y = 0; y < picture.height; ++y)
    png_write_row(png, &picture.rgba[static_cast<size_t>(y) * picture.width * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Flushing here makes a late write error visible; the result of the fclose in the deleter is
  // lost.
  if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path);
}

namespace {

constexpr int kGap = 2;

// Packs into rows of the given width; returns the height used, or -1 when a frame is wider.
int shelves(const std::vector<const assets::Picture*>& order, int width, std::vector<Placed>& out) {
  out.clear();
  // At width 100, frames of 60x40, 30x30 and 50x20 land at (0,0), (62,0) and (0,42): the third
  // would end at 144, so it starts a row at 40 + 2. The height returned is 62.
  int x = 0, y = 0, row = 0;
  for (const auto* f : order) {
    if (f->width > width) return -1;
    if (x + f->width > width) {
      y += row + kGap;
      x = 0;
      row = 0;
    }
    out.push_back({f, x, y});
    x += f->width + kGap;
    row = std::max(row, f->height);
  }
  return y + row;
}

std::string rect(int x, int y, int w, int h) {
  return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
         std::to_string(h) + "}}";
}

std::string xmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

}  // namespace

Page pack(const assets::Sheet& sheet) {
  std::vector<const assets::Picture*> order;
  long area = 0;
  int widest = 1;
  for (const auto& f : sheet.frames) {
    order.push_back(&f);
    area += static_cast<long>(f.width + kGap) * (f.height + kGap);
    widest = std::max(widest, f.width);
  }
  // Tallest first keeps frames of similar height in one row. The stable sort leaves equal heights
  // in manifest order, so the layout is repeatable.
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->height > b->height; });
  // Try a few page widths around the square root of the area; keep the smallest page.
  Page best;
  long bestArea = -1;
  std::vector<Placed> placed;
  int guess = static_cast<int>(std::sqrt(static_cast<double>(area)));
  for (double f : {0.8, 1.0, 1.2, 1.5, 2.0, 3.0}) {
    // An area of 10000 gives a guess of 100 and tries widths from 80 to 300, within the limits of
    // the widest frame and kMaxPage.
    int width = std::clamp(static_cast<int>(guess * f), widest, kMaxPage);
    int height = shelves(order, width, placed);
    if (height < 0 || height > kMaxPage) continue;
    if (bestArea < 0 || static_cast<long>(width) * height < bestArea) {
      bestArea = static_cast<long>(width) * height;
      best.width = width;
      // An empty sheet has height 0, but a PNG needs at least one row.
      best.height = std::max(1, height);
      best.frames = placed;
    }
  }
  // All the tried widths were too tall, so the widest page allowed is the last chance.
  if (bestArea < 0) {
    int height = shelves(order, kMaxPage, placed);
    if (height < 0 || height > kMaxPage) throw std::runtime_error(sheet.name + ": frames do not fit one page");
    best.width = kMaxPage;
    best.height = std::max(1, height);
    best.frames = placed;
  }
  // Back to the sheet's own order, so the property list reads like the manifest.
  std::stable_sort(best.frames.begin(), best.frames.end(), [&](const Placed& a, const Placed& b) {
    // All the pointers lead into one array, so their distance from its start is the manifest
    // position.
    return a.frame - sheet.frames.data() < b.frame - sheet.frames.data();
  });
  return best;
}

std::string plistText(const assets::Sheet& sheet, const Page& page) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const auto& p : page.frames) {
    const auto& f = *p.frame;
    std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
    s += "    <key>" + xmlEscape(f.name) + "</key>\n    <dict>\n";
    s += "      <key>frame</key><string>" + rect(p.x, p.y, f.width, f.height) + "</string>\n";
    // Frames are placed whole and upright, so the offset is zero and the source fields repeat the
    // frame's own size.
    s += "      <key>offset</key><string>{0,0}</string>\n";
    s += "      <key>rotated</key><false/>\n";
    s += "      <key>sourceColorRect</key><string>" + rect(0, 0, f.width, f.height) + "</string>\n";
    s += "      <key>sourceSize</key><string>" + size + "</string>\n";
    s += "    </dict>\n";
  }
  s += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
  s += "    <key>format</key><integer>2</integer>\n";
  s += "    <key>textureFileName</key><string>" + xmlEscape(sheet.pageName()) + "</string>\n";
  s += "    <key>size</key><string>{" + std::to_string(page.width) + "," + std::to_string(page.height) +
       "}</string>\n";
  s += "  </dict>\n</dict>\n</plist>\n";
  return s;
}

namespace {

constexpr int kRate = 22050;

// Writes the low byte first, as WAV requires, whatever the machine's own byte order.
void put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

double wave(const std::string& kind, double phase, std::uint32_t& noise) {
  // phase counts cycles, not radians: 3.25 is a quarter of the way through a wave.
  double frac = phase - std::floor(phase);
  if (kind == "square") return frac < 0.5 ? 0.6 : -0.6;
  if (kind == "saw") return 2.0 * frac - 1.0;
  if (kind == "noise") {
    // Wraps modulo 2^32 by design. The caller keeps the state and starts it from a fixed value, so
    // the same sound comes out on each run. The upper 24 bits are scaled to -1 up to just below 1.
    noise = noise * 1664525u + 1013904223u;
    return static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
  }
  return std::sin(2.0 * std::numbers::pi * phase);
}

// A short tune for the background tracks: an arpeggio of a major chord on the root, with a bass.
double tune(double t, double hz) {
  static constexpr double kSteps[] = {1.0, 1.25, 1.5, 2.0, 1.5, 1.25, 1.0, 0.75};
  const double beat = 0.25;
  // At t = 0.6 this is step 2, 0.1 s into the note, at 1.5 times hz. The eight steps repeat every
  // 2 s.
  int step = static_cast<int>(t / beat);
  double in = t - step * beat;
  double note = hz * kSteps[step % 8];
  double env = std::exp(-in * 6.0);
  double bass = 0.35 * std::sin(2.0 * std::numbers::pi * hz * 0.5 * t);
  return 0.55 * env * std::sin(2.0 * std::numbers::pi * note * t) + bass;
}

}  // namespace

void writeSound(const std::string& path, const assets::Sound& s) {
  const int count = static_cast<int>(s.seconds * kRate);
  std::string data;
  data.reserve(static_cast<size_t>(count) * 2);
  std::uint32_t noise = 0x12345u;
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kRate;
    double value;
    if (s.music) {
      // Fade in and out so a looping track does not click.
      double edge = std::min({1.0, t / 0.05, (s.seconds - t) / 0.05});
      value = tune(t, s.hz) * edge;
    } else {
      double hz = s.hz;
      std::string kind = s.wave;
      // A drop glides down to 0.3 times its pitch and a rise up to 2.5 times; kind then becomes a
      // shape wave() knows.
      if (kind == "drop") hz = s.hz * (1.0 - 0.7 * t / s.seconds), kind = "square";
      if (kind == "rise") hz = s.hz * (1.0 + 1.5 * t / s.seconds), kind = "sine";
      // The phase is summed sample by sample because hz may change on the way; hz * t would bend
      // the pitch wrongly.
      phase += hz / kRate;
      // Rises over 5 ms to avoid a click, then fades out. t stays below s.seconds, so pow never
      // gets a negative base.
      double env = std::min(1.0, t / 0.005) * std::pow(1.0 - t / s.seconds, 1.5);
      value = wave(kind, phase, noise) * env;
    }
    // The clamp comes before the cast, so the value fits 16 bits; the peak is 22936.
    auto sample = static_cast<std::int16_t>(std::clamp(value, -1.0, 1.0) * 0.7 * 32767.0);
    put16(data, static_cast<std::uint16_t>(sample));
  }
  std::string out = "RIFF";
  // The 36 counts the header bytes after this field: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's head.
  put32(out, static_cast<std::uint32_t>(36 + data.size()));
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  // Bytes per second, followed by bytes per sample and bits per sample; all three must change
  // together with the sample format.
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, static_cast<std::uint32_t>(data.size()));
  out += data;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file || std::fwrite(out.data(), 1, out.size(), file.get()) != out.size() || std::fflush(file.get()) != 0)
    throw std::runtime_error("cannot write " + path);
}

}  // namespace aerostat::assetgen
