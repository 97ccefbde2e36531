/*
 * Holds the frame size, design size and policy in one shared object; setters only store, and reset
 * restores the defaults.
 */
#include "engine/platform/GLView.h"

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

} // namespace ae
