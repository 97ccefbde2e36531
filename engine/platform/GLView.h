#pragma once
// The shared GL view: the surface's frame size in pixels and the design resolution the game draws
// in, as the start-up set them.  A backend that draws reads them to stretch the design space over
// the frame; headless they are only recorded.
#include "engine/base/Geometry.h"

namespace ae {

// Exact fit: x and y are scaled separately so the design space fills the whole frame.
enum class ResolutionPolicy { Unset, ExactFit };

class GLView {
public:
    static GLView& shared();

    void setFrameSize(float width, float height);
    Size frameSize() const { return frame_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size designResolutionSize() const { return design_; }
    ResolutionPolicy resolutionPolicy() const { return policy_; }

    void reset();

private:
    Size frame_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::Unset;
};

// A point of a view `view` pixels large (origin top-left, y down) in design points (origin
// bottom-left) by exact fit, each axis scaled on its own; a view of no size counts as one pixel.
// Where the phone's touches and the window's mouse land.
Vec2 viewToDesign(float x, float y, Size view);

} // namespace ae
