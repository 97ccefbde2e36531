#pragma once
// A list of page layers stacked upwards that the player drags; one page per 60 points of drag,
// starting on its last page.  Drawn through a fixed clipping window.  Unlike ScrollLayer it asks
// for touches ahead of the menus and passes them on.
#include "engine/scene/Scene.h"

#include <vector>

namespace ae {
class Array;
class ClipNode;
} // namespace ae

class VerticalScrollLayer : public ae::Layer {
public:
    // `pages` in page order, page 1 (the bottom one) first; an offset of 0 means 80 (pages are
    // window height - offset apart).
    static VerticalScrollLayer* layerWithLayers(ae::Array* pages, int offset);
    bool initWithLayers(ae::Array* pages, int offset);

    void onExit() override;
    bool touchBegan(ae::Touch& touch) override;
    void touchMoved(ae::Touch& touch) override;
    void touchEnded(ae::Touch& touch) override;

    virtual int getCurrentPage() const { return currentPage; }
    virtual int getTotalPage() const { return totalPages; }
    // Only the number: the caller moves the layer itself.
    void setCurrentPage(int page) { currentPage = page; }

    // A 0.2 s linear move, never resting on page 1 or past the last page.
    void moveToPage(int page);

    // The page layers in page order.
    const std::vector<ae::Node*>& pages() const;
    ae::ClipNode* clipNode() const { return clip_; }
    const char* className() const override { return "VerticalScrollLayer"; }

protected:
    VerticalScrollLayer() = default;

    int pageHeight = 0;
    int pageWidth = 0;
    int touchStart = 0;
    int currentPage = 0;
    int totalPages = 0;

private:
    int restY(int page) const { return (1 - page) * pageHeight; }
    ae::ClipNode* clip_ = nullptr;
};
