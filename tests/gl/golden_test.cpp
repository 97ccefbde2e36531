// Whole pictures against goldens: a small fixed scene with every kind of node at the default
// window size, drawn in a GL ES 2.0 context and in a desktop GL 2.1 one.
#include "GlTest.h"
#include "Golden.h"
#include "Showcase.h"

namespace ae::test {
namespace {

using GoldenTest = GlTest;

TEST_F(GoldenTest, ShowcaseScene) {
    canvas(960, 640);
    draw(showcase());
    EXPECT_TRUE(matchesGolden(output(), "showcase"));
}

TEST_F(GoldenTest, ADesktopGl21ContextDrawsTheSamePictureWithTheSameShaders) {
    std::string error;
    auto desktop = gl::OffscreenSurface::create(960, 640, &error, gl::OffscreenSurface::Flavour::DesktopGl21);
    if (!desktop) GTEST_SKIP() << "no desktop GL 2.1 here: " << error;
    Image picture;
    {
        gl::Renderer r(desktop->api());
        r.begin(960, 640);
        r.visit(showcase());
        r.end();
        picture = r.readPixels();
        EXPECT_EQ(r.glErrors(), 0);
    }
    desktop.reset();
    EXPECT_TRUE(matchesGolden(picture, "showcase"));
}

} // namespace
} // namespace ae::test
