#pragma once
// The message box as the desktop draws it over the game: a dimmed screen, a panel with the title,
// the text and two buttons.  "OK" confirms, "Cancel" declines.
#include "engine/base/Geometry.h"
#include "engine/platform/MessageBox.h"

namespace ae::gl {
class Renderer;
}

namespace ae::desktop {

struct MessageBoxLayout {
    Rect panel, title, text, confirm, decline;
};

enum class BoxButton { None, Confirm, Decline };

// In design coordinates.
MessageBoxLayout messageBoxLayout();
BoxButton messageBoxButtonAt(Vec2 design);
// `pressed` draws that button held down.
void drawMessageBox(gl::Renderer& r, const MessageBoxRequest& box, BoxButton pressed);

} // namespace ae::desktop
