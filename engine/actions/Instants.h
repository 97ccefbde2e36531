#pragma once
// Actions that happen in one step: visibility, flip, place, call back, remove self.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>

namespace ae {

class Node;

class Show : public InstantAction {
public:
    static Show* create();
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

// Calls back, optionally with the node the action runs on.  A callback that fits (a pointer or
// two and a member function, as the game's deferred calls are) is kept inside the action; a
// larger one on the heap.  An empty std::function calls nothing.
class CallFunc : public InstantAction {
public:
    template <class F> static CallFunc* create(F fn) {
        auto* c = new CallFunc();
        c->hold(std::move(fn));
        return autoreleased(c);
    }
    ~CallFunc() override;
    Action* reverse() const override { return clone(); }
    Action* clone() const override;

protected:
    void execute() override;

private:
    CallFunc() = default;

    // What the action does with the callback it holds, by the callback's type.
    struct Ops {
        void (*call)(void* held, Node* target);
        void (*copy)(const void* from, void* to);
        void (*destroy)(void* held);
    };
    static constexpr std::size_t kHeldSize = 32;
    template <class F> static constexpr bool kInside =
        sizeof(F) <= kHeldSize && alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

    template <class F> static void invoke(F& f, Node* target) {
        if constexpr (std::is_constructible_v<bool, F&>)
            if (!static_cast<bool>(f)) return;
        if constexpr (std::is_invocable_v<F&, Node*>) f(target);
        else f();
    }
    template <class F> static const Ops* opsFor() {
        if constexpr (kInside<F>) {
            static constexpr Ops ops{
                [](void* h, Node* t) { invoke(*static_cast<F*>(h), t); },
                [](const void* from, void* to) { new (to) F(*static_cast<const F*>(from)); },
                [](void* h) { static_cast<F*>(h)->~F(); },
            };
            return &ops;
        } else {
            static constexpr Ops ops{
                [](void* h, Node* t) { invoke(**static_cast<F**>(h), t); },
                [](const void* from, void* to) { new (to) F*(new F(**static_cast<F* const*>(from))); },
                [](void* h) { delete *static_cast<F**>(h); },
            };
            return &ops;
        }
    }
    template <class F> void hold(F fn) {
        if constexpr (kInside<F>) new (held_) F(std::move(fn));
        else new (held_) F*(new F(std::move(fn)));
        ops_ = opsFor<F>();
    }

    alignas(std::max_align_t) unsigned char held_[kHeldSize];
    const Ops* ops_ = nullptr;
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
