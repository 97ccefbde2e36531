/*
 * Keeps the scene tree and turns each node's placement into transforms. A parent holds one
 * reference to each child, while the child's parent_ is a plain pointer that is cleared on removal
 * or when the parent dies. Entering and leaving the stage spread from a node to its children, and
 * running_ decides whether a newly added child enters at once. Actions and callbacks live in their
 * managers, which report their counts back so that the node can keep its pause flags.
 */
#include "engine/scene/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ae {
namespace {
// Shared by all nodes and only ever counted up, so a later add or reorder has the higher number.
std::uint64_t g_arrival = 0;

// Calls f on each child the node has now: handlers may add or remove children meanwhile.  The
// snapshots of nested walks share one stack, so a walk allocates nothing once it has grown.
template <class F> void forEachChildNow(const std::vector<Node*>& children, F f) {
    // A walk over three children uses slots 0 to 2 and a nested one starts at 3; each cuts the
    // stack back to its own start. Access is by index because a nested insert may move the
    // storage. The pointers are not retained, so a child must outlive the walk.
    static std::vector<Node*> stack;
    const std::size_t begin = stack.size();
    stack.insert(stack.end(), children.begin(), children.end());
    const std::size_t end = stack.size();
    for (std::size_t i = begin; i < end; ++i) f(stack[i]);
    stack.resize(begin);
}
} // namespace

// The matrix product with the outer transform on the left. A shift by 10 in x followed by a
// doubling gives tx = 2 * 10 = 20.
Affine Affine::then(const Affine& o) const {
    Affine r;
    r.a = o.a * a + o.c * b;
    r.b = o.b * a + o.d * b;
    r.c = o.a * c + o.c * d;
    r.d = o.b * c + o.d * d;
    r.tx = o.a * tx + o.c * ty + o.tx;
    r.ty = o.b * tx + o.d * ty + o.ty;
    return r;
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    // A scale of 0 on either axis cannot be undone; the all-zero result sends every point to the
    // origin.
    if (det == 0) return Affine{0, 0, 0, 0, 0, 0};
    Affine r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

Node::Node() = default;

Node* Node::create() {
    auto* n = new Node();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

Node::~Node() {
    // Both managers know the node by its address, so they must drop it before the memory goes.
    ActionManager::instance().removeAllFor(this);
    Scheduler::instance().forget(this);
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
}

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0, child ? child->tag_ : -1); }
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int z, int tag) {
    // A child that already has a parent is left where it is; to move it, remove it from there
    // first.
    if (!child || child->parent_) return;
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = ++g_arrival;
    // Most nodes that have children have a few: room for them at once rather than growing by one.
    if (children_.empty()) children_.reserve(4);
    children_.push_back(child);
    // If this node is not running yet, the child enters later, through this node's own onEnter.
    if (running_) child->onEnter();
}

// Exit and cleanup run while parent_ is still set, so the child's handlers can still reach its
// parent. The reference is given up through releaseLater because the child's own code may be on
// the call stack, as when it calls removeFromParent.
void Node::detachChild(Node* child, bool doCleanup) {
    // A node is a child once; the young ones that come and go are at the end.
    auto find = [this, child] { return std::find(children_.rbegin(), children_.rend(), child); };
    if (find() == children_.rend()) return;
    if (child->running_) child->onExit();
    if (doCleanup) child->cleanup();
    // Look the child up again: its exit handler may have changed our children.
    if (auto it = find(); it != children_.rend()) children_.erase(std::next(it).base());
    child->parent_ = nullptr;
    child->releaseLater();
}

void Node::removeChild(Node* child, bool doCleanup) {
    if (child && child->parent_ == this) detachChild(child, doCleanup);
}

void Node::removeChildByTag(int tag, bool doCleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, doCleanup);
}

void Node::removeAllChildren(bool doCleanup) {
    // A child that a handler has already removed fails the parent check in removeChild, and one
    // added meanwhile stays.
    forEachChildNow(children_, [this, doCleanup](Node* c) { removeChild(c, doCleanup); });
}

void Node::removeFromParent(bool doCleanup) {
    if (parent_) parent_->removeChild(this, doCleanup);
}

Node* Node::getChildByTag(int tag) const {
    // The first match in insertion order wins; -1 finds the first child without a tag of its own.
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

std::vector<Node*> Node::childrenWithTag(int tag) const {
    std::vector<Node*> out;
    for (Node* c : children_)
        if (c->tag_ == tag) out.push_back(c);
    return out;
}

std::vector<Node*> Node::childrenInDrawOrder() const {
    std::vector<Node*> out = children_;
    std::stable_sort(out.begin(), out.end(), [](const Node* l, const Node* r) {
        if (l->z_ != r->z_) return l->z_ < r->z_;
        return l->arrival_ < r->arrival_;
    });
    return out;
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    child->arrival_ = ++g_arrival;
}

Affine Node::nodeToParentTransform() const {
    // Scale about the anchor, rotate clockwise, then move the anchor to the position.
    const float rad = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    const float cr = std::cos(rad), sr = std::sin(rad);
    const Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Affine t;
    t.a = cr * scaleX_;
    t.b = sr * scaleX_;
    t.c = -sr * scaleY_;
    t.d = cr * scaleY_;
    // A 100 x 50 node with a centred anchor, scale 2 and no rotation, placed at (200, 100), has
    // its anchor at (50, 25), so its corner lands at (200 - 100, 100 - 50) = (100, 50).
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
    return t;
}

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
Vec2 Node::convertToNodeSpace(Vec2 world) const { return nodeToWorldTransform().inverse().apply(world); }

Rect Node::boundingBox() const {
    Affine t = nodeToParentTransform();
    // All four corners are needed because rotation can make any of them the extreme one. Children
    // do not widen the box.
    Vec2 p[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}), t.apply({0, contentSize_.height}),
                 t.apply({contentSize_.width, contentSize_.height})};
    float minx = p[0].x, maxx = p[0].x, miny = p[0].y, maxy = p[0].y;
    for (auto& q : p) {
        minx = std::min(minx, q.x);
        maxx = std::max(maxx, q.x);
        miny = std::min(miny, q.y);
        maxy = std::max(maxy, q.y);
    }
    return Rect(minx, miny, maxx - minx, maxy - miny);
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::onEnter() {
    // Set before the walk, so a child added by a handler enters through addChild; the running
    // check then keeps any child from entering twice.
    running_ = true;
    forEachChildNow(children_, [this](Node* c) {
        if (c->parent_ == this && !c->running_) c->onEnter();
    });
}

void Node::onExit() {
    // Cleared before the walk, so a child added by an exit handler does not enter.
    running_ = false;
    forEachChildNow(children_, [this](Node* c) {
        if (c->parent_ == this && c->running_) c->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildNow(children_, [](Node* c) { c->cleanup(); });
}

ActionHandle Node::runAction(Action* action) { return ActionManager::instance().run(action, this); }
void Node::stopAllActions() { ActionManager::instance().removeAllFor(this); }
void Node::stopAction(ActionHandle h) { ActionManager::instance().stop(h); }

void Node::noteActionRemoved() {
    if (--actionCount_ <= 0) {
        actionCount_ = 0;
        actionsPaused_ = false; // an empty set forgets its pause
    }
}

void Node::noteCallbackCount(int n) {
    callbackCount_ = n;
    if (n == 0) callbacksPaused_ = false;
}

void Node::schedule(std::string_view key, Callback fn, float interval) {
    Scheduler::instance().schedule(this, key, std::move(fn), interval);
}
void Node::unschedule(std::string_view key) { Scheduler::instance().unschedule(this, key); }
void Node::unscheduleAllCallbacks() { Scheduler::instance().unscheduleAll(this); }
bool Node::isScheduled(std::string_view key) const { return Scheduler::instance().isScheduled(this, key); }

void Node::pauseSchedulerAndActions() {
    // A node with nothing to pause stays unpaused, so what it starts later will run. With one
    // callback already paused, a newly scheduled one is held too, since the flag covers the whole
    // node.
    if (actionCount_ > 0) actionsPaused_ = true;
    if (callbackCount_ > 0) callbacksPaused_ = true;
}

void Node::resumeSchedulerAndActions() {
    actionsPaused_ = false;
    callbacksPaused_ = false;
}

} // namespace ae
