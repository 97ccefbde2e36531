#pragma once
// Draws the scene graph with an SDL renderer.  The 480 x 320 design space (origin bottom-left) is
// stretched over the whole output, x and y separately, never letter-boxed.  Every node is drawn
// with its own transform, opacity and tint (opacity is not inherited: menus pass theirs to their
// items themselves), children by z with negative z behind their parent, hidden subtrees skipped.
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ae {
class Sprite;
class SpriteFrame;
class Texture;
} // namespace ae

namespace ae::desktop {

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }

    // Clears the output and draws what the director shows: the running scene, or during a fade
    // the scene of that half with the fade colour over it.  `clear` shows where nothing is drawn.
    void drawDirector(Color3B clear = colors::black);
    // Clears the output (black) and draws one tree from the design space's origin.
    void drawTree(Node* root);
    // Starts a picture: reads the output size and clears it.
    void begin(Color3B clear = colors::black);
    void visit(Node* node);

    // Primitives in design coordinates, for overlays (fades, message boxes).
    void fillRect(Rect r, Color4B c);
    // Text in a box: wrapped at the box width (when it has one), aligned horizontally, centred
    // vertically.  `font` is a file path; `size` in design points.
    void drawText(const std::string& text, const std::string& font, float size, Rect box, TextAlign align,
                  Color4B c);

    // Output size in pixels and the design point under an output pixel.
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }

    // Reads a texture's pixels into this renderer (textures are also read on first use).
    void loadTexture(Texture& texture, const std::string& fullPath);

    // Font file for a label's font name: the pack's file of that name (with or without ".ttf"),
    // else a system font.
    std::string resolveFont(const std::string& name);
    // The system's sans-serif font (dialogs).
    static std::string systemFont();

    // Text pictures not drawn for this many pictures are dropped.
    static constexpr int kTextKeepPictures = 120;

private:
    struct TextPicture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        long lastUsed = 0;
    };

    void visitNode(Node* node, const Affine& parentToDesign);
    void drawSelf(Node* node, const Affine& toDesign);
    void drawSprite(const Sprite* sprite, const Affine& toDesign, const Rect* part, std::uint8_t opacity,
                    Color3B tint);
    void drawQuad(const Affine& toDesign, Rect local, Color4B bottom, Color4B top);
    // Draws part of a texture: `local` in the node's space, `uv` the matching corners in texels
    // (bottom-left, bottom-right, top-right, top-left).
    void drawTextured(SDL_Texture* tex, const Affine& toDesign, Rect local, const Vec2 uv[4], Color4B c);
    // Everything goes through here: a quad of `local` in the node's space with a texel and a colour
    // per corner, cut to the scissor or the output.
    void drawPolygon(SDL_Texture* tex, const Affine& toDesign, Rect local, const Vec2 uv[4], const Color4B col[4]);
    SDL_Texture* textureFor(Texture* texture);
    TTF_Font* font(const std::string& path, int pixels);
    const TextPicture* textPicture(const std::string& text, const std::string& fontPath, int pixels, int wrap,
                                   TextAlign align);
    void applyClip();
    void dropStaleText();
    Affine designToPixels() const;

    SDL_Renderer* sdl_;
    // Shared with every texture this renderer made, so a texture outliving it never touches it.
    std::shared_ptr<bool> alive_;
    int outW_ = 0, outH_ = 0;
    std::vector<SDL_Rect> clips_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, TextPicture> texts_;
    std::map<std::string, std::string> fontPaths_;
    long picture_ = 0;
};

} // namespace ae::desktop
