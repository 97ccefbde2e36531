#pragma once
// Clips the drawing of its subtree to a scissor rectangle fixed in design points (drawing only:
// touches are not clipped).
#include "engine/scene/Node.h"

namespace ae {

class ClipNode : public Node {
public:
    static ClipNode* create(Rect scissor);
    Rect scissor() const { return scissor_; }
    void setScissor(Rect r) { scissor_ = r; }
    const char* className() const override { return "ClipNode"; }

private:
    ClipNode() = default;
    Rect scissor_;
};

} // namespace ae
