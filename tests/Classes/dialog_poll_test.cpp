// The poll a scene runs after asking a question: it charges once when the answer is in the store,
// and a declined question costs nothing.
#include "Classes/DialogCallbacks.h"
#include "Classes/DialogPoll.h"
#include "Classes/Keys.h"
#include "engine/Engine.h"
#include "tests/Classes/support/GameTest.h"

using game::test::GameTest;

namespace {

// A scene that sells power-ups the way the store does: it keeps the balance it read at entry and
// the stock it asked about, and charges from its poll.
class Shop : public ae::Layer {
public:
    static Shop* create() {
        auto* s = new Shop();
        s->init();
        s->autorelease();
        return s;
    }
    void onEnter() override {
        ae::Layer::onEnter();
        balance = ae::KeyValueStore::shared().getInt(keys::Qcoins, 0);
    }
    void onExit() override {
        unscheduleAllCallbacks();
        ae::Layer::onExit();
    }
    void ask(int item, int price) {
        auto& store = ae::KeyValueStore::shared();
        const std::string key = dialogs::itemKey(item);
        const int asked = store.getInt(key, 0);
        ae::messageBox("Buy?", dialogs::TitleBuyItem);
        poll.start(
            this, "buy", [key, asked] { return ae::KeyValueStore::shared().getInt(key, 0) == asked + 1; },
            [this, price] {
                balance -= price;
                ++charges;
                ae::KeyValueStore::shared().setInt(keys::Qcoins, balance);
                ae::KeyValueStore::shared().flush();
            });
        store.setInt(keys::BuyItem, item);
        store.flush();
    }
    const char* className() const override { return "Shop"; }

    DialogPoll poll;
    int balance = 0;
    int charges = 0;
};

class Poll : public GameTest {
protected:
    Shop* open(int balance) {
        store().setInt(keys::Qcoins, balance);
        registerDialogCallbacks();
        auto* scene = ae::Scene::create();
        auto* shop = Shop::create();
        scene->addChild(shop);
        ae::Director::instance().runWithScene(scene);
        ae::Headless::frames(1);
        return shop;
    }
    static ae::MessageBoxService& boxes() { return ae::MessageBoxService::instance(); }
};

} // namespace

TEST_F(Poll, ConfirmedQuestionIsChargedExactlyOnceInTheFrameTheAnswerArrives) {
    store().setInt(keys::PowerMissile, 3);
    Shop* shop = open(5000);
    shop->ask(dialogs::ItemMissile, 1000);
    ae::Headless::frames(10);
    EXPECT_EQ(shop->charges, 0) << "nothing is charged while the box waits";
    EXPECT_TRUE(shop->poll.running());

    boxes().confirm();
    ae::Headless::frames(1);
    EXPECT_EQ(store().getInt(keys::PowerMissile, 0), 4);
    EXPECT_EQ(shop->charges, 1);
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 4000);
    EXPECT_FALSE(shop->poll.running()) << "the poll stops itself when it pays";

    ae::Headless::frames(120);
    EXPECT_EQ(shop->charges, 1);
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 4000);
    ae::KeyValueStore disk;
    disk.open(storePath());
    EXPECT_EQ(disk.getInt(keys::Qcoins, 0), 4000) << "the new balance is flushed";
}

TEST_F(Poll, DeclinedQuestionLeavesTheBalanceAndThePollRunning) {
    store().setInt(keys::PowerShield, 1);
    Shop* shop = open(5000);
    shop->ask(dialogs::ItemShield, 1000);
    boxes().decline();
    ae::Headless::frames(300);
    EXPECT_EQ(shop->charges, 0);
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 5000);
    EXPECT_EQ(store().getInt(keys::PowerShield, 0), 1);
    EXPECT_EQ(store().getInt(keys::BuyItem, 0), dialogs::ItemShield) << "the pending key stays written";
    EXPECT_TRUE(shop->poll.running());

    // The next question replaces the poll and is charged at its own price.
    shop->ask(dialogs::ItemBlast, 1500);
    boxes().confirm();
    ae::Headless::frames(2);
    EXPECT_EQ(shop->charges, 1);
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 3500);
    EXPECT_EQ(store().getInt(keys::PowerShield, 0), 1);
    EXPECT_EQ(store().getInt(keys::PowerBlast, 0), 1);
}

TEST_F(Poll, AnswerAndNewQuestionInOneFrameChargeTheAnsweredQuestion) {
    Shop* shop = open(5000);
    shop->ask(dialogs::ItemShield, 1000);
    boxes().confirm();
    // The player asks the next question in the same frame, after the answer came in but before
    // the poll's turn.
    ae::TaskQueue::instance().post([shop] { shop->ask(dialogs::ItemBlast, 1500); });
    ae::Headless::frames(1);
    EXPECT_EQ(store().getInt(keys::PowerShield, 0), 1);
    EXPECT_EQ(shop->charges, 1);
    EXPECT_EQ(shop->balance, 4000) << "charged at the answered question's price";
    EXPECT_TRUE(shop->poll.running()) << "the new question's poll runs";

    boxes().decline();
    ae::Headless::frames(30);
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 4000);
}

TEST_F(Poll, AStockThatJumpedPastTheAskedValueIsNeverCharged) {
    store().setInt(keys::PowerMissile, 3);
    Shop* shop = open(5000);
    shop->ask(dialogs::ItemMissile, 1000);
    // Two confirmations (a shell calling twice): the stock reads 5, never exactly one more.
    ae::TaskQueue::instance().post(nativeBuyItem);
    ae::TaskQueue::instance().post(nativeBuyItem);
    ae::Headless::frames(60);
    EXPECT_EQ(store().getInt(keys::PowerMissile, 0), 5);
    EXPECT_EQ(shop->charges, 0);
    EXPECT_TRUE(shop->poll.running());
}

TEST_F(Poll, AnExitingSceneStopsItsPoll) {
    Shop* shop = open(5000);
    shop->ask(dialogs::ItemLife, 1000);
    shop->retain();
    ae::Director::instance().replaceScene(ae::Scene::create());
    ae::Headless::frames(1);
    EXPECT_FALSE(shop->poll.running());
    // An answer that comes after the scene left changes the store and charges nothing.
    ae::TaskQueue::instance().post(nativeBuyItem);
    ae::Headless::frames(2);
    EXPECT_EQ(store().getInt(keys::BalloonLife, 0), 1);
    EXPECT_EQ(shop->charges, 0);
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 5000);
    shop->release();
}
