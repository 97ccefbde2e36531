#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"
// After the C library: its own arc4random must be declared first.
#include "engine/base/Random.h"

#include <csignal>
#include <cstdint>
#include <sys/wait.h>
#include <unistd.h>

using ae::KeyValueStore;
using namespace storetest;

namespace {

constexpr int kSlots = 30;

std::string textOf(int round) { return std::string(static_cast<std::size_t>(round * 53 % 3000), static_cast<char>('a' + round % 26)); }

// One round changes keys of every type, a long string that moves between pages among them, and
// one of several slots, so a torn flush would show as keys from different rounds.
void writeRound(KeyValueStore& store, int round) {
    store.setInt("round", round);
    store.setFloat("float", static_cast<float>(round) * 0.37f);
    store.setBool("odd", round % 2 == 1);
    store.setString("text", textOf(round));
    store.setInt("slot" + std::to_string(round % kSlots), round);
}

void expectRound(KeyValueStore& store, int round) {
    EXPECT_EQ(store.getInt("round", 0), round);
    if (round == 0) {
        EXPECT_TRUE(store.entries().empty());
        return;
    }
    EXPECT_EQ(store.getFloat("float", -1), static_cast<float>(round) * 0.37f);
    EXPECT_EQ(store.getBool("odd", round % 2 == 0), round % 2 == 1);
    EXPECT_EQ(store.getString("text", "-"), textOf(round));
    for (int slot = 0; slot < kSlots; ++slot) {
        int last = round - ((round - slot) % kSlots + kSlots) % kSlots; // latest m <= round, m = slot mod kSlots
        EXPECT_EQ(store.getInt("slot" + std::to_string(slot), 0), last >= 1 ? last : 0) << "slot " << slot;
    }
}

// What the child tells the parent: a flush is about to start, or has returned.
struct Report {
    std::int32_t done;
    std::int32_t round;
};

[[noreturn]] void runChild(const std::string& path, int out) {
    KeyValueStore store;
    if (!store.open(path)) ::_exit(3);
    for (int round = store.getInt("round", 0) + 1;; ++round) {
        writeRound(store, round);
        Report before{0, round};
        if (::write(out, &before, sizeof before) != sizeof before) ::_exit(4);
        store.flush();
        Report after{1, round};
        if (::write(out, &after, sizeof after) != sizeof after) ::_exit(4);
    }
}

} // namespace

TEST(KeyValueStoreCrash, KilledAtRandomMomentsTheStoreHoldsExactlyTheLastFlush) {
    ScratchDir dir;
    const std::string path = dir.file("store.sqlite");
    ae::Random rng(20240611);
    int lastDone = 0;
    int killsInsideAFlush = 0;
    constexpr int kKills = 150;

    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            runChild(path, fds[1]);
        }
        ::close(fds[1]);
        ::usleep(rng.next() % 12000);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status;

        int started = lastDone;
        Report r;
        while (::read(fds[0], &r, sizeof r) == sizeof r) {
            if (r.done) lastDone = r.round;
            else started = r.round;
        }
        ::close(fds[0]);

        LogCapture log;
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        const int round = store.getInt("round", 0);
        // A flush that had started may or may not have committed before the kill; nothing else.
        if (started > lastDone) {
            ++killsInsideAFlush;
            EXPECT_TRUE(round == lastDone || round == started) << round << " after " << lastDone;
        } else {
            EXPECT_EQ(round, lastDone);
        }
        expectRound(store, round);
        lastDone = round;
        if (testing::Test::HasFailure()) break;
    }
    // Progress, not speed: a loaded machine commits fewer rounds between kills.
    EXPECT_GT(lastDone, 0);
    EXPECT_GT(killsInsideAFlush, 0);
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".bad"), std::string::npos) << e.path();
}
