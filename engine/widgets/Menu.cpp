/*
 * Implements buttons and the menu that passes touches to them. A menu that is enabled and running
 * is registered with the TouchDispatcher; touchBegan() picks an item and remembers it weakly,
 * touchMoved() switches its highlight as the touch leaves and returns, and touchEnded() activates
 * it if the touch is still over it. Callbacks may disable or remove the menu or the item, so
 * references are held across them, and setEnabled() leaves the registration alone while handling_
 * is above 0.
 */
#include "engine/widgets/Menu.h"

#include "engine/scene/Director.h"
#include "engine/widgets/Label.h"

namespace ae {
namespace {
constexpr int kMenuPriority = -128;

template <class T> T* finish(T* obj) {
    obj->autorelease();
    return obj;
}
} // namespace

// --- MenuItem ---

MenuItem::MenuItem() { anchor_ = {0.5f, 0.5f}; }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may drop the item's last owner (a menu it removes): keep it for the call.
    RefPtr<MenuItem> keep(this);
    // Runs a copy, since the callback may replace callback_ and would otherwise destroy the
    // function being executed.
    Callback cb = callback_;
    cb(this);
}

// In the parent's coordinates, with scale and rotation left out. Position (100, 50), size 40 x 20
// and anchor 0.5 give a box starting at (80, 40).
Rect MenuItem::rect() const {
    return Rect(position_.x - contentSize_.width * anchor_.x, position_.y - contentSize_.height * anchor_.y,
                contentSize_.width, contentSize_.height);
}

// --- MenuItemSprite ---

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback cb) {
    auto* item = new MenuItemSprite();
    item->setCallback(std::move(cb));
    // The images keep their own opacity here; images swapped in later take the item's.
    item->replaceImage(item->normal_, normal, false);
    item->replaceImage(item->selectedImg_, selected, false);
    item->replaceImage(item->disabled_, disabled, false);
    item->setContentSize(normal ? normal->contentSize() : Size());
    item->layoutImages();
    item->updateImages();
    return finish(item);
}

// One node may fill several slots. It is added as a child only once, and the old node is removed
// only when no slot names it any more: if A is both normal and selected, replacing the normal
// image keeps A.
void MenuItemSprite::replaceImage(Node*& slot, Node* n, bool adoptOpacity) {
    if (slot == n) return;
    Node* old = slot;
    slot = n;
    if (n && n->parent() != this) {
        // A new image joins at the item's current opacity, so a faded button stays faded.
        if (adoptOpacity) n->setOpacity(opacity_);
        addChild(n);
    }
    if (old && old != normal_ && old != selectedImg_ && old != disabled_) removeChild(old, true);
}

void MenuItemSprite::setNormalImage(Node* n) {
    replaceImage(normal_, n, true);
    // Only the normal image sets the item's size, and so its touch area; the layout must follow,
    // as it centres on that size.
    setContentSize(normal_ ? normal_->contentSize() : Size());
    layoutImages();
    updateImages();
}

void MenuItemSprite::setSelectedImage(Node* n) {
    replaceImage(selectedImg_, n, true);
    layoutImages();
    updateImages();
}

void MenuItemSprite::setDisabledImage(Node* n) {
    replaceImage(disabled_, n, true);
    layoutImages();
    updateImages();
}

void MenuItemSprite::layoutImages() {
    // Each image's anchor sits at the centre of the item's box.
    const Vec2 centre{contentSize_.width / 2, contentSize_.height / 2};
    for (Node* img : {normal_, selectedImg_, disabled_}) {
        if (!img) continue;
        const Vec2 a = img->anchorPoint();
        const Size s = img->contentSize();
        // The offset cancels the image's own anchor, so its middle lands on the centre. In a 100 x
        // 50 item, a 40 x 20 image with anchor (0, 0) goes to (30, 15) and spans 30 to 70 across.
        img->setPosition(centre + Vec2{(a.x - 0.5f) * s.width, (a.y - 0.5f) * s.height});
    }
}

void MenuItemSprite::updateImages() {
    // The fallback when the state has no image of its own: a disabled item without a disabled
    // image shows the normal one, even while selected.
    Node* shown = normal_;
    if (!enabled_ && disabled_)
        shown = disabled_;
    else if (enabled_ && selected_ && selectedImg_)
        shown = selectedImg_;
    // Hide first, then show: one node may fill several slots.
    for (Node* img : {normal_, selectedImg_, disabled_})
        if (img) img->setVisible(false);
    if (shown) shown->setVisible(true);
}

// The base class changes the state first, because updateImages() picks the image from it;
// unselected() and setEnabled() keep the same order.
void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    updateImages();
}

// Hidden images get the opacity too, so a later change of state does not bring up one with an old
// value.
void MenuItemSprite::setOpacity(std::uint8_t o) {
    Node::setOpacity(o);
    for (Node* img : {normal_, selectedImg_, disabled_})
        if (img) img->setOpacity(o);
}

// --- MenuItemLabel / MenuItemFont ---

MenuItemLabel* MenuItemLabel::create(Node* label, Callback cb) {
    auto* item = new MenuItemLabel();
    item->setCallback(std::move(cb));
    if (label) {
        item->label_ = label;
        item->addChild(label);
        item->fitLabel();
    }
    return finish(item);
}

// Makes the item as large as the label and puts the label's corner at the item's origin: a 60 x 20
// label with anchor 0.5 goes to (30, 10). Must run again whenever the label's size changes.
void MenuItemLabel::fitLabel() {
    if (!label_) return;
    setContentSize(label_->contentSize());
    const Vec2 a = label_->anchorPoint();
    const Size s = label_->contentSize();
    label_->setPosition(a.x * s.width, a.y * s.height);
}

void MenuItemLabel::setString(const std::string& text) {
    // Any other kind of label node is left as it is and the text is ignored.
    if (auto* l = dynamic_cast<LabelTTF*>(label_)) {
        l->setString(text);
        fitLabel();
    }
}

void MenuItemLabel::setOpacity(std::uint8_t o) {
    Node::setOpacity(o);
    if (label_) label_->setOpacity(o);
}

MenuItemFont* MenuItemFont::create(const std::string& text, const std::string& font, float size, Callback cb) {
    auto* item = new MenuItemFont();
    item->setCallback(std::move(cb));
    item->label_ = LabelTTF::create(text, font, size);
    item->addChild(item->label_);
    item->fitLabel();
    return finish(item);
}

// --- Menu ---

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    m->setContentSize(Director::designSize());
    for (MenuItem* it : items)
        if (it) m->addChild(it);
    return finish(m);
}

// The dispatcher was handed this pointer, so the entry must go before the object does.
Menu::~Menu() { TouchDispatcher::instance().remove(this); }

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> out;
    for (Node* c : children())
        if (auto* it = dynamic_cast<MenuItem*>(c)) out.push_back(it);
    return out;
}

void Menu::setEnabled(bool on) {
    enabled_ = on;
    // During a touch handler only the flag changes; touchEnded() applies it once its callbacks are
    // done.
    if (handling_ == 0) sync();
}

MenuItem* Menu::pressedItem() {
    MenuItem* item = pressed_.get();
    // An item moved out of this menu during the press no longer counts, just like a destroyed one,
    // for which the weak reference gives null.
    if (item && item->parent() != this) item = nullptr;
    if (!item) pressed_.reset();
    return item;
}

void Menu::endPress() {
    MenuItem* item = pressedItem();
    if (!item) return;
    // Cleared before the call, so code run by unselected() finds no press left to end.
    pressed_.reset();
    item->unselected();
}

// Brings the registration in line with the current state; registered_ makes repeated calls
// harmless.
void Menu::sync() {
    const bool want = enabled_ && isRunning();
    auto& td = TouchDispatcher::instance();
    if (want && !registered_) td.add(this, kMenuPriority, true);
    if (!want && registered_) td.remove(this); // drops our claim on a running touch too
    registered_ = want;
    if (!want) endPress();
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<MenuItem*> list = items();
    // Starts one padding short, since the loop adds one per item. Widths 40 and 60 with padding 10
    // give 110, so x starts at -55 and the items are centred at -35 and 25.
    float width = -padding;
    for (MenuItem* it : list) width += it->contentSize().width * it->scaleX() + padding;
    float x = -width / 2;
    for (MenuItem* it : list) {
        const float w = it->contentSize().width * it->scaleX();
        it->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const std::vector<MenuItem*> list = items();
    float height = -padding;
    for (MenuItem* it : list) height += it->contentSize().height * it->scaleY() + padding;
    // Starts at the top and works down, so the first item is highest: two items of height 20 with
    // padding 10 land at 15 and -15.
    float y = height / 2;
    for (MenuItem* it : list) {
        const float h = it->contentSize().height * it->scaleY();
        it->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::setOpacity(std::uint8_t o) {
    Node::setOpacity(o);
    for (MenuItem* it : items()) it->setOpacity(o);
}

void Menu::onEnter() {
    Node::onEnter();
    // Comes after the base call because sync() reads isRunning(); onExit() does the same.
    sync();
}

void Menu::onExit() {
    Node::onExit();
    sync();
}

bool Menu::takesTouchAt(const MenuItem* item, Vec2 world) const {
    // The point is converted to the menu's space, the one in which rect() gives the item's box.
    return item->isVisible() && item->isEnabled() && item->rect().contains(convertToNodeSpace(world));
}

MenuItem* Menu::itemAt(Vec2 world) const {
    // Where items overlap, the first in child order wins.
    for (MenuItem* it : items())
        if (takesTouchAt(it, world)) return it;
    return nullptr;
}

bool Menu::touchBegan(Touch& t) {
    if (!enabled_ || !isRunning() || !isVisibleInTree()) return false;
    MenuItem* item = itemAt(t.location);
    if (!item) return false;
    // Ends a press still pending from another touch, so no earlier item stays highlighted.
    endPress();
    pressed_ = WeakRef<MenuItem>(item);
    ++handling_;
    item->selected();
    --handling_;
    return true;
}

void Menu::touchMoved(Touch& t) {
    MenuItem* item = pressedItem();
    if (!item) return;
    // Also turns false when the item is hidden or disabled during the press, which removes the
    // highlight.
    const bool over = takesTouchAt(item, t.location);
    if (over != item->isSelected()) {
        ++handling_;
        if (over)
            item->selected();
        else
            item->unselected();
        --handling_;
    }
}

void Menu::touchEnded(Touch& t) {
    MenuItem* item = pressedItem();
    if (!item) return;
    // The callback may drop the menu's last owner, yet handling_ and sync() are still needed after
    // it.
    RefPtr<Menu> keep(this);
    // Decided before unselected() and the callback run, as they may move, hide or disable the
    // item.
    const bool over = takesTouchAt(item, t.location);
    pressed_.reset();
    ++handling_;
    item->unselected();
    if (over) item->activate();
    --handling_;
    // Applies a setEnabled() made by the callback, which was held back until now.
    if (handling_ == 0) sync();
}

// Removes the highlight without activating the item.
void Menu::touchCancelled(Touch&) { endPress(); }

} // namespace ae
