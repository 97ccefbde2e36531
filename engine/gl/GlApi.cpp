/*
 * Fills the table of GL function pointers by name and copies the bound framebuffer into an Image.
 * readFramebuffer calls straight through that table, so load has to find those calls first.
 */
#include "engine/gl/GlApi.h"

#include <algorithm>

namespace ae::gl {

bool GlApi::load(const Loader& loader, std::string* missing) {
    bool complete = true;
// The lookup goes on after a miss, so the later pointers are still filled; clearing complete once
// keeps the first missing name from being overwritten.
#define AE_GL_LOAD(name)                                                                  \
    name = reinterpret_cast<decltype(name)>(loader("gl" #name));                          \
    if (!name && complete) {                                                              \
        complete = false;                                                                 \
        if (missing) *missing = "gl" #name;                                               \
    }
    AE_GL_FUNCTIONS(AE_GL_LOAD)
#undef AE_GL_LOAD
    return complete;
}

Image readFramebuffer(const GlApi& gl, int width, int height) {
    Image out(width, height);
    std::vector<std::uint8_t> rows(out.rgba.size());
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's rows start at the bottom.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // With a height of 3, output row 0 is copied from GL's row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * stride),
                    stride, out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride));
    return out;
}

} // namespace ae::gl
