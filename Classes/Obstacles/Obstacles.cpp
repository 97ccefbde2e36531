/*
 * Creates Obstacles either from a frame name or from a frame. The name is looked up first and the
 * frame then passed to create, which allocates, initialises and autoreleases the object. Callers
 * must test for null, since both routes can fail.
 */
#include "Classes/Obstacles/Obstacles.h"

#include "engine/platform/MessageBox.h"
#include "engine/render/SpriteFrameCache.h"
#include <cstdio>

// The box names this file without its folders.
namespace {
// Keeps what follows the last slash of either kind: "a/b.cpp" gives "b.cpp", and a path without
// slashes stays whole.
constexpr const char* baseName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

void reportMissingFrame(const char* file, const char* function, int line) {
    char text[256];
    std::snprintf(text, sizeof text, "%s function:%s line:%d", file, function, line);
    ae::messageBox(text, "Assert error");
}
} // namespace

Obstacles* Obstacles::createWithSpriteFrameName(const std::string& name) {
    ae::SpriteFrame* frame = ae::SpriteFrameCache::instance().spriteFrameByName(name);
    if (!frame) {
        // The box reads "line:27": this call stays on line 27.
        reportMissingFrame(baseName(__FILE__), __func__, __LINE__); static_assert(__LINE__ == 27);
        return nullptr;
    }
    return create(frame);
}

Obstacles* Obstacles::create(ae::SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* o = new Obstacles();
    if (!o->initWithSpriteFrame(frame)) {
        // The object has not been autoreleased yet, so it has to be deleted here.
        delete o;
        return nullptr;
    }
    // The pool gives up its reference later, so a caller that wants to keep the object must add it
    // to a node or retain it.
    o->autorelease();
    return o;
}

Obstacles::~Obstacles() = default;
