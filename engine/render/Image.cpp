/*
 * Reads and writes PNG files through libpng's simplified API, whose png_image structure carries
 * the size, the format and the error text from call to call. Both readers open the file through
 * one helper; the size reader stops there, while the full reader decodes into a fresh picture and
 * hands it over only on success.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <cstring>

namespace ae {
namespace {

// libpng's simplified reader, its header read; false with the reason (and nothing left to free)
// when the file is not a PNG.
bool beginRead(const std::string& path, png_image& image, std::string* error) {
    // libpng needs the structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str())) return true;
    if (error) *error = image.message[0] ? image.message : "not a PNG file";
    png_image_free(&image);
    return false;
}

} // namespace

bool readPngSize(const std::string& path, Size& size, std::string& error) {
    png_image image;
    if (!beginRead(path, image, &error)) return false;
    size = Size(static_cast<float>(image.width), static_cast<float>(image.height));
    // With no finishing read to do so, the reader's state must be freed here.
    png_image_free(&image);
    return true;
}

bool readPng(const std::string& path, Image& out, std::string* error) {
    png_image image;
    if (!beginRead(path, image, error)) return false;
    // Asking for RGBA makes libpng convert gray or palette files to the four bytes a pixel the
    // buffer holds.
    image.format = PNG_FORMAT_RGBA;
    Image read(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, read.rgba.data(), 0, nullptr)) {
        if (error) *error = image.message[0] ? image.message : "not a PNG file";
        png_image_free(&image);
        return false;
    }
    out = std::move(read);
    return true;
}

bool writePng(const std::string& path, const Image& picture, bool opaque, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    std::vector<std::uint8_t> rgb;
    const void* rows = picture.rgba.data();
    image.format = PNG_FORMAT_RGBA;
    if (opaque) {
        image.format = PNG_FORMAT_RGB;
        // Three of every four bytes are kept: a 2 x 1 picture's 8 bytes become 6.
        rgb.reserve(picture.rgba.size() / 4 * 3);
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
            rgb.insert(rgb.end(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                       picture.rgba.begin() + static_cast<std::ptrdiff_t>(i) + 3);
        rows = rgb.data();
    }
    if (!png_image_write_to_file(&image, path.c_str(), 0, rows, 0, nullptr)) {
        if (error) *error = image.message[0] ? image.message : "cannot write the file";
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace ae
