/*
 * Cuts the text at newlines, then fills each paragraph greedily: a line takes its first word
 * whatever the width, then one more word at a time while the run still fits. Each candidate is
 * measured whole from the line's start, not summed from its words, so the stored width belongs to
 * exactly the stored text.
 */
#include "engine/gl/TextLayout.h"

#include <algorithm>

namespace ae::gl {
namespace {

void breakParagraph(std::string_view p, float maxWidth, const std::function<float(std::string_view)>& measure,
                    std::vector<TextLine>& out) {
    // Words as [begin, end) ranges; the first line keeps the paragraph's leading spaces.
    std::vector<std::pair<std::size_t, std::size_t>> words;
    for (std::size_t i = 0; i < p.size();) {
        if (p[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(p.find(' ', i), p.size());
        words.emplace_back(i, end);
        i = end;
    }
    // An empty or all-space paragraph still gives one line, so "a\n\nb" comes out as three lines.
    if (words.empty()) {
        out.push_back({std::string(p), measure(p)});
        return;
    }
    std::size_t lineBegin = 0, first = 0;
    while (first < words.size()) {
        std::size_t last = first;
        float width = measure(p.substr(lineBegin, words[first].second - lineBegin));
        while (last + 1 < words.size()) {
            const std::string_view longer = p.substr(lineBegin, words[last + 1].second - lineBegin);
            const float w = measure(longer);
            // At 10 units a character and maxWidth 50, "ab cd ef" keeps "ab cd" (50 is not over)
            // and breaks before "ef" (80).
            if (maxWidth > 0 && w > maxWidth) break;
            ++last;
            width = w;
        }
        out.push_back({std::string(p.substr(lineBegin, words[last].second - lineBegin)), width});
        first = last + 1;
        // Starting at the next word drops the spaces at the break.
        if (first < words.size()) lineBegin = words[first].first;
    }
}

} // namespace

std::vector<TextLine> breakIntoLines(std::string_view text, float maxWidth,
                                     const std::function<float(std::string_view)>& measure) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        breakParagraph(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start),
                       maxWidth, measure, lines);
        if (nl == std::string_view::npos) break;
        // After a final newline start equals the text's size, which substr accepts, so "a\n" ends
        // with an empty line.
        start = nl + 1;
    }
    return lines;
}

} // namespace ae::gl
