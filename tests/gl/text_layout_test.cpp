// Lines of whole words, with a measure of one unit a byte so the cases read at a glance.
#include "engine/gl/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ae::gl {
namespace {

std::vector<std::string> lines(const std::string& text, float width) {
    std::vector<std::string> out;
    for (const TextLine& l : breakIntoLines(text, width, [](std::string_view s) { return static_cast<float>(s.size()); }))
        out.push_back(l.text);
    return out;
}

TEST(TextLayoutTest, LinesHoldWholeWords) {
    const struct {
        const char* text;
        float width;
        std::vector<std::string> expected;
    } cases[] = {
        // A word wider than the box is never split: it has a line of its own.
        {"20000", 3, {"20000"}},
        {"Selected", 6, {"Selected"}},
        {"Buy Selected", 6, {"Buy", "Selected"}},
        {"a Selected b", 6, {"a", "Selected", "b"}},
        // Filled greedily; a word that just fits stays on the line.
        {"a bb ccc", 4, {"a bb", "ccc"}},
        {"a bb ccc", 8, {"a bb ccc"}},
        {"a bb ccc", 7, {"a bb", "ccc"}},
        // Newlines always break; no width breaks only there.
        {"one\ntwo three", 0, {"one", "two three"}},
        {"one two\nthree", 3, {"one", "two", "three"}},
        {"x\n\ny", 5, {"x", "", "y"}},
        // Spaces inside a line stay as written; those at a break go; leading ones stay.
        {"a  b", 10, {"a  b"}},
        {"aa   bb", 3, {"aa", "bb"}},
        {"  lead", 10, {"  lead"}},
        {"", 5, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" in " + std::to_string(c.width));
        EXPECT_EQ(lines(c.text, c.width), c.expected);
    }
}

TEST(TextLayoutTest, LineWidthsAreTheMeasuredWidthsOfTheirText) {
    const auto l = breakIntoLines("ab cd efgh", 5, [](std::string_view s) { return 2.0f * static_cast<float>(s.size()); });
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].width, 4.0f);
    EXPECT_EQ(l[2].width, 8.0f) << "a word wider than the box keeps its own width";
}

} // namespace
} // namespace ae::gl
