#pragma once
// Reference counting: objects start with one reference; autorelease hands that reference to the
// pool, which drops it at the end of the frame.  Nodes, actions and arrays count as live objects
// so that tests can prove a scene leaves nothing behind.
#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ae {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Inline: every handle, list and running action retains and releases.
    void retain() {
        assert(refs_ > 0);
        ++refs_;
    }
    void release() {
        assert(refs_ > 0);
        if (--refs_ == 0) delete this;
    }
    Ref* autorelease();
    // Drop one reference, but not before the end of the current frame.
    void releaseLater() { autorelease(); }
    int referenceCount() const { return refs_; }

    // Their memory is kept for reuse (SmallBlocks.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    // Nodes, actions and arrays alive right now.
    static long liveObjects();
    // Nodes, actions and arrays made so far (benchmarks tell the frames that make none apart).
    static long madeObjects();

protected:
    explicit Ref(bool counted = true);
    virtual ~Ref();

private:
    template <class T> friend class WeakRef;
    std::shared_ptr<bool> aliveFlag();

    int refs_ = 1;
    bool counted_;
    std::shared_ptr<bool> alive_;
};

// Owning handle: retains on copy, releases on destruction.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

// Non-owning handle that reads null once the object is gone.
template <class T> class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) : p_(p), alive_(p ? static_cast<Ref*>(p)->aliveFlag() : nullptr) {}
    T* get() const { return (alive_ && *alive_) ? p_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { p_ = nullptr; alive_.reset(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* p_ = nullptr;
    std::shared_ptr<bool> alive_;
};

class AutoreleasePool {
public:
    static void add(Ref* r) { pending_.push_back(r); }
    // Releases everything handed over so far (and whatever that in turn hands over).
    static void drain();
    static std::size_t pending();

private:
    static inline std::vector<Ref*> pending_;
};

inline Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

} // namespace ae
