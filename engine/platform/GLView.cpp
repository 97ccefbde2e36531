/*
 * Records the sizes set at start-up and maps view points to design points, taking the design size
 * from Director and not from the one recorded here.
 */
#include "engine/platform/GLView.h"

#include "engine/scene/Director.h"

#include <algorithm>

namespace ae {

GLView& GLView::shared() {
    static GLView v;
    return v;
}

void GLView::setFrameSize(float width, float height) { frame_ = {width, height}; }

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = {width, height};
    policy_ = policy;
}

void GLView::reset() { *this = GLView(); }

Vec2 viewToDesign(float x, float y, Size view) {
    const Size design = Director::designSize();
    const float w = std::max(view.width, 1.0f), h = std::max(view.height, 1.0f);
    // With a 480x320 design and a 960x640 view, (240, 160) becomes (120, 240).
    return {x * design.width / w, design.height - y * design.height / h};
}

} // namespace ae
