#pragma once
// Breaks a text into lines of whole words: a line ends at a newline or before the word that would
// make it wider than the box; a word is never split, so a word wider than the box has a line of
// its own and stands out of it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ae::gl {

struct TextLine {
    std::string text;
    float width = 0; // as `measure` gave it
};

// `measure` gives the width of a run of text; `maxWidth` <= 0 breaks only at newlines.  Spaces
// inside a line are kept as written; those where a line breaks are dropped.
std::vector<TextLine> breakIntoLines(std::string_view text, float maxWidth,
                                     const std::function<float(std::string_view)>& measure);

} // namespace ae::gl
