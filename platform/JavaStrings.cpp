/*
 * Converts between UTF-8 and UTF-16 by way of single code points. fromJava copies the units out of
 * the VM and hands them to toUtf8; toJava runs toUtf16 and builds a Java string from the result.
 * Nothing is kept between calls.
 */
#include "platform/JavaStrings.h"

#include "engine/base/Utf8.h"

namespace native {
namespace {

// The lead byte tells the length and each later byte carries six bits: U+20AC takes the three-byte
// branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool highSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool lowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

std::u16string toUtf16(const std::string& utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    // No step in the loop header: nextCodePoint moves i past the bytes it read.
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = ae::nextCodePoint(utf8, i);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // U+1F600 leaves 0xF600 after the subtraction: the upper ten bits give D83D, the lower
            // ten DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string toUtf8(const std::u16string& utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        // The bounds test comes before the look at the next unit, so a high surrogate at the very
        // end falls through to the replacement branch.
        if (highSurrogate(u) && i + 1 < utf16.size() && lowSurrogate(utf16[i + 1])) {
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            // The low half is already used; without this step it would also come out as a
            // replacement character.
            ++i;
        } else if (highSurrogate(u) || lowSurrogate(u)) {
            appendUtf8(out, ae::kReplacementCharacter);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::string fromJava(JNIEnv* env, jstring s) {
    if (!env || !s) return {};
    const jsize n = env->GetStringLength(s);
    std::u16string units(static_cast<std::size_t>(n), u'\0');
    // The casts between jchar and char16_t pointers, here and in toJava, rely on this.
    static_assert(sizeof(jchar) == sizeof(char16_t));
    if (n > 0) env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(units.data()));
    return toUtf8(units);
}

jstring toJava(JNIEnv* env, const std::string& s) {
    const std::u16string units = toUtf16(s);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

} // namespace native
