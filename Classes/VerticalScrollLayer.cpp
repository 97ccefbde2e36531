/*
 * Scrolls by moving the whole layer: page n rests at y = (1 - n) * pageHeight, so a higher page
 * means a lower layer. A touch stores its start, each move shifts the layer from the current
 * page's rest position, and the end turns the distance into a page for moveToPage. The pages are
 * children of the clip node, which is also where pages() reads them.
 */
#include "Classes/VerticalScrollLayer.h"

#include "Classes/ScrollWindow.h"
#include "engine/actions/Intervals.h"
#include "engine/base/Array.h"
#include "engine/input/Input.h"
#include "engine/scene/Director.h"
#include "engine/widgets/ClipNode.h"

namespace {
constexpr double kPageMoveSeconds = 0.2;
constexpr int kDefaultOffset = 80;
constexpr int kDragPerPage = 60;
} // namespace

VerticalScrollLayer* VerticalScrollLayer::layerWithLayers(ae::Array* pages, int offset) {
    auto* layer = new VerticalScrollLayer();
    if (!layer->initWithLayers(pages, offset)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool VerticalScrollLayer::initWithLayers(ae::Array* pages, int offset) {
    if (!ae::Layer::init()) return false;

    // Ahead of the menus and not swallowing: the rows' buttons still get the same touch.
    setTouchPriority(-129);
    setTouchSwallows(false);
    setTouchEnabled(true);

    // A window 480 high with offset 0 puts the pages 480 - 80 = 400 apart.
    if (offset == 0) offset = kDefaultOffset;
    const ae::Size win = ae::Director::designSize();
    const std::size_t count = pages ? pages->count() : 0;
    currentPage = static_cast<int>(count);
    pageWidth = static_cast<int>(win.width);
    pageHeight = static_cast<int>(win.height) - offset;

    clip_ = scrollwindow::attach(this);
    for (std::size_t i = 0; i < count; ++i) {
        auto* page = pages->get<ae::Node>(i);
        page->setAnchorPoint({0, 0});
        page->setPosition(0, static_cast<float>(static_cast<int>(i) * pageHeight));
        clip_->addChild(page, 0);
    }
    totalPages = static_cast<int>(count);
    return true;
}

const std::vector<ae::Node*>& VerticalScrollLayer::pages() const { return clip_->children(); }

void VerticalScrollLayer::onExit() {
    setTouchEnabled(false);
    ae::Layer::onExit();
}

bool VerticalScrollLayer::touchBegan(ae::Touch& touch) {
    touchStart = static_cast<int>(touch.location.y);
    return true;
}

void VerticalScrollLayer::touchMoved(ae::Touch& touch) {
    setPosition(0, static_cast<float>(restY(currentPage)) + (touch.location.y - static_cast<float>(touchStart)));
}

void VerticalScrollLayer::touchEnded(ae::Touch& touch) {
    const int d = static_cast<int>(touch.location.y) - touchStart;
    // Division drops the fraction: on page 3 of 5 a drag of -130 gives n = -2 and page 5. A drag
    // of exactly 60 either way returns to the current page.
    const int n = d / kDragPerPage;
    if (d < -kDragPerPage && currentPage + 1 <= totalPages)
        moveToPage(currentPage - n);
    else if (d > kDragPerPage && currentPage - 1 > 0)
        moveToPage(currentPage - n);
    else
        moveToPage(currentPage);
}

// Never stops the layer's other actions: the store runs its own moves and calls on this layer.
void VerticalScrollLayer::moveToPage(int page) {
    // The upper limit comes last, so a single-page list ends on page 1.
    if (page <= 1) page = 2;
    if (page > totalPages) page = totalPages;
    runAction(ae::MoveTo::create(kPageMoveSeconds, {0, static_cast<float>(restY(page))}));
    // Changes at once, while the move still runs, so a new drag already counts from the target
    // page.
    currentPage = page;
}
