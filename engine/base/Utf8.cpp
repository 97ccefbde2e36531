/*
 * Decodes UTF-8 by letting the lead byte choose the sequence length and the smallest value it may
 * encode.
 */
#include "engine/base/Utf8.h"

namespace ae {

// Reads s[i] unchecked, so i must be below s.size().
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t c = 0, least = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
        ++i;
        return kReplacementCharacter;
    }
    // With i = 3 and extra = 2 the last byte needed is s[5], so a size of 5 is too short.
    if (i + static_cast<std::size_t>(extra) >= s.size()) { // cut short
        ++i;
        return kReplacementCharacter;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacementCharacter;
        }
        // E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
        c = (c << 6) | (b & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacementCharacter;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    // No byte yields more than one code point, so this is enough room.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out.push_back(nextCodePoint(s, i));
    return out;
}

} // namespace ae
