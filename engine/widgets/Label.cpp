#include "engine/widgets/Label.h"

#include <algorithm>

namespace ae {
namespace {
// Headless labels measure nothing: an unboxed label is estimated at 0.6 x the font size per
// character and 1.2 x the font size per line.
constexpr float kCharWidth = 0.6f;
constexpr float kLineHeight = 1.2f;

Size estimate(const std::string& text, float size) {
    std::size_t longest = 0, current = 0, lines = 1;
    for (unsigned char ch : text) {
        if (ch == '\n') {
            longest = std::max(longest, current);
            current = 0;
            ++lines;
        } else if ((ch & 0xC0) != 0x80) { // count code points, not UTF-8 continuation bytes
            ++current;
        }
    }
    longest = std::max(longest, current);
    return {kCharWidth * size * static_cast<float>(longest), kLineHeight * size * static_cast<float>(lines)};
}

std::function<void(const std::string&)>& fontListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}
} // namespace

void LabelTTF::setFontListener(std::function<void(const std::string& font)> listener) {
    fontListener() = std::move(listener);
}

void LabelTTF::setFontName(const std::string& f) {
    font_ = f;
    if (fontListener()) fontListener()(font_);
}

LabelTTF::LabelTTF() { anchor_ = {0.5f, 0.5f}; }

LabelTTF* LabelTTF::create(const std::string& text, const std::string& font, float size) {
    return create(text, font, size, Size(), TextAlign::Center);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& font, float size, Size box,
                           TextAlign align) {
    auto* l = new LabelTTF();
    l->text_ = text;
    l->setFontName(font);
    l->size_ = size;
    l->box_ = box;
    l->align_ = align;
    l->updateSize();
    l->autorelease();
    return l;
}

void LabelTTF::setString(const std::string& text) {
    text_ = text;
    updateSize();
}

void LabelTTF::setFontSize(float s) {
    size_ = s;
    updateSize();
}

void LabelTTF::setDimensions(Size box) {
    box_ = box;
    updateSize();
}

void LabelTTF::updateSize() {
    // A box side of 0 means "fit the text" on that side.
    const Size e = estimate(text_, size_);
    setContentSize({box_.width > 0 ? box_.width : e.width, box_.height > 0 ? box_.height : e.height});
}

} // namespace ae
