/*
 * Hides a callable's type behind a table of four functions, made once per type. held_ contains the
 * callable itself or a pointer to it on the heap, and ops_ points to the table that knows which. A
 * null ops_ means empty, with nothing alive in held_, so the two must change together. Calling an
 * empty one is not checked for; test it with bool first.
 */
#pragma once
// A callable held by value, as std::function holds one, but one of up to 32 bytes (a pointer or
// two and a member function, as the game's callbacks are) lives inside the object itself and only
// a larger one goes to the heap: keeping and calling the usual callback allocates nothing.  An
// empty std::function handed to it leaves it empty.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace ae {

template <class Signature> class SmallFunction;

template <class R, class... Args> class SmallFunction<R(Args...)> {
public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}
    // Without the first condition this template would also win over the copy constructor for a
    // non-const SmallFunction and wrap it in another.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SmallFunction> &&
                                                std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    SmallFunction(F&& f) {
        using D = std::decay_t<F>;
        // Catches null function pointers as well. A lambda without captures also converts to bool,
        // through its function pointer, but that is not null, so it is kept.
        if constexpr (std::is_constructible_v<bool, const D&>)
            if (!static_cast<bool>(f)) return;
        if constexpr (kInside<D>) new (held_) D(std::forward<F>(f));
        else new (held_) D*(new D(std::forward<F>(f)));
        ops_ = opsFor<D>();
    }
    SmallFunction(const SmallFunction& o) {
        if (o.ops_) o.ops_->copy(o.held_, held_);
        ops_ = o.ops_;
    }
    SmallFunction(SmallFunction&& o) noexcept {
        if (o.ops_) o.ops_->move(o.held_, held_);
        // The move has already destroyed the source's callable; were its ops_ left set, its
        // destructor would destroy it a second time.
        ops_ = std::exchange(o.ops_, nullptr);
    }
    // The argument is a finished copy before reset runs, so a copy that throws leaves this object
    // unchanged, and assigning it to itself works.
    SmallFunction& operator=(SmallFunction o) noexcept {
        reset();
        if (o.ops_) o.ops_->move(o.held_, held_);
        ops_ = std::exchange(o.ops_, nullptr);
        return *this;
    }
    ~SmallFunction() { reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // Const for the handle only: the callable is called as non-const, so a mutable lambda can
    // change its captures.
    R operator()(Args... args) const { return ops_->call(held_, std::forward<Args>(args)...); }
    void reset() {
        if (ops_) ops_->destroy(held_);
        ops_ = nullptr;
    }

private:
    static constexpr std::size_t kHeldSize = 32;
    // A callable whose move might throw goes to the heap whatever its size, where moving it only
    // copies a pointer. That is what lets the move constructor and assignment be noexcept.
    template <class F>
    static constexpr bool kInside = sizeof(F) <= kHeldSize && alignof(F) <= alignof(std::max_align_t) &&
                                    std::is_nothrow_move_constructible_v<F>;

    struct Ops {
        R (*call)(const void* held, Args&&... args);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to); // leaves `from` destroyed
        void (*destroy)(void* held);
    };
    template <class F> static const Ops* opsFor() {
        if constexpr (kInside<F>) {
            static constexpr Ops ops{
                [](const void* h, Args&&... a) -> R { return (*const_cast<F*>(static_cast<const F*>(h)))(std::forward<Args>(a)...); },
                [](const void* from, void* to) { new (to) F(*static_cast<const F*>(from)); },
                [](void* from, void* to) {
                    new (to) F(std::move(*static_cast<F*>(from)));
                    static_cast<F*>(from)->~F();
                },
                [](void* h) { static_cast<F*>(h)->~F(); },
            };
            return &ops;
        } else {
            // Here held_ contains an F*. Copying makes a new F, so two handles do not share one,
            // while moving hands over the pointer and leaves nothing to destroy behind it.
            static constexpr Ops ops{
                [](const void* h, Args&&... a) -> R { return (**static_cast<F* const*>(h))(std::forward<Args>(a)...); },
                [](const void* from, void* to) { new (to) F*(new F(**static_cast<F* const*>(from))); },
                [](void* from, void* to) { new (to) F*(*static_cast<F**>(from)); },
                [](void* h) { delete *static_cast<F**>(h); },
            };
            return &ops;
        }
    }

    // Left uninitialized while empty. Its alignment is the limit that kInside checks against.
    alignas(std::max_align_t) unsigned char held_[kHeldSize];
    const Ops* ops_ = nullptr;
};

} // namespace ae
