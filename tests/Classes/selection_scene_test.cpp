// The area selection: cards by store, the entry timeline, unlock questions and their poll, play
// and back, and a visit that leaves nothing behind.
#include "Classes/DialogCallbacks.h"
#include "Classes/Keys.h"
#include "Classes/ScrollLayer.h"
#include "Classes/SelectionScene.h"
#include "engine/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "tests/Classes/support/GameTest.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using ae::Vec2;

// A swipe's height above the cards, so that no unlock button takes it.
constexpr float kSwipeY = 265;
// Where a resting card's unlock button is.
constexpr Vec2 kCard{240, 165};

// Finds the scene's parts from outside, by type, z order or tag: the buttons are at z 6, the
// balance icon at z 8 and the bullets under tags 11 to 16. A changed z order or tag in the scene
// has to be followed here. Most lookups return null when nothing matches, and the helpers built on
// them expect a match.
class Selection : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        registerDialogCallbacks();
    }

    // A table case starts from a store of its own.
    void freshStore() {
        // Callbacks are registered again after the reset and before the store opens. The counter
        // is raised first, so the files are case1.sqlite, case2.sqlite and so on, and no case sees
        // another's data.
        ae::resetEngine();
        registerDialogCallbacks();
        store().open(cases_.file("case" + std::to_string(++caseCount_) + ".sqlite"));
    }
    // Seeds the store, shows the selection and waits until its timeline is over.
    void enter(const std::function<void(ae::KeyValueStore&)>& seed, double wait = 2.5) {
        // Seeding comes before scene(), as cards, prices and balance are built from the store. The
        // default wait of 2.5 s passes the 1.9 s at which input opens; a shorter one lets a test
        // look into the timeline.
        seed(store());
        ae::Director::instance().runWithScene(SelectionScene::scene());
        ae::Headless::seconds(wait);
    }
    // Null for an empty scene and for any other layer, so it also tells whether the selection is
    // still the one running.
    static SelectionScene* layer() {
        ae::Scene* s = ae::Director::instance().runningScene();
        return s && !s->children().empty() ? dynamic_cast<SelectionScene*>(s->children().front()) : nullptr;
    }
    static ScrollLayer* strip() {
        for (ae::Node* n : layer()->children())
            if (auto* s = dynamic_cast<ScrollLayer*>(n)) return s;
        return nullptr;
    }
    // Pages are numbered from 1 as the areas are, so page 1 is index 0.
    static ae::Node* page(int i) { return strip()->pages().at(static_cast<std::size_t>(i - 1)); }
    // On a page the card is the child at z 0 and the price coin the one at z 1.
    static ae::Sprite* card(int i) {
        for (ae::Node* n : page(i)->children())
            if (n->zOrder() == 0) return dynamic_cast<ae::Sprite*>(n);
        return nullptr;
    }
    static std::string cardFrame(int i) { return card(i)->displayFrame()->name(); }
    // Relies on the label being the card's first child, since the cast is not checked.
    static std::string cardLabel(int i) {
        return static_cast<ae::LabelTTF*>(card(i)->children().front())->string();
    }
    // The price coin's gold label, or "" when the page has none.
    static std::string price(int i) {
        for (ae::Node* n : page(i)->children())
            if (n->zOrder() == 1) {
                // The coin can carry more than one label, and z 2 picks the one to read.
                for (ae::Node* l : n->children())
                    if (l->zOrder() == 2) return static_cast<ae::LabelTTF*>(l)->string();
            }
        return "";
    }
    static ae::Menu* unlockMenu(int i) {
        for (ae::Node* n : page(i)->children())
            if (auto* m = dynamic_cast<ae::Menu*>(n)) return m;
        return nullptr;
    }
    static ae::Menu* buttons() {
        for (ae::Node* n : layer()->children())
            if (n->zOrder() == 6) return dynamic_cast<ae::Menu*>(n);
        return nullptr;
    }
    static ae::MenuItem* playItem() { return buttons()->items().at(1); }
    static ae::MenuItem* backItem() { return buttons()->items().at(0); }
    static ae::Node* balanceIcon() {
        for (ae::Node* n : layer()->children())
            if (n->zOrder() == 8) return n;
        return nullptr;
    }
    // Texts of all the icon's children, which must all be labels. The tests expect two equal
    // strings, so a change of balance has to reach both labels.
    static std::vector<std::string> balanceTexts() {
        std::vector<std::string> out;
        for (ae::Node* n : balanceIcon()->children()) out.push_back(static_cast<ae::LabelTTF*>(n)->string());
        return out;
    }
    static std::string runningLayer() {
        ae::Scene* s = ae::Director::instance().runningScene();
        return s ? s->layerName() : "";
    }

    // Each half of a touch gets a frame of its own, so tap() takes two frames. Tests that need
    // several events in one frame queue them directly instead.
    static void down(Vec2 p) { ae::Input::instance().queueTouchDown(p); frames(1); }
    static void up(Vec2 p) { ae::Input::instance().queueTouchUp(p); frames(1); }
    static void tap(Vec2 p) {
        down(p);
        up(p);
    }
    // Drags 100 points to the left, which turns one page, and then gives the strip 15 frames to
    // slide into place.
    static void swipeLeft() {
        down({400, kSwipeY});
        ae::Input::instance().queueTouchMove({300, kSwipeY});
        frames(1);
        up({300, kSwipeY});
        frames(15);
    }
    // Goes forward only: a page at or before the current one returns at once. The page must be one
    // that swiping can reach, 6 at most, as the loop ends only there.
    static void toPage(int p) {
        while (strip()->getCurrentPage() < p) swipeLeft();
    }
    static ae::MessageBoxService& boxes() { return ae::MessageBoxService::instance(); }

private:
    storetest::ScratchDir cases_;
    int caseCount_ = 0;
};

// One store and what each page must show for it. The lists hold six entries, with page i at index
// i - 1. An empty price means that the page has neither a coin nor an unlock button.
struct CardsCase {
    const char* name;
    std::function<void(ae::KeyValueStore&)> seed;
    // Pages 1 to 6.
    std::vector<std::string> frames, labels, prices;
    std::vector<bool> play;
    // The icon moves 5 points left for each further digit of the balance: 236 for one digit, 221
    // for four and 216 for five.
    float balanceX;
};

TEST_F(Selection, CardsShowUnlocksHighScoresAndPrices) {
    const CardsCase cases[] = {
        {"fresh install: area 1 only, balance 0",
         [](ae::KeyValueStore& s) { s.setBool(keys::areaUnlock(1), true); },
         {"area1_bg.png", "area2_lock.png", "area3_lock.png", "area4_lock.png", "area5_lock.png", "comingsoon_bg.png"},
         {"0", " ", " ", " ", " ", " "},
         {"", "20000", "30000", "40000", "50000", ""},
         {true, false, false, false, false, false},
         236},
        {"areas 1, 2 and 4 played, a five-digit balance",
         [](ae::KeyValueStore& s) {
             for (int a : {1, 2, 4}) s.setBool(keys::areaUnlock(a), true);
             s.setInt(keys::areaHighScore(1), 1200);
             s.setInt(keys::areaHighScore(4), 98765);
             s.setInt(keys::areaHighScore(3), 500); // a locked area's score is not shown
             s.setInt(keys::Qcoins, 12345);
         },
         {"area1_bg.png", "area2_bg.png", "area3_lock.png", "area4_bg.png", "area5_lock.png", "comingsoon_bg.png"},
         {"1200", "0", " ", "98765", " ", " "},
         {"", "", "30000", "", "50000", ""},
         {true, true, false, true, false, false},
         216},
        {"every area open: page 6 still has no play",
         [](ae::KeyValueStore& s) {
             // Page 6 has no area behind it, so unlocking 1 to 5 is all there is.
             for (int a = 1; a <= 5; ++a) s.setBool(keys::areaUnlock(a), true);
             s.setInt(keys::Qcoins, 7);
         },
         {"area1_bg.png", "area2_bg.png", "area3_bg.png", "area4_bg.png", "area5_bg.png", "comingsoon_bg.png"},
         {"0", "0", "0", "0", "0", " "},
         {"", "", "", "", "", ""},
         {true, true, true, true, true, false},
         236},
        {"an empty store: area 1 locked, with no price",
         [](ae::KeyValueStore&) {},
         {"area1_lock.png", "area2_lock.png", "area3_lock.png", "area4_lock.png", "area5_lock.png", "comingsoon_bg.png"},
         {" ", " ", " ", " ", " ", " "},
         {"", "20000", "30000", "40000", "50000", ""},
         {false, false, false, false, false, false},
         236},
    };
    for (const CardsCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshStore();
        enter(c.seed);
        ASSERT_NE(layer(), nullptr);
        // Five areas and the closing page.
        ASSERT_EQ(strip()->getTotalPage(), 6);
        for (int i = 1; i <= 6; ++i) {
            SCOPED_TRACE("page " + std::to_string(i));
            EXPECT_EQ(cardFrame(i), c.frames[i - 1]);
            EXPECT_EQ(cardLabel(i), c.labels[i - 1]);
            EXPECT_EQ(price(i), c.prices[i - 1]);
            // Button and price go together. A locked area 1 in an empty store has neither, so it
            // cannot be bought.
            EXPECT_EQ(unlockMenu(i) != nullptr, !c.prices[i - 1].empty());
            EXPECT_EQ(card(i)->opacity(), 255);
            EXPECT_EQ(card(i)->tag(), i);
        }
        EXPECT_EQ(balanceIcon()->x(), c.balanceX);

        // Bullets: 15 apart from w/2 - bullet width/2 - 30, the current page's at full opacity.
        for (int p = 1; p <= 6; ++p) {
            SCOPED_TRACE("on page " + std::to_string(p));
            // Jumps without a swipe. The frame after it is needed because the play button and the
            // bullets follow the page in an update of their own.
            strip()->moveToPage(p);
            frames(1);
            EXPECT_EQ(playItem()->isEnabled(), c.play[p - 1]);
            for (int j = 1; j <= 6; ++j) {
                ae::Node* bullet = layer()->getChildByTag(10 + j);
                ASSERT_NE(bullet, nullptr);
                EXPECT_EQ(bullet->opacity(), j == p ? 255 : 127);
                // The first bullet is at 210 less half its width, and the sixth 75 further right.
                EXPECT_EQ(bullet->position(), Vec2(240 - bullet->contentSize().width / 2 - 30 + 15 * (j - 1), 76));
            }
        }
    }
}

TEST_F(Selection, EntryTimelineOpensInputAtOnePointNineSeconds) {
    // Stops at 1.5 s, when cards and bullets are still fully transparent.
    enter([](ae::KeyValueStore& s) { s.setBool(keys::areaUnlock(1), true); }, 1.5);
    EXPECT_EQ(layer()->getChildByTag(11)->opacity(), 0);
    EXPECT_EQ(card(1)->opacity(), 0);
    ae::Headless::seconds(0.3); // 1.8 s
    // Tries the back key, the back button and play. They take 1 + 2 + 2 frames, so the last ends
    // at about 1.88 s, still inside the closed period. One more tap here would run past 1.9 s.
    ae::Input::instance().queueBackKey();
    frames(1);
    tap(ae::Vec2(buttons()->position()) + backItem()->position());
    tap(ae::Vec2(buttons()->position()) + playItem()->position());
    // Longer than a 0.5 s fade, so a departure set off by one of these inputs would have changed
    // the running layer by now.
    frames(40);
    EXPECT_EQ(runningLayer(), "SelectionScene") << "no input before 1.9 s";
    EXPECT_TRUE(traced("store-set DHLoading").empty());

    ae::Headless::seconds(1.0);
    for (ae::Node* n : {layer()->getChildByTag(11), static_cast<ae::Node*>(card(1)),
                        static_cast<ae::Node*>(buttons()), balanceIcon()})
        EXPECT_EQ(n->opacity(), 255);
    // The bars have landed.
    std::vector<Vec2> bars;
    // Positions are collected in child order, and the expected list depends on that order as well.
    for (ae::Node* n : layer()->children())
        if (n->zOrder() == 7 || n->zOrder() == 5) bars.push_back(n->position());
    EXPECT_EQ(bars, (std::vector<Vec2>{{240, 290}, {240, 5}}));
    const auto& calls = ae::AudioEngine::instance().calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "sfx \"mainmenu_dropdown.mp3\""), calls.end());
    EXPECT_EQ(ae::AudioEngine::instance().effectsVolume(), 1.0f);
}

TEST_F(Selection, PlayWritesTheAreaAndLoadingModeAndFadesToTheLoadingScreen) {
    enter([](ae::KeyValueStore& s) {
        s.setBool(keys::areaUnlock(1), true);
        s.setBool(keys::areaUnlock(3), true);
    });
    toPage(3);
    ASSERT_TRUE(playItem()->isEnabled());
    // Drops the entries of set-up and swipes, leaving those of the play tap.
    ae::Trace::instance().clear();
    tap(ae::Vec2(buttons()->position()) + playItem()->position());
    EXPECT_EQ(traced("sfx"), std::vector<std::string>{"sfx \"tap.wav\""});
    std::vector<std::string> writes;
    // rfind with position 0 matches at the start alone, which makes it a prefix test.
    for (const auto& e : events())
        if (e.rfind("store-", 0) == 0) writes.push_back(e);
    // The order matters: the flush comes last and so covers both values, which the next scene can
    // then rely on.
    EXPECT_EQ(writes, (std::vector<std::string>{"store-set DHAreaPlayed int 3", "store-set DHLoading float 1.5",
                                                "store-flush"}));
    ASSERT_TRUE(ae::Director::instance().transitionRunning());
    EXPECT_EQ(ae::Director::instance().transitionColor(), ae::colors::white);
    // 30 frames complete the fade, after which the selection is released along with its sheet.
    frames(30);
    EXPECT_EQ(runningLayer(), "LoadingScene");
    EXPECT_FALSE(ae::Director::instance().transitionRunning());
    EXPECT_FALSE(ae::SpriteFrameCache::instance().isSheetLoaded("SelectionMenuElems.plist"));
}

// A swipe that ends in the frame of a tap on play, before the button has followed the page.
TEST_F(Selection, PlayStartsOnlyAnUnlockedArea) {
    for (bool area2Unlocked : {false, true}) {
        SCOPED_TRACE(area2Unlocked ? "area 2 unlocked" : "area 2 locked");
        freshStore();
        enter([area2Unlocked](ae::KeyValueStore& s) {
            s.setBool(keys::areaUnlock(1), true);
            s.setBool(keys::areaUnlock(2), area2Unlocked);
        });
        ASSERT_TRUE(playItem()->isEnabled());
        // The finger stays down after this frame. The release is queued later, together with the
        // tap on play.
        down({400, kSwipeY});
        ae::Input::instance().queueTouchMove({300, kSwipeY});
        frames(1);
        ae::Trace::instance().clear();
        ScrollLayer* pages = strip(); // still there while the fade runs
        const Vec2 play = ae::Vec2(buttons()->position()) + playItem()->position();
        // In this one frame the page turns to 2 while the play button is still enabled for page 1.
        // Play must therefore check the area itself and not rely on the button's state.
        ae::Input::instance().queueTouchUp({300, kSwipeY});
        ae::Input::instance().queueTouchDown(play);
        ae::Input::instance().queueTouchUp(play);
        frames(1);
        EXPECT_EQ(pages->getCurrentPage(), 2);
        EXPECT_EQ(traced("scene-replace").size(), area2Unlocked ? 1u : 0u);
        // A refused tap writes nothing, so the default 0 comes back, and it makes no sound either.
        EXPECT_EQ(store().getInt(keys::AreaPlayed, 0), area2Unlocked ? 2 : 0);
        EXPECT_EQ(traced("sfx").size(), area2Unlocked ? 1u : 0u);
    }
}

TEST_F(Selection, BackKeyAndBackButtonReturnToTheMainMenu) {
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        freshStore();
        enter([](ae::KeyValueStore& s) {
            s.setBool(keys::areaUnlock(1), true);
            s.setBool(keys::BGMusic, true); // the menu music plays already: the menu writes nothing
        });
        // Cleared after entry, so that the exact lists below hold what leaving the scene does.
        ae::Trace::instance().clear();
        if (key) {
            ae::Input::instance().queueBackKey();
            frames(1);
        } else {
            tap(ae::Vec2(buttons()->position()) + backItem()->position());
        }
        EXPECT_EQ(traced("sfx"), std::vector<std::string>{"sfx \"tap.wav\""});
        // Going back stores 1, where play stores 1.5.
        EXPECT_EQ(traced("store-set"), std::vector<std::string>{"store-set DHLoading float 1"});
        EXPECT_EQ(traced("store-flush").size(), 1u);
        EXPECT_EQ(ae::Director::instance().transitionColor(), ae::colors::white);
        frames(30);
        EXPECT_EQ(runningLayer(), "MainMenu");
    }
}

// The question only records the answer. A scheduled poll named unlock sees it in the next frame,
// takes the price, opens the card and unschedules itself.
TEST_F(Selection, ConfirmedUnlockChargesInTheNextFrameAndOpensTheCard) {
    // Area 3 with a balance 5000 above its price.
    enter([](ae::KeyValueStore& s) {
        s.setBool(keys::areaUnlock(1), true);
        s.setInt(keys::Qcoins, 35000);
    });
    toPage(3);
    tap(kCard);
    ASSERT_TRUE(boxes().showing());
    EXPECT_EQ(boxes().current().title, "Unlock Area");
    EXPECT_EQ(boxes().current().text, "Unlock Ocean Discord for 30000 qcoins?");
    EXPECT_EQ(store().getInt(keys::UnlockArea, 0), 3) << "written before the question is shown";
    EXPECT_TRUE(layer()->isScheduled("unlock"));

    boxes().confirm();
    frames(1);
    // 35000 - 30000 = 5000, and the balance drops from five digits to four, which moves the icon
    // to 221.
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 5000);
    EXPECT_EQ(balanceTexts(), (std::vector<std::string>{"5000", "5000"}));
    EXPECT_EQ(balanceIcon()->x(), 221);
    EXPECT_FALSE(layer()->isScheduled("unlock")) << "the poll is gone";
    EXPECT_EQ(page(3)->children(), std::vector<ae::Node*>{card(3)}) << "price coin and button removed";
    EXPECT_EQ(cardLabel(3), "0");
    // The card's picture and the play button are checked one frame after the charge, when the
    // change has reached them.
    frames(1);
    EXPECT_EQ(cardFrame(3), "area3_bg.png");
    EXPECT_TRUE(playItem()->isEnabled());
    EXPECT_EQ(price(4), "40000") << "the other cards stay locked";
    // Half a second more, in which a poll left running would have had time to charge again.
    frames(30);
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 5000) << "charged once";
}

// Declining changes neither the stored area nor the poll, so both wait until another question
// overwrites them.
TEST_F(Selection, DeclinedUnlockLeavesThePollForTheNextQuestionToReplace) {
    enter([](ae::KeyValueStore& s) {
        s.setBool(keys::areaUnlock(1), true);
        s.setInt(keys::Qcoins, 45000);
    });
    toPage(3);
    tap(kCard);
    boxes().decline();
    frames(10);
    EXPECT_EQ(store().getInt(keys::UnlockArea, 0), 3);
    EXPECT_TRUE(layer()->isScheduled("unlock"));
    EXPECT_EQ(balanceTexts(), (std::vector<std::string>{"45000", "45000"}));
    EXPECT_EQ(price(3), "30000");

    swipeLeft();
    tap(kCard);
    ASSERT_TRUE(boxes().showing());
    EXPECT_EQ(boxes().current().text, "Unlock Fortress Assault for 40000 qcoins?");
    EXPECT_EQ(store().getInt(keys::UnlockArea, 0), 4);
    boxes().confirm();
    frames(2);
    // 45000 - 40000 = 5000. Charging the declined area's price instead would leave 15000.
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 5000) << "the latest price";
    EXPECT_EQ(cardFrame(4), "area4_bg.png");
    EXPECT_EQ(cardFrame(3), "area3_lock.png");
    EXPECT_EQ(price(3), "30000");
    EXPECT_FALSE(store().getBool(keys::areaUnlock(3), false));
}

TEST_F(Selection, TooFewCoinsAsksNothingButThePollWaits) {
    enter([](ae::KeyValueStore& s) {
        s.setBool(keys::areaUnlock(1), true);
        // One coin short of area 2's price of 20000, the border case of the balance check.
        s.setInt(keys::Qcoins, 19999);
    });
    toPage(2);
    tap(kCard);
    EXPECT_FALSE(boxes().showing());
    EXPECT_TRUE(traced("msgbox").empty());
    // The area is stored and the poll scheduled even though no question appears. Without a
    // confirmed answer the poll charges nothing.
    EXPECT_EQ(store().getInt(keys::UnlockArea, 0), 2);
    EXPECT_TRUE(layer()->isScheduled("unlock"));
    frames(5);
    EXPECT_EQ(price(2), "20000");
    EXPECT_EQ(balanceTexts(), (std::vector<std::string>{"19999", "19999"}));
}

TEST_F(Selection, TheTappedCardIsAskedAboutAndAnAnswerInTheFrameOfTheNextQuestionIsCharged) {
    enter([](ae::KeyValueStore& s) {
        s.setBool(keys::areaUnlock(1), true);
        s.setInt(keys::Qcoins, 80000);
    });
    toPage(3);
    // Swipe on to page 4 and tap page 3's card while it is still sliding away.
    down({400, kSwipeY});
    ae::Input::instance().queueTouchMove({300, kSwipeY});
    frames(1);
    up({300, kSwipeY});
    ASSERT_EQ(strip()->getCurrentPage(), 4);
    frames(2);
    // Two frames after the release, page 3's card is still partly in view left of the middle. The
    // question must name the card that was hit, not page 4, which is already current.
    tap({100, 165});
    ASSERT_TRUE(boxes().showing());
    EXPECT_EQ(boxes().current().text, "Unlock Ocean Discord for 30000 qcoins?");
    EXPECT_EQ(store().getInt(keys::UnlockArea, 0), 3);
    frames(20);

    // Confirmed, and in the same frame page 4's card is tapped.
    boxes().confirm();
    // The poll has to charge area 3 before this tap stores area 4 and its price. 80000 - 30000
    // leaves 50000; with the new price it would be 40000.
    ae::Input::instance().queueTouchDown(kCard);
    ae::Input::instance().queueTouchUp(kCard);
    frames(1);
    EXPECT_TRUE(store().getBool(keys::areaUnlock(3), false));
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 50000) << "area 3 charged at its own price";
    ASSERT_TRUE(boxes().showing());
    EXPECT_EQ(boxes().current().text, "Unlock Fortress Assault for 40000 qcoins?");
    // The second answer charges area 4: 50000 - 40000 = 10000.
    boxes().confirm();
    frames(2);
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 10000);
    EXPECT_EQ(cardFrame(3), "area3_bg.png");
    EXPECT_EQ(cardFrame(4), "area4_bg.png");
}

// A tap on a card's unlock button and the back key in one frame: whichever comes first decides.
TEST_F(Selection, TheFrameEndsAtTheFirstQuestionOrDeparture) {
    for (bool unlockFirst : {true, false}) {
        SCOPED_TRACE(unlockFirst ? "unlock, then back" : "back, then unlock");
        freshStore();
        enter([](ae::KeyValueStore& s) {
            s.setBool(keys::areaUnlock(1), true);
            s.setInt(keys::Qcoins, 25000);
        });
        toPage(2);
        ae::Trace::instance().clear();
        // The back key is queued either before or after the touch, and this position in the queue
        // is all that differs between the two cases.
        if (!unlockFirst) ae::Input::instance().queueBackKey();
        ae::Input::instance().queueTouchDown(kCard);
        ae::Input::instance().queueTouchUp(kCard);
        if (unlockFirst) ae::Input::instance().queueBackKey();
        // One frame handles the queue up to the first event that opens a question or leaves the
        // scene. What follows it is dropped, so the two never happen together.
        frames(1);
        EXPECT_EQ(boxes().showing(), unlockFirst);
        EXPECT_EQ(traced("scene-replace").empty(), unlockFirst);
        if (boxes().showing()) boxes().confirm();
        frames(40);
        EXPECT_EQ(runningLayer(), unlockFirst ? "SelectionScene" : "MainMenu");
        EXPECT_EQ(store().getBool(keys::areaUnlock(2), false), unlockFirst);
        // 25000 - 20000 = 5000 when the unlock came first, and an untouched balance otherwise.
        EXPECT_EQ(store().getInt(keys::Qcoins, 0), unlockFirst ? 5000 : 25000);
    }
}

TEST_F(Selection, AVisitLeavesNothingBehind) {
    // An empty scene already runs when the baseline is taken. Another empty scene replaces the
    // selection at the end, so the counts must be equal, with no extra object allowed for.
    ae::Director::instance().runWithScene(ae::Scene::create());
    frames(2);
    const long before = ae::Ref::liveObjects();

    store().setBool(keys::areaUnlock(1), true);
    store().setInt(keys::Qcoins, 99999);
    ae::Director::instance().replaceScene(SelectionScene::scene());
    ae::Headless::seconds(2.5);
    toPage(2);
    tap(kCard);
    boxes().confirm();
    frames(10);
    ASSERT_EQ(cardFrame(2), "area2_bg.png");
    // Area 2 cost 20000, which leaves 79999, enough for area 4's question to be shown.
    toPage(4);
    tap(kCard);
    boxes().decline(); // the poll still runs when the scene goes

    ae::Director::instance().replaceScene(ae::Scene::create());
    frames(3);
    EXPECT_EQ(ae::Ref::liveObjects(), before);
    EXPECT_FALSE(ae::SpriteFrameCache::instance().isSheetLoaded("SelectionMenuElems.plist"));
}

} // namespace
