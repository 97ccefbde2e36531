// The engine's own message box as the window draws it over the game.
#include "gl/GlTest.h"
#include "gl/Golden.h"
#include "gl/Showcase.h"

#include "engine/desktop/MessageBoxView.h"

namespace ae::test {
namespace {

using MessageBoxGoldenTest = GlTest;

TEST_F(MessageBoxGoldenTest, MessageBoxOverTheGame) {
    canvas(960, 640);
    paint([](gl::Renderer& r) {
        r.visit(showcase());
        desktop::drawMessageBox(r, {"Do you really want to exit ?", "Exit"}, desktop::BoxButton::None);
    });
    EXPECT_TRUE(matchesGolden(output(), "message_box"));
}

} // namespace
} // namespace ae::test
