#pragma once
// Draws the scene graph with OpenGL ES 2.0 into the framebuffer bound in the current context (the
// phone's view, a window, an off-screen target).  The 480 x 320 design space (origin bottom-left)
// is stretched over the whole output, x and y separately, never letter-boxed.  Every node is drawn
// with its own transform, opacity and tint (opacity is not inherited: menus pass theirs to their
// items themselves), children by z with negative z behind their parent, hidden subtrees skipped.
//
// While it lives, the renderer loads the texture cache's pictures and answers the GL restore steps
// of a rebuilt context (buffers, state, shaders; the texture cache reloads the pictures).
#include "engine/base/Geometry.h"
#include "engine/gl/Fonts.h"
#include "engine/gl/GlApi.h"
#include "engine/render/Image.h"
#include "engine/gl/QuadBatch.h"
#include "engine/platform/GLRestore.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ae {
class Sprite;
class Texture;
} // namespace ae

namespace ae::gl {

struct ContextObjects;
struct GpuTexture;

class Renderer : public GLRestoreTarget {
public:
    // Makes its GL objects in the context current now, through these calls.
    explicit Renderer(const GlApi& api);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts a picture of `width` x `height` pixels: clears it with `clear`.
    void begin(int width, int height, Color3B clear = colors::black);
    // What the director shows: the running scene, or during a fade the scene of that half with the
    // fade colour over it.
    void drawDirector();
    // One tree from the design space's origin.
    void visit(Node* root);
    // Overlays in design coordinates (fades, message boxes).
    void fillRect(Rect r, Color4B c);
    // Text in a box: whole words on lines no wider than the box (when it has a width), aligned
    // horizontally, centred vertically.  `font` is a file path; `size` in design points.
    void drawText(const std::string& text, const std::string& font, float size, Rect box, TextAlign align,
                  Color4B c);
    // Draws what is still gathered; the picture is complete.
    void end();

    // The picture's pixels, rows from the top (after end()).
    Image readPixels() const;
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }

    // Uploads an image file as the texture's picture in this renderer's context.
    void loadTexture(Texture& texture, const std::string& fullPath);
    // The context that held every GL object is gone: forget them without deleting; the restore
    // steps (or the next picture) make them again in the context current then.
    void contextLost();

    // The GL restore steps.
    void restorePrimitives() override;
    void restoreStateCache() override;
    void restoreShaders() override;

    // Font file for a label's font name: the pack's file of that name (with or without ".ttf"),
    // else a system font.
    std::string resolveFont(const std::string& name);
    // The system's sans-serif font (dialogs).
    static std::string systemFont();

    // GL errors seen so far (checked after every picture, and after every call that makes a GL
    // object); the first few are logged.
    int glErrors() const { return glErrors_; }
    // Of the last picture.
    int drawCalls() const { return batch_.drawCalls(); }
    int quadsDrawn() const { return batch_.quads(); }
    // Text pictures not drawn for this many pictures are dropped.
    static constexpr int kTextKeepPictures = 120;
    std::size_t textPictures() const { return texts_.size(); }

private:
    struct TextPicture {
        GLuint texture = 0;
        TextBitmap layout; // without its coverage, which went to the texture
        long lastUsed = 0;
    };
    void visitNode(Node* node, const Affine& parentToDesign);
    void drawSelf(Node* node, const Affine& toDesign);
    void drawSprite(const Sprite* sprite, const Affine& toDesign, const Rect* part, std::uint8_t opacity,
                    Color3B tint);
    void drawLabel(const LabelTTF* label, const Affine& toDesign);
    void drawTextIn(const std::string& text, const std::string& fontPath, float size, const Affine& toDesign,
                    Rect box, float wrapWidth, TextAlign align, Color4B c);
    // A quad of `local` in the node's space: texels per corner (bottom-left, bottom-right,
    // top-right, top-left) and a colour at the bottom and the top edge (straight alpha).
    void drawQuad(GLuint texture, const Affine& toDesign, Rect local, const Vec2 uv[4], Color4B bottom, Color4B top);
    const GpuTexture* textureFor(Texture* texture);
    // A texture of these pixels (RGBA, straight alpha: premultiplied here), linear and clamped.
    GLuint upload(const std::uint8_t* rgba, int width, int height);
    const TextPicture* textPicture(const std::string& text, const std::string& fontPath, float pixels, float wrap,
                                   TextAlign align);
    void setScissor();
    void dropStaleText();
    void deleteDoomed();
    void makeObjects();
    void checkErrors(const char* where);

    GlApi gl_;
    QuadBatch batch_;
    std::shared_ptr<ContextObjects> objects_;
    GLuint white_ = 0; // a white texel for plain colours
    int outW_ = 0, outH_ = 0;
    std::vector<Rect> clips_;   // in output pixels, GL's origin (bottom-left)
    bool clipEmpty_ = false;
    Fonts fonts_;
    std::map<std::string, TextPicture> texts_;
    std::map<std::string, std::string> fontPaths_;
    long picture_ = 0;
    int glErrors_ = 0;
};

} // namespace ae::gl
