#pragma once
// A picture in memory, 8-bit RGBA rows from the top, and PNG files: the size from the header
// alone, the whole picture read into one, and one written out.
#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ae {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4, straight (not premultiplied) alpha

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* at(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* at(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// Each false with the reason when the file is not a readable PNG.  The size stops after the
// header: no pixels are decoded.
bool readPngSize(const std::string& path, Size& size, std::string& error);
bool readPng(const std::string& path, Image& out, std::string* error = nullptr);
// The alpha channel is kept unless `opaque` drops it (screenshots).
bool writePng(const std::string& path, const Image& image, bool opaque = false, std::string* error = nullptr);

} // namespace ae
