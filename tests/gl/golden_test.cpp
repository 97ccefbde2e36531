// Whole pictures against goldens: a small fixed scene with every kind of node at the default
// window size.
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

} // namespace
} // namespace ae::test
