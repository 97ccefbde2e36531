#pragma once
// TrueType text through FreeType: faces by file and size, and a text laid out in lines of whole
// words (see TextLayout.h) drawn into a coverage bitmap.
#include "engine/gl/TextLayout.h"
#include "engine/widgets/Label.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ae::gl {

// A text drawn white on nothing: one coverage byte a pixel, rows from the top.  The lines are laid
// out in a block `layoutWidth` x `layoutHeight` pixels; the bitmap may reach past the block where
// glyphs overhang it, and its top-left corner lies at (originX, originY) from the block's.
struct TextBitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
    float layoutWidth = 0, layoutHeight = 0;
    int originX = 0, originY = 0;
    std::vector<TextLine> lines;
};

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Advance width of a run of text in pixels, kerning included.
    float measure(std::string_view text);
    float lineHeight() const { return lineHeight_; }
    float ascender() const { return ascender_; }
    // Lines broken at `wrapWidth` pixels (0: at newlines only), each aligned in the block.
    TextBitmap draw(std::string_view text, float wrapWidth, TextAlign align);

private:
    friend class Fonts;
    struct Glyph {
        unsigned index = 0;
        float advance = 0;
        int left = 0, top = 0, width = 0, rows = 0;
        std::vector<std::uint8_t> pixels;
    };
    FontFace() = default;
    const Glyph& glyph(char32_t c);
    float kerning(unsigned left, unsigned right) const;

    struct FaceHandle;
    std::unique_ptr<FaceHandle> face_;
    float lineHeight_ = 0, ascender_ = 0;
    std::map<char32_t, Glyph> glyphs_;
};

class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    // The face of a font file at a size in pixels (to 1/64); null, logged once, when the file
    // cannot be read.
    FontFace* face(const std::string& path, float pixels);

private:
    struct Library;
    std::unique_ptr<Library> library_;
    std::map<std::pair<std::string, long>, std::unique_ptr<FontFace>> faces_;
};

} // namespace ae::gl
