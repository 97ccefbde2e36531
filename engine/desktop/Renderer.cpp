/*
 * Draws scene trees, plain fills and text with SDL, in a 480 x 320 design space with y upwards.
 * begin starts a picture and must come before any drawing, since it reads the output size that
 * scaling and cutting use. visitNode then walks the tree, gathering transforms and scissors, and
 * drawSelf turns a node into textured or plain rectangles. These end in drawPolygon, which
 * converts to pixels, cuts to the clip and sends triangles to SDL. Images are cached on their
 * Texture, fonts and drawn text in the renderer.
 */
#include "engine/desktop/Renderer.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/widgets/ClipNode.h"
#include "engine/widgets/ProgressTimer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace ae::desktop {
namespace {

constexpr float kDesignW = 480.0f;
constexpr float kDesignH = 320.0f;

// The GPU copy of a texture, kept in Texture::backendData.  It belongs to one renderer; once that
// renderer is gone the SDL texture went with it and must not be destroyed again.
struct GpuTexture {
    SDL_Texture* texture = nullptr;
    const void* owner = nullptr;
    std::weak_ptr<bool> ownerAlive;
    int width = 0, height = 0;
    ~GpuTexture() {
        if (texture && !ownerAlive.expired()) SDL_DestroyTexture(texture);
    }
};

bool isFile(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// Multiplies two values that stand for 0 to 1, rounded to the nearest: 200 by 128 gives 25727 /
// 255 = 100, and 255 leaves the other value unchanged.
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

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl), alive_(std::make_shared<bool>(true)) {
    if (!TTF_WasInit()) TTF_Init();
    IMG_Init(IMG_INIT_PNG);
    // For shapes without a texture, which take the renderer's blend mode; without it a translucent
    // fill would come out solid.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

// The text pictures are SDL textures made by sdl_, so this must run while the SDL renderer still
// exists. Image textures stay with their Texture objects.
Renderer::~Renderer() {
    for (auto& [key, pic] : texts_)
        if (pic.texture) SDL_DestroyTexture(pic.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

// Scales to the output and turns y over, as SDL counts it downwards. At 960 x 640 a is 2, d is -2
// and ty is 640, so design (0, 0) becomes (0, 640) and (480, 320) becomes (960, 0). The axes scale
// separately, so an output of another shape stretches the picture.
Affine Renderer::designToPixels() const {
    Affine p;
    p.a = static_cast<float>(outW_) / kDesignW;
    p.d = -static_cast<float>(outH_) / kDesignH;
    p.ty = static_cast<float>(outH_);
    return p;
}

void Renderer::begin(Color3B clear) {
    ++picture_;
    SDL_GetRendererOutputSize(sdl_, &outW_, &outH_);
    clips_.clear();
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(sdl_);
    // Done before anything is drawn, so no text picture is destroyed between being looked up and
    // being drawn.
    dropStaleText();
}

void Renderer::drawTree(Node* root) {
    begin();
    visit(root);
}

void Renderer::drawDirector(Color3B clear) {
    begin(clear);
    Director& d = Director::instance();
    if (d.transitionRunning()) {
        // The old scene fades to the colour in the first half, the new one from it in the second.
        const float p = std::clamp(d.transitionProgress(), 0.0f, 1.0f);
        // At p 0.25 the old scene shows under a cover of 0.5 (alpha 128); at 0.5 the cover is
        // full, which hides the change of scene; at 0.75 the new one shows under 0.5 again.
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
        const Rect s = clip->scissor();
        const float sx = static_cast<float>(outW_) / kDesignW, sy = static_cast<float>(outH_) / kDesignH;
        // The edges are rounded, not the size, so scissors that share an edge meet without a gap.
        // The design's upper edge becomes the smaller pixel y: at 960 x 640 a scissor at (100, 50)
        // of 200 x 100 gives x 200 to 600 and y 340 to 540.
        const int x0 = static_cast<int>(std::lround(s.minX() * sx));
        const int x1 = static_cast<int>(std::lround(s.maxX() * sx));
        const int y0 = static_cast<int>(std::lround((kDesignH - s.maxY()) * sy));
        const int y1 = static_cast<int>(std::lround((kDesignH - s.minY()) * sy));
        SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        // Each entry is already cut to the one beneath, so the top alone is the full clip for
        // nested nodes.
        if (!clips_.empty()) {
            SDL_Rect out;
            if (!SDL_IntersectRect(&clips_.back(), &r, &out)) out = SDL_Rect{0, 0, 0, 0};
            r = out;
        }
        // An empty scissor shows nothing (SDL would read an empty rectangle as "no clip").
        if (r.w <= 0 || r.h <= 0) return;
        // The return above comes before this push, so each push is matched by the pop after the
        // children.
        clips_.push_back(r);
        applyClip();
    }

    const std::vector<Node*> children = node->childrenInDrawOrder();
    std::size_t i = 0;
    // Relies on the children coming in rising z order: those below zero are drawn behind the node,
    // the rest over it.
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) visitNode(children[i], toDesign);
    drawSelf(node, toDesign);
    for (; i < children.size(); ++i) visitNode(children[i], toDesign);

    if (clip) {
        clips_.pop_back();
        applyClip();
    }
}

void Renderer::applyClip() {
    if (clips_.empty())
        SDL_RenderSetClipRect(sdl_, nullptr);
    else
        SDL_RenderSetClipRect(sdl_, &clips_.back());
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
        if (l->string().empty()) return;
        const Size box = l->contentSize();
        const Color3B c = l->color();
        // Output pixels per design unit. Text is rendered at its final pixel size, to stay sharp,
        // and measured back in design units: at 640 high k is 2, so size 16 is rendered at 32
        // pixels and a picture 100 pixels wide takes 50 units.
        const float k = static_cast<float>(outH_) / kDesignH;
        const int pixels = std::max(1, static_cast<int>(std::lround(l->fontSize() * k)));
        const int wrap = l->dimensions().width > 0 ? static_cast<int>(std::lround(l->dimensions().width * k)) : 0;
        const TextPicture* pic = textPicture(l->string(), resolveFont(l->fontName()), pixels, wrap,
                                             l->horizontalAlignment());
        if (!pic) return;
        const float tw = static_cast<float>(pic->width) / k, th = static_cast<float>(pic->height) / k;
        float x = (box.width - tw) / 2.0f;
        if (l->horizontalAlignment() == TextAlign::Left) x = 0;
        if (l->horizontalAlignment() == TextAlign::Right) x = box.width - tw;
        const float y = (box.height - th) / 2.0f;
        const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        drawTextured(pic->texture, toDesign, Rect(x, y, tw, th), uv, Color4B{c.r, c.g, c.b, l->opacity()});
        return;
    }
    // Tested before LayerColor: a gradient that is also a LayerColor would otherwise be filled
    // with one colour.
    if (auto* g = dynamic_cast<LayerGradient*>(node)) {
        Color4B bottom = g->startColor(), top = g->endColor();
        bottom.a = scaled(bottom.a, g->opacity());
        top.a = scaled(top.a, g->opacity());
        const Size s = g->contentSize();
        drawQuad(toDesign, Rect(0, 0, s.width, s.height), bottom, top);
        return;
    }
    if (auto* c = dynamic_cast<LayerColor*>(node)) {
        const Color3B col = c->color();
        const Color4B fill{col.r, col.g, col.b, c->opacity()};
        const Size s = c->contentSize();
        drawQuad(toDesign, Rect(0, 0, s.width, s.height), fill, fill);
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
    SDL_Texture* tex = textureFor(f->texture());
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;

    // The trimmed picture sits in the original box, moved by the frame's offset; a flip mirrors the
    // picture inside the box, offset included.
    const Size orig = f->originalSize();
    const Vec2 off{sprite->isFlipX() ? -f->offset().x : f->offset().x, sprite->isFlipY() ? -f->offset().y : f->offset().y};
    // An original box of 100 x 80 with a 60 x 40 picture and offset (5, -10) puts the quad at (25,
    // 10); flipped in x, at (15, 10).
    const Rect quad((orig.width - w) / 2.0f + off.x, (orig.height - h) / 2.0f + off.y, w, h);
    const Rect shown = part ? intersect(quad, *part) : quad;
    if (shown.size.width <= 0 || shown.size.height <= 0) return;

    const bool flipX = sprite->isFlipX(), flipY = sprite->isFlipY(), rotated = f->rotated();
    // Gives the sheet position for a point of the node's space, as a fraction of the whole
    // texture. It measures against the uncut quad, so a part shows a slice and does not squeeze
    // the picture: halfway across, u is 0.5. Flips come before the rotated case, as they mirror
    // the upright picture.
    auto texel = [&](float lx, float ly) {
        float u = (lx - quad.minX()) / w; // 0 at the picture's left edge
        float v = (ly - quad.minY()) / h; // 0 at its bottom edge
        if (flipX) u = 1.0f - u;
        if (flipY) v = 1.0f - v;
        // A rotated frame is stored turned a quarter clockwise: its top edge runs down the right
        // side of the sheet rectangle, which is h texels wide and w tall.
        Vec2 t = rotated ? Vec2{r.minX() + v * h, r.minY() + u * w} : Vec2{r.minX() + u * w, r.minY() + (1.0f - v) * h};
        return Vec2{t.x / static_cast<float>(tw), t.y / static_cast<float>(th)};
    };
    const Vec2 uv[4] = {texel(shown.minX(), shown.minY()), texel(shown.maxX(), shown.minY()),
                        texel(shown.maxX(), shown.maxY()), texel(shown.minX(), shown.maxY())};
    drawTextured(tex, toDesign, shown, uv, Color4B{tint.r, tint.g, tint.b, opacity});
}

namespace {

// A corner of a polygon on its way to SDL: position in output pixels, texel, colour.
struct Corner {
    float x, y, u, v, r, g, b, a;
};

Corner lerp(const Corner& p, const Corner& q, float t) {
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(p.x, q.x), mix(p.y, q.y), mix(p.u, q.u), mix(p.v, q.v),
            mix(p.r, q.r), mix(p.g, q.g), mix(p.b, q.b), mix(p.a, q.a)};
}

// Cuts a convex polygon to the half plane where side(c) >= 0 (side is linear along an edge).
template <class Side> std::vector<Corner> cut(const std::vector<Corner>& in, Side side) {
    std::vector<Corner> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Corner& p = in[i];
        const Corner& q = in[(i + 1) % in.size()];
        const float sp = side(p), sq = side(q);
        if (sp >= 0) out.push_back(p);
        // An edge that crosses the line gains a corner where side is zero: values 30 and -10 give
        // t = 30 / 40 = 0.75. The signs differ here, so the divisor is not zero. p is kept before
        // the crossing is added, which holds the order round the polygon.
        if ((sp >= 0) != (sq >= 0)) out.push_back(lerp(p, q, sp / (sp - sq)));
    }
    return out;
}

SDL_Vertex vertex(const Corner& c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L)); };
    return SDL_Vertex{SDL_FPoint{c.x, c.y}, SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)}, SDL_FPoint{c.u, c.v}};
}

} // namespace

// Takes a rectangle in the node's space, with uv and colours in the order bottom left, bottom
// right, top right, top left; v counts from the texture's top. A null tex fills with the colours
// alone.
void Renderer::drawPolygon(SDL_Texture* tex, const Affine& toDesign, Rect local, const Vec2 uv[4], const Color4B col[4]) {
    const Affine m = toDesign.then(designToPixels());
    const Vec2 corners[4] = {{local.minX(), local.minY()},
                             {local.maxX(), local.minY()},
                             {local.maxX(), local.maxY()},
                             {local.minX(), local.maxY()}};
    std::vector<Corner> poly;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(corners[i]);
        // Comparisons with NaN are false, so the cuts below could not handle such a corner; the
        // whole shape is left out.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        poly.push_back({p.x, p.y, uv[i].x, uv[i].y, static_cast<float>(col[i].r), static_cast<float>(col[i].g),
                        static_cast<float>(col[i].b), static_cast<float>(col[i].a)});
    }
    // Cut to what can show (the scissor, else the output).  SDL's software renderer must never see
    // a triangle reaching past the output: it reads outside its pictures there.
    float x0 = 0, y0 = 0, x1 = static_cast<float>(outW_), y1 = static_cast<float>(outH_);
    if (!clips_.empty()) {
        const SDL_Rect& c = clips_.back();
        x0 = static_cast<float>(c.x);
        y0 = static_cast<float>(c.y);
        x1 = static_cast<float>(c.x + c.w);
        y1 = static_cast<float>(c.y + c.h);
    }
    poly = cut(poly, [x0](const Corner& c) { return c.x - x0; });
    poly = cut(poly, [x1](const Corner& c) { return x1 - c.x; });
    poly = cut(poly, [y0](const Corner& c) { return c.y - y0; });
    poly = cut(poly, [y1](const Corner& c) { return y1 - c.y; });
    if (poly.size() < 3) return;
    float area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Corner& p = poly[i];
        const Corner& q = poly[(i + 1) % poly.size()];
        // Sums twice the area, with a sign that depends on the direction round the polygon;
        // mirroring turns it over, hence the absolute value below. A node scaled to zero width
        // gives 0.
        area += p.x * q.y - q.x * p.y;
    }
    if (std::fabs(area) < 0.01f) return; // nothing covers a pixel

    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (const Corner& c : poly) v.push_back(vertex(c));
    // SDL's software renderer turns two triangles that look like a rectangle into a blit and gets
    // turned, mirrored or transposed pictures wrong; a fan round the centre keeps those on the
    // triangle path.  An upright, unmirrored picture (or plain colour) goes as a fan from a corner.
    const bool upright = m.b == 0 && m.c == 0 && m.a > 0 && m.d < 0 &&
                         (!tex || (uv[0].y == uv[1].y && uv[0].x == uv[3].x && uv[0].x < uv[1].x && uv[0].y > uv[3].y));
    const int n = static_cast<int>(poly.size());
    // m.d is negative for an upright picture because designToPixels turns y over; a frame stored
    // rotated fails the uv test instead. Four corners give the triangles 0 1 2 and 0 2 3.
    if (upright) {
        for (int i = 1; i + 1 < n; ++i) idx.insert(idx.end(), {0, i, i + 1});
    } else {
        // The mean of the corners lies inside a convex polygon and, everything being linear, has
        // the texel and colour that belong there. It is stored last, at index n, and each edge
        // makes a triangle with it: four for an uncut rectangle.
        Corner mid{0, 0, 0, 0, 0, 0, 0, 0};
        for (const Corner& c : poly) {
            mid.x += c.x / static_cast<float>(n);
            mid.y += c.y / static_cast<float>(n);
            mid.u += c.u / static_cast<float>(n);
            mid.v += c.v / static_cast<float>(n);
            mid.r += c.r / static_cast<float>(n);
            mid.g += c.g / static_cast<float>(n);
            mid.b += c.b / static_cast<float>(n);
            mid.a += c.a / static_cast<float>(n);
        }
        v.push_back(vertex(mid));
        for (int i = 0; i < n; ++i) idx.insert(idx.end(), {i, (i + 1) % n, n});
    }
    SDL_RenderGeometry(sdl_, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Renderer::drawTextured(SDL_Texture* tex, const Affine& toDesign, Rect local, const Vec2 uv[4], Color4B c) {
    if (c.a == 0) return;
    const Color4B col[4] = {c, c, c, c};
    drawPolygon(tex, toDesign, local, uv, col);
}

void Renderer::drawQuad(const Affine& toDesign, Rect local, Color4B bottom, Color4B top) {
    if (bottom.a == 0 && top.a == 0) return;
    if (local.size.width <= 0 || local.size.height <= 0) return;
    const Vec2 uv[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    const Color4B col[4] = {bottom, bottom, top, top};
    drawPolygon(nullptr, toDesign, local, uv, col);
}

void Renderer::fillRect(Rect r, Color4B c) { drawQuad(Affine{}, r, c, c); }

// Places text in a box given in design units, scaled as labels are. The box's width both wraps and
// aligns; its height serves to centre the text. fontPath is a file path, not a name for
// resolveFont.
void Renderer::drawText(const std::string& text, const std::string& fontPath, float size, Rect box, TextAlign align,
                        Color4B c) {
    if (text.empty()) return;
    const float k = static_cast<float>(outH_) / kDesignH;
    const int pixels = std::max(1, static_cast<int>(std::lround(size * k)));
    const int wrap = box.size.width > 0 ? static_cast<int>(std::lround(box.size.width * k)) : 0;
    const TextPicture* pic = textPicture(text, fontPath, pixels, wrap, align);
    if (!pic) return;
    const float tw = static_cast<float>(pic->width) / k, th = static_cast<float>(pic->height) / k;
    float x = box.minX() + (box.size.width - tw) / 2.0f;
    if (align == TextAlign::Left) x = box.minX();
    if (align == TextAlign::Right) x = box.maxX() - tw;
    const float y = box.minY() + (box.size.height - th) / 2.0f;
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    drawTextured(pic->texture, Affine{}, Rect(x, y, tw, th), uv, c);
}

SDL_Texture* Renderer::textureFor(Texture* texture) {
    // A copy made by another renderer, or by one that is gone, is no use here, so the image is
    // loaded again. A failed load leaves a GpuTexture with a null texture, which is returned as it
    // is and not retried.
    if (auto* g = static_cast<GpuTexture*>(texture->backendData.get());
        g && g->owner == alive_.get() && !g->ownerAlive.expired())
        return g->texture;
    loadTexture(*texture, FileUtils::pathFor(texture->file()));
    return static_cast<GpuTexture*>(texture->backendData.get())->texture;
}

void Renderer::loadTexture(Texture& texture, const std::string& path) {
    auto g = std::make_shared<GpuTexture>();
    g->owner = alive_.get();
    g->ownerAlive = alive_;
    if (SDL_Surface* surface = IMG_Load(path.c_str())) {
        g->texture = SDL_CreateTextureFromSurface(sdl_, surface);
        g->width = surface->w;
        g->height = surface->h;
        SDL_FreeSurface(surface);
        if (g->texture) {
            SDL_SetTextureBlendMode(g->texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(g->texture, SDL_ScaleModeLinear);
        }
    }
    // A picture that cannot be read is remembered as empty, so it is reported once.
    if (!g->texture) logLine("desktop: cannot load image " + path + ": " + IMG_GetError());
    texture.backendData = g;
}

std::string Renderer::resolveFont(const std::string& name) {
    if (auto it = fontPaths_.find(name); it != fontPaths_.end()) return it->second;
    std::string found;
    const std::string stem = std::filesystem::path(name).stem().string();
    // For a name like fonts/Foo.ttf the stem is Foo, so the later tries look for Foo.ttf at the
    // top of the pack and in fonts/, whatever folder or ending the name carries.
    for (const std::string& c : {name, name + ".ttf", stem + ".ttf", std::string("fonts/") + stem + ".ttf"}) {
        if (!c.empty() && isFile(FileUtils::pathFor(c))) {
            found = FileUtils::pathFor(c);
            break;
        }
    }
    if (found.empty()) {
        found = systemFont();
        logLine("desktop: font " + name + " not in the pack, drawn with " + (found.empty() ? "nothing" : found));
    }
    // The fallback is kept too, even when empty, so a name is searched and logged once.
    fontPaths_[name] = found;
    return found;
}

std::string Renderer::systemFont() {
    for (const char* sys : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf"})
        if (isFile(sys)) return sys;
    // Without it, any font of the pack will do.
    std::error_code ec;
    // With an error the iterator starts at its end, so a missing folder gives an empty path. The
    // order of entries is unspecified, so with several fonts the choice may differ between
    // machines.
    for (const auto& e : std::filesystem::directory_iterator(FileUtils::assetRoot(), ec))
        if (e.path().extension() == ".ttf") return e.path().string();
    return {};
}

// Each size in output pixels is a font of its own, kept until the renderer goes, so a resized
// window can open new ones. A failure is kept as null and logged once.
TTF_Font* Renderer::font(const std::string& path, int pixels) {
    const auto key = std::make_pair(path, pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixels);
    if (!f && !path.empty()) logLine("desktop: cannot open font " + path + ": " + TTF_GetError());
    fonts_[key] = f;
    return f;
}

// Returns the drawn text from the cache, rendering it at first use, or null when there is nothing
// to draw. The pointer is to the cache's own entry: use it before the next begin, which may drop
// it.
const Renderer::TextPicture* Renderer::textPicture(const std::string& text, const std::string& fontPath, int pixels,
                                                   int wrap, TextAlign align) {
    std::string key = fontPath;
    // The text goes last because it may hold newlines itself; the numbers before it cannot. Colour
    // is left out, so a fading label keeps its one picture.
    key += '\n' + std::to_string(pixels) + '\n' + std::to_string(wrap) + '\n' +
           std::to_string(static_cast<int>(align)) + '\n' + text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = picture_;
        return it->second.texture ? &it->second : nullptr;
    }
    TextPicture pic;
    pic.lastUsed = picture_;
    if (TTF_Font* f = font(fontPath, pixels)) {
        // Set before each rendering, as texts with other alignments share the font.
        TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
        // Drawn white; the label's colour tints it.
        if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(wrap))) {
            pic.texture = SDL_CreateTextureFromSurface(sdl_, s);
            pic.width = s->w;
            pic.height = s->h;
            SDL_FreeSurface(s);
            if (pic.texture) {
                SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(pic.texture, SDL_ScaleModeLinear);
            }
        }
    }
    // Stored even without a texture, so text that failed is not rendered again in every picture.
    auto& stored = texts_[key] = pic;
    return stored.texture ? &stored : nullptr;
}

void Renderer::dropStaleText() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // begin has already counted the new picture, so text drawn in the last one has age 1.
        // erase returns the next entry, which is why the loop steps on in the other branch alone.
        if (picture_ - it->second.lastUsed > kTextKeepPictures) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace ae::desktop
