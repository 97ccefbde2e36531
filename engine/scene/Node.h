#pragma once
// The scene-graph node.  Positions are in the parent's space with the origin at the parent's
// bottom-left corner; the anchor point says which point of the node's own box sits at its position
// (sprites, labels and menu items: the centre; plain nodes, layers and menus: the bottom-left).
// Rotation is in degrees, positive clockwise.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/SmallFunction.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ae {

class Action;

// A handle to a running action; it never reaches another action.
struct ActionHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const ActionHandle&) const = default;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine then(const Affine& outer) const; // this first, then outer
    Affine inverse() const;
};

class Node : public Ref {
public:
    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- tree ---
    void addChild(Node* child);
    void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    // Does nothing when the node has no parent.
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    std::vector<Node*> childrenWithTag(int tag) const;
    // Insertion order.
    const std::vector<Node*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    // Drawing order: by z, ties in order of arrival.
    std::vector<Node*> childrenInDrawOrder() const;
    // Gives the child a fresh arrival, so it draws last among its equals even when z is unchanged.
    void reorderChild(Node* child, int z);
    Node* parent() const { return parent_; }

    // --- properties ---
    Vec2 position() const { return position_; }
    virtual void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    float x() const { return position_.x; }
    float y() const { return position_.y; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float rotation() const { return rotation_; }
    void setRotation(float r) { rotation_ = r; }
    virtual std::uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    Color3B color() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    // A number that a kind of node of the game's own gives itself, so that a frame's rules tell
    // such nodes apart without asking for their class; 0 for every other node.
    int objectKind() const { return objectKind_; }
    int zOrder() const { return z_; }
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // The class name used in traces; scenes' layers override it.
    virtual const char* className() const { return "Node"; }

    // --- geometry ---
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    // The node's box in its parent's space.
    Rect boundingBox() const;
    // Visible only if it and every ancestor are.
    bool isVisibleInTree() const;

    // --- life on the stage ---
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops the actions and callbacks of the node and its whole subtree.
    virtual void cleanup();

    // --- actions ---
    ActionHandle runAction(Action* action);
    void stopAllActions();
    void stopAction(ActionHandle handle);
    int runningActionCount() const { return actionCount_; }

    // --- scheduled callbacks (by key; interval in seconds, 0 = every frame) ---
    using Callback = SmallFunction<void(float)>;
    void schedule(std::string_view key, Callback fn, float interval = 0.0f);
    void unschedule(std::string_view key);
    void unscheduleAllCallbacks();
    bool isScheduled(std::string_view key) const;

    // --- the game's freeze: pauses this node's own actions and callbacks (not its children's) ---
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    bool actionsPaused() const { return actionsPaused_; }
    bool callbacksPaused() const { return callbacksPaused_; }

    // Engine bookkeeping (called by the action manager and scheduler).
    void noteActionAdded(std::uint64_t id) {
        if (actionCount_++ == 0) firstActionId_ = id;
    }
    // No running action of the node has a smaller id than this.
    std::uint64_t firstActionId() const { return firstActionId_; }
    void noteActionRemoved();
    void noteCallbackCount(int n);

protected:
    Node();
    void setObjectKind(int kind) { objectKind_ = kind; }

private:
    // Read for every action at every step: kept by the fields that most actions change.
    bool running_ = false;
    bool actionsPaused_ = false;

protected:
    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    std::uint8_t opacity_ = 255;
    Color3B color_ = colors::white;
    bool visible_ = true;
    int tag_ = -1;
    int objectKind_ = 0;
    int z_ = 0;
    Size contentSize_;
    Vec2 anchor_;

private:
    void detachChild(Node* child, bool cleanup);

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::uint64_t arrival_ = 0;
    int actionCount_ = 0;
    std::uint64_t firstActionId_ = 0;
    bool callbacksPaused_ = false;
    int callbackCount_ = 0;
};

} // namespace ae
