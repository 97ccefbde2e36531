// The monkey's ledger: what a confirmed question grants must leave the balance at its price.
#include "Classes/Keys.h"
#include "engine/platform/MessageBox.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tools/headless/PurchaseLedger.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using aerostat::headless::PurchaseLedger;

// One frame: the box confirmed before it (none when the title is empty) and what the frame did.
struct Frame {
    // A frame without a question has an empty request, and the test then skips the call to
    // confirming().
    ae::MessageBoxRequest confirmed;
    std::function<void(ae::KeyValueStore&)> did;
};

// The price is part of the question's text; the cases expect purchases to be counted at that
// amount, 1000 here and 30000 for the area.
const ae::MessageBoxRequest kShield{"Buy Auto Shield for 1000 qcoins?", "Buy Item"};
const ae::MessageBoxRequest kArea3{"Unlock Ocean Discord for 30000 qcoins?", "Unlock Area"};

void addShield(ae::KeyValueStore& s) { s.setInt(keys::PowerShield, s.getInt(keys::PowerShield, 0) + 1); }
// A negative amount earns coins: pay(-700) adds 700 to the balance.
std::function<void(ae::KeyValueStore&)> pay(int coins) {
    return [coins](ae::KeyValueStore& s) { s.setInt(keys::Qcoins, s.getInt(keys::Qcoins, 0) - coins); };
}
std::function<void(ae::KeyValueStore&)> both(std::function<void(ae::KeyValueStore&)> a,
                                             std::function<void(ae::KeyValueStore&)> b) {
    // Both steps are captured by value, so the returned function can be kept in the table after
    // the arguments are gone.
    return [a, b](ae::KeyValueStore& s) {
        a(s);
        b(s);
    };
}

TEST(PurchaseLedger, EveryGrantedItemOrUnlockIsChargedItsPrice) {
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        std::string broken; // after the last frame ("" when it holds)
    };
    const auto unlockArea3 = [](ae::KeyValueStore& s) { s.setBool(keys::areaUnlock(3), true); };
    const Case cases[] = {
        {"granted and charged in one frame", {{kShield, both(addShield, pay(1000))}}, ""},
        {"granted, never charged", {{kShield, addShield}}, "coins charged 0 for purchases worth 1000"},
        {"a second grant of one charge",
         {{kShield, both(addShield, pay(1000))}, {kShield, addShield}},
         "coins charged 1000 for purchases worth 2000"},
        {"charged with nothing granted", {{kShield, pay(1000)}}, "coins charged 1000 for purchases worth 0"},
        {"an unlock at its own price", {{kArea3, both(unlockArea3, pay(30000))}}, ""},
        {"an area won and coins earned", {{{}, both(unlockArea3, pay(-700))}}, ""},
        {"a confirmed question that changed nothing", {{kShield, nullptr}}, ""},
        {"the exit question sells nothing", {{{"Do you really want to exit ?", "Exit"}, addShield}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storetest::ScratchDir dir;
        // The ledger is given no store, so the case has to play on the shared one.
        auto& store = ae::KeyValueStore::shared();
        ASSERT_TRUE(store.open(dir.file("store.sqlite")));
        store.setInt(keys::Qcoins, 50000);
        store.setInt(keys::PowerShield, 2);
        PurchaseLedger ledger;
        // Opened only after the starting values are in, so that the 50000 coins and 2 shields
        // count as the opening balance and not as changes.
        ledger.open();
        std::string broken;
        for (const Frame& f : c.frames) {
            // The question is announced before the frame's changes, as the ledger looks at them
            // afterwards.
            if (!f.confirmed.title.empty()) ledger.confirming(f.confirmed);
            if (f.did) f.did(store);
            // Overwritten on each frame, so the last verdict counts. In the second-grant case the
            // first frame balances at 1000 for 1000, then another shield comes without payment:
            // 1000 for 2000.
            broken = ledger.afterFrame();
        }
        EXPECT_EQ(broken, c.broken);
        // The shared store outlives the case, so it is closed before its scratch folder goes and
        // the next case opens another file.
        store.close();
    }
}

} // namespace
