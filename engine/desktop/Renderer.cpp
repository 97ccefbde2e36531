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

std::uint8_t scaled(std::uint8_t v, std::uint8_t by) {
    return static_cast<std::uint8_t>((static_cast<int>(v) * by + 127) / 255);
}

SDL_Color sdlColor(Color4B c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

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
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    for (auto& [key, pic] : texts_)
        if (pic.texture) SDL_DestroyTexture(pic.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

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
    dropStaleText();
}

void Renderer::drawTree(Node* root) {
    begin();
    visit(root);
}

void Renderer::drawDirector() {
    begin();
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
        const Rect s = clip->scissor();
        const float sx = static_cast<float>(outW_) / kDesignW, sy = static_cast<float>(outH_) / kDesignH;
        const int x0 = static_cast<int>(std::lround(s.minX() * sx));
        const int x1 = static_cast<int>(std::lround(s.maxX() * sx));
        const int y0 = static_cast<int>(std::lround((kDesignH - s.maxY()) * sy));
        const int y1 = static_cast<int>(std::lround((kDesignH - s.minY()) * sy));
        SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        if (!clips_.empty()) {
            SDL_Rect out;
            if (!SDL_IntersectRect(&clips_.back(), &r, &out)) out = SDL_Rect{0, 0, 0, 0};
            r = out;
        }
        // An empty scissor shows nothing (SDL would read an empty rectangle as "no clip").
        if (r.w <= 0 || r.h <= 0) return;
        clips_.push_back(r);
        applyClip();
    }

    const std::vector<Node*> children = node->childrenInDrawOrder();
    std::size_t i = 0;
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
        // side of the sheet rectangle, which is h texels wide and w tall.
        Vec2 t = rotated ? Vec2{r.minX() + v * h, r.minY() + u * w} : Vec2{r.minX() + u * w, r.minY() + (1.0f - v) * h};
        return Vec2{t.x / static_cast<float>(tw), t.y / static_cast<float>(th)};
    };
    const Vec2 uv[4] = {texel(shown.minX(), shown.minY()), texel(shown.maxX(), shown.minY()),
                        texel(shown.maxX(), shown.maxY()), texel(shown.minX(), shown.maxY())};
    drawTextured(tex, toDesign, shown, uv, Color4B{tint.r, tint.g, tint.b, opacity});
}

void Renderer::drawTextured(SDL_Texture* tex, const Affine& toDesign, Rect local, const Vec2 uv[4], Color4B c) {
    if (c.a == 0) return;
    const Affine m = toDesign.then(designToPixels());
    const Vec2 corners[4] = {{local.minX(), local.minY()},
                             {local.maxX(), local.minY()},
                             {local.maxX(), local.maxY()},
                             {local.minX(), local.maxY()}};
    SDL_Vertex v[5];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(corners[i]);
        v[i].position = SDL_FPoint{p.x, p.y};
        v[i].color = sdlColor(c);
        v[i].tex_coord = SDL_FPoint{uv[i].x, uv[i].y};
    }
    // SDL's software renderer turns a quad that looks like a rectangle into a blit and gets turned
    // turned, mirrored or transposed pictures wrong; a fan round the centre keeps it on the triangle
    // path.  Only an upright, unmirrored picture goes as two triangles.
    const bool upright = m.b == 0 && m.c == 0 && m.a > 0 && m.d < 0 && uv[0].y == uv[1].y && uv[0].x == uv[3].x &&
                         uv[0].x < uv[1].x && uv[0].y > uv[3].y;
    if (upright) {
        static const int quad[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(sdl_, tex, v, 4, quad, 6);
        return;
    }
    const Vec2 mid = m.apply({local.midX(), local.midY()});
    v[4].position = SDL_FPoint{mid.x, mid.y};
    v[4].color = sdlColor(c);
    v[4].tex_coord = SDL_FPoint{(uv[0].x + uv[2].x) / 2.0f, (uv[0].y + uv[2].y) / 2.0f};
    static const int fan[12] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
    SDL_RenderGeometry(sdl_, tex, v, 5, fan, 12);
}

void Renderer::drawQuad(const Affine& toDesign, Rect local, Color4B bottom, Color4B top) {
    if (bottom.a == 0 && top.a == 0) return;
    if (local.size.width <= 0 || local.size.height <= 0) return;
    const Affine m = toDesign.then(designToPixels());
    const Vec2 corners[4] = {{local.minX(), local.minY()},
                             {local.maxX(), local.minY()},
                             {local.maxX(), local.maxY()},
                             {local.minX(), local.maxY()}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(corners[i]);
        v[i].position = SDL_FPoint{p.x, p.y};
        v[i].color = sdlColor(i < 2 ? bottom : top);
        v[i].tex_coord = SDL_FPoint{0, 0};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, nullptr, v, 4, indices, 6);
}

void Renderer::fillRect(Rect r, Color4B c) { drawQuad(Affine{}, r, c, c); }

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

TTF_Font* Renderer::font(const std::string& path, int pixels) {
    const auto key = std::make_pair(path, pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixels);
    if (!f && !path.empty()) logLine("desktop: cannot open font " + path + ": " + TTF_GetError());
    fonts_[key] = f;
    return f;
}

const Renderer::TextPicture* Renderer::textPicture(const std::string& text, const std::string& fontPath, int pixels,
                                                   int wrap, TextAlign align) {
    std::string key = fontPath;
    key += '\n' + std::to_string(pixels) + '\n' + std::to_string(wrap) + '\n' +
           std::to_string(static_cast<int>(align)) + '\n' + text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = picture_;
        return it->second.texture ? &it->second : nullptr;
    }
    TextPicture pic;
    pic.lastUsed = picture_;
    if (TTF_Font* f = font(fontPath, pixels)) {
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
    auto& stored = texts_[key] = pic;
    return stored.texture ? &stored : nullptr;
}

void Renderer::dropStaleText() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (picture_ - it->second.lastUsed > kTextKeepPictures) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace ae::desktop
