#include "engine/base/Ref.h"

#include "engine/base/SmallBlocks.h"

#include <cassert>
#include <vector>

namespace ae {
namespace {
long g_live = 0;
long g_made = 0;
} // namespace

Ref::Ref(bool counted) : counted_(counted) {
    if (counted_) {
        ++g_live;
        ++g_made;
    }
}

Ref::~Ref() {
    if (counted_) --g_live;
    // WeakRefs share this flag, so it outlives the object and tells them it is gone.
    if (alive_) *alive_ = false;
}

void* Ref::operator new(std::size_t size) { return smallblocks::take(size); }
void Ref::operator delete(void* block, std::size_t size) { smallblocks::give(block, size); }

std::shared_ptr<bool> Ref::aliveFlag() {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return alive_;
}

long Ref::liveObjects() { return g_live; }
long Ref::madeObjects() { return g_made; }

void AutoreleasePool::drain() {
    // The two vectors trade places and keep their capacity, so a frame's drain allocates nothing.
    static std::vector<Ref*> batch;
    static bool draining = false;
    if (draining) return; // the drain below goes on until the pool is empty
    draining = true;
    while (!pending_.empty()) {
        batch.swap(pending_);
        for (Ref* r : batch) r->release();
        batch.clear();
    }
    draining = false;
}

std::size_t AutoreleasePool::pending() { return pending_.size(); }

} // namespace ae
