/*
 * Declares actions of zero duration that take effect in their first update and are then done.
 * Inside a Sequence they add no time. reverse() gives an opposite for Show, Hide and FlipX; the
 * others return an equal copy, as they do not record the state they replace.
 */
#pragma once
// Actions that happen in one step: visibility, flip, place, call back, remove self.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

#include <functional>

namespace ae {

class Node;

class Show : public InstantAction {
public:
    static Show* create();
    // Defined in the .cpp because Hide is declared only further down.
    Action* reverse() const override;
    Action* clone() const override { return create(); }

protected:
    void execute() override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    Action* reverse() const override { return Show::create(); }
    Action* clone() const override { return create(); }

protected:
    void execute() override;
};

// Flips a sprite's own picture horizontally (other nodes ignore it).
class FlipX : public InstantAction {
public:
    // Sets the flip to the given value rather than toggling it, so running it twice has the same
    // result as once.
    static FlipX* create(bool flip);
    Action* reverse() const override { return create(!flip_); }
    Action* clone() const override { return create(flip_); }

protected:
    void execute() override;

private:
    explicit FlipX(bool f) : flip_(f) {}
    bool flip_;
};

class Place : public InstantAction {
public:
    static Place* create(Vec2 p);
    Action* reverse() const override { return create(pos_); }
    Action* clone() const override { return create(pos_); }

protected:
    void execute() override;

private:
    explicit Place(Vec2 p) : pos_(p) {}
    Vec2 pos_;
};

// Calls back, optionally with the node the action runs on.
class CallFunc : public InstantAction {
public:
    // A lambda selects the overload by its parameters: none for this one, a Node* for the next.
    static CallFunc* create(std::function<void()> fn);
    static CallFunc* create(std::function<void(Node*)> fn);
    Action* reverse() const override { return clone(); }
    Action* clone() const override;

protected:
    void execute() override;

private:
    CallFunc() = default;
    std::function<void()> fn_;
    std::function<void(Node*)> fnNode_;
};

class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);
    Action* reverse() const override { return create(cleanup_); }
    Action* clone() const override { return create(cleanup_); }

protected:
    void execute() override;

private:
    explicit RemoveSelf(bool c) : cleanup_(c) {}
    bool cleanup_;
};

} // namespace ae
