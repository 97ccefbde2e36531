// The four confirmation callbacks: what each changes in the store, reached through a confirmed
// message box and run on the engine thread at the start of the next frame.
#include "Classes/DialogCallbacks.h"
#include "Classes/Keys.h"
#include "engine/Engine.h"
#include "tests/Classes/support/GameTest.h"

#include <functional>
#include <map>
#include <thread>

using game::test::GameTest;

namespace {

// Compares the whole store before and after a callback runs, so a write to a wrong key shows up as
// surely as a missing one. The table test drives the full path: seed the store, show a box,
// confirm it, run one frame, then read the store, the trace and the file on disk. Further tests
// post the native functions straight from a second thread, or show boxes that must lead to no
// call. Store, trace, task queue and director are shared engine state, so the order of seeding,
// clearing the trace and running frames decides what each check sees.
class DialogCallbacks : public GameTest {
protected:
    // Every key as "type value".
    static std::map<std::string, std::string> snapshot() {
        std::map<std::string, std::string> out;
        for (const auto& e : store().entries()) {
            const char* type = e.type == ae::KeyValueStore::Entry::Type::Bool    ? "bool"
                               : e.type == ae::KeyValueStore::Entry::Type::Int   ? "int"
                               : e.type == ae::KeyValueStore::Entry::Type::Float ? "float"
                                                                                 : "string";
            // The type is part of the value, so a key rewritten with the same text but another
            // type still counts as a change.
            out[e.key] = std::string(type) + " " + e.text;
        }
        return out;
    }
};

struct CallbackCase {
    const char* name;
    const char* title;
    std::function<void(ae::KeyValueStore&)> seed;
    std::map<std::string, std::string> changes; // key -> "type value" after the callback
    bool flushes;
};

} // namespace

TEST_F(DialogCallbacks, EachCallbackChangesOnlyItsKeyAndFlushes) {
    // Leaves the shield stock unwritten, so buying a shield must count up from 0 to 1, while the
    // missile stock goes from 3 to 4.
    const auto balance = [](ae::KeyValueStore& s) {
        s.setInt(keys::Qcoins, 25000);
        s.setInt(keys::BalloonLife, 5);
        s.setInt(keys::PowerMissile, 3);
        s.setInt(keys::PowerBlast, 9);
    };
    const auto buying = [&](int item) {
        // Copies item and balance, because the returned closure outlives this call and a reference
        // to item would dangle.
        return [=](ae::KeyValueStore& s) {
            balance(s);
            s.setInt(keys::BuyItem, item);
        };
    };
    const CallbackCase cases[] = {
        {"buy a life", dialogs::TitleBuyItem, buying(1), {{"DHBalloonLife", "int 6"}}, true},
        {"buy a shield, stock never written", dialogs::TitleBuyItem, buying(2), {{"DHPowerShield", "int 1"}}, true},
        {"buy a missile", dialogs::TitleBuyItem, buying(3), {{"DHPowerMissile", "int 4"}}, true},
        {"buy a blast", dialogs::TitleBuyItem, buying(4), {{"DHPowerBlast", "int 10"}}, true},
        {"buy item 0", dialogs::TitleBuyItem, buying(0), {}, true},
        {"buy item 7", dialogs::TitleBuyItem, buying(7), {}, true},
        {"buy with the pending key never written", dialogs::TitleBuyItem, balance, {}, true},
        {"unlock area 3", dialogs::TitleUnlockArea,
         [](ae::KeyValueStore& s) { s.setInt(keys::UnlockArea, 3); }, {{"DHArea3Unlock", "bool true"}}, true},
        {"unlock area with the pending key never written", dialogs::TitleUnlockArea, balance,
         {{"DHArea0Unlock", "bool true"}}, true},
        {"unlock pilot 4", dialogs::TitleUnlockPilot,
         [](ae::KeyValueStore& s) {
             s.setInt(keys::UnlockPilot, 4);
             // Written as false first, so this case overwrites an existing key where the area case
             // adds a new one.
             s.setBool(keys::pilotUnlock(4), false);
         },
         {{"DHPilot4Unlock", "bool true"}}, true},
        {"exit", dialogs::TitleExit,
         [&](ae::KeyValueStore& s) {
             // All three pending keys hold usable values here, so an exit that also ran a purchase
             // or an unlock would alter the snapshot.
             buying(2)(s);
             s.setInt(keys::UnlockArea, 2);
             s.setInt(keys::UnlockPilot, 5);
         },
         {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ae::resetEngine();
        // The file is removed between close and open, so each case starts without the keys of the
        // case before it.
        store().close();
        std::filesystem::remove(storePath());
        store().open(storePath());
        c.seed(store());
        store().flush();
        registerDialogCallbacks();
        stage();
        // Lets the staged scene run a frame first, so anything it writes is already in the
        // snapshot taken next.
        ae::Headless::frames(1);
        const auto before = snapshot();
        // Drops the flush made while seeding, which would otherwise be counted with the callback's
        // own.
        ae::Trace::instance().clear();

        ae::messageBox("a question", c.title);
        ae::MessageBoxService::instance().confirm();
        EXPECT_EQ(snapshot(), before) << "nothing runs before the next frame";
        EXPECT_EQ(ae::TaskQueue::instance().pending(), 1u);
        ae::Headless::frames(1);

        auto expected = before;
        for (const auto& [key, value] : c.changes) expected[key] = value;
        EXPECT_EQ(snapshot(), expected);
        EXPECT_EQ(traced("store-flush").size(), c.flushes ? 1u : 0u);
        if (!c.flushes) continue;
        // The flush came after the write.
        const auto ev = events();
        EXPECT_EQ(ev.back(), "store-flush");
        // A second store on the same file sees what was flushed, not what is in memory. The
        // defaults -1 and false differ from the expected values, so a key missing on disk fails.
        ae::KeyValueStore disk;
        disk.open(storePath());
        for (const auto& [key, value] : c.changes) {
            if (value.rfind("int ", 0) == 0) EXPECT_EQ("int " + std::to_string(disk.getInt(key, -1)), value);
            else EXPECT_TRUE(disk.getBool(key, false)) << key;
        }
    }
}

TEST_F(DialogCallbacks, ExitEndsTheDirectorAfterTheFrameItRunsIn) {
    registerDialogCallbacks();
    stage();
    ae::messageBox("Do you really want to exit ?", dialogs::TitleExit);
    ae::MessageBoxService::instance().confirm();
    EXPECT_FALSE(ae::Director::instance().hasEnded());
    ae::Headless::frames(1);
    EXPECT_TRUE(ae::Director::instance().hasEnded());
    EXPECT_EQ(traced("director-end").size(), 1u);
}

TEST_F(DialogCallbacks, PostedCallbacksRunWhileTheDirectorIsPausedAndInPostingOrder) {
    store().setInt(keys::BuyItem, 3);
    store().setInt(keys::UnlockArea, 2);
    stage();
    ae::Director::instance().pause();
    ae::Trace::instance().clear();
    // The shell's thread, posting as its natives do.
    std::thread shell([] {
        for (int i = 0; i < 3; ++i) ae::TaskQueue::instance().post(nativeBuyItem);
        ae::TaskQueue::instance().post(nativeUnlockArea);
    });
    // Joining before the frame puts all four tasks in the queue first, so one frame must run them
    // all.
    shell.join();
    ae::Headless::frames(1);
    EXPECT_EQ(store().getInt(keys::PowerMissile, 0), 3);
    EXPECT_TRUE(store().getBool(keys::areaUnlock(2), false));
    EXPECT_EQ(traced("store-set"), (std::vector<std::string>{
                                       "store-set DHPowerMissile int 1", "store-set DHPowerMissile int 2",
                                       "store-set DHPowerMissile int 3", "store-set DHArea2Unlock bool true"}));
    // One flush for each posted task: three purchases and one unlock.
    EXPECT_EQ(traced("store-flush").size(), 4u);
}

TEST_F(DialogCallbacks, DeclinedOrForeignBoxesCallNothing) {
    registerDialogCallbacks();
    // Seeded without a flush, so a flush in the trace could not come from this setup.
    store().setInt(keys::BuyItem, 1);
    store().setInt(keys::BalloonLife, 5);
    stage();
    auto& boxes = ae::MessageBoxService::instance();
    ae::messageBox("Buy?", dialogs::TitleBuyItem);
    boxes.decline();
    ae::messageBox("Something else", "Assert error");
    boxes.confirm();
    ae::Headless::frames(3);
    EXPECT_EQ(store().getInt(keys::BalloonLife, 0), 5);
    EXPECT_TRUE(traced("store-flush").empty());
}
