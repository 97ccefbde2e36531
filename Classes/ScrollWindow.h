#pragma once
// What the two scroll layers share: the clipping window their pages are drawn through.
#include "engine/base/Geometry.h"

namespace ae {
class Array;
class ClipNode;
class Node;
} // namespace ae

namespace scrollwindow {

// The scissor window in design points: 416 x 220 from (w/2 - 210, h/2 - 100), so a little off
// centre to the left.
ae::Rect clipRect();

// A clipping node at the layer's origin holding the pages; returns it.
ae::ClipNode* attach(ae::Node* layer);

} // namespace scrollwindow
