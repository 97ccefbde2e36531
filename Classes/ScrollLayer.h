#pragma once
// A strip of page layers side by side that the player swipes; it settles on whole pages and turns at
// most one page per swipe.  Drawn through a fixed clipping window.
#include "engine/scene/Scene.h"

#include <vector>

namespace ae {
class Array;
class ClipNode;
} // namespace ae

class ScrollLayer : public ae::Layer {
public:
    // `pages` in page order, page 1 first; an offset of 0 means 80 (pages are window width - offset
    // apart).  The page layers become the strip's (they hang under its clipping node).
    static ScrollLayer* layerWithLayers(ae::Array* pages, int offset);
    bool initWithLayers(ae::Array* pages, int offset);

    void onExit() override;
    bool touchBegan(ae::Touch& touch) override;
    void touchMoved(ae::Touch& touch) override;
    void touchEnded(ae::Touch& touch) override;

    virtual int getCurrentPage() const { return currentPage; }
    virtual int getTotalPage() const { return totalPages; }

    // 0.2 s linear moves; the page number changes when the move starts.
    void moveToPage(int page);
    void moveToNextPage();
    void moveToPreviousPage();

    // The page layers in page order.
    const std::vector<ae::Node*>& pages() const;
    ae::ClipNode* clipNode() const { return clip_; }
    const char* className() const override { return "ScrollLayer"; }

protected:
    ScrollLayer() = default;

    int pageHeight = 0;
    int pageWidth = 0;
    int touchStart = 0;
    int currentPage = 0;
    int totalPages = 0;

private:
    int restX(int page) const { return (1 - page) * pageWidth; }
    ae::ClipNode* clip_ = nullptr;
};
