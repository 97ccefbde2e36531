#pragma once
// UTF-8 text read a code point at a time.  A byte that starts no valid sequence (a stray or cut
// short one, an overlong form, a surrogate, past U+10FFFF) reads as U+FFFD and only that byte is
// passed over, so the rest of the text still reads.
#include <string>
#include <string_view>

namespace ae {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point at s[i]; i moves past it.
char32_t nextCodePoint(std::string_view s, std::size_t& i);
std::u32string decodeUtf8(std::string_view s);

} // namespace ae
