/*
 * Keeps a retained texture for each file name loaded and hands out borrowed pointers. A load reads
 * only the PNG's size, stores the texture and then calls the loader if one is set. A reload runs
 * the loader again on the same objects, so pointers held elsewhere stay valid.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

namespace ae {

TextureCache& TextureCache::instance() {
    static TextureCache c;
    return c;
}

TextureCache::TextureCache() {
    // The director's end releases the caches.
    Director::instance().addEndHook([this] { release(); });
}

TextureCache::~TextureCache() { release(); }

Texture* TextureCache::addImage(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    const std::string path = FileUtils::pathFor(file);
    Size size;
    std::string error;
    if (!FileUtils::exists(file)) error = "no such file";
    // The header is read only if the file exists. A failure is not cached, so the next call tries
    // again; only the log line is limited to once a name.
    if (!error.empty() || !readPngSize(path, size, error)) {
        if (failedLogged_.insert(file).second) logLine("image \"" + file + "\" not loaded: " + error + " (" + path + ")");
        return nullptr;
    }
    Texture* t = Texture::create(file, size);
    t->retain();
    textures_.emplace(file, t);
    if (loader_) loader_(*t, path);
    return t;
}

Texture* TextureCache::textureForKey(const std::string& file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeAllTextures() {
    trace("textures-clear");
    release();
}

void TextureCache::reloadAllTextures() {
    ++reloads_;
    if (!loader_) return;
    for (auto& [file, t] : textures_) loader_(*t, FileUtils::pathFor(file));
}

void TextureCache::release() {
    auto old = std::move(textures_);
    textures_.clear();
    for (auto& [file, t] : old) t->release();
}

// The loader stays set.
void TextureCache::reset() {
    release();
    failedLogged_.clear();
    reloads_ = 0;
}

} // namespace ae
