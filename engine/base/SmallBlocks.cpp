/*
 * Keeps freed blocks in linked lists, one per size class, for take to hand out again. The size
 * alone picks the list, so give must receive the size that take was asked for. The lists have no
 * lock, so callers must not run at the same time.
 */
#include "engine/base/SmallBlocks.h"

#include <array>
#include <new>

namespace ae::smallblocks {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif

// Sizes in steps of 16 bytes (the heap's alignment) up to 512.
constexpr std::size_t kStep = 16, kLargest = 512;

// The link lies in the free block's own first bytes, so the lists need no memory of their own.
struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kLargest / kStep>& freeLists() {
    static std::array<FreeBlock*, kLargest / kStep> lists{};
    return lists;
}

// Sizes 1 to 16 give class 0, 17 gives 32 / 16 - 1 = 1, and 512 gives 31, the last list. Size 0
// would wrap round, so callers rule it out first.
std::size_t classOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

} // namespace

void* take(std::size_t size) {
    if (!kKeepBlocks || size == 0 || size > kLargest) return ::operator new(size);
    FreeBlock*& head = freeLists()[classOf(size)];
    if (FreeBlock* b = head) {
        head = b->next;
        return b;
    }
    // Rounded up to the full class size, so that the block can later serve any size of its class.
    return ::operator new((classOf(size) + 1) * kStep);
}

void give(void* block, std::size_t size) {
    if (!block) return;
    if (!kKeepBlocks || size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    FreeBlock*& head = freeLists()[classOf(size)];
    b->next = head;
    head = b;
}

} // namespace ae::smallblocks
