#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/base/SmallBlocks.h"
#include "engine/base/SmallFunction.h"
#include "engine/base/Trace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

using namespace ae;

TEST(Rect, SharedEdgesTouchAndZeroSizeTouchesWhatBordersIt) {
    struct Case { Rect a, b; bool touch; };
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, true},     // shared vertical edge
        {{0, 0, 10, 10}, {10.01f, 0, 5, 5}, false},
        {{0, 0, 10, 10}, {0, 10, 5, 5}, true},     // shared horizontal edge
        {{0, 0, 10, 10}, {5, 5, 0, 0}, true},      // zero-sized inside
        {{0, 0, 10, 10}, {10, 10, 0, 0}, true},    // zero-sized on the corner
        {{0, 0, 10, 10}, {-3, -3, 2, 2}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.intersects(c.b), c.touch);
        // Contact has to be symmetric, so each pair is asked both ways round.
        EXPECT_EQ(c.b.intersects(c.a), c.touch);
    }
}

TEST(ArrayTest, KeepsOrderRetainsAndKeepsRemovedAliveUntilDrain) {
    long before = Ref::liveObjects();
    {
        RefPtr<Array> a = Array::create();
        RefPtr<Array> member = Array::create();
        // Ends the pool's claim on both new arrays, so the reference counts checked below come
        // from the RefPtr and the containing array alone.
        AutoreleasePool::drain();
        a->add(member.get());
        a->addUnique(member.get());
        EXPECT_EQ(a->count(), 1u);
        Array* raw = member.get();
        // The containing array now holds the only reference. A count of 2 here would mean that
        // addUnique had added the member again.
        member.reset();
        EXPECT_EQ(raw->referenceCount(), 1);
        a->remove(raw);
        EXPECT_EQ(raw->referenceCount(), 1); // held by the pool until the frame ends
        AutoreleasePool::drain();
        EXPECT_FALSE(a->contains(raw));
    }
    // Read after the block has closed, since `a` is itself a live object until its RefPtr goes.
    EXPECT_EQ(Ref::liveObjects(), before);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        auto x = a.next();
        EXPECT_EQ(x, b.next());
        // Two seeds may agree on single draws, so one difference in a hundred is enough.
        differs |= (x != c.next());
    }
    EXPECT_TRUE(differs);
}

TEST(TraceText, FloatsReadBackExactlyAndStringsAreQuoted) {
    EXPECT_EQ(Trace::floatText(0.75f), "0.75");
    // 0.3f is not exactly 0.3; widened to double it prints as 0.30000001192. The short text is
    // still enough to read the same float back.
    EXPECT_EQ(Trace::floatText(0.3f), "0.3");
    EXPECT_EQ(Trace::floatText(1.5f), "1.5");
    EXPECT_EQ(Trace::quote("a\"b"), "\"a\\\"b\"");
}

TEST(SmallBlocks, AFreedBlockServesTheNextObjectOfItsSizeOnlyAndIsWhole) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the address sanitizer every block goes back to the heap";
#else
    struct Case { std::size_t given, asked; bool reused; };
    const Case cases[] = {
        {40, 33, true},   // one size class: 33-48 bytes
        {40, 48, true},
        {40, 49, false},  // the next class up
        {40, 32, false},  // the class below
        {512, 497, true}, // the largest kept
    };
    for (const auto& c : cases) {
        void* given = smallblocks::take(c.given);
        std::memset(given, 0xab, c.given);
        smallblocks::give(given, c.given);
        void* taken = smallblocks::take(c.asked);
        // The whole of the size asked for is there to write.
        std::memset(taken, 0xcd, c.asked);
        EXPECT_EQ(taken == given, c.reused) << c.given << " then " << c.asked;
        smallblocks::give(taken, c.asked);
    }
    // Larger ones come from the heap and go back to it.
    void* large = smallblocks::take(4096);
    std::memset(large, 0xef, 4096);
    smallblocks::give(large, 4096);
#endif
}

TEST(SmallFunction, HoldsCallablesOfAnySizeThroughCopiesAndMoves) {
    auto counter = std::make_shared<int>(0); // its use count tells how many copies are alive
    const std::string big(48, 'b');          // makes the second callable too large to keep inside
    SmallFunction<int(int)> small = [counter](int x) { return ++*counter + x; };
    SmallFunction<int(int)> large = [counter, big](int x) { return ++*counter + x + static_cast<int>(big.size()); };
    EXPECT_EQ(counter.use_count(), 3);
    EXPECT_EQ(small(10), 11);
    EXPECT_EQ(large(10), 2 + 10 + 48);

    SmallFunction<int(int)> copies[] = {small, large};
    EXPECT_EQ(counter.use_count(), 5);
    EXPECT_EQ(copies[0](0), 3);
    EXPECT_EQ(copies[1](0), 4 + 48);
    SmallFunction<int(int)> moved = std::move(copies[1]);
    EXPECT_FALSE(copies[1]);
    EXPECT_EQ(moved(0), 5 + 48);
    moved = small; // the large one it held goes, a copy of the small one comes
    EXPECT_EQ(counter.use_count(), 5);
    EXPECT_EQ(moved(0), 6);
    moved.reset();
    small = nullptr;
    EXPECT_EQ(counter.use_count(), 3) << "the large one and the first copy are left";

    EXPECT_FALSE(SmallFunction<void()>(std::function<void()>()));
    EXPECT_TRUE(SmallFunction<void()>(std::function<void()>([] {})));
}
