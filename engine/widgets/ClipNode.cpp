/*
 * Builds an autoreleased node that holds the scissor rectangle it is given.
 */
#include "engine/widgets/ClipNode.h"

namespace ae {

ClipNode* ClipNode::create(Rect scissor) {
    auto* c = new ClipNode();
    c->scissor_ = scissor;
    c->autorelease();
    return c;
}

} // namespace ae
