/*
 * Drives the store screen the way a player would, with taps, drags, back keys and stepped frames,
 * and checks the result in the scene's nodes, the key-value store, the message boxes and the event
 * trace. The usual path is to write the store keys, enter the scene, let the entrance finish, open
 * a row, tap buy and answer the box. Keys go in before entry, because the rows are checked against
 * them as soon as the scene has settled. An answer to a box takes effect through a poll scheduled
 * on the scene, so a frame has to run between confirming and checking the balance or stock.
 */
#include "Classes/DialogCallbacks.h"
#include "Classes/Keys.h"
#include "Classes/StoreScene.h"
#include "Classes/VerticalScrollLayer.h"
#include "support/GameTest.h"
#include "support/MenuDriver.h"

#include <map>

using namespace ae;
using namespace game::test;

namespace {

// Pilot rows carry the pilot's number, power-up rows the item's number plus 5.
enum Row { Pilot1 = 1, Pilot2, Pilot3, Pilot4, Pilot5, Life, Shield, Missile, Blast };

// Fixture with the fresh-install keys and the helpers that find and tap rows. The helpers identify
// a row by its tag, which matches the Row values, and use tag <= Pilot5 to tell a pilot from a
// power-up. Renumbering Row would therefore break the list choice, the page choice and the key
// lookup by item number.
class StoreSceneTest : public GameTest {
protected:
    // The base set-up runs first and the keys are written after it. Qcoins is left unwritten, so a
    // test that buys has to set a balance itself.
    void SetUp() override {
        GameTest::SetUp();
        registerDialogCallbacks();
        // What the launch leaves on a fresh install.
        store().setBool(keys::pilotUnlock(1), true);
        store().setInt(keys::PilotPlayed, 1);
        store().setInt(keys::BalloonLife, 5);
    }
    StoreScene* enter() {
        Director::instance().runWithScene(StoreScene::scene());
        // Read back from the director instead of kept from StoreScene::scene(), since that call
        // hands over the enclosing scene and the store is its first child.
        return scene();
    }
    // Entered, with the rows, the balance and the input in place.
    StoreScene* enterAndSettle() {
        StoreScene* s = enter();
        // Frames run at 60 a second, so this is about 2.7 s, well past the 1.9 s or so before
        // which the tabs and the back key are still dead.
        frames(160);
        return s;
    }
    // Returns null when nothing runs or when the first child of the running scene is not a store,
    // so a test can use it to tell that the store has been left.
    static StoreScene* scene() {
        Scene* s = Director::instance().runningScene();
        return s ? dynamic_cast<StoreScene*>(s->children().front()) : nullptr;
    }
    static MessageBoxService& boxes() { return MessageBoxService::instance(); }

    // Each row is a menu of its own with its item at the front, so the search goes over menus and
    // compares the front item's tag. An unknown tag gives null.
    static MenuItem* rowItem(StoreScene* s, int tag) {
        for (Menu* m : tag <= Pilot5 ? s->pilotRows : s->powerupRows)
            if (m->items().front()->tag() == tag) return m->items().front();
        return nullptr;
    }
    // Searches by tag because the index would not do: an owned pilot has no entry in rowCoins,
    // which shifts the entries after it. Null means the row has no such part.
    static Node* rowPart(Array* parts, int tag) {
        for (Ref* r : parts->items())
            if (static_cast<Node*>(r)->tag() == tag) return static_cast<Node*>(r);
        return nullptr;
    }
    // The cast keeps a null result null, so callers can still test for a missing label.
    static LabelTTF* rowLabel(StoreScene* s, int tag) { return static_cast<LabelTTF*>(rowPart(s->rowLabels, tag)); }
    static Node* rowCoin(StoreScene* s, int tag) { return rowPart(s->rowCoins, tag); }

    // Brings the row into the window by dragging its list as a player would, and taps it.
    static void openRow(StoreScene* s, int tag) {
        const bool pilot = tag <= Pilot5;
        // The active list's tab is disabled, so it is tapped only when the other list is showing.
        if (pilot && s->activeTab != 1) tap(s->pilotsTab);
        if (!pilot && s->activeTab != 2) tap(s->powerupsTab);
        // Lets the fade and the return to the first row finish, so that the page read below is a
        // resting one.
        frames(20);
        VerticalScrollLayer* list = pilot ? s->pilotList : s->powerupList;
        // Pages count down as the list moves up, 100 points a page, and the chosen page puts the
        // row in one of the two visible places, y 215 or 115. Pilots 1 and 2 are there on page 5,
        // 3 and 4 on page 3, and pilot 5 on page 2 at y 115.
        const int page = pilot ? (tag <= Pilot2 ? 5 : tag <= Pilot4 ? 3 : 2) : (tag <= Shield ? 4 : 2);
        // Positive when the list has to move up. From page 5 to pilot 3 on page 3 it is 2.
        const int steps = list->getCurrentPage() - page;
        if (steps != 0) {
            // A drag of 60 points a page plus 10 lands on the wanted page once the list snaps. Two
            // pages up give 130 points, two pages down give -130.
            const float d = static_cast<float>(60 * steps + (steps > 0 ? 10 : -10));
            drag({170, 100}, {170, 100 + d});
            // Time for the snap to rest; a row ignores taps while its list is moving.
            frames(15);
        }
        // A failed ASSERT returns from this helper alone: the tap is skipped, but the calling test
        // runs on with no detail open.
        ASSERT_EQ(list->getCurrentPage(), page);
        tap(rowItem(s, tag));
    }
    static void buy(StoreScene* s) { tap(s->buyButton); }

    // Compares the four places that hold the balance: the scene's number, the label, its shadow
    // and the stored key.
    static void expectBalance(StoreScene* s, int balance) {
        const std::string shown = std::to_string(balance);
        EXPECT_EQ(s->balance, balance);
        EXPECT_EQ(text(s->balanceLabel), shown);
        EXPECT_EQ(text(s->balanceShadow), shown);
        // The icon moves 5 points left for each digit, so that it stays beside the text: "0" puts
        // it at x 314, "25000" at 294.
        EXPECT_EQ(s->balanceIcon->position(), Vec2(319 - 5 * static_cast<float>(shown.size()), 34));
        // The default of -1 keeps a missing key from passing as a balance of zero.
        EXPECT_EQ(store().getInt(keys::Qcoins, -1), balance);
    }
};

TEST_F(StoreSceneTest, RowsAtEntryForOwnedAndUnownedPilotsAndEachStock) {
    struct Case {
        const char* what;
        int chosen;
        std::vector<int> owned;
        int lives;
        std::map<int, std::string> labels; // with a coin unless the text is a state
    };
    // The life price grows by 250 a life from 1000 at 5 lives, so 9 lives show 2000. A row left
    // out of a case's map is not checked in that case.
    const Case cases[] = {
        {"fresh install", 1, {1}, 5,
         {{1, "Selected"}, {2, "10000"}, {3, "15000"}, {4, "15000"}, {5, "20000"},
          {6, "1000"}, {7, "1000"}, {8, "1000"}, {9, "1500"}}},
        {"pilot 3 chosen, 9 lives", 3, {1, 3, 4}, 9,
         {{1, "Select"}, {2, "10000"}, {3, "Selected"}, {4, "Select"}, {5, "20000"}, {6, "2000"}}},
        {"all pilots, lives full", 5, {1, 2, 3, 4, 5}, 10,
         {{1, "Select"}, {2, "Select"}, {5, "Selected"}, {6, "Fully Upgraded"}, {9, "1500"}}},
        // A chosen pilot outside 1..5 plays as pilot 1, and 10 or more lives are full.
        {"stray values", 0, {1}, 12, {{1, "Selected"}, {6, "Fully Upgraded"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Director::instance().reset();
        store().setInt(keys::PilotPlayed, c.chosen);
        // Clears the five flags before setting the owned ones, so no pilot owned in an earlier
        // case, or pilot 1 from SetUp, is carried over.
        for (int p = 1; p <= 5; ++p) store().setBool(keys::pilotUnlock(p), false);
        for (int p : c.owned) store().setBool(keys::pilotUnlock(p), true);
        store().setInt(keys::BalloonLife, c.lives);
        StoreScene* s = enterAndSettle();

        EXPECT_EQ(s->rowLabels->count(), 9u);
        for (const auto& [tag, label] : c.labels) {
            SCOPED_TRACE(tag);
            LabelTTF* l = rowLabel(s, tag);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->string(), label);
            EXPECT_EQ(l->parent(), rowItem(s, tag));
            // A state text takes the place of a price. It decides below whether a coin shows and
            // how far the label is shifted.
            const bool state = label == "Select" || label == "Selected" || label == "Fully Upgraded";
            Node* coin = rowCoin(s, tag);
            // A coin can be missing in three ways: no entry for an owned pilot, an entry taken off
            // its row, or one that is hidden, as on the life row at full lives. The three count
            // the same here.
            const bool coinShown = coin && coin->parent() && coin->isVisible();
            EXPECT_EQ(coinShown, !state);
            const Size is = rowItem(s, tag)->contentSize();
            const float dx = state ? -30 : -20;
            EXPECT_EQ(l->position(), Vec2(is.width / 2 + dx, is.height / 2 - 23));
            EXPECT_EQ(l->fontSize(), label == "Fully Upgraded" ? 24 : 23);
        }
        // Pilot rows: no coin for an owned pilot; power-up rows: always one.
        EXPECT_EQ(s->rowCoins->count(), 5 - c.owned.size() + 4);
    }
}

TEST_F(StoreSceneTest, TheEntranceThenThePilotRowsAndInput) {
    StoreScene* s = enter();
    // The volume has to be the first audio call, ahead of the entrance sounds.
    EXPECT_EQ(AudioEngine::instance().calls().front(), "sfx-volume 1");
    // 113 frames are 1.88 s at 60 a second, the last stretch in which input must still be off.
    frames(113); // just before 1.9 s
    EXPECT_FALSE(s->tabMenu->isEnabled());
    EXPECT_FALSE(s->isKeypadEnabled());
    // Pressed while the keypad is off, so the empty trace below shows that the key was ignored and
    // did not start a scene change.
    backKey();
    EXPECT_TRUE(traced("scene-replace").empty());
    // Both entrance sounds have already played once by now, before input opens.
    EXPECT_EQ(effectsPlayed("mainmenu_slide.mp3"), 1);
    EXPECT_EQ(effectsPlayed("mainmenu_dropdown.mp3"), 1);
    frames(45);

    EXPECT_EQ(s->plateNode->position(), Vec2(80, 250));
    EXPECT_EQ(s->tabBar->position(), Vec2(6.5f, 217));
    EXPECT_EQ(onScreen(s->tabMenu->items()[0]), Vec2(80, 270));
    EXPECT_EQ(onScreen(s->pilotsTab), Vec2(80, 200));
    EXPECT_EQ(onScreen(s->powerupsTab), Vec2(80, 130));
    EXPECT_EQ(s->topBar2Node->position(), Vec2(325, 285));
    EXPECT_EQ(s->bottomBar2Node->position(), Vec2(325, 10));
    EXPECT_EQ(s->panelLayer->opacity(), 255);
    EXPECT_EQ(s->balanceIcon->opacity(), 255);
    EXPECT_EQ(s->balanceLabel->opacity(), 255);
    // No balance key was written, and the scene shows that as 0.
    EXPECT_EQ(text(s->balanceLabel), "0");

    EXPECT_EQ(s->activeTab, 1);
    EXPECT_TRUE(s->tabMenu->isEnabled());
    EXPECT_TRUE(s->isKeypadEnabled());
    EXPECT_FALSE(s->pilotsTab->isEnabled());
    EXPECT_TRUE(s->powerupsTab->isEnabled());
    // A page p rests at y = -100 * (p - 1): page 5 at -400 here, and page 4 of the power-up list
    // at -300.
    EXPECT_EQ(s->pilotList->position(), Vec2(0, -400));
    EXPECT_EQ(s->pilotList->getCurrentPage(), 5);
    EXPECT_EQ(onScreen(rowItem(s, Pilot1)), Vec2(325, 215));
    EXPECT_EQ(onScreen(rowItem(s, Pilot2)), Vec2(325, 115));
    for (Menu* m : s->pilotRows) {
        EXPECT_TRUE(m->isEnabled());
        EXPECT_EQ(m->opacity(), 255);
        auto* item = static_cast<MenuItemSprite*>(m->items().front());
        EXPECT_EQ(item->normalImage()->opacity(), 255);
        // Row labels rest at an opacity of 90 while the row's picture is at 255, so a fade that
        // ends every node at 255 would fail here.
        EXPECT_EQ(rowLabel(s, item->tag())->opacity(), 90);
    }
    // The two lists rest on the same spot, pilot 1 and the life row both at (325, 215), so the
    // hidden one has to be disabled as well as transparent or it would take the other's taps.
    for (Menu* m : s->powerupRows) {
        EXPECT_FALSE(m->isEnabled());
        EXPECT_EQ(m->opacity(), 0);
    }
}

TEST_F(StoreSceneTest, SwitchingListsFadesOneOutAndBringsTheOtherBackToItsFirstRow) {
    StoreScene* s = enterAndSettle();
    drag({170, 100}, {170, 230}); // both lists follow, the hidden one too
    frames(15);
    // The drag of 130 points moves both lists two pages, from 5 to 3 and from 4 to 2.
    EXPECT_EQ(s->pilotList->getCurrentPage(), 3);
    EXPECT_EQ(s->powerupList->getCurrentPage(), 2);

    tap(s->powerupsTab);
    EXPECT_EQ(effectsPlayed("tap.wav"), 1);
    EXPECT_EQ(s->activeTab, 2);
    EXPECT_TRUE(s->pilotsTab->isEnabled());
    EXPECT_FALSE(s->powerupsTab->isEnabled());
    // The page is already back at its first value right after the tap, while the position is
    // checked further down, once frames have run.
    EXPECT_EQ(s->powerupList->getCurrentPage(), 4);
    frames(8);
    // Eight frames in, the opacity must lie strictly between the ends; a list that vanished at
    // once would give 0.
    const int midway = s->pilotRows.front()->opacity();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 255);
    frames(15);
    EXPECT_EQ(s->powerupList->position(), Vec2(0, -300));
    for (Menu* m : s->pilotRows) {
        EXPECT_FALSE(m->isEnabled());
        EXPECT_EQ(m->opacity(), 0);
        EXPECT_EQ(rowLabel(s, m->items().front()->tag())->opacity(), 0);
    }
    for (Menu* m : s->powerupRows) {
        EXPECT_TRUE(m->isEnabled());
        EXPECT_EQ(m->opacity(), 255);
        EXPECT_EQ(rowLabel(s, m->items().front()->tag())->opacity(), 90);
        EXPECT_EQ(rowCoin(s, m->items().front()->tag())->opacity(), 90);
    }
    EXPECT_EQ(onScreen(rowItem(s, Life)), Vec2(325, 215));

    tap(s->pilotsTab);
    frames(20);
    EXPECT_EQ(s->pilotList->position(), Vec2(0, -400));
    // The pilot list was left on page 3, so page 5 shows that returning to a tab rewinds its list
    // too.
    EXPECT_EQ(s->pilotList->getCurrentPage(), 5);
}

TEST_F(StoreSceneTest, DetailViewOfEveryRow) {
    store().setBool(keys::pilotUnlock(3), true);
    store().setInt(keys::BalloonLife, 7);
    store().setInt(keys::PowerShield, 2);
    store().setInt(keys::PowerBlast, 5);
    // More than the dearest price, so a lack of coins plays no part in what the detail shows.
    store().setInt(keys::Qcoins, 50000);
    struct Case {
        int row;
        const char* picture;
        const char* price;  // what both price labels read
        bool coin;          // the price coin shows
        bool buyable;       // the buy button shows and takes touches
        const char* count;  // the stock line ("" when hidden)
    };
    // Seven lives give 1000 + 2 * 250 = 1500 for the next one. The missile key is not written and
    // reads as " = 0". An owned pilot that is not chosen keeps the buy button, but with "Select"
    // and no coin.
    const Case cases[] = {
        {Pilot1, "pilot1_pbg.png", "Selected", false, false, ""},
        {Pilot2, "pilot2_pbg.png", "10000", true, true, ""},
        {Pilot3, "pilot3_pbg.png", "Select", false, true, ""},
        {Pilot5, "pilot5_pbg.png", "20000", true, true, ""},
        {Life, "powerup1_pbg.png", "1500", true, true, " = 7"},
        {Shield, "powerup2_pbg.png", "1000", true, true, " = 2"},
        {Missile, "powerup3_pbg.png", "1000", true, true, " = 0"},
        {Blast, "powerup4_pbg.png", "1500", true, true, " = 5"},
    };
    StoreScene* s = enterAndSettle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        openRow(s, c.row);
        frames(20);
        EXPECT_EQ(shows(s->detailPicture), c.picture);
        EXPECT_EQ(s->detailPicture->opacity(), 255);
        EXPECT_TRUE(s->detailCloseMenu->isEnabled());
        EXPECT_EQ(s->detailCloseMenu->opacity(), 255);
        EXPECT_FALSE(s->tabMenu->isEnabled());
        // The list behind the detail has to stop taking touches, or a tap on the detail could open
        // another row.
        for (Menu* m : c.row <= Pilot5 ? s->pilotRows : s->powerupRows) EXPECT_FALSE(m->isEnabled());

        EXPECT_EQ(s->buyMenu->isEnabled(), c.buyable);
        EXPECT_EQ(s->buyMenu->opacity(), c.buyable ? 255 : 0);
        EXPECT_EQ(s->priceIcon->opacity(), c.coin ? 255 : 0);
        const bool pilot = c.row <= Pilot5;
        // The power-up layout is the pilot layout moved 85 points to the right, for the button and
        // the price icon alike.
        EXPECT_EQ(s->buyMenu->position(), pilot ? Vec2(155, 60) : Vec2(240, 60));
        EXPECT_EQ(s->priceIcon->position(), pilot ? Vec2(130, 60) : Vec2(215, 60));
        EXPECT_EQ(s->priceShadow->string(), c.price);
        const Size is = s->priceIcon->contentSize();
        // A chosen pilot has nothing to buy: the front label is blanked and the shadow alone
        // carries the text, larger and dimmer than a price.
        if (std::string(c.price) == "Selected") {
            EXPECT_EQ(s->priceLabel->string(), " ");
            EXPECT_EQ(s->priceLabel->opacity(), 0);
            EXPECT_EQ(s->priceShadow->opacity(), 85);
            EXPECT_EQ(s->priceShadow->fontSize(), 40);
            EXPECT_EQ(s->priceShadow->position(), Vec2(is.width / 2 + 85, is.height - 24));
        } else {
            EXPECT_EQ(s->priceLabel->string(), c.price);
            EXPECT_EQ(s->priceLabel->opacity(), 255);
            EXPECT_EQ(s->priceShadow->opacity(), 255);
            EXPECT_EQ(s->priceShadow->fontSize(), 29);
            // "Select" has no coin in front of it, so it sits 25 points further left than a price.
            const float dx = std::string(c.price) == "Select" ? 120 : 145;
            EXPECT_EQ(s->priceLabel->position(), Vec2(is.width / 2 + dx, is.height - 22));
            // The shadow lies 2 points left of and 2 below the front label, so the two have to
            // move together.
            EXPECT_EQ(s->priceShadow->position(), Vec2(is.width / 2 + dx - 2, is.height - 24));
        }
        if (*c.count) {
            EXPECT_EQ(s->countLabel->string(), c.count);
            EXPECT_EQ(s->countLabel->opacity(), 80);
        } else {
            EXPECT_EQ(s->countLabel->opacity(), 0);
        }
        if (c.buyable) {
            // One button serves all the rows, and its tag names the row it currently sells.
            EXPECT_EQ(s->buyButton->tag(), c.row);
        }

        // Closing is checked with no frames stepped in between: input goes back to the tabs and
        // rows at once, and the detail's parts are hidden without waiting for a fade.
        tap(s->detailCloseMenu->items().front());
        EXPECT_FALSE(s->detailCloseMenu->isEnabled());
        EXPECT_FALSE(s->buyMenu->isEnabled());
        EXPECT_TRUE(s->tabMenu->isEnabled());
        // The element type is spelled out because the members have different pointer types, from
        // which a plain braced list could not deduce one.
        for (Node* n : std::initializer_list<Node*>{s->detailPicture, s->detailCloseMenu, s->buyMenu, s->priceIcon,
                                                    s->priceLabel, s->priceShadow, s->countLabel})
            EXPECT_EQ(n->opacity(), 0);
        for (Menu* m : c.row <= Pilot5 ? s->pilotRows : s->powerupRows) EXPECT_TRUE(m->isEnabled());
        frames(20);
    }
    EXPECT_TRUE(boxes().current().title.empty()) << "looking asks nothing";
}

TEST_F(StoreSceneTest, ADetailClosedWhileItFadesInStaysClosed) {
    StoreScene* s = enterAndSettle();
    for (int row : {Pilot2, Shield}) {
        SCOPED_TRACE(row);
        openRow(s, row);
        frames(6); // a tenth of a second into the fade
        // Confirms that the close really lands in mid-fade; at either end the test would prove
        // nothing.
        EXPECT_GT(s->detailPicture->opacity(), 0);
        EXPECT_LT(s->detailPicture->opacity(), 255);
        tap(s->detailCloseMenu->items().front());
        // Longer than the rest of the fade, so a fade-in still running after the close would bring
        // the parts back and be caught.
        frames(30);
        for (Node* n : std::initializer_list<Node*>{s->detailPicture, s->detailCloseMenu, s->buyMenu, s->priceIcon,
                                                    s->priceLabel, s->priceShadow, s->countLabel})
            EXPECT_EQ(n->opacity(), 0);
        EXPECT_TRUE(s->tabMenu->isEnabled());
    }
}

// Each purchase through the shell's confirmation and through a decline.
TEST_F(StoreSceneTest, EachPurchaseConfirmedOrDeclined) {
    struct Case {
        int row;
        const char* title;
        const char* question;
        const char* pendingKey;
        // A pilot's own number, or the power-up's item number, which is its row minus 5: the
        // shield's row 7 is stored as 2.
        int pending;
        int price;
        const char* stockKey; // "" for a pilot
        int stockBefore;
    };
    const Case cases[] = {
        {Pilot2, "Unlock Pilot", "Unlock Inquisitor for 10000 qcoins?", keys::UnlockPilot, 2, 10000, "", 0},
        {Pilot3, "Unlock Pilot", "Unlock Magus for 15000 qcoins?", keys::UnlockPilot, 3, 15000, "", 0},
        {Pilot4, "Unlock Pilot", "Unlock Maximus for 15000 qcoins?", keys::UnlockPilot, 4, 15000, "", 0},
        {Pilot5, "Unlock Pilot", "Unlock Supremo for 20000 qcoins?", keys::UnlockPilot, 5, 20000, "", 0},
        {Life, "Buy Item", "Upgrade to 6 Life for 1000 qcoins?", keys::BuyItem, 1, 1000, keys::BalloonLife, 5},
        {Shield, "Buy Item", "Buy Auto Shield for 1000 qcoins?", keys::BuyItem, 2, 1000, keys::PowerShield, 2},
        {Missile, "Buy Item", "Buy Missiles for 1000 qcoins?", keys::BuyItem, 3, 1000, keys::PowerMissile, 3},
        {Blast, "Buy Item", "Buy Power Blast for 1500 qcoins?", keys::BuyItem, 4, 1500, keys::PowerBlast, 0},
    };
    for (const Case& c : cases) {
        // Both answers start from the same freshly written state, so a declined purchase cannot
        // profit from a confirmed one.
        for (bool confirm : {true, false}) {
            SCOPED_TRACE(std::string(c.question) + (confirm ? " confirmed" : " declined"));
            Director::instance().reset();
            // Covers the dearest pilot at 20000, so each question can be asked.
            store().setInt(keys::Qcoins, 25000);
            // Both pending keys are zeroed so that the value found after the tap must come from
            // that tap.
            store().setInt(keys::UnlockPilot, 0);
            store().setInt(keys::BuyItem, 0);
            for (int p = 2; p <= 5; ++p) store().setBool(keys::pilotUnlock(p), false);
            store().setInt(keys::BalloonLife, 5);
            store().setInt(keys::PowerShield, 2);
            store().setInt(keys::PowerMissile, 3);
            store().setInt(keys::PowerBlast, 0);
            StoreScene* s = enterAndSettle();
            openRow(s, c.row);
            frames(20);
            buy(s);

            ASSERT_TRUE(boxes().showing());
            EXPECT_EQ(boxes().current().title, c.title);
            EXPECT_EQ(boxes().current().text, c.question);
            EXPECT_EQ(store().getInt(c.pendingKey, 0), c.pending);
            EXPECT_EQ(s->price, c.price);
            // Pilots and items wait for their answer under different scheduler names, and the
            // wrong name would make the checks below meaningless.
            const char* poll = *c.stockKey ? "buy" : "unlock";
            EXPECT_TRUE(s->isScheduled(poll));

            if (!confirm) {
                boxes().decline();
                frames(5);
                expectBalance(s, 25000);
                EXPECT_TRUE(s->isScheduled(poll)) << "a declined question leaves its poll running";
                // A decline must leave both the balance and the goods as they were; for a pilot,
                // the goods are the unlock flag.
                if (*c.stockKey) {
                    EXPECT_EQ(store().getInt(c.stockKey, 0), c.stockBefore);
                } else {
                    EXPECT_FALSE(store().getBool(keys::pilotUnlock(c.row), false));
                }
                continue;
            }
            boxes().confirm();
            // One frame is enough for the poll to see the answer, charge the price and unschedule
            // itself.
            frames(1);
            expectBalance(s, 25000 - c.price);
            EXPECT_FALSE(s->isScheduled(poll));
            // Further frames would show a second charge if the poll had gone on after the first.
            frames(5);
            EXPECT_EQ(s->balance, 25000 - c.price) << "charged once";
            if (*c.stockKey) {
                EXPECT_EQ(store().getInt(c.stockKey, 0), c.stockBefore + 1);
                EXPECT_EQ(s->countLabel->string(), " = " + std::to_string(c.stockBefore + 1));
            } else {
                EXPECT_TRUE(store().getBool(keys::pilotUnlock(c.row), false));
                EXPECT_EQ(store().getInt(keys::PilotPlayed, 0), 1) << "owned, not chosen";
                EXPECT_EQ(rowLabel(s, c.row)->string(), "Select");
                const Size is = rowItem(s, c.row)->contentSize();
                EXPECT_EQ(rowLabel(s, c.row)->position(), Vec2(is.width / 2 - 30, is.height / 2 - 23));
                // The coin is taken off the row but its entry stays in rowCoins, so the lookup
                // still finds it and only its parent is null.
                EXPECT_EQ(rowCoin(s, c.row)->parent(), nullptr);
                EXPECT_EQ(s->priceLabel->string(), "Select");
                EXPECT_EQ(s->priceShadow->string(), "Select");
                EXPECT_EQ(s->priceIcon->opacity(), 0);
            }
            // The life row offers the next life; the other rows keep their price.
            const std::map<int, std::string> rowAfter{{Life, "1250"}, {Shield, "1000"}, {Missile, "1000"}, {Blast, "1500"}};
            // Pilots are not in the map and are skipped, since their new label was checked above.
            // Going from 5 to 6 lives costs 1000, after which the row asks 1250.
            if (auto it = rowAfter.find(c.row); it != rowAfter.end()) {
                EXPECT_EQ(rowLabel(s, c.row)->string(), it->second);
            }
        }
    }
}

TEST_F(StoreSceneTest, TooFewCoinsAskNothing) {
    // One coin short of the blast's 1500, which pins the limit, and far below pilot 2's 10000.
    store().setInt(keys::Qcoins, 1499);
    StoreScene* s = enterAndSettle();
    for (int row : {Pilot2, Blast}) {
        SCOPED_TRACE(row);
        openRow(s, row);
        buy(s);
        EXPECT_FALSE(boxes().showing());
        EXPECT_FALSE(s->isScheduled("unlock"));
        EXPECT_FALSE(s->isScheduled("buy"));
        // A refused purchase must not leave a pilot number waiting in the store either.
        EXPECT_EQ(store().getInt(keys::UnlockPilot, 0), 0);
        tap(s->detailCloseMenu->items().front());
        frames(20);
    }
    // Enough for the shield, though.
    openRow(s, Shield);
    buy(s);
    EXPECT_TRUE(boxes().showing());
}

TEST_F(StoreSceneTest, LivesUpToTen) {
    store().setInt(keys::BalloonLife, 8);
    store().setInt(keys::Qcoins, 5000);
    StoreScene* s = enterAndSettle();
    openRow(s, Life);
    frames(20);
    EXPECT_EQ(s->priceLabel->string(), "1750");
    EXPECT_EQ(s->countLabel->string(), " = 8");

    // Traced from 5000 coins: 5000 - 1750 leaves 3250, and 3250 - 2000 leaves 1250. The second
    // step reaches the cap, so the row's next price gives way to the state text.
    const struct {
        const char* question;
        int balance;
        const char* count;
        const char* next;
    } steps[] = {{"Upgrade to 9 Life for 1750 qcoins?", 3250, " = 9", "2000"},
                 {"Upgrade to 10 Life for 2000 qcoins?", 1250, " = 10", "Fully Upgraded"}};
    // The detail stays open between the two purchases, so the second question shows that its price
    // and life number were refreshed in place.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.question);
        buy(s);
        ASSERT_TRUE(boxes().showing());
        EXPECT_EQ(boxes().current().text, step.question);
        boxes().confirm();
        frames(1);
        expectBalance(s, step.balance);
        EXPECT_EQ(s->countLabel->string(), step.count);
        EXPECT_EQ(rowLabel(s, Life)->string(), step.next);
    }
    // The row and the detail view at the cap.
    const Size is = rowItem(s, Life)->contentSize();
    EXPECT_EQ(rowLabel(s, Life)->fontSize(), 24);
    EXPECT_EQ(rowLabel(s, Life)->position(), Vec2(is.width / 2 - 30, is.height / 2 - 23));
    // At the cap the life coin is hidden and not detached, unlike the coin of an unlocked pilot.
    EXPECT_FALSE(rowCoin(s, Life)->isVisible());
    const Size cs = s->priceIcon->contentSize();
    EXPECT_FALSE(s->buyMenu->isEnabled());
    EXPECT_EQ(s->buyMenu->opacity(), 0);
    EXPECT_EQ(s->priceIcon->opacity(), 0);
    EXPECT_EQ(s->priceShadow->string(), "Fully Upgraded");
    EXPECT_EQ(s->priceShadow->dimensions(), Size(300, 40));
    EXPECT_EQ(s->priceShadow->fontSize(), 40);
    EXPECT_EQ(s->priceShadow->opacity(), 85);
    // The same 85 points to the right as "Selected", but 18 below the top instead of 24, in a text
    // box of fixed size.
    EXPECT_EQ(s->priceShadow->position(), Vec2(cs.width / 2 + 85, cs.height - 18));
    EXPECT_EQ(s->priceLabel->string(), " ");
    EXPECT_EQ(s->priceLabel->opacity(), 0);
    // Taps the spot where the disabled button still sits.
    buy(s);
    EXPECT_FALSE(boxes().showing()) << "no eleventh life for sale";

    // Reopened, and after a new entry, the detail shows the cap from the start.
    tap(s->detailCloseMenu->items().front());
    frames(20);
    openRow(s, Life);
    EXPECT_FALSE(s->buyMenu->isEnabled());
    EXPECT_EQ(s->priceShadow->string(), "Fully Upgraded");
    EXPECT_EQ(s->countLabel->string(), " = 10");
    // A count above ten has to behave exactly like ten, hence the second value.
    for (int more : {10, 11}) {
        Director::instance().reset();
        store().setInt(keys::BalloonLife, more);
        s = enterAndSettle();
        openRow(s, Life);
        EXPECT_FALSE(s->buyMenu->isEnabled()) << more;
        EXPECT_EQ(s->priceShadow->string(), "Fully Upgraded") << more;
    }
}

// An edited life count reads as a run plays it, and the next life never costs less than 1000.
TEST_F(StoreSceneTest, EditedLivesReadAsTheyPlayAndNeverSellBelowTheirFloor) {
    struct Case {
        int stored;
        const char* row;      // the row's price, also the detail's
        const char* count;    // the detail's stock line
        const char* question;
        int livesAfter, balanceAfter;
        const char* rowAfter;
    };
    // The step of 250 a life would give 0 for 1 life and 750 for 4, so both rows show the floor of
    // 1000. Stored 0 and -3 read as 5 lives, so the purchase writes 6, not 1 or -2, and the row
    // then asks 1250.
    const Case cases[] = {
        {1, "1000", " = 1", "Upgrade to 2 Life for 1000 qcoins?", 2, 4000, "1000"},
        {4, "1000", " = 4", "Upgrade to 5 Life for 1000 qcoins?", 5, 4000, "1000"},
        {0, "1000", " = 5", "Upgrade to 6 Life for 1000 qcoins?", 6, 4000, "1250"},
        {-3, "1000", " = 5", "Upgrade to 6 Life for 1000 qcoins?", 6, 4000, "1250"},
        {6, "1250", " = 6", "Upgrade to 7 Life for 1250 qcoins?", 7, 3750, "1500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Director::instance().reset();
        store().setInt(keys::BalloonLife, c.stored);
        store().setInt(keys::Qcoins, 5000);
        StoreScene* s = enterAndSettle();
        EXPECT_EQ(rowLabel(s, Life)->string(), c.row);
        openRow(s, Life);
        frames(20);
        EXPECT_EQ(s->priceLabel->string(), c.row);
        EXPECT_EQ(s->countLabel->string(), c.count);
        buy(s);
        ASSERT_TRUE(boxes().showing());
        EXPECT_EQ(boxes().current().text, c.question);
        boxes().confirm();
        frames(2);
        // The purchase writes the corrected count back, so a stored 0 becomes 6 and the edited
        // value is gone.
        EXPECT_EQ(store().getInt(keys::BalloonLife, 0), c.livesAfter);
        expectBalance(s, c.balanceAfter);
        EXPECT_EQ(rowLabel(s, Life)->string(), c.rowAfter);
    }
}

TEST_F(StoreSceneTest, ChoosingAnOwnedPilotWritesItAndClosesTheDetail) {
    store().setBool(keys::pilotUnlock(3), true);
    store().setInt(keys::Qcoins, 30000);
    StoreScene* s = enterAndSettle();
    openRow(s, Pilot3);
    EXPECT_EQ(s->priceLabel->string(), "Select");
    buy(s);
    // For an owned pilot the buy button chooses at once: no question, no poll and, as the balance
    // below shows, no charge.
    EXPECT_FALSE(boxes().showing());
    EXPECT_EQ(store().getInt(keys::PilotPlayed, 0), 3);
    // Two rows change with one choice: the old pilot falls back to "Select" as the new one becomes
    // "Selected".
    EXPECT_EQ(rowLabel(s, Pilot1)->string(), "Select");
    EXPECT_EQ(rowLabel(s, Pilot3)->string(), "Selected");
    EXPECT_FALSE(s->detailCloseMenu->isEnabled());
    EXPECT_TRUE(s->tabMenu->isEnabled());
    expectBalance(s, 30000);

    // Pilot 3's own detail now shows it chosen.
    frames(20);
    openRow(s, Pilot3);
    EXPECT_EQ(s->priceShadow->string(), "Selected");
    EXPECT_FALSE(s->buyMenu->isEnabled());
}

TEST_F(StoreSceneTest, AnUnlockedPilotIsOwnedButNotChosenUntilBuyIsTappedAgain) {
    // Exactly the price, so the purchase also shows that a balance equal to the price is enough
    // and may reach 0.
    store().setInt(keys::Qcoins, 10000);
    StoreScene* s = enterAndSettle();
    openRow(s, Pilot2);
    buy(s);
    boxes().confirm();
    frames(1);
    expectBalance(s, 0);
    EXPECT_EQ(store().getInt(keys::PilotPlayed, 0), 1);
    // The detail stays open after the unlock and its button stays live, now to choose the pilot
    // instead of buying it.
    EXPECT_TRUE(s->buyMenu->isEnabled());

    buy(s);
    EXPECT_FALSE(boxes().showing());
    EXPECT_EQ(store().getInt(keys::PilotPlayed, 0), 2);
    EXPECT_EQ(rowLabel(s, Pilot2)->string(), "Selected");
    EXPECT_EQ(rowLabel(s, Pilot1)->string(), "Select");
}

// The question's subject is stored before the box shows, and an owned pilot is never asked about.
TEST_F(StoreSceneTest, ThePendingKeyIsWrittenBeforeTheBoxShows) {
    store().setInt(keys::Qcoins, 30000);
    StoreScene* s = enterAndSettle();
    openRow(s, Pilot5);
    // Drops the events of the entrance and of opening the row, so the order below belongs to the
    // tap on buy alone.
    Trace::instance().clear();
    buy(s);
    std::vector<std::string> order;
    // rfind with position 0 matches only at the start of the entry, so this is a prefix test.
    // Other events are left out, and only the relative order of these three kinds is compared.
    for (const std::string& e : events())
        if (e.rfind("store-set DHUnlockPilot", 0) == 0 || e == "store-flush" || e.rfind("msgbox", 0) == 0) order.push_back(e);
    EXPECT_EQ(order, (std::vector<std::string>{"store-set DHUnlockPilot int 5", "store-flush",
                                               "msgbox \"Unlock Pilot\" \"Unlock Supremo for 20000 qcoins?\""}));
}

// An answer that arrives in the frame in which the next question is asked is still charged.
TEST_F(StoreSceneTest, AnAnswerInTheFrameOfTheNextQuestionIsCharged) {
    store().setInt(keys::Qcoins, 5000);
    StoreScene* s = enterAndSettle();
    openRow(s, Missile);
    buy(s);
    // No frame is stepped here on purpose: the answer has been given, but the poll has not yet
    // acted on it.
    boxes().confirm();
    // The confirmation and the next tap on buy land in the same frame, before the poll's turn.
    const Vec2 at = onScreen(s->buyButton);
    // Queued by hand instead of through tap(), so that the press and release wait for the single
    // frame stepped below.
    Input::instance().queueTouchDown(at);
    Input::instance().queueTouchUp(at);
    frames(1);
    // The first answer is charged although a new question was asked in the same frame; if asking
    // again discarded it, the stock would still be 0.
    EXPECT_EQ(store().getInt(keys::PowerMissile, 0), 1);
    expectBalance(s, 4000);
    ASSERT_TRUE(boxes().showing()) << "the next question";
    EXPECT_EQ(boxes().current().text, "Buy Missiles for 1000 qcoins?");
    boxes().confirm();
    frames(1);
    EXPECT_EQ(store().getInt(keys::PowerMissile, 0), 2);
    // Two missiles at 1000 each bring 5000 down to 3000, so neither answer was lost or counted
    // twice.
    expectBalance(s, 3000);
}

// Taps and the back key that land in one frame with a tap on buy: the first that asks a question
// or leaves the store is the last that frame delivers.
TEST_F(StoreSceneTest, TheFrameEndsAtTheFirstQuestionOrDeparture) {
    struct Case {
        const char* what;
        int row;
        int lives, coins;
        std::vector<std::string> frame; // "buy" taps the buy button, "back" is the back key
        bool asks, leaves;
        int stockAfter; // the row's stock, or whether the pilot is owned
        int balanceAfter;
    };
    // With 1000 coins and a shield at 1000, a second sale would show in the stock or the balance.
    // The tenth life costs 2000, which leaves 3000 of 5000. When back comes first, the tap on buy
    // after it must do nothing, so stock and coins stay as they were.
    const Case cases[] = {
        {"two taps on buy", Shield, 5, 1000, {"buy", "buy"}, true, false, 1, 0},
        {"two taps on the tenth life", Life, 9, 5000, {"buy", "buy"}, true, false, 10, 3000},
        {"buy, then back", Missile, 5, 1000, {"buy", "back"}, true, false, 1, 0},
        {"unlock, then back", Pilot2, 5, 10000, {"buy", "back"}, true, false, 1, 0},
        {"back, then buy", Shield, 5, 1000, {"back", "buy"}, false, true, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Director::instance().reset();
        Trace::instance().clear();
        store().setInt(keys::BalloonLife, c.lives);
        store().setInt(keys::PowerShield, 0);
        store().setInt(keys::PowerMissile, 0);
        store().setBool(keys::pilotUnlock(2), false);
        store().setInt(keys::Qcoins, c.coins);
        StoreScene* s = enterAndSettle();
        openRow(s, c.row);
        frames(20);
        // Taken while the detail is open and at rest, before any input is queued, because the
        // queue holds fixed points.
        const Vec2 at = onScreen(s->buyButton);
        for (const std::string& e : c.frame) {
            if (e == "buy") {
                Input::instance().queueTouchDown(at);
                Input::instance().queueTouchUp(at);
            } else {
                Input::instance().queueBackKey();
            }
        }
        // The whole queue is offered to this one frame; a second one would no longer test what
        // happens within a frame.
        frames(1);
        EXPECT_EQ(boxes().showing(), c.asks);
        // The showing box is not counted as waiting, so 0 means that no second question is queued
        // behind it.
        EXPECT_EQ(boxes().waiting(), 0u) << "one question";
        EXPECT_EQ(traced("scene-replace").size(), c.leaves ? 1u : 0u);

        // Answers whatever questions appear, so a hidden second one would be paid for and upset
        // the stock and balance below.
        while (boxes().showing()) {
            boxes().confirm();
            frames(1);
        }
        // The change of scene takes 0.5 s, or 30 frames, so the store is gone by now if it was
        // left.
        frames(40);
        EXPECT_EQ(scene() == nullptr, c.leaves);
        // An unlock flag becomes 1 or 0 here. For an item the row turns into its number, 7 - 6 + 1
        // = 2 for the shield, and -1 would mark a missing key.
        const int stock = c.row == Pilot2 ? store().getBool(keys::pilotUnlock(2), false)
                                          : store().getInt(dialogs::itemKey(c.row - Life + 1), -1);
        EXPECT_EQ(stock, c.stockAfter);
        EXPECT_EQ(store().getInt(keys::Qcoins, -1), c.balanceAfter);
    }
}

TEST_F(StoreSceneTest, RowsTakeTapsOnlyAtRestAndInsideTheWindow) {
    StoreScene* s = enterAndSettle();
    // 20 points off a rest position: the list is still moving.
    s->pilotList->setPosition(0, -380);
    tap(rowItem(s, Pilot1));
    // A detail that had opened would show its picture, so an opacity of 0 means the tap was
    // ignored.
    EXPECT_EQ(s->detailPicture->opacity(), 0);
    EXPECT_TRUE(s->tabMenu->isEnabled());
    frames(15); // the snap back to the page's rest
    // Four points off rest is still close enough to count as resting, unlike the 20 points above.
    s->pilotList->setPosition(0, -404);
    tap(rowItem(s, Pilot1));
    EXPECT_TRUE(s->detailCloseMenu->isEnabled());
    tap(s->detailCloseMenu->items().front());
    // Puts back the offset made by hand, so the screen positions checked next are exact.
    s->pilotList->setPosition(0, -400);
    frames(20);

    // Pilot 3's row rests under the bottom bar, pilot 2's under the title bar on page 3.
    EXPECT_EQ(onScreen(rowItem(s, Pilot3)), Vec2(325, 15));
    // The row's centre is on the screen but under the bar, outside the window in which rows take
    // taps.
    tapAt({325, 15});
    EXPECT_FALSE(s->detailCloseMenu->isEnabled());
    drag({170, 100}, {170, 230});
    frames(15);
    // Two pages up move pilot 2 by 200 points, from y 115 to 315, and bring pilot 3 from 15 to
    // 215, where the last tap finds it.
    EXPECT_EQ(onScreen(rowItem(s, Pilot2)), Vec2(325, 315));
    tapAt({325, 300});
    EXPECT_FALSE(s->detailCloseMenu->isEnabled());
    tapAt({325, 215});
    EXPECT_TRUE(s->detailCloseMenu->isEnabled());
    EXPECT_EQ(shows(s->detailPicture), "pilot3_pbg.png");
}

TEST_F(StoreSceneTest, BackButtonAndBackKeyReturnToTheMainMenu) {
    StoreScene* s = enterAndSettle();
    tap(s->tabMenu->items().front());
    EXPECT_FLOAT_EQ(store().getFloat(keys::Loading, 0), 1.0f);
    EXPECT_EQ(traced("scene-replace"), (std::vector<std::string>{"scene-replace MainMenu 0.5 255 255 255"}));

    // With the detail open the back button is out of reach, but the back key leaves at once.
    Director::instance().reset();
    Trace::instance().clear();
    // A value other than 1 is written so that the 1 read after the back key must have been stored
    // by that key.
    store().setFloat(keys::Loading, 0.3f);
    s = enterAndSettle();
    openRow(s, Pilot2);
    // The back button belongs to the tab menu, which is disabled while a detail is open, so this
    // tap must not leave the store.
    tap(s->tabMenu->items().front());
    EXPECT_TRUE(traced("scene-replace").empty());
    backKey();
    EXPECT_FLOAT_EQ(store().getFloat(keys::Loading, 0), 1.0f);
    EXPECT_EQ(traced("scene-replace"), (std::vector<std::string>{"scene-replace MainMenu 0.5 255 255 255"}));
}

TEST_F(StoreSceneTest, LeavesNothingBehindAndUnloadsItsSheet) {
    store().setInt(keys::Qcoins, 50000);
    // Counted before the scene exists, so whatever the store creates and does not release shows up
    // as a difference at the end.
    const long before = Ref::liveObjects();
    StoreScene* s = enterAndSettle();
    openRow(s, Pilot2);
    buy(s);
    boxes().decline(); // the poll is still running when the scene goes
    frames(2);
    tap(s->detailCloseMenu->items().front());
    // Leaves a power-up detail open as well, so the scene is torn down with both a running poll
    // and an open view.
    openRow(s, Life);
    frames(30);
    Director::instance().replaceScene(Scene::create());
    // Frames have to run before the count, as the director swaps scenes and frees the old one
    // while it steps.
    frames(2);
    EXPECT_EQ(Ref::liveObjects(), before + 1) << "only the empty scene that replaced the store";
    // The sprite sheet has to go with the scene, or its textures would stay loaded on the screens
    // that follow.
    EXPECT_FALSE(SpriteFrameCache::instance().isSheetLoaded("StoreElems.plist"));
}

} // namespace
