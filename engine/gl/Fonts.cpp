/*
 * Turns text into coverage bitmaps with FreeType. Fonts owns the library and keeps faces by path
 * and size, and a face keeps the glyphs it has rendered. Measuring and drawing take advances and
 * kerning from the same glyphs, so lines are broken by the widths they are drawn with. Drawing
 * first places the glyphs and collects their bounds, then fills a bitmap of that size.
 */
#include "engine/gl/Fonts.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace ae::gl {

struct Fonts::Library {
    FT_Library ft = nullptr;
};

struct FontFace::FaceHandle {
    FT_Face face = nullptr;
};

Fonts::Fonts() : library_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library_->ft) != 0) {
        library_->ft = nullptr;
        logLine("fonts: FreeType does not start; labels draw nothing");
    }
}

Fonts::~Fonts() {
    // Faces go before the library: FT_Done_FreeType frees the faces still open, and their own
    // destructors would then free them again.
    faces_.clear();
    if (library_->ft) FT_Done_FreeType(library_->ft);
}

FontFace* Fonts::face(const std::string& path, float pixels) {
    // The size is kept in 1/64 pixel, FreeType's unit: 12.5 pixels become 800. Sizes that round to
    // the same number share a face, and 1 is the least.
    const long size = std::max(1L, std::lround(pixels * 64.0f));
    const auto key = std::make_pair(path, size);
    // A hit may hold null, for a file that failed before; it is returned without another try.
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    std::unique_ptr<FontFace> f(new FontFace());
    f->face_ = std::make_unique<FontFace::FaceHandle>();
    FT_Face& face = f->face_->face;
    bool ok = library_->ft && !path.empty() && FT_New_Face(library_->ft, path.c_str(), 0, &face) == 0;
    // At 72 dots per inch a point is a pixel, so the size passes through unchanged; a width of 0
    // means the same as the height.
    if (ok && FT_Set_Char_Size(face, 0, size, 72, 72) != 0) ok = false;
    if (!ok) {
        // Set here when the file opened but the size was refused.
        if (face) FT_Done_Face(face);
        face = nullptr;
        // Remembered as unreadable, so it is reported once.
        if (!path.empty()) logLine("fonts: cannot read " + path);
        faces_[key] = nullptr;
        return nullptr;
    }
    f->lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
    f->ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    return (faces_[key] = std::move(f)).get();
}

FontFace::~FontFace() {
    if (face_ && face_->face) FT_Done_Face(face_->face);
}

// The reference stays good while more glyphs are added, because map entries do not move; draw
// relies on this when it keeps pointers. A glyph that fails to load is stored too, with no advance
// and no pixels.
const FontFace::Glyph& FontFace::glyph(char32_t c) {
    if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
    Glyph g;
    FT_Face face = face_->face;
    g.index = FT_Get_Char_Index(face, c);
    if (FT_Load_Glyph(face, g.index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        // The unhinted advance scales with the size exactly, so a line breaks at the same word
        // whatever the output's resolution.
        g.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
        const FT_Bitmap& b = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        // A bitmap in another format leaves width and rows at 0, so the glyph moves the pen but
        // draws nothing.
        if (b.pixel_mode == FT_PIXEL_MODE_GRAY) {
            g.width = static_cast<int>(b.width);
            g.rows = static_cast<int>(b.rows);
            g.pixels.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
            // Copied row by row, since FreeType's rows may be padded to the pitch while pixels
            // holds them packed.
            for (int y = 0; y < g.rows; ++y)
                std::copy_n(b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch, g.width,
                            g.pixels.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
        }
    }
    return glyphs_.emplace(c, std::move(g)).first->second;
}

float FontFace::kerning(unsigned left, unsigned right) const {
    FT_Face face = face_->face;
    // Index 0 is both the start of a line, with no glyph before, and a character the font lacks;
    // neither is kerned.
    if (!FT_HAS_KERNING(face) || left == 0 || right == 0) return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(face, left, right, FT_KERNING_UNFITTED, &k) != 0) return 0;
    return static_cast<float>(k.x) / 64.0f;
}

float FontFace::measure(std::string_view text) {
    float w = 0;
    unsigned prev = 0;
    for (char32_t c : decodeUtf8(text)) {
        const Glyph& g = glyph(c);
        w += kerning(prev, g.index) + g.advance;
        prev = g.index;
    }
    return w;
}

TextBitmap FontFace::draw(std::string_view text, float wrapWidth, TextAlign align) {
    TextBitmap out;
    out.lines = breakIntoLines(text, wrapWidth, [this](std::string_view run) { return measure(run); });
    for (const TextLine& l : out.lines) out.layoutWidth = std::max(out.layoutWidth, l.width);
    out.layoutHeight = lineHeight_ * static_cast<float>(out.lines.size());

    // Glyphs placed in the block (x right, y down from its top-left), then the ink's bounds.
    struct Placed {
        const Glyph* glyph;
        int x, y;
    };
    std::vector<Placed> placed;
    // The bounds start as the whole block and only grow, so the bitmap covers the layout even
    // where there is no ink, and the origin is never positive.
    int minX = 0, minY = 0;
    int maxX = static_cast<int>(std::ceil(out.layoutWidth)), maxY = static_cast<int>(std::ceil(out.layoutHeight));
    // The part of a line's spare width that goes to its left: a centred line of 60 in a block of
    // 100 starts at 20.
    const float share = align == TextAlign::Left ? 0.0f : align == TextAlign::Right ? 1.0f : 0.5f;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        const TextLine& line = out.lines[i];
        float pen = (out.layoutWidth - line.width) * share;
        const int baseline = static_cast<int>(std::lround(ascender_ + lineHeight_ * static_cast<float>(i)));
        unsigned prev = 0;
        for (char32_t c : decodeUtf8(line.text)) {
            const Glyph& g = glyph(c);
            pen += kerning(prev, g.index);
            prev = g.index;
            if (g.width > 0 && g.rows > 0) {
                // Only the drawn position is rounded; the pen keeps its fraction, so rounding does
                // not add up along a line. The glyph's top counts upwards from the baseline: with
                // a baseline of 20 and a top of 15 it starts at row 5.
                const Placed p{&g, static_cast<int>(std::lround(pen)) + g.left, baseline - g.top};
                placed.push_back(p);
                minX = std::min(minX, p.x);
                minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x + g.width);
                maxY = std::max(maxY, p.y + g.rows);
            }
            pen += g.advance;
        }
    }
    out.originX = minX;
    out.originY = minY;
    out.width = maxX - minX;
    out.height = maxY - minY;
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    for (const Placed& p : placed) {
        for (int y = 0; y < p.glyph->rows; ++y) {
            std::uint8_t* row = out.coverage.data() + static_cast<std::size_t>(p.y - minY + y) * out.width +
                                static_cast<std::size_t>(p.x - minX);
            const std::uint8_t* src = p.glyph->pixels.data() + static_cast<std::size_t>(y) * p.glyph->width;
            // Where glyphs overlap the stronger coverage wins: 200 over 100 stays 200, while a sum
            // could pass 255 and wrap.
            for (int x = 0; x < p.glyph->width; ++x) row[x] = std::max(row[x], src[x]);
        }
    }
    return out;
}

} // namespace ae::gl
