// Drawing into the context current on the thread, as the phone's view gives it: nothing without
// one, the picture with one, and the same picture in a context that replaced it.
#include "GlTest.h"

#include "engine/gl/ContextPainter.h"

namespace ae::test {
namespace {

class ContextPainterTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        Scene* s = Scene::create();
        s->addChild(LayerColor::create({0, 0, 255, 255}));
        s->addChild(sprite("kite.png", 240, 160));
        Director::instance().runWithScene(s);
        Headless::frames(1);
        std::string error;
        surface_ = gl::OffscreenSurface::create(480, 320, &error);
        ASSERT_NE(surface_, nullptr) << error;
    }
    void TearDown() override {
        if (surface_) surface_->makeCurrent();
        painter_.reset();
        surface_.reset();
        GlTest::TearDown();
    }
    Rgb centre() const {
        const Image p = painter_->renderer()->readPixels();
        return rgbAt(p, 230, 160);
    }
    std::unique_ptr<gl::OffscreenSurface> surface_;
    std::unique_ptr<gl::ContextPainter> painter_ = std::make_unique<gl::ContextPainter>();
};

TEST_F(ContextPainterTest, NoContextNoPicture) {
    gl::releaseCurrentContext();
    EXPECT_FALSE(painter_->draw(480, 320));
    EXPECT_FALSE(painter_->attach());
    EXPECT_EQ(painter_->renderer(), nullptr) << "nothing made without a context";
}

TEST_F(ContextPainterTest, DrawsTheDirectorsPictureIntoTheCurrentContext) {
    ASSERT_TRUE(painter_->draw(480, 320));
    EXPECT_EQ(centre(), kRed) << "the kite's left half over the blue";
    EXPECT_EQ(painter_->renderer()->glErrors(), 0);
}

TEST_F(ContextPainterTest, AContextThatReplacedTheFirstGetsItsObjectsMadeAgain) {
    ASSERT_TRUE(painter_->draw(480, 320));
    // Another context current: found by its handle.
    {
        auto other = gl::OffscreenSurface::create(480, 320);
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(painter_->draw(480, 320));
        EXPECT_EQ(centre(), kRed);
        ASSERT_TRUE(surface_->makeCurrent());
    }
    // The context rebuilt, as the shell's surface coming back tells, then the restore steps.
    ASSERT_TRUE(surface_->rebuild());
    ASSERT_TRUE(painter_->contextReplaced());
    runRestoreSteps();
    ASSERT_TRUE(painter_->draw(480, 320));
    EXPECT_EQ(centre(), kRed);
    EXPECT_EQ(painter_->renderer()->glErrors(), 0);

    // Without a context in between: nothing drawn, nothing lost.
    gl::releaseCurrentContext();
    EXPECT_FALSE(painter_->draw(480, 320));
    ASSERT_TRUE(surface_->makeCurrent());
    ASSERT_TRUE(painter_->draw(480, 320));
    EXPECT_EQ(centre(), kRed);
}

} // namespace
} // namespace ae::test
