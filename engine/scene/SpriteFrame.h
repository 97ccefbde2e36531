#pragma once
// Textures and sprite frames are cache entries, not live objects.  A frame holds its texture, so
// it keeps drawing after the texture cache has been emptied.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <memory>
#include <string>

namespace ae {

class Texture : public Ref {
public:
    static Texture* create(const std::string& file, Size pixelSize);
    const std::string& file() const { return file_; }
    Size size() const { return size_; }
    // The renderer's copy of the picture on the GPU.
    std::shared_ptr<void> backendData;

private:
    Texture(std::string f, Size s) : Ref(false), file_(std::move(f)), size_(s) {}
    std::string file_;
    Size size_;
};

class SpriteFrame : public Ref {
public:
    // rect: the frame's place on its texture; offset and originalSize as in the sheet.
    static SpriteFrame* create(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize);
    // The same, not autoreleased: the caller owns the one reference (the frame cache, so that a
    // frame it has just loaded reads as unused before the pool drains).
    static SpriteFrame* createOwned(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize);
    // An empty 0 x 0 picture, for names that are missing.
    static SpriteFrame* createEmpty();
    ~SpriteFrame() override;
    Texture* texture() const { return texture_; }
    Rect rect() const { return rect_; }
    bool rotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

private:
    SpriteFrame() : Ref(false) {}
    Texture* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

} // namespace ae
