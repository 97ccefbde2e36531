/*
 * Lays out, hit-tests and paints the message box from one shared set of rectangles, so a click
 * lands on the button drawn there.
 */
#include "engine/desktop/MessageBoxView.h"

#include "engine/gl/Renderer.h"

namespace ae::desktop {
MessageBoxLayout messageBoxLayout() {
    MessageBoxLayout l;
    l.panel = Rect(80, 75, 320, 170);
    l.title = Rect(96, 212, 288, 24);
    l.text = Rect(96, 124, 288, 82);
    // The buttons span x 96 to 232 and 248 to 384, which leaves a gap of 16 and lines their outer
    // edges up with the title and text.
    l.decline = Rect(96, 87, 136, 30);
    l.confirm = Rect(248, 87, 136, 30);
    return l;
}

BoxButton messageBoxButtonAt(Vec2 p) {
    const MessageBoxLayout l = messageBoxLayout();
    if (l.confirm.contains(p)) return BoxButton::Confirm;
    if (l.decline.contains(p)) return BoxButton::Decline;
    return BoxButton::None;
}

void drawMessageBox(gl::Renderer& r, const MessageBoxRequest& box, BoxButton pressed) {
    const MessageBoxLayout l = messageBoxLayout();
    // The system's font, as a phone's dialog has, not the game's.
    const std::string font = gl::Renderer::systemFont();
    r.fillRect(Rect(0, 0, 480, 320), Color4B{0, 0, 0, 140});
    // One unit larger than the panel on each side, 322 x 172, so a thin border remains once the
    // panel is painted over it.
    r.fillRect(Rect(l.panel.minX() - 1, l.panel.minY() - 1, l.panel.size.width + 2, l.panel.size.height + 2),
               Color4B{110, 110, 120, 255});
    r.fillRect(l.panel, Color4B{40, 42, 48, 255});
    // At y 208, between the top of the text at 206 and the bottom of the title at 212.
    r.fillRect(Rect(l.panel.minX(), l.title.minY() - 4, l.panel.size.width, 1), Color4B{90, 150, 220, 255});
    r.drawText(box.title, font, 16, l.title, TextAlign::Left, Color4B{120, 185, 255, 255});
    r.drawText(box.text, font, 13, l.text, TextAlign::Left, Color4B{235, 235, 235, 255});
    auto button = [&](Rect b, const char* label, bool down) {
        r.fillRect(b, down ? Color4B{90, 150, 220, 255} : Color4B{62, 66, 76, 255});
        r.drawText(label, font, 13, b, TextAlign::Center, Color4B{255, 255, 255, 255});
    };
    button(l.decline, "Cancel", pressed == BoxButton::Decline);
    button(l.confirm, "OK", pressed == BoxButton::Confirm);
}

} // namespace ae::desktop
