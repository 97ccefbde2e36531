#pragma once
// Menus of image and text items.  A menu is a touch delegate at priority -128 that swallows, from
// its enter to its exit while its touch is on.  It claims only touches that begin on an enabled
// item while the menu and its ancestors are visible (opacity plays no part); an item's touch area
// is its content-size box around its position.  The pressed item shows its selected image; it
// activates on release over it.  Opacity set on a menu passes to its items and their images.
// Items are placed by their centre; a menu by its bottom-left corner, at (0, 0) unless placed.
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace ae {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void activate();
    // The touch area in the parent's (the menu's) space.
    Rect rect() const;
    const char* className() const override { return "MenuItem"; }

protected:
    MenuItem();
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item drawn by up to three image nodes (usually sprites), which become its children.  One
// sprite may serve as both normal and selected image.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback cb);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback cb) {
        return create(normal, selected, nullptr, std::move(cb));
    }
    // From frame names in the sprite-frame cache.
    static MenuItemSprite* createWithFrames(const std::string& normal, const std::string& selected, Callback cb);
    void setNormalImage(Node* n);
    void setSelectedImage(Node* n);
    void setDisabledImage(Node* n);
    Node* normalImage() const { return normal_; }
    Node* selectedImage() const { return selectedImg_; }
    Node* disabledImage() const { return disabled_; }
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;
    void setOpacity(std::uint8_t o) override;
    const char* className() const override { return "MenuItemSprite"; }

private:
    MenuItemSprite() = default;
    // Swaps one image slot; the old node leaves the children unless another slot still uses it.
    void replaceImage(Node*& slot, Node* n, bool adoptOpacity);
    void layoutImages();
    void updateImages();
    Node* normal_ = nullptr;
    Node* selectedImg_ = nullptr;
    Node* disabled_ = nullptr;
};

// An item showing a label (text items: MenuItemFont).
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback cb);
    Node* label() const { return label_; }
    // Changes the text of a LabelTTF label and refits the item to it.
    void setString(const std::string& text);
    void setOpacity(std::uint8_t o) override;
    const char* className() const override { return "MenuItemLabel"; }

protected:
    MenuItemLabel() = default;
    void fitLabel();
    Node* label_ = nullptr;
};

class MenuItemFont : public MenuItemLabel {
public:
    static MenuItemFont* create(const std::string& text, const std::string& font, float size, Callback cb);
    const char* className() const override { return "MenuItemFont"; }

private:
    MenuItemFont() = default;
};

class Menu : public Node, public TouchDelegate {
public:
    static Menu* create(const std::vector<MenuItem*>& items);
    static Menu* create() { return create({}); }
    ~Menu() override;
    // Switches its touch on or off at any time; switched off while an item is pressed, it
    // unselects the item and ends the press without activating.  From an item's own callback the
    // change takes effect after the current touch event.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);
    void setOpacity(std::uint8_t o) override;
    std::vector<MenuItem*> items() const;

    void onEnter() override;
    void onExit() override;
    bool touchBegan(Touch& t) override;
    void touchMoved(Touch& t) override;
    void touchEnded(Touch& t) override;
    void touchCancelled(Touch& t) override;
    const char* className() const override { return "Menu"; }

private:
    Menu() = default;
    MenuItem* itemAt(Vec2 world) const;
    bool takesTouchAt(const MenuItem* item, Vec2 world) const;
    // Brings the dispatcher registration and the press in line with enabled_ and running.
    void sync();
    void endPress();
    // The pressed item while it is alive and still ours.
    MenuItem* pressedItem();
    bool enabled_ = true;
    bool registered_ = false;
    WeakRef<MenuItem> pressed_;
    // Inside one of our own touch handlers: a switch waits until the handler returns.
    int handling_ = 0;
};

} // namespace ae
