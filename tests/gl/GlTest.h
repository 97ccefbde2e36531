#pragma once
// Drawing tests: a clean engine, a scratch asset folder with pictures and a sheet made here, and
// an off-screen canvas drawn by the GL renderer in a context of its own.
#include "engine/Engine.h"
#include "engine/gl/Egl.h"
#include "engine/render/Image.h"
#include "engine/gl/Renderer.h"
#include "engine/headless/Headless.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <source_location>
#include <string>
#include <vector>

namespace ae::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
    return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline bool near(Rgb a, Rgb b, int tol = 12) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0},
    kYellow{255, 255, 0};

inline Rgb rgbAt(const Image& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2]};
}

// An RGBA picture being made: fill rectangles (top-left origin), save as PNG.
class Picture {
public:
    Picture(int w, int h) : image_(w, h) {}
    Picture& fill(int x, int y, int w, int h, Rgb c, int a = 255) {
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) {
                std::uint8_t* p = image_.at(col, row);
                p[0] = static_cast<std::uint8_t>(c.r);
                p[1] = static_cast<std::uint8_t>(c.g);
                p[2] = static_cast<std::uint8_t>(c.b);
                p[3] = static_cast<std::uint8_t>(a);
            }
        return *this;
    }
    const std::uint8_t* at(int x, int y) const { return image_.at(x, y); }
    void put(int x, int y, const std::uint8_t* rgba) { std::copy_n(rgba, 4, image_.at(x, y)); }
    void save(const std::string& path) const {
        std::string error;
        ASSERT_TRUE(writePng(path, image_, false, &error)) << error;
    }

private:
    Image image_;
};

// The kite: a 40 x 20 picture whose every quarter turn and mirror image looks different: left
// half red, right half green on top and blue below, a white mark in the top-left corner.
inline void drawKite(Picture& p, int x, int y) {
    p.fill(x, y, 20, 20, kRed).fill(x + 20, y, 20, 10, kGreen).fill(x + 20, y + 10, 20, 10, kBlue);
    p.fill(x, y, 6, 6, kWhite);
}

// An off-screen output of its own GL context, and the renderer drawing into it.
struct GlCanvas {
    GlCanvas(int w, int h) : surface(gl::OffscreenSurface::create(w, h, &error)) {
        if (surface) renderer = std::make_unique<gl::Renderer>(surface->api());
    }
    ~GlCanvas() {
        if (surface && surface->makeCurrent()) renderer.reset();
    }
    // Draws a picture: `draw` between the renderer's begin and end, then reads it back.
    const Image& paint(const std::function<void(gl::Renderer&)>& draw, Color3B clear = colors::black) {
        surface->makeCurrent();
        renderer->begin(surface->width(), surface->height(), clear);
        draw(*renderer);
        renderer->end();
        picture = renderer->readPixels();
        return picture;
    }
    std::string error;
    std::unique_ptr<gl::OffscreenSurface> surface;
    std::unique_ptr<gl::Renderer> renderer;
    Image picture;
};

// The pictures and the sheet every drawing test uses:
// - "kite.png": the kite as an upright frame;
// - "kite_r.png": the same picture stored a quarter turn clockwise on the page;
// - "kite_t.png": the kite trimmed out of a 60 x 40 original, its centre 8 right and 6 up of the
//   original's centre;
// - "bar.png": a 40 x 8 bar, cyan, its right half darker; image "badge.png" 16 x 16, yellow with a
//   magenta centre; font "TestFont.ttf".
class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetEngine();
        FileUtils::setAssetRoot(assets_.path());
        writeAssets();
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("Kites.plist"));
        liveAtStart_ = Ref::liveObjects();
    }
    void TearDown() override {
        if (canvas_ && canvas_->renderer) {
            EXPECT_EQ(canvas_->renderer->glErrors(), 0) << "GL reported errors";
        }
        canvas_.reset();
        Director::instance().setDrawHook({});
        resetEngine();
        FileUtils::setAssetRoot("");
        EXPECT_EQ(Ref::liveObjects(), liveAtStart_) << "objects left behind";
    }

    void writeAssets() {
        Picture page(128, 96);
        drawKite(page, 0, 0);
        // The rotated copy: sprite pixel (px, row) goes to page (48 + 19 - row, px).
        Picture kite(40, 20);
        drawKite(kite, 0, 0);
        for (int row = 0; row < 20; ++row)
            for (int px = 0; px < 40; ++px) page.put(48 + 19 - row, px, kite.at(px, row));
        drawKite(page, 0, 48);
        page.fill(72, 48, 20, 8, Rgb{0, 255, 255}).fill(92, 48, 20, 8, Rgb{0, 120, 120});
        page.save(assets_.file("Kites.png"));

        Picture badge(16, 16);
        badge.fill(0, 0, 16, 16, kYellow).fill(4, 4, 8, 8, Rgb{255, 0, 255});
        badge.save(assets_.file("badge.png"));

        auto frame = [](const std::string& name, const std::string& rect, bool rotated, const std::string& offset,
                        const std::string& size) {
            return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
                   "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
                   (rotated ? "<true/>" : "<false/>") + "<key>sourceColorRect</key><string>{{0,0},{40,20}}</string>" +
                   "<key>sourceSize</key><string>" + size + "</string></dict>\n";
        };
        std::ofstream(assets_.file("Kites.plist"))
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n"
            << frame("kite.png", "{{0,0},{40,20}}", false, "{0,0}", "{40,20}")
            << frame("kite_r.png", "{{48,0},{40,20}}", true, "{0,0}", "{40,20}")
            << frame("kite_t.png", "{{0,48},{40,20}}", false, "{8,6}", "{60,40}")
            << frame("bar.png", "{{72,48},{40,8}}", false, "{0,0}", "{40,8}")
            << "</dict>\n<key>metadata</key>\n<dict><key>format</key><integer>2</integer>"
            << "<key>textureFileName</key><string>Kites.png</string></dict>\n</dict>\n</plist>\n";

        const std::string font = gl::Renderer::systemFont();
        ASSERT_FALSE(font.empty()) << "no font to draw labels with";
        std::filesystem::copy_file(font, assets_.file("TestFont.ttf"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // An off-screen output of w x h pixels.
    void canvas(int w = 480, int h = 320) {
        canvas_.reset();
        canvas_ = std::make_unique<GlCanvas>(w, h);
        ASSERT_NE(canvas_->surface, nullptr) << "no off-screen GL: " << canvas_->error;
    }
    gl::Renderer& renderer() {
        if (!canvas_) canvas();
        return *canvas_->renderer;
    }
    const Image& paint(const std::function<void(gl::Renderer&)>& draw) {
        if (!canvas_) canvas();
        return canvas_->paint(draw);
    }
    void draw(Node* root) {
        paint([root](gl::Renderer& r) { r.visit(root); });
    }
    void drawDirector() {
        paint([](gl::Renderer& r) { r.drawDirector(); });
    }

    // The output pixel at (x, y), counted from the top-left.
    Rgb pixel(int x, int y) const { return rgbAt(canvas_->picture, x, y); }
    // The output pixel that covers design point (x, y) (origin bottom-left).
    Rgb at(float x, float y) const {
        const float sx = static_cast<float>(canvas_->picture.width) / 480.0f;
        const float sy = static_cast<float>(canvas_->picture.height) / 320.0f;
        return pixel(static_cast<int>(x * sx), static_cast<int>((320.0f - y) * sy));
    }
    const Image& output() const { return canvas_->picture; }
    // Colours expected at design points of the last picture, each checked on its own.
    struct Probe {
        float x, y;
        Rgb colour;
        const char* why = "";
    };
    void expectColours(std::initializer_list<Probe> probes,
                       std::source_location where = std::source_location::current()) const {
        for (const Probe& p : probes)
            EXPECT_EQ(at(p.x, p.y), p.colour)
                << "line " << where.line() << ", design (" << p.x << ", " << p.y << ") " << p.why;
    }

    // What the start-up runs on a surface that came back: buffers, state, shaders, then every
    // cached texture.
    static void runRestoreSteps() {
        GLRestore::initPrimitives();
        GLRestore::invalidateStateCache();
        GLRestore::reloadDefaultShaders();
        TextureCache::instance().reloadAllTextures();
    }

    static Sprite* sprite(const std::string& frame, float x, float y) {
        Sprite* s = Sprite::createWithSpriteFrameName(frame);
        s->setPosition(x, y);
        return s;
    }

    storetest::ScratchDir assets_;
    std::unique_ptr<GlCanvas> canvas_;
    long liveAtStart_ = 0;
};

} // namespace ae::test
