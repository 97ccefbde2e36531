// Where a point of the view (the phone's touches, the window's mouse) lands in the design space.
#include "engine/platform/GLView.h"

#include <gtest/gtest.h>

namespace ae {
namespace {

TEST(ViewToDesign, ExactFitScalesEachAxisOnItsOwnAndTurnsYUp) {
    struct Case {
        Size view;
        float x, y;
        Vec2 design;
    } cases[] = {
        {{800, 480}, 0, 0, {0, 320}},
        {{800, 480}, 800, 480, {480, 0}},
        {{800, 480}, 400, 240, {240, 160}},
        {{800, 480}, 403.33334f, 397.5f, {242, 55}},
        {{1280, 720}, 640, 360, {240, 160}},
        {{1000, 400}, 500, 100, {240, 240}}, // another aspect: stretched, not letter-boxed
        {{480, 320}, 12, 300, {12, 20}},
        {{0, 0}, 3, 2, {1440, -320}}, // no size yet: nothing divides by zero
    };
    for (const Case& c : cases) {
        const Vec2 p = viewToDesign(c.x, c.y, c.view);
        EXPECT_NEAR(p.x, c.design.x, 1e-3) << c.view.width << "x" << c.view.height << " " << c.x << "," << c.y;
        EXPECT_NEAR(p.y, c.design.y, 1e-3) << c.view.width << "x" << c.view.height << " " << c.x << "," << c.y;
    }
}

} // namespace
} // namespace ae
