#pragma once
// A map keyed by text that is looked up by any text (a literal, a view) without making a string
// of it; the hash is the strings' own.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ae {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class Value> using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

} // namespace ae
