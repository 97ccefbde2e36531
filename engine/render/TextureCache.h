#pragma once
// Image files by name.  Headless, a texture knows only its file and its size (read from the PNG
// header); the GL renderer in use uploads its pixels through the loader.
#include "engine/scene/SpriteFrame.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace ae {

class TextureCache {
public:
    static TextureCache& instance();
    ~TextureCache();
    // Null (logged once) when the file is missing or unreadable.
    Texture* addImage(const std::string& file);
    // The cached texture, or null; loads nothing.
    Texture* textureForKey(const std::string& file) const;
    // Drops only the cache's own references (frames keep their textures).
    void removeAllTextures();
    // The GL-restore path: reloads every cached texture.
    void reloadAllTextures();
    int reloadCount() const { return reloads_; }
    std::size_t count() const { return textures_.size(); }

    // Called for every texture read from a file (and again on reload) with its full path.
    using Loader = std::function<void(Texture&, const std::string& fullPath)>;
    void setLoader(Loader loader) { loader_ = std::move(loader); }

    // Empties the cache without a trace line and forgets what was logged (tests, end of a run).
    void reset();

private:
    TextureCache();
    void release();
    std::unordered_map<std::string, Texture*> textures_;
    std::unordered_set<std::string> failedLogged_;
    Loader loader_;
    int reloads_ = 0;
};

} // namespace ae
