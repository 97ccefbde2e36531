#pragma once
// Image files by name.  Headless, a texture knows only its file and its size (read from the PNG
// header); the desktop backend attaches its pixels.
#include "engine/scene/SpriteFrame.h"

#include <string>
#include <unordered_map>

namespace ae {

class TextureCache {
public:
    static TextureCache& instance();
    // Null (logged once) when the file is missing or unreadable.
    Texture* addImage(const std::string& file);
    // Drops only the cache's own references (frames keep their textures).
    void removeAllTextures();
    // The GL-restore path: reloads every cached texture.
    void reloadAllTextures();
    int reloadCount() const { return reloads_; }
    std::size_t count() const { return textures_.size(); }

private:
    std::unordered_map<std::string, Texture*> textures_;
    int reloads_ = 0;
};

} // namespace ae
