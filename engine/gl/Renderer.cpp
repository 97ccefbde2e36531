#include "engine/gl/Renderer.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/widgets/ClipNode.h"
#include "engine/widgets/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

namespace ae::gl {

// The GL names one renderer made in one context: those still in use, and those let go of since
// the last picture (deleted when the next one starts, while the context is sure to be current).
struct ContextObjects {
    std::set<GLuint> live;
    std::vector<GLuint> doomed;
};

// The GPU copy of a texture, kept in Texture::backendData.  It belongs to one renderer's objects
// in one context; once those are gone (the renderer ended, the context was lost) it is stale and
// the picture is uploaded again when next drawn.
struct GpuTexture {
    GLuint name = 0; // 0: the file could not be read (reported once)
    int width = 0, height = 0;
    const ContextObjects* owner = nullptr;
    std::weak_ptr<ContextObjects> ownerAlive;
    ~GpuTexture() {
        if (auto o = ownerAlive.lock(); o && name) {
            o->live.erase(name);
            o->doomed.push_back(name);
        }
    }
};

namespace {

constexpr float kDesignW = 480.0f;
constexpr float kDesignH = 320.0f;
constexpr int kErrorsLogged = 5;

bool isFile(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

std::uint8_t scaled(std::uint8_t v, std::uint8_t by) {
    return static_cast<std::uint8_t>((static_cast<int>(v) * by + 127) / 255);
}

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace

Renderer::Renderer(const GlApi& api) : gl_(api), batch_(gl_) {
    makeObjects();
    // The latest renderer loads the texture cache's pictures and answers the restore steps.
    GLRestore::setTarget(this);
    // Pictures are uploaded as the game loads them (and again on the restore path).
    TextureCache::instance().setLoader([this](Texture& t, const std::string& path) { loadTexture(t, path); });
}

Renderer::~Renderer() {
    if (GLRestore::target() == this) {
        GLRestore::setTarget(nullptr);
        TextureCache::instance().setLoader({});
    }
    for (auto& [key, pic] : texts_)
        if (pic.texture) gl_.DeleteTextures(1, &pic.texture);
    if (white_) gl_.DeleteTextures(1, &white_);
    deleteDoomed();
    for (GLuint name : objects_->live) gl_.DeleteTextures(1, &name);
}

void Renderer::makeObjects() {
    if (!objects_) objects_ = std::make_shared<ContextObjects>();
    if (!batch_.ready()) {
        batch_.createBuffers();
        batch_.createProgram();
    }
    if (!white_) {
        const std::uint8_t texel[4] = {255, 255, 255, 255};
        white_ = upload(texel, 1, 1);
    }
    checkErrors("setting up");
}

void Renderer::contextLost() {
    objects_ = std::make_shared<ContextObjects>();
    batch_.abandon();
    white_ = 0;
    texts_.clear();
    clips_.clear();
}

void Renderer::restorePrimitives() {
    batch_.createBuffers();
    if (white_) gl_.DeleteTextures(1, &white_);
    white_ = 0;
    makeObjects();
}

void Renderer::restoreStateCache() { batch_.forgetState(); }

void Renderer::restoreShaders() {
    batch_.createProgram();
    checkErrors("compiling the shaders");
}

void Renderer::checkErrors(const char* where) {
    for (int i = 0; i < 16; ++i) {
        const GLenum e = gl_.GetError();
        if (e == GL_NO_ERROR) return;
        if (++glErrors_ <= kErrorsLogged) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(e));
            logLine(std::string("gl: error ") + code + " " + where);
        }
    }
}

void Renderer::deleteDoomed() {
    for (GLuint name : objects_->doomed) gl_.DeleteTextures(1, &name);
    objects_->doomed.clear();
}

void Renderer::begin(int width, int height, Color3B clear) {
    ++picture_;
    outW_ = std::max(width, 1);
    outH_ = std::max(height, 1);
    makeObjects();
    deleteDoomed();
    dropStaleText();
    clips_.clear();
    clipEmpty_ = false;
    gl_.Viewport(0, 0, outW_, outH_);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.ClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
    batch_.begin(kDesignW, kDesignH);
}

void Renderer::end() {
    batch_.flush();
    if (!clips_.empty()) {
        clips_.clear();
        gl_.Disable(GL_SCISSOR_TEST);
    }
    checkErrors("drawing");
}

void Renderer::drawDirector() {
    Director& d = Director::instance();
    if (d.transitionRunning()) {
        // The old scene fades to the colour in the first half, the new one from it in the second.
        const float p = std::clamp(d.transitionProgress(), 0.0f, 1.0f);
        Scene* shown = p < 0.5f ? d.outgoingScene() : d.runningScene();
        if (shown) visit(shown);
        const float cover = p < 0.5f ? p * 2.0f : (1.0f - p) * 2.0f;
        const Color3B c = d.transitionColor();
        fillRect(Rect(0, 0, kDesignW, kDesignH),
                 Color4B{c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255))});
    } else if (Scene* s = d.runningScene()) {
        visit(s);
    }
}

void Renderer::visit(Node* node) {
    if (node) visitNode(node, Affine{});
}

void Renderer::visitNode(Node* node, const Affine& parentToDesign) {
    if (!node->isVisible()) return;
    const Affine toDesign = node->nodeToParentTransform().then(parentToDesign);

    const auto* clip = dynamic_cast<const ClipNode*>(node);
    if (clip) {
        // The scissor is fixed in design points, whatever the node's transform.
        const Rect s = clip->scissor();
        const float sx = static_cast<float>(outW_) / kDesignW, sy = static_cast<float>(outH_) / kDesignH;
        const float x0 = std::round(s.minX() * sx), x1 = std::round(s.maxX() * sx);
        const float y0 = std::round(s.minY() * sy), y1 = std::round(s.maxY() * sy);
        Rect r(x0, y0, x1 - x0, y1 - y0);
        if (!clips_.empty()) r = intersect(clips_.back(), r);
        // An empty scissor shows nothing of the subtree.
        if (r.size.width <= 0 || r.size.height <= 0) return;
        clips_.push_back(r);
        setScissor();
    }

    const std::vector<Node*> children = node->childrenInDrawOrder();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) visitNode(children[i], toDesign);
    drawSelf(node, toDesign);
    for (; i < children.size(); ++i) visitNode(children[i], toDesign);

    if (clip) {
        clips_.pop_back();
        setScissor();
    }
}

void Renderer::setScissor() {
    batch_.flush();
    if (clips_.empty()) {
        gl_.Disable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& r = clips_.back();
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(static_cast<GLint>(r.minX()), static_cast<GLint>(r.minY()), static_cast<GLsizei>(r.size.width),
                static_cast<GLsizei>(r.size.height));
}

void Renderer::drawSelf(Node* node, const Affine& toDesign) {
    if (auto* s = dynamic_cast<Sprite*>(node)) {
        drawSprite(s, toDesign, nullptr, s->opacity(), s->color());
        return;
    }
    if (auto* p = dynamic_cast<ProgressTimer*>(node)) {
        if (Sprite* pic = p->sprite()) {
            const Rect part = p->visibleRect();
            const Color3B pc = pic->color(), tc = p->color();
            const Color3B tint{scaled(pc.r, tc.r), scaled(pc.g, tc.g), scaled(pc.b, tc.b)};
            // The picture is laid out in the timer's own space.
            if (part.size.width > 0 && part.size.height > 0)
                drawSprite(pic, toDesign, &part, scaled(pic->opacity(), p->opacity()), tint);
        }
        return;
    }
    if (auto* l = dynamic_cast<LabelTTF*>(node)) {
        drawLabel(l, toDesign);
        return;
    }
    if (auto* g = dynamic_cast<LayerGradient*>(node)) {
        Color4B bottom = g->startColor(), top = g->endColor();
        bottom.a = scaled(bottom.a, g->opacity());
        top.a = scaled(top.a, g->opacity());
        const Size s = g->contentSize();
        const Vec2 uv[4] = {};
        drawQuad(white_, toDesign, Rect(0, 0, s.width, s.height), uv, bottom, top);
        return;
    }
    if (auto* c = dynamic_cast<LayerColor*>(node)) {
        const Color3B col = c->color();
        const Color4B fill{col.r, col.g, col.b, c->opacity()};
        const Size s = c->contentSize();
        const Vec2 uv[4] = {};
        drawQuad(white_, toDesign, Rect(0, 0, s.width, s.height), uv, fill, fill);
        return;
    }
}

void Renderer::drawSprite(const Sprite* sprite, const Affine& toDesign, const Rect* part, std::uint8_t opacity,
                          Color3B tint) {
    const SpriteFrame* f = sprite->displayFrame();
    if (!f || !f->texture() || opacity == 0) return;
    const Rect r = f->rect();
    const float w = r.size.width, h = r.size.height;
    if (w <= 0 || h <= 0) return;
    const GpuTexture* tex = textureFor(f->texture());
    if (!tex || !tex->name || tex->width <= 0 || tex->height <= 0) return;
    const auto tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);

    // The trimmed picture sits in the original box, moved by the frame's offset; a flip mirrors the
    // picture inside the box, offset included.
    const Size orig = f->originalSize();
    const Vec2 off{sprite->isFlipX() ? -f->offset().x : f->offset().x, sprite->isFlipY() ? -f->offset().y : f->offset().y};
    const Rect quad((orig.width - w) / 2.0f + off.x, (orig.height - h) / 2.0f + off.y, w, h);
    const Rect shown = part ? intersect(quad, *part) : quad;
    if (shown.size.width <= 0 || shown.size.height <= 0) return;

    const bool flipX = sprite->isFlipX(), flipY = sprite->isFlipY(), rotated = f->rotated();
    auto texel = [&](float lx, float ly) {
        float u = (lx - quad.minX()) / w; // 0 at the picture's left edge
        float v = (ly - quad.minY()) / h; // 0 at its bottom edge
        if (flipX) u = 1.0f - u;
        if (flipY) v = 1.0f - v;
        // A rotated frame is stored turned a quarter clockwise: its top edge runs down the right
        // side of the sheet rectangle, which is h texels wide and w tall.  Texel rows count from
        // the top of the sheet, as the file stores them.
        const Vec2 t = rotated ? Vec2{r.minX() + v * h, r.minY() + u * w} : Vec2{r.minX() + u * w, r.minY() + (1.0f - v) * h};
        return Vec2{t.x / tw, t.y / th};
    };
    const Vec2 uv[4] = {texel(shown.minX(), shown.minY()), texel(shown.maxX(), shown.minY()),
                        texel(shown.maxX(), shown.maxY()), texel(shown.minX(), shown.maxY())};
    const Color4B c{tint.r, tint.g, tint.b, opacity};
    drawQuad(tex->name, toDesign, shown, uv, c, c);
}

void Renderer::drawQuad(GLuint texture, const Affine& toDesign, Rect local, const Vec2 uv[4], Color4B bottom,
                        Color4B top) {
    if (!texture || (bottom.a == 0 && top.a == 0)) return;
    if (local.size.width <= 0 || local.size.height <= 0) return;
    const Vec2 corners[4] = {{local.minX(), local.minY()},
                             {local.maxX(), local.minY()},
                             {local.maxX(), local.maxY()},
                             {local.minX(), local.maxY()}};
    auto premultiplied = [](Color4B c, QuadBatch::Vertex& v) {
        v.r = scaled(c.r, c.a);
        v.g = scaled(c.g, c.a);
        v.b = scaled(c.b, c.a);
        v.a = c.a;
    };
    QuadBatch::Vertex q[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toDesign.apply(corners[i]);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        q[i].x = p.x;
        q[i].y = p.y;
        q[i].u = uv[i].x;
        q[i].v = uv[i].y;
        premultiplied(i < 2 ? bottom : top, q[i]);
    }
    batch_.add(texture, q);
}

void Renderer::fillRect(Rect r, Color4B c) {
    const Vec2 uv[4] = {};
    drawQuad(white_, Affine{}, r, uv, c, c);
}

void Renderer::drawLabel(const LabelTTF* l, const Affine& toDesign) {
    if (l->string().empty()) return;
    const Size box = l->contentSize();
    const Color3B c = l->color();
    // A label without a box width keeps its lines as written.
    drawTextIn(l->string(), resolveFont(l->fontName()), l->fontSize(), toDesign, Rect(0, 0, box.width, box.height),
               l->dimensions().width, l->horizontalAlignment(), Color4B{c.r, c.g, c.b, l->opacity()});
}

void Renderer::drawText(const std::string& text, const std::string& fontPath, float size, Rect box, TextAlign align,
                        Color4B c) {
    drawTextIn(text, fontPath, size, Affine{}, box, box.size.width, align, c);
}

void Renderer::drawTextIn(const std::string& text, const std::string& fontPath, float size, const Affine& toDesign,
                          Rect box, float wrapWidth, TextAlign align, Color4B c) {
    if (text.empty() || c.a == 0) return;
    // Drawn at the output's resolution: k pixels a design point.
    const float k = static_cast<float>(outH_) / kDesignH;
    const TextPicture* pic = textPicture(text, fontPath, size * k, std::max(0.0f, wrapWidth) * k, align);
    if (!pic) return;
    const TextBitmap& t = pic->layout;
    const float tw = t.layoutWidth / k, th = t.layoutHeight / k;
    // The block of lines is placed by the alignment, so a word wider than the box stands out of
    // it on the right, on the left or on both sides; it is centred vertically.
    float x = box.minX() + (box.size.width - tw) / 2.0f;
    if (align == TextAlign::Left) x = box.minX();
    if (align == TextAlign::Right) x = box.maxX() - tw;
    const float top = box.minY() + (box.size.height + th) / 2.0f;
    const float w = static_cast<float>(t.width) / k, h = static_cast<float>(t.height) / k;
    const float left = x + static_cast<float>(t.originX) / k;
    const float picTop = top - static_cast<float>(t.originY) / k;
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    drawQuad(pic->texture, toDesign, Rect(left, picTop - h, w, h), uv, c, c);
}

const GpuTexture* Renderer::textureFor(Texture* texture) {
    if (auto* g = static_cast<GpuTexture*>(texture->backendData.get());
        g && g->owner == objects_.get() && !g->ownerAlive.expired())
        return g;
    loadTexture(*texture, FileUtils::pathFor(texture->file()));
    return static_cast<GpuTexture*>(texture->backendData.get());
}

void Renderer::loadTexture(Texture& texture, const std::string& path) {
    auto g = std::make_shared<GpuTexture>();
    g->owner = objects_.get();
    g->ownerAlive = objects_;
    Image image;
    std::string error;
    if (readPng(path, image, &error)) {
        g->name = upload(image.rgba.data(), image.width, image.height);
        g->width = image.width;
        g->height = image.height;
        if (g->name) objects_->live.insert(g->name);
    } else {
        // A picture that cannot be read is remembered as empty, so it is reported once.
        logLine("gl: cannot load image " + path + ": " + error);
    }
    texture.backendData = g;
}

GLuint Renderer::upload(const std::uint8_t* rgba, int width, int height) {
    // Premultiplied, so that filtering never bleeds the colour of transparent texels into edges.
    std::vector<std::uint8_t> pixels(rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const std::uint8_t a = pixels[i + 3];
        if (a == 255) continue;
        pixels[i] = scaled(pixels[i], a);
        pixels[i + 1] = scaled(pixels[i + 1], a);
        pixels[i + 2] = scaled(pixels[i + 2], a);
    }
    GLuint name = 0;
    gl_.GenTextures(1, &name);
    gl_.BindTexture(GL_TEXTURE_2D, name);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The upload moved the texture binding under the batch.
    batch_.forgetState();
    checkErrors("uploading a texture");
    return name;
}

std::string Renderer::resolveFont(const std::string& name) {
    if (auto it = fontPaths_.find(name); it != fontPaths_.end()) return it->second;
    std::string found;
    const std::string stem = std::filesystem::path(name).stem().string();
    for (const std::string& c : {name, name + ".ttf", stem + ".ttf", std::string("fonts/") + stem + ".ttf"}) {
        if (!c.empty() && isFile(FileUtils::pathFor(c))) {
            found = FileUtils::pathFor(c);
            break;
        }
    }
    if (found.empty()) {
        found = systemFont();
        logLine("gl: font " + name + " not in the pack, drawn with " + (found.empty() ? "nothing" : found));
    }
    fontPaths_[name] = found;
    return found;
}

std::string Renderer::systemFont() {
    for (const char* sys : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf"})
        if (isFile(sys)) return sys;
    // Without it, any font of the pack will do.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(FileUtils::assetRoot(), ec))
        if (e.path().extension() == ".ttf") return e.path().string();
    return {};
}

const Renderer::TextPicture* Renderer::textPicture(const std::string& text, const std::string& fontPath, float pixels,
                                                   float wrap, TextAlign align) {
    std::string key = fontPath;
    key += '\n' + std::to_string(std::lround(pixels * 64)) + '\n' + std::to_string(std::lround(wrap * 64)) + '\n' +
           std::to_string(static_cast<int>(align)) + '\n' + text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = picture_;
        return it->second.texture ? &it->second : nullptr;
    }
    TextPicture pic;
    pic.lastUsed = picture_;
    if (FontFace* face = fonts_.face(fontPath, pixels)) {
        pic.layout = face->draw(text, wrap, align);
        if (pic.layout.width > 0 && pic.layout.height > 0) {
            // White, its coverage as alpha; the label's colour tints it.
            std::vector<std::uint8_t> rgba(pic.layout.coverage.size() * 4);
            for (std::size_t i = 0; i < pic.layout.coverage.size(); ++i)
                std::fill_n(rgba.begin() + static_cast<std::ptrdiff_t>(i * 4), 4, pic.layout.coverage[i]);
            pic.texture = upload(rgba.data(), pic.layout.width, pic.layout.height);
        }
        pic.layout.coverage.clear();
        pic.layout.coverage.shrink_to_fit();
    }
    auto& stored = texts_[key] = std::move(pic);
    return stored.texture ? &stored : nullptr;
}

void Renderer::dropStaleText() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (picture_ - it->second.lastUsed > kTextKeepPictures) {
            if (it->second.texture) gl_.DeleteTextures(1, &it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

Image Renderer::readPixels() const { return readFramebuffer(gl_, outW_, outH_); }

} // namespace ae::gl
