#include "Classes/Obstacles/Obstacles.h"

#include "engine/platform/MessageBox.h"
#include "engine/render/SpriteFrameCache.h"
#include <cstdio>

namespace {
// The box reads as the phone build showed it: the family's source as its makefile saw it from the
// jni folder, and the line of the check in that source.
constexpr const char* kSourcePath = "jni/../../Classes/Obstacles.cpp";
constexpr int kCheckLine = 27;

// The box's text: the source, the operation and the line of the call that found no frame.
void reportMissingFrame(const char* file, const char* function, int line) {
    char text[256];
    std::snprintf(text, sizeof text, "%s function:%s line:%d", file, function, line);
    ae::messageBox(text, "Assert error");
}
} // namespace

Obstacles* Obstacles::createWithSpriteFrameName(const std::string& name) {
    ae::SpriteFrame* frame = ae::SpriteFrameCache::instance().spriteFrameByName(name);
    if (!frame) {
        reportMissingFrame(kSourcePath, __func__, kCheckLine);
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
