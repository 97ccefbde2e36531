#pragma once
// Actions that happen in one step: visibility, flip, place, call back, remove self.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/SmallFunction.h"

#include <functional>
#include <type_traits>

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

// Calls back, optionally with the node the action runs on.  The callable is held as a
// SmallFunction: the game's deferred calls live inside the action.  An empty std::function calls
// nothing.
class CallFunc : public InstantAction {
public:
    template <class F> static CallFunc* create(F fn) {
        auto* c = new CallFunc();
        if constexpr (std::is_invocable_v<F&, Node*>) {
            c->fn_ = std::move(fn);
        } else {
            bool empty = false;
            if constexpr (std::is_constructible_v<bool, const F&>) empty = !static_cast<bool>(fn);
            if (!empty) c->fn_ = [fn = std::move(fn)](Node*) mutable { fn(); };
        }
        return autoreleased(c);
    }
    Action* reverse() const override { return clone(); }
    Action* clone() const override;

protected:
    void execute() override;

private:
    CallFunc() = default;
    SmallFunction<void(Node*)> fn_;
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
