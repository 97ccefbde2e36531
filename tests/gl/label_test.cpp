// Labels as FreeType draws them: whole words on lines in the box; a word wider than the box drawn
// whole, standing out of it as the alignment says.
#include "GlTest.h"

#include "engine/widgets/Label.h"

namespace ae::test {
namespace {

class LabelTest : public GlTest {
protected:
    // The ink of a green label in output pixels: its left, right, top and bottom edges, and the
    // number of separate bands of rows it covers (its lines).
    struct Ink {
        int left = -1, right = -1, top = -1, bottom = -1, bands = 0;
    };
    Ink ink() const {
        Ink k;
        bool inBand = false;
        for (int y = 0; y < output().height; ++y) {
            bool row = false;
            for (int x = 0; x < output().width; ++x) {
                if (pixel(x, y).g <= 100) continue;
                row = true;
                if (k.left < 0 || x < k.left) k.left = x;
                k.right = std::max(k.right, x);
            }
            if (row) {
                if (k.top < 0) k.top = y;
                k.bottom = y;
                if (!inBand) ++k.bands;
            }
            inBand = row;
        }
        return k;
    }
    // The ink of the label drawn alone.
    Ink inkOf(LabelTTF* l) {
        draw(l);
        return ink();
    }
    LabelTTF* label(const std::string& text, float size, Size box, TextAlign align) {
        LabelTTF* l = LabelTTF::create(text, "TestFont.ttf", size, box, align);
        l->setPosition(240, 160);
        l->setColor({0, 255, 0});
        return l;
    }
};

TEST_F(LabelTest, AWordWiderThanItsBoxIsDrawnWholeOnOneLine) {
    canvas(960, 640);
    // Boxes far narrower than the word, centred at x 240 (output 480): the word stands out on the
    // side its alignment leaves open.
    const struct {
        const char* text;
        TextAlign align;
    } cases[] = {{"20000", TextAlign::Center}, {"20000", TextAlign::Left}, {"20000", TextAlign::Right},
                 {"Selected", TextAlign::Center}, {"Selected", TextAlign::Left}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " aligned " + std::to_string(static_cast<int>(c.align)));
        const Ink k = inkOf(label(c.text, 20, Size(30, 30), c.align)); // box x 225..255, output 450..510
        EXPECT_EQ(k.bands, 1) << "the word was broken over lines";
        EXPECT_LT(k.bottom - k.top, 2 * 20 * 2) << "taller than one line";
        const int width = k.right - k.left;
        EXPECT_GT(width, 60) << "the whole word is wider than the box";
        switch (c.align) {
        case TextAlign::Left:
            EXPECT_NEAR(k.left, 450, 4);
            EXPECT_GT(k.right, 510);
            break;
        case TextAlign::Right:
            EXPECT_NEAR(k.right, 510, 4);
            EXPECT_LT(k.left, 450);
            break;
        case TextAlign::Center:
            EXPECT_NEAR((k.left + k.right) / 2.0, 480, 4);
            break;
        }
    }
}

TEST_F(LabelTest, WordsWrapAtTheBoxWidthAndLinesAreCentredVertically) {
    canvas(960, 640);
    LabelTTF* l = label("Buy Selected item", 20, Size(110, 100), TextAlign::Left);
    Ink k = inkOf(l);
    // No two of the words fit the box side by side: a line each, all inside the box.
    EXPECT_EQ(k.bands, 3);
    EXPECT_GE(k.left, (240 - 55) * 2 - 2);
    EXPECT_LE(k.right, (240 + 55) * 2 + 2);
    EXPECT_NEAR((k.top + k.bottom) / 2.0, 320, 12) << "the block of lines is centred in the box";

    // Without a box width nothing wraps.
    l->setDimensions(Size(0, 0));
    k = inkOf(l);
    EXPECT_EQ(k.bands, 1);
    EXPECT_GT(k.right - k.left, 110 * 2);

    // A newline always breaks.
    l->setString("Buy\nSelected");
    EXPECT_EQ(inkOf(l).bands, 2);
}

TEST_F(LabelTest, TheSameLinesAtEveryOutputSize) {
    // A line breaks at the same word whatever the output's resolution: the box and the text scale
    // together.
    const char* text = "one two three four five six seven";
    std::vector<int> bands;
    for (auto [w, h] : {std::pair{480, 320}, std::pair{960, 640}, std::pair{1440, 960}, std::pair{800, 480}}) {
        canvas(w, h);
        bands.push_back(inkOf(label(text, 14, Size(120, 100), TextAlign::Center)).bands);
    }
    EXPECT_GE(bands[0], 2);
    for (int b : bands) EXPECT_EQ(b, bands[0]);
}

TEST_F(LabelTest, TextOfAnotherScriptAndBrokenUtf8Draws) {
    canvas(960, 640);
    const Ink k = inkOf(label("Größe \xC3\x28 café", 20, Size(400, 40), TextAlign::Center));
    EXPECT_EQ(k.bands, 1);
    EXPECT_GT(k.right - k.left, 100);
}

} // namespace
} // namespace ae::test
