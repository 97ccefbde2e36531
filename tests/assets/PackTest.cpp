// The generated pack holds exactly what the manifest promises, in the form the engine reads.
#include <gtest/gtest.h>
#include <png.h>

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "assets/AssetList.h"

namespace fs = std::filesystem;
using aerostat::assets::AssetList;

namespace {

// The environment variable wins over the path compiled in, so one test binary can check packs in
// different places. A variable that is set but empty still counts as set and gives an empty path.
fs::path packDir() {
  const char* dir = std::getenv("AEROSTAT_ASSETS");
  return dir ? fs::path(dir) : fs::path(AEROSTAT_DEFAULT_PACK);
}

// Loaded on the first call and kept until the process ends, so the tests share one list and their
// loops can hold references into it.
const AssetList& manifest() {
  static const AssetList list = AssetList::load(AEROSTAT_ASSET_MANIFEST);
  return list;
}

// The -1 defaults mean that no size could be read. No picture has such a size, so a comparison
// with the expected one fails without a separate error flag.
struct Size {
  int w = -1;
  int h = -1;
};

// Reads the PNG header only and decodes no pixels. A file that is missing, shorter than eight
// bytes or without the PNG signature gives -1 x -1.
Size pngSize(const fs::path& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return {};
  png_byte magic[8];
  if (std::fread(magic, 1, 8, file.get()) != 8 || png_sig_cmp(magic, 0, 8) != 0) return {};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Size size;
  // No error handler was passed in, so libpng reports a broken header by jumping back here with a
  // nonzero value. The size then stays at -1 and the cleanup below still runs.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file.get());
    // The fread above has already consumed the signature; without this call libpng would look for
    // it in the bytes that follow and give up.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    size = {static_cast<int>(png_get_image_width(png, info)), static_cast<int>(png_get_image_height(png, info))};
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return size;
}

// "{{x,y},{w,h}}" or "{w,h}" into numbers; false when malformed.
bool numbers(const std::string& text, std::vector<int>& out) {
  // No spaces are accepted, and only the position may be negative: "{{48,0},{40,20}}" gives 48, 0,
  // 40, 20.
  static const std::regex rect(R"(\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\})");
  static const std::regex pair(R"(\{(-?\d+),(-?\d+)\})");
  std::smatch m;
  out.clear();
  // The whole text has to match, so trailing characters make it malformed. On false the output is
  // left empty, which is why callers assert the result before they index it.
  if (std::regex_match(text, m, rect) || std::regex_match(text, m, pair)) {
    // Group 0 is the whole match, so the numbers start at 1.
    for (size_t i = 1; i < m.size(); ++i) out.push_back(std::stoi(m[i]));
    return true;
  }
  return false;
}

// A plist dict as key -> value node.
std::map<std::string, pugi::xml_node> entries(pugi::xml_node dict) {
  std::map<std::string, pugi::xml_node> out;
  // In a plist dict each value is the sibling right after its key. When a key occurs twice the
  // last value wins. The nodes are handles into the parsed document, which must outlive the map.
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
    out[key.text().as_string()] = key.next_sibling();
  return out;
}

TEST(AssetPack, ManifestIsNotEmpty) {
  EXPECT_FALSE(manifest().sheets().empty());
  EXPECT_FALSE(manifest().sounds().empty());
  EXPECT_EQ(manifest().fonts().size(), 2u);
}

TEST(AssetPack, EverySheetParsesAndItsFramesLieOnItsPage) {
  for (const auto& sheet : manifest().sheets()) {
    SCOPED_TRACE(sheet.name);
    pugi::xml_document doc;
    auto parsed = doc.load_file((packDir() / sheet.name).c_str());
    // A failed ASSERT ends the whole test, so later sheets are not looked at; a failed EXPECT lets
    // the loop go on.
    ASSERT_TRUE(parsed) << parsed.description();
    pugi::xml_node root = doc.child("plist").child("dict");
    ASSERT_TRUE(root);
    auto top = entries(root);
    // Checked with count because operator[] would add the absent key with a null node.
    ASSERT_TRUE(top.count("frames") && top.count("metadata"));

    auto meta = entries(top["metadata"]);
    // The element's name is the plist type. The number alone would also be read from a string
    // element holding "2". An absent key gives a null node with an empty name, so it fails here
    // too.
    EXPECT_EQ(std::string(meta["format"].name()), "integer");
    EXPECT_EQ(meta["format"].text().as_int(), 2);
    EXPECT_EQ(std::string(meta["textureFileName"].text().as_string()), sheet.pageName());
    std::vector<int> pageSize;
    ASSERT_TRUE(numbers(meta["size"].text().as_string(), pageSize));
    Size page = pngSize(packDir() / sheet.pageName());
    // Has to stop the test: an unreadable page has size -1, and the bounds checks on the frames
    // would mean nothing.
    ASSERT_EQ(page.w, pageSize[0]) << "page picture missing or of another size";
    ASSERT_EQ(page.h, pageSize[1]);
    EXPECT_LE(page.w, 4096);
    EXPECT_LE(page.h, 4096);

    auto frames = entries(top["frames"]);
    // This set catches frames the manifest does not know, and the count check in the loop below
    // catches those the plist lacks. Together they make the two lists of names equal.
    std::set<std::string> expected;
    for (const auto& f : sheet.frames) expected.insert(f.name);
    for (const auto& [name, node] : frames) EXPECT_TRUE(expected.count(name)) << name << " is not in the manifest";
    std::vector<std::vector<int>> rects;
    for (const auto& f : sheet.frames) {
      SCOPED_TRACE(f.name);
      ASSERT_TRUE(frames.count(f.name)) << "missing from the plist";
      auto fields = entries(frames[f.name]);
      std::vector<int> r, offset, colour, source;
      ASSERT_TRUE(numbers(fields["frame"].text().as_string(), r));
      ASSERT_TRUE(numbers(fields["offset"].text().as_string(), offset));
      ASSERT_TRUE(numbers(fields["sourceColorRect"].text().as_string(), colour));
      ASSERT_TRUE(numbers(fields["sourceSize"].text().as_string(), source));
      // A plist boolean is an empty element, so its value is the element's name and not its text.
      EXPECT_TRUE(std::string(fields["rotated"].name()) == "false" || std::string(fields["rotated"].name()) == "true");
      EXPECT_EQ(r[2], f.width);
      EXPECT_EQ(r[3], f.height);
      // These three checks demand untrimmed frames: the source is as large as the frame, the
      // coloured part covers all of it from 0,0, and the offset is zero.
      EXPECT_EQ(source, (std::vector<int>{f.width, f.height}));
      EXPECT_EQ(colour, (std::vector<int>{0, 0, f.width, f.height}));
      EXPECT_EQ(offset, (std::vector<int>{0, 0}));
      EXPECT_GE(r[0], 0);
      EXPECT_GE(r[1], 0);
      // Touching the page's edge is allowed: x 4056 with width 40 ends at 4096 and fits a page
      // 4096 wide.
      EXPECT_LE(r[0] + r[2], page.w);
      EXPECT_LE(r[1] + r[3], page.h);
      // A failed ASSERT leaves the test before this line, so rects stays in step with sheet.frames
      // and the overlap message below can use the same index for both.
      rects.push_back(r);
    }
    // Starting b after a compares each pair once and no frame with itself.
    for (size_t a = 0; a < rects.size(); ++a)
      for (size_t b = a + 1; b < rects.size(); ++b) {
        // Two frames are apart when one ends at or before the start of the other on either axis.
        // Neighbours may share an edge: 0 + 40 <= 40 counts as apart.
        bool apart = rects[a][0] + rects[a][2] <= rects[b][0] || rects[b][0] + rects[b][2] <= rects[a][0] ||
                     rects[a][1] + rects[a][3] <= rects[b][1] || rects[b][1] + rects[b][3] <= rects[a][1];
        EXPECT_TRUE(apart) << sheet.frames[a].name << " overlaps " << sheet.frames[b].name;
      }
  }
}

TEST(AssetPack, EveryImageExistsAtItsSize) {
  for (const auto& image : manifest().images()) {
    // A missing or broken picture comes back as -1 x -1, fails both checks under its name, and the
    // loop goes on to the next one.
    Size size = pngSize(packDir() / image.name);
    EXPECT_EQ(size.w, image.width) << image.name;
    EXPECT_EQ(size.h, image.height) << image.name;
  }
}

TEST(AssetPack, EverySoundIsWaveDataOfItsLength) {
  for (const auto& sound : manifest().sounds()) {
    SCOPED_TRACE(sound.name);
    std::ifstream in(packDir() / sound.name, std::ios::binary);
    ASSERT_TRUE(in) << "missing";
    char header[44] = {};
    in.read(header, 44);
    ASSERT_EQ(in.gcount(), 44);
    EXPECT_EQ(std::string(header, 4), "RIFF");
    EXPECT_EQ(std::string(header + 8, 8), "WAVEfmt ");
    // Finding "data" at offset 36 means that no other chunk stands between the format and the
    // samples, so the length is in bytes 40 to 43.
    EXPECT_EQ(std::string(header + 36, 4), "data");
    // The length is little-endian. Each byte goes through unsigned char first, or one above 127
    // could be sign-extended and spoil the higher bits. The bytes 44 AC 00 00 (hex) give 44100.
    auto bytes = static_cast<std::uint32_t>(static_cast<unsigned char>(header[40])) |
                 static_cast<std::uint32_t>(static_cast<unsigned char>(header[41])) << 8 |
                 static_cast<std::uint32_t>(static_cast<unsigned char>(header[42])) << 16 |
                 static_cast<std::uint32_t>(static_cast<unsigned char>(header[43])) << 24;
    // Two bytes per sample at 22050 samples a second, so 44100 bytes last 1.0 s.
    double seconds = bytes / 2.0 / 22050.0;
    EXPECT_NEAR(seconds, sound.seconds, 0.01);
    // The file must end where the data ends: nothing may follow the samples, and a truncated file
    // fails.
    EXPECT_EQ(fs::file_size(packDir() / sound.name), 44 + bytes);
  }
}

TEST(AssetPack, EveryFontIsATrueTypeFile) {
  for (const auto& font : manifest().fonts()) {
    std::ifstream in(packDir() / font.name, std::ios::binary);
    ASSERT_TRUE(in) << font.name;
    unsigned char magic[4] = {};
    in.read(reinterpret_cast<char*>(magic), 4);
    // Either the version bytes 0, 1, 0, 0 or the tag "true" is accepted. An empty file leaves the
    // array zeroed and fails, because the second byte must be 1.
    bool trueType = (magic[0] == 0 && magic[1] == 1 && magic[2] == 0 && magic[3] == 0) ||
                    std::string(reinterpret_cast<char*>(magic), 4) == "true";
    EXPECT_TRUE(trueType) << font.name;
  }
}

}  // namespace
