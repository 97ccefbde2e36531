#pragma once
// TrueType labels: font file, size, box, horizontal alignment, colour and text, all changeable at
// any time; text is centred vertically in its box.  Placed by its centre.  The content size is the
// box when one is given, else an estimate from the font size and the text.
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace ae {

enum class TextAlign { Left, Center, Right };

class LabelTTF : public Node {
public:
    static LabelTTF* create(const std::string& text, const std::string& font, float size);
    static LabelTTF* create(const std::string& text, const std::string& font, float size, Size box,
                            TextAlign align);
    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setFontName(const std::string& f);
    const std::string& fontName() const { return font_; }
    void setFontSize(float s);
    float fontSize() const { return size_; }
    void setDimensions(Size box);
    Size dimensions() const { return box_; }
    void setHorizontalAlignment(TextAlign a) { align_ = a; }
    TextAlign horizontalAlignment() const { return align_; }
    const char* className() const override { return "LabelTTF"; }

    // Told the font file of every label made or given another font (for checks of the files a
    // run names; empty: nobody listens).
    static void setFontListener(std::function<void(const std::string& font)> listener);

private:
    LabelTTF();
    void updateSize();
    std::string text_, font_;
    float size_ = 12;
    Size box_;
    TextAlign align_ = TextAlign::Center;
};

} // namespace ae
