/*
 * Lays pages out in a horizontal row under a clipping node and slides the whole layer so that one
 * page fills the window. A touch stores its start x, a drag offsets the layer from the current
 * page's rest position, and the release either turns to a neighbour or slides back. The current
 * page number ties these steps together: each of them works out its x from it, so it must stay
 * within the page count.
 */
#include "Classes/ScrollLayer.h"

#include "Classes/ScrollWindow.h"
#include "engine/actions/Intervals.h"
#include "engine/base/Array.h"
#include "engine/input/Input.h"
#include "engine/scene/Director.h"
#include "engine/widgets/ClipNode.h"

namespace {
constexpr double kPageMoveSeconds = 0.2;
constexpr int kDefaultOffset = 80;
} // namespace

ScrollLayer* ScrollLayer::layerWithLayers(ae::Array* pages, int offset) {
    auto* layer = new ScrollLayer();
    if (!layer->initWithLayers(pages, offset)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ScrollLayer::initWithLayers(ae::Array* pages, int offset) {
    if (!ae::Layer::init()) return false;

    // Below the menus and swallowing: a swipe only starts where no button took the touch.
    setTouchPriority(0);
    setTouchSwallows(true);
    setTouchEnabled(true);

    if (offset == 0) offset = kDefaultOffset;
    const ae::Size win = ae::Director::designSize();
    currentPage = 1;
    pageWidth = static_cast<int>(win.width) - offset;
    pageHeight = static_cast<int>(win.height);

    clip_ = scrollwindow::attach(this);
    const std::size_t count = pages ? pages->count() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto* page = pages->get<ae::Node>(i);
        page->setAnchorPoint({0, 0});
        // With pages 400 apart, page 3 lies at x 800, and moving the layer to (1 - 3) * 400 = -800
        // brings it to the origin.
        page->setPosition(static_cast<float>(static_cast<int>(i) * pageWidth), 0);
        clip_->addChild(page, 0);
    }
    totalPages = static_cast<int>(count);
    return true;
}

const std::vector<ae::Node*>& ScrollLayer::pages() const { return clip_->children(); }

void ScrollLayer::onExit() {
    setTouchEnabled(false);
    ae::Layer::onExit();
}

bool ScrollLayer::touchBegan(ae::Touch& touch) {
    touchStart = static_cast<int>(touch.location.x);
    return true;
}

void ScrollLayer::touchMoved(ae::Touch& touch) {
    // No bound: the strip follows the finger past its first and last page.
    setPosition(static_cast<float>(restX(currentPage)) + (touch.location.x - static_cast<float>(touchStart)), 0);
}

void ScrollLayer::touchEnded(ae::Touch& touch) {
    const int d = static_cast<int>(touch.location.x) - touchStart;
    // With a page width of 400 the swipe must exceed 50 points; exactly 50 slides back. A swipe
    // beyond the first or last page also slides back.
    const int threshold = pageWidth / 8;
    if (d < -threshold && currentPage + 1 <= totalPages)
        moveToNextPage();
    else if (d > threshold && currentPage - 1 > 0)
        moveToPreviousPage();
    else
        moveToPage(currentPage);
}

// Page moves never stop the layer's other actions: the scenes time their own calls on this layer.
void ScrollLayer::moveToPage(int page) {
    runAction(ae::MoveTo::create(kPageMoveSeconds, {static_cast<float>(restX(page)), 0}));
    currentPage = page;
}

void ScrollLayer::moveToNextPage() {
    // The next page's rest x, (1 - (p + 1)) * width, reduces to -p * width, so this must run
    // before the number is raised.
    runAction(ae::MoveTo::create(kPageMoveSeconds, {static_cast<float>(-currentPage * pageWidth), 0}));
    currentPage += 1;
}

void ScrollLayer::moveToPreviousPage() {
    runAction(ae::MoveTo::create(kPageMoveSeconds, {static_cast<float>((2 - currentPage) * pageWidth), 0}));
    currentPage -= 1;
}
