/*
 * Works out one fixed clipping rectangle from the design size and hangs a clipping node with it
 * under a layer, so that both scroll layers show their pages through the same window.
 */
#include "Classes/ScrollWindow.h"

#include "engine/scene/Director.h"
#include "engine/widgets/ClipNode.h"

namespace scrollwindow {

ae::Rect clipRect() {
    const ae::Size win = ae::Director::designSize();
    const int w = static_cast<int>(win.width);
    const int h = static_cast<int>(win.height);
    return ae::Rect(static_cast<float>(w / 2 - 210), static_cast<float>(h / 2 - 100), 416, 220);
}

ae::ClipNode* attach(ae::Node* layer) {
    ae::ClipNode* clip = ae::ClipNode::create(clipRect());
    clip->setContentSize(layer->contentSize());
    layer->addChild(clip, 0);
    return clip;
}

} // namespace scrollwindow
