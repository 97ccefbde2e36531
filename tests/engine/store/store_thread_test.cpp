#include "engine/base/TaskQueue.h"
#include "engine/base/Trace.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <algorithm>
#include <atomic>
#include <thread>

using ae::KeyValueStore;
using ae::TaskQueue;
using namespace storetest;

// A second thread, like the shell's, writes to the store directly and posts changes to the engine
// thread, while that thread runs frames: the posted tasks, then reads, writes and flushes of its
// own.
TEST(KeyValueStoreThreads, ShellThreadWritesAndPostsWhileFramesRunAndNoUpdateIsLost) {
    ScratchDir dir;
    const std::string path = dir.file("store.sqlite");
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    TaskQueue& queue = TaskQueue::instance();
    queue.clear();
    ae::Trace& trace = ae::Trace::instance();
    trace.clear();
    trace.setCapture(true);

    constexpr int kWrites = 3000;
    std::atomic<bool> finished{false};
    std::thread shell([&] {
        for (int i = 1; i <= kWrites; ++i) {
            store.setInt("direct" + std::to_string(i), i);
            store.setInt("directLatest", i);
            // Read, add and write back on the engine thread, as the buy callback does.
            queue.post([&store] { store.setInt("DHPowerShield", store.getInt("DHPowerShield", 0) + 1); });
            if (i % 250 == 0) store.flush();
        }
        finished = true;
    });

    int frames = 0;
    int seenLatest = 0;
    int seenPosted = 0;
    while (!finished || queue.pending() > 0) {
        queue.runPending();
        ++frames;
        const int latest = store.getInt("directLatest", 0);
        const int posted = store.getInt("DHPowerShield", 0);
        EXPECT_GE(latest, seenLatest);
        EXPECT_GE(posted, seenPosted);
        seenLatest = latest;
        seenPosted = posted;
        store.setInt("frames", frames);
        if (frames % 64 == 0) store.flush();
        std::this_thread::yield();
    }
    shell.join();
    queue.runPending();
    store.flush();
    trace.setCapture(false);

    auto expectAll = [&](KeyValueStore& s) {
        EXPECT_EQ(s.getInt("DHPowerShield", 0), kWrites);
        EXPECT_EQ(s.getInt("directLatest", 0), kWrites);
        EXPECT_EQ(s.getInt("frames", 0), frames);
        int missing = 0;
        for (int i = 1; i <= kWrites; ++i) missing += s.getInt("direct" + std::to_string(i), 0) != i;
        EXPECT_EQ(missing, 0);
    };
    expectAll(store);
    store.close(); // nothing is left unflushed
    KeyValueStore reader;
    ASSERT_TRUE(reader.open(path));
    expectAll(reader);

    // Every set of both threads made one whole trace line.
    const auto& lines = trace.lines();
    const auto sets = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find(" store-set ") != std::string::npos;
    });
    EXPECT_EQ(sets, 3 * kWrites + frames);
    trace.clear();
    EXPECT_GT(frames, 1);
}
