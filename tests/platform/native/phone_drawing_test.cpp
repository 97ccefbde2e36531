// The library's picture: after stepping its frames, a render draws the last one into the GL ES
// context current on the render thread; a later init, on a context that replaced the first, makes
// the renderer's buffers, shaders and pictures again for real; with no context current nothing is
// drawn and no GL object is made.
#include "PhoneTest.h"

#include "engine/gl/Egl.h"
#include "platform/library/GlPainter.h"

#include <memory>
#include <set>

namespace native::test {
namespace {

class PhoneDrawing : public PhoneTest {
protected:
    void SetUp() override {
        PhoneTest::SetUp();
        native::setPainter(painter_.get());
    }
    void TearDown() override {
        // The renderer lets go of its objects in their own context.
        if (surface_) surface_->makeCurrent();
        native::setPainter(nullptr);
        painter_.reset();
        surface_.reset();
        PhoneTest::TearDown();
    }
    // The shell's view: a context of 800 x 480 pixels current on this thread.
    void viewContext() {
        std::string error;
        surface_ = ae::gl::OffscreenSurface::create(800, 480, &error);
        ASSERT_NE(surface_, nullptr) << error;
    }
    ae::Image picture() const { return painter_->renderer()->readPixels(); }
    static std::size_t colours(const ae::Image& p) {
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i < p.rgba.size(); i += 4)
            seen.insert(static_cast<std::uint32_t>(p.rgba[i]) << 16 | static_cast<std::uint32_t>(p.rgba[i + 1]) << 8 |
                        p.rgba[i + 2]);
        return seen.size();
    }

    std::unique_ptr<GlPainter> painter_ = std::make_unique<GlPainter>();
    std::unique_ptr<ae::gl::OffscreenSurface> surface_;
};

TEST_F(PhoneDrawing, RenderDrawsTheSplashIntoTheCurrentContext) {
    viewContext();
    nativeInit(800, 480);
    renderFrames(120);
    ASSERT_NE(painter_->renderer(), nullptr);
    const ae::Image p = picture();
    ASSERT_EQ(p.width, 800);
    ASSERT_EQ(p.height, 480);
    EXPECT_GT(colours(p), 4u) << "the splash, not one flat colour";
    EXPECT_EQ(painter_->renderer()->glErrors(), 0);
}

TEST_F(PhoneDrawing, ALaterInitOnARebuiltContextDrawsTheSamePictureAgain) {
    viewContext();
    nativeInit(800, 480);
    renderFrames(90);
    const ae::Image before = picture();
    const long frame = director().frame();

    // The shell's surface comes back with a new context: its init restores the GL state, and
    // the same frame drawn again (no time has passed) looks the same.
    ASSERT_TRUE(surface_->rebuild());
    nativeInit(800, 480);
    EXPECT_EQ(ae::GLRestore::calls(), (std::vector<std::string>{"primitives", "state-cache", "shaders"}));
    EXPECT_EQ(ae::TextureCache::instance().reloadCount(), 1);
    native::render(now());
    EXPECT_EQ(director().frame(), frame);
    EXPECT_TRUE(picture().rgba == before.rgba) << "the pictures came back from their files";
    EXPECT_EQ(painter_->renderer()->glErrors(), 0);
}

TEST_F(PhoneDrawing, WithNoContextCurrentNothingIsDrawn) {
    nativeInit(800, 480);
    renderFrames(30);
    EXPECT_EQ(director().frame(), 30) << "the frames run all the same";
    EXPECT_EQ(painter_->renderer(), nullptr) << "no renderer, so no GL call";
    // A context that comes later is drawn into from then on.
    viewContext();
    renderFrame();
    ASSERT_NE(painter_->renderer(), nullptr);
    EXPECT_GT(colours(picture()), 4u);
}

} // namespace
} // namespace native::test
