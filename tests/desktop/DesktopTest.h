#pragma once
// Drawing tests: a clean engine, a scratch asset folder with pictures and a sheet made here, and
// an off-screen canvas drawn by the desktop renderer through SDL's software renderer.
#include "engine/Engine.h"
#include "engine/headless/Headless.h"
#include "engine/desktop/Renderer.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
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

// An RGBA picture being made: fill rectangles (top-left origin), save as PNG.
class Picture {
public:
    Picture(int w, int h) : s_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
        SDL_FillRect(s_, nullptr, SDL_MapRGBA(s_->format, 0, 0, 0, 0));
    }
    ~Picture() { SDL_FreeSurface(s_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Picture& fill(int x, int y, int w, int h, Rgb c, int a = 255) {
        SDL_Rect r{x, y, w, h};
        SDL_FillRect(s_, &r, SDL_MapRGBA(s_->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                                         static_cast<Uint8>(c.b), static_cast<Uint8>(a)));
        return *this;
    }
    Uint32 at(int x, int y) const { return static_cast<const Uint32*>(s_->pixels)[y * (s_->pitch / 4) + x]; }
    void put(int x, int y, Uint32 v) { static_cast<Uint32*>(s_->pixels)[y * (s_->pitch / 4) + x] = v; }
    void save(const std::string& path) const { ASSERT_EQ(IMG_SavePNG(s_, path.c_str()), 0) << IMG_GetError(); }
    int width() const { return s_->w; }
    int height() const { return s_->h; }

private:
    SDL_Surface* s_;
};

// The kite: a 40 x 20 picture whose every quarter turn and mirror image looks different: left
// half red, right half green on top and blue below, a white mark in the top-left corner.
inline void drawKite(Picture& p, int x, int y) {
    p.fill(x, y, 20, 20, kRed).fill(x + 20, y, 20, 10, kGreen).fill(x + 20, y + 10, 20, 10, kBlue);
    p.fill(x, y, 6, 6, kWhite);
}

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "aerostat-desktop-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) ADD_FAILURE() << "cannot make a scratch folder";
        dir_ = buf.data();
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// An off-screen output drawn through SDL's software renderer.
struct DesktopTestCanvas {
    DesktopTestCanvas(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl(SDL_CreateSoftwareRenderer(surface)),
          renderer(std::make_unique<desktop::Renderer>(sdl)) {}
    ~DesktopTestCanvas() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    std::unique_ptr<desktop::Renderer> renderer;
};

// The pictures and the sheet every drawing test uses:
// - "kite.png": the kite as an upright frame;
// - "kite_r.png": the same picture stored a quarter turn clockwise on the page;
// - "kite_t.png": the kite trimmed out of a 60 x 40 original, its centre 8 right and 6 up of the
//   original's centre;
// - "bar.png": a 40 x 8 bar, cyan, its right half darker; image "badge.png" 16 x 16, yellow with a
//   magenta centre; font "TestFont.ttf".
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        resetEngine();
        FileUtils::setAssetRoot(assets_.dir());
        writeAssets();
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("Kites.plist"));
        liveAtStart_ = Ref::liveObjects();
    }
    void TearDown() override {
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
        page.save(assets_.path("Kites.png"));

        Picture badge(16, 16);
        badge.fill(0, 0, 16, 16, kYellow).fill(4, 4, 8, 8, Rgb{255, 0, 255});
        badge.save(assets_.path("badge.png"));

        auto frame = [](const std::string& name, const std::string& rect, bool rotated, const std::string& offset,
                        const std::string& size) {
            return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
                   "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
                   (rotated ? "<true/>" : "<false/>") + "<key>sourceColorRect</key><string>{{0,0},{40,20}}</string>" +
                   "<key>sourceSize</key><string>" + size + "</string></dict>\n";
        };
        std::ofstream(assets_.path("Kites.plist"))
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n"
            << frame("kite.png", "{{0,0},{40,20}}", false, "{0,0}", "{40,20}")
            << frame("kite_r.png", "{{48,0},{40,20}}", true, "{0,0}", "{40,20}")
            << frame("kite_t.png", "{{0,48},{40,20}}", false, "{8,6}", "{60,40}")
            << frame("bar.png", "{{72,48},{40,8}}", false, "{0,0}", "{40,8}")
            << "</dict>\n<key>metadata</key>\n<dict><key>format</key><integer>2</integer>"
            << "<key>textureFileName</key><string>Kites.png</string></dict>\n</dict>\n</plist>\n";

        const std::string font = desktop::Renderer::systemFont();
        ASSERT_FALSE(font.empty()) << "no font to draw labels with";
        std::filesystem::copy_file(font, assets_.path("TestFont.ttf"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // An off-screen output of w x h pixels.
    void canvas(int w = 480, int h = 320) {
        canvas_.reset();
        canvas_ = std::make_unique<DesktopTestCanvas>(w, h);
    }
    desktop::Renderer& renderer() {
        if (!canvas_) canvas();
        return *canvas_->renderer;
    }
    void draw(Node* root) { renderer().drawTree(root); }
    void drawDirector() { renderer().drawDirector(); }

    // The output pixel at (x, y), counted from the top-left.
    Rgb pixel(int x, int y) const {
        Uint8 r, g, b;
        const SDL_Surface* s = canvas_->surface;
        const Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return {r, g, b};
    }
    // The output pixel that covers design point (x, y) (origin bottom-left).
    Rgb at(float x, float y) const {
        const float sx = static_cast<float>(canvas_->surface->w) / 480.0f;
        const float sy = static_cast<float>(canvas_->surface->h) / 320.0f;
        return pixel(static_cast<int>(x * sx), static_cast<int>((320.0f - y) * sy));
    }
    SDL_Surface* output() const { return canvas_->surface; }

    static Sprite* sprite(const std::string& frame, float x, float y) {
        Sprite* s = Sprite::createWithSpriteFrameName(frame);
        s->setPosition(x, y);
        return s;
    }

    ScratchFolder assets_;
    std::unique_ptr<DesktopTestCanvas> canvas_;
    long liveAtStart_ = 0;
};

} // namespace ae::test
