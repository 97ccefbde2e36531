#include "tools/headless/AssetFiles.h"

#include "engine/render/Image.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace aerostat::headless {
namespace {

// FreeType's own words for its error codes, from its list of them.
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
const struct {
    int code;
    const char* text;
} kFreeTypeErrors[] =
#include FT_ERRORS_H

std::string freeTypeError(FT_Error e) {
    for (const auto& known : kFreeTypeErrors)
        if (known.text && known.code == e) return known.text;
    return "FreeType error " + std::to_string(e);
}

// Each kind's reader would say something less plain of a file that is not there or empty.
bool present(const std::string& path, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) why = "no such file";
    else if (std::filesystem::file_size(path, ec) == 0) why = "the file is empty";
    return why.empty();
}

// libsndfile's words, without their closing full stop.
std::string soundError(SNDFILE* file) {
    std::string text = sf_strerror(file);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

} // namespace

bool fontLoads(const std::string& path, std::string& why) {
    if (!present(path, why)) return false;
    FT_Library library = nullptr;
    if (FT_Error e = FT_Init_FreeType(&library)) {
        why = freeTypeError(e);
        return false;
    }
    FT_Face face = nullptr;
    const FT_Error e = FT_New_Face(library, path.c_str(), 0, &face);
    if (e) why = freeTypeError(e);
    else FT_Done_Face(face);
    FT_Done_FreeType(library);
    return e == 0;
}

bool soundLoads(const std::string& path, std::string& why) {
    if (!present(path, why)) return false;
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_READ, &info), &sf_close);
    if (!file) {
        why = soundError(nullptr);
        return false;
    }
    // Decoded to its end: a file that opens can still break off.
    std::vector<float> block(4096 * static_cast<std::size_t>(std::max(info.channels, 1)));
    sf_count_t frames = 0;
    for (sf_count_t got; (got = sf_readf_float(file.get(), block.data(), 4096)) > 0;) frames += got;
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        why = soundError(file.get());
        return false;
    }
    if (frames == 0) {
        why = "no sound in it";
        return false;
    }
    return true;
}

bool pngDecodes(const std::string& path, std::string& why) {
    if (!present(path, why)) return false;
    ae::Image image;
    return ae::readPng(path, image, &why);
}

} // namespace aerostat::headless
