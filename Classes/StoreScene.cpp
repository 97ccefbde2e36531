/*
 * Builds the shop: two scrolling lists of rows, one for pilots and one for power-ups, and a shared
 * detail view with a single buy button. A tapped row fills the detail view and tags the button,
 * and that tag tells the purchase code what is on offer. An owned pilot is chosen at once;
 * anything else records its subject in the key-value store, starts a poll and shows a question.
 * Coins are taken when the poll sees the changed flag or count. The widgets live from entry to
 * exit, and the row labels and coins are found again by tag.
 */
#include "Classes/StoreScene.h"

#include "Classes/BottomBar2.h"
#include "Classes/DialogCallbacks.h"
#include "Classes/Keys.h"
#include "Classes/MainMenu.h"
#include "Classes/ScrollWindow.h"
#include "Classes/SelectionBG.h"
#include "Classes/SelectionMenu.h"
#include "Classes/TopBar2.h"
#include "Classes/VerticalScrollLayer.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <cstdio>

using namespace ae;

namespace {

constexpr const char* kSheet = "StoreElems.plist";
constexpr const char* kFont = "CaslonAntique.ttf";
constexpr Color3B kGold{216, 191, 126};
constexpr Color3B kBlack{0, 0, 0};
constexpr int kPilots = 5;
constexpr int kItems = 4;
// Power-up rows carry their item number plus this, so that they never share a tag with a pilot.
constexpr int kItemTag = 5;
// At this count the life row stops selling, so the last life sold is the step from 9 to 10.
constexpr int kMaxLives = 10;

struct PilotOffer {
    // Goes into the unlock question as "Unlock Magus for 15000 qcoins?"; the row itself shows a
    // picture and the price.
    const char* name;
    int price;
};
// Pilot 1 is owned from the start and never sold.
constexpr PilotOffer kPilotOffers[kPilots + 1] = {{"", 0},      {"", 0},          {"Inquisitor", 10000},
                                                  {"Magus", 15000}, {"Maximus", 15000}, {"Supremo", 20000}};

KeyValueStore& store() { return KeyValueStore::shared(); }

void tapSound() { AudioEngine::instance().playEffect("tap.wav"); }

// The pattern must hold exactly one int conversion. Text beyond 63 characters is cut, not overrun.
std::string format(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string number(int value) { return std::to_string(value); }

// A chosen pilot outside 1..5 plays as pilot 1, so the store shows it that way too.
int chosenPilot() {
    // A store without the key gives 0, which falls outside the range and so becomes pilot 1.
    const int p = store().getInt(keys::PilotPlayed, 0);
    return p >= 1 && p <= kPilots ? p : 1;
}

bool pilotOwned(int pilot) { return store().getBool(keys::pilotUnlock(pilot), false); }

// Lives as a run plays them: a stored count below 1 plays as 5 (10 or more is full).
int lives() {
    const int l = store().getInt(keys::BalloonLife, 0);
    // Price, question and count in the detail view all start from this number, so a stored 0 is
    // offered as the step from 5 to 6.
    return l < 1 ? 5 : l;
}

bool livesFull(int l) { return l >= kMaxLives; }

// Never below the price at 5 lives, so that an edited count cannot make a life free or pay for it.
int lifePrice(int l) { return std::max((l - 1) * 250, 1000); }

LabelTTF* label(const std::string& text, float size, Size box, TextAlign align, Color3B colour) {
    LabelTTF* l = LabelTTF::create(text, kFont, size, box, align);
    l->setColor(colour);
    return l;
}

// A row tapped while its list moves is ignored: the list must rest within 5 points of a page.
bool listAtRest(const Node* list, int deepestRest) {
    // The cast drops the fraction, so -405.9 counts as -405 and still passes for the rest at -400,
    // while -350 matches no rest.
    const int y = static_cast<int>(list->y());
    // Rests lie 100 points apart from -100 down to the given depth: four for the pilots (-400),
    // three for the power-ups (-300).
    for (int rest = -100; rest >= deepestRest; rest -= 100)
        if (y >= rest - 5 && y <= rest + 5) return true;
    return false;
}

void fadeIn(Node* n) { n->runAction(FadeIn::create(0.3)); }

} // namespace

StoreScene* StoreScene::create() {
    auto* s = new StoreScene();
    if (!s->init()) {
        // Still owned by plain new here, so delete is right; after autorelease the pool holds the
        // reference and a delete would free it twice.
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Scene* StoreScene::scene() {
    Scene* s = Scene::create();
    // If the layer cannot be made, the caller still gets a scene, only an empty one.
    if (StoreScene* layer = StoreScene::create()) s->addChild(layer);
    return s;
}

StoreScene::~StoreScene() {
    // Covers a scene destroyed without onExit. After onExit both pointers are null, so nothing is
    // released twice.
    if (rowCoins) rowCoins->release();
    if (rowLabels) rowLabels->release();
}

// Nothing is built here. The widgets are made in onEnter and dropped in onExit, so each entry
// starts from the stored state.
bool StoreScene::init() { return Layer::init(); }

void StoreScene::onEnter() {
    const Size win = Director::designSize();
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    frames.removeUnusedSpriteFrames();
    // The sheet must be loaded before the rows and buttons below ask for their frames by name.
    frames.addSpriteFramesWithFile(kSheet);
    AudioEngine::instance().setEffectsVolume(1.0f);

    // Arrays left from an earlier entry are released first. The retain on the new ones is balanced
    // in onExit or the destructor.
    for (Array** a : {&rowCoins, &rowLabels}) {
        if (*a) (*a)->release();
        *a = Array::create();
        (*a)->retain();
    }
    // Later checks and charges use this copy, and charge() writes it back after each purchase.
    balance = store().getInt(keys::Qcoins, 0);

    Sprite* background = SelectionBG::selectionBG();
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, -1);

    panelLayer = LayerColor::create({156, 142, 83, 255}, 256, 248);
    panelLayer->setPosition(197, 36);
    // Starts invisible although its colour is opaque; the entrance fades it in after 1.6 seconds.
    panelLayer->setOpacity(0);
    addChild(panelLayer, 0);

    plateNode = SelectionMenu::selectionMenu();
    plateNode->setPosition(80, 580);
    addChild(plateNode, 0);
    bottomBar2Node = BottomBar2::bottomBar();
    bottomBar2Node->setPosition(325, 450);
    addChild(bottomBar2Node, 1);
    topBar2Node = TopBar2::topBar();
    topBar2Node->setPosition(325, 450);
    addChild(topBar2Node, 1);

    // The tab buttons ride on an invisible bar that slides in with the plate.
    tabBar = LayerColor::create({156, 142, 83, 255}, 147, 66);
    // The x is 80 - 147 / 2, which lines the bar up with the plate. The bar drops from 547 by 330
    // while the plate goes from 580 to 250, the same distance with the same delay and easing, so
    // the two move as one.
    tabBar->setPosition(6.5f, 547);
    tabBar->setOpacity(0);
    addChild(tabBar, 0);
    const Size ts = tabBar->contentSize();
    MenuItemSprite* backItem = MenuItemSprite::createWithFrames("back.png", "back_sel.png", [this](MenuItem*) { back(); });
    backItem->setPosition(ts.width / 2, ts.height / 2 + 20);
    // The third sprite is the disabled look. It equals the selected one because showList()
    // disables the tab on show, which makes that tab appear pressed.
    pilotsTab = MenuItemSprite::create(Sprite::createWithSpriteFrameName("pilot.png"),
                                       Sprite::createWithSpriteFrameName("pilot_sel.png"),
                                       Sprite::createWithSpriteFrameName("pilot_sel.png"), [this](MenuItem*) { pilots(); });
    pilotsTab->setPosition(ts.width / 2, ts.height / 2 - 50);
    powerupsTab = MenuItemSprite::create(Sprite::createWithSpriteFrameName("powerups.png"),
                                         Sprite::createWithSpriteFrameName("powerups_sel.png"),
                                         Sprite::createWithSpriteFrameName("powerups_sel.png"),
                                         [this](MenuItem*) { powerups(); });
    powerupsTab->setPosition(ts.width / 2, ts.height / 2 - 120);
    tabMenu = Menu::create({backItem, pilotsTab, powerupsTab});
    // Stays off during the entrance; scrollFadeIn() turns it on once the lists are ready for use.
    tabMenu->setEnabled(false);
    tabBar->addChild(tabMenu, 20);
    pilotsTab->setEnabled(false);

    buildPilotRows();
    buildPowerupRows();

    const std::string shown = number(balance);
    balanceIcon = Sprite::createWithSpriteFrameName("qcoin.png");
    balanceIcon->setOpacity(0);
    balanceIcon->setScale(0.8f);
    addChild(balanceIcon, 8);
    const Size bs = balanceIcon->contentSize();
    balanceLabel = label(shown, 29, {100, 35}, TextAlign::Left, kGold);
    balanceLabel->setOpacity(0);
    balanceLabel->setPosition(bs.width / 2 + 75, bs.height - 23);
    balanceIcon->addChild(balanceLabel, 9);
    // The black copy sits 2 points left and down and one layer below the gold one, giving a drop
    // shadow. Both must get the same text on each change.
    balanceShadow = label(shown, 29, {100, 35}, TextAlign::Left, kBlack);
    balanceShadow->setOpacity(0);
    balanceShadow->setPosition(bs.width / 2 + 73, bs.height - 25);
    balanceIcon->addChild(balanceShadow, 8);
    // Moves left 5 points per digit so that icon and number stay roughly centred: "20000" puts it
    // at 294, "0" at 314. showBalance() repeats this formula, so change both together.
    balanceIcon->setPosition(319 - 5 * static_cast<float>(shown.size()), win.height / 2 - 126);

    // The detail view, hidden until a row is tapped.
    detailLayer = LayerColor::create({0, 0, 0, 0}, win.width, win.height);
    // Lies above the lists and bars with a fully clear colour; its parts are made visible one by
    // one when a row is opened.
    addChild(detailLayer, 20);
    const Size ds = detailLayer->contentSize();
    // A placeholder, so that openDetail() has a picture to remove the first time; each opening
    // swaps in its own.
    detailPicture = Sprite::create("pilot1_pbg.png");
    detailPicture->setPosition(240, 160);
    detailPicture->setOpacity(0);
    detailLayer->addChild(detailPicture, 0);
    detailCloseMenu = Menu::create(
        {MenuItemSprite::createWithFrames("close1.png", "close1_sel.png", [this](MenuItem*) { close(); })});
    detailCloseMenu->setPosition(ds.width - 95, ds.height / 2 + 125);
    detailCloseMenu->setEnabled(false);
    detailCloseMenu->setOpacity(0);
    detailLayer->addChild(detailCloseMenu, 2);
    Sprite* buyPicture = Sprite::createWithSpriteFrameName("pbutton.png");
    // One button serves both lists. view1() and view2() set its tag before enabling it, and
    // buyItem() reads that tag.
    buyButton = MenuItemSprite::create(buyPicture, buyPicture, [this](MenuItem* b) { buyItem(b); });
    buyMenu = Menu::create({buyButton});
    buyMenu->setPosition(ds.width / 2 - 85, ds.height / 2 - 100);
    buyMenu->setEnabled(false);
    buyMenu->setOpacity(0);
    detailLayer->addChild(buyMenu, 2);
    countLabel = label("", 43, {200, 45}, TextAlign::Left, kBlack);
    countLabel->setPosition(ds.width / 2 + 25, ds.height / 2 - 43);
    detailLayer->addChild(countLabel, 3);
    priceIcon = Sprite::createWithSpriteFrameName("qcoin.png");
    priceIcon->setOpacity(0);
    priceIcon->setScale(0.68f);
    priceIcon->setPosition(ds.width / 2 - 110, ds.height / 2 - 100);
    detailLayer->addChild(priceIcon, 2);
    const Size is = priceIcon->contentSize();
    // The number only fills the label until a row is opened; the views write the real text before
    // showing it.
    priceLabel = label(number(15000), 29, {200, 35}, TextAlign::Left, kGold);
    priceShadow = label(number(15000), 29, {200, 35}, TextAlign::Left, kBlack);
    priceLabel->setPosition(is.width / 2 + 145, is.height - 22);
    priceShadow->setPosition(is.width / 2 + 143, is.height - 24);
    // These labels are children of the icon, yet their opacity is set separately, since "Select"
    // must show while the coin is hidden.
    for (LabelTTF* l : {priceLabel, priceShadow}) {
        l->setScale(1.2f);
        l->setRotation(-2);
        l->setOpacity(0);
    }
    priceIcon->addChild(priceLabel, 9);
    priceIcon->addChild(priceShadow, 8);

    // The entrance: plate and tabs slide in, the bars drop, the panel, the rows, the balance.
    for (Node* n : std::initializer_list<Node*>{balanceIcon, balanceLabel, balanceShadow})
        n->runAction(Sequence::create({Delay::create(2.2), FadeIn::create(0.3)}));
    // Times from entry: plate and tabs 0.2 to 1.2, top bar from 0.6, bottom bar from 0.7, panel
    // from 1.6, rows and input at 1.9, balance from 2.2.
    panelLayer->runAction(Sequence::create({Delay::create(1.6), FadeIn::create(0.3)}));
    tabBar->runAction(Sequence::create({Delay::create(0.2), easeExponentialOut(MoveBy::create(1.0, {0, -330}))}));
    plateNode->runAction(Sequence::create({Delay::create(0.2), CallFunc::create([this] { chainSFX(); }),
                                           easeExponentialOut(MoveTo::create(1.0, {80, 250}))}));
    // Falls in two bounces, first to the top bar's resting height of 285 and then on to 10.
    bottomBar2Node->runAction(Sequence::create({Delay::create(0.7), easeBounceOut(MoveTo::create(0.6, {325, 285})),
                                                easeBounceOut(MoveTo::create(0.8, {325, 10}))}));
    topBar2Node->runAction(Sequence::create({Delay::create(0.6), CallFunc::create([this] { frameSFX(); }),
                                             easeBounceOut(MoveTo::create(0.8, {325, 285}))}));
    // Hands control to the player: the callback shows the pilot list and switches on the tabs and
    // the back key.
    pilotList->runAction(Sequence::create({Delay::create(1.9), CallFunc::create([this] { scrollFadeIn(); })}));

    Layer::onEnter();
}

void StoreScene::buildPilotRows() {
    const int chosen = chosenPilot();
    Array* pages = Array::create();
    // Runs downwards, so the first page holds pilot 5 and the last one pilot 1. Work by tag rather
    // than by position in the row list.
    for (int i = kPilots; i >= 1; --i) {
        Layer* page = Layer::create();
        Sprite* picture = Sprite::createWithSpriteFrameName(format("pilot%d_tbg.png", i));
        MenuItemSprite* item = MenuItemSprite::create(picture, picture, [this](MenuItem* it) { view1(it); });
        item->setTag(i);
        Menu* menu = Menu::create({item});
        menu->setPosition(325, 215);
        // Rows start hidden and dead to taps; showList() wakes those of the chosen tab.
        menu->setEnabled(false);
        menu->setOpacity(0);
        page->addChild(menu, 20, i);
        // A plain pointer: the page owns the menu, so onExit must clear this list once the
        // children are gone.
        pilotRows.push_back(menu);

        const Size is = item->contentSize();
        LabelTTF* state = label("", 23, {80, 30}, TextAlign::Center, kBlack);
        state->setOpacity(0);
        state->setPosition(is.width / 2 - 30, is.height / 2 - 23);
        // The label carries the pilot number as its tag, by which buyItem() and pilotUnlocked()
        // find it again.
        item->addChild(state, 2, i);
        rowLabels->add(state);
        // Tested before ownership, so pilot 1 chosen by fallback reads "Selected" whatever its
        // flag says.
        if (chosen == i) {
            state->setString("Selected");
        } else if (pilotOwned(i)) {
            state->setString("Select");
        } else {
            state->setString(number(kPilotOffers[i].price));
            Sprite* coin = Sprite::createWithSpriteFrameName("qcoin.png");
            coin->setOpacity(0);
            coin->setScale(0.68f);
            coin->setPosition(is.width / 2 - 58, is.height / 2 - 18);
            item->addChild(coin, 1, i);
            rowCoins->add(coin);
            // With a coin beside it the text sits 10 points further right, at -20 instead of -30;
            // pilotUnlocked() takes those 10 points back.
            state->setPosition(is.width / 2 - 20, is.height / 2 - 23);
        }
        pages->add(page);
    }
    pilotList = VerticalScrollLayer::layerWithLayers(pages, 220);
    // The same height showList() moves the list to, and the deepest rest view1() accepts.
    pilotList->setPosition(0, -400);
    addChild(pilotList, 0);
}

void StoreScene::buildPowerupRows() {
    const int l = lives();
    Array* pages = Array::create();
    for (int i = kItems; i >= 1; --i) {
        // Items 1 to 4 become tags 6 to 9. Labels and coins of both lists share the same arrays,
        // so an overlap would update the wrong row.
        const int tag = i + kItemTag;
        Layer* page = Layer::create();
        Sprite* picture = Sprite::createWithSpriteFrameName(format("powerup%d_tbg.png", i));
        MenuItemSprite* item = MenuItemSprite::create(picture, picture, [this](MenuItem* it) { view2(it); });
        item->setTag(tag);
        Menu* menu = Menu::create({item});
        menu->setPosition(325, 215);
        menu->setEnabled(false);
        menu->setOpacity(0);
        page->addChild(menu, 20, i);
        powerupRows.push_back(menu);

        const Size is = item->contentSize();
        LabelTTF* state = label("", 23, {200, 30}, TextAlign::Center, kBlack);
        state->setOpacity(0);
        state->setPosition(is.width / 2 - 20, is.height / 2 - 23);
        item->addChild(state, 2, tag);
        rowLabels->add(state);
        Sprite* coin = Sprite::createWithSpriteFrameName("qcoin.png");
        coin->setOpacity(0);
        coin->setScale(0.68f);
        coin->setPosition(is.width / 2 - 53, is.height / 2 - 18);
        item->addChild(coin, 1, tag);
        rowCoins->add(coin);

        switch (i) {
        case dialogs::ItemBlast: state->setString(number(1500)); break;
        case dialogs::ItemShield:
        case dialogs::ItemMissile: state->setString(number(1000)); break;
        default:
            // The default case is the life row, the one item whose price depends on how many are
            // held.
            if (livesFull(l)) {
                state->setString("Fully Upgraded");
                state->setFontSize(24);
                // Hidden rather than left out, so each power-up row has its coin in the array;
                // itemBought() does the same when the tenth life is bought.
                coin->setVisible(false);
                state->setPosition(is.width / 2 - 30, is.height / 2 - 23);
            } else {
                state->setString(number(lifePrice(l)));
            }
        }
        pages->add(page);
    }
    powerupList = VerticalScrollLayer::layerWithLayers(pages, 220);
    powerupList->setPosition(0, -300);
    addChild(powerupList, 0);
}

void StoreScene::onExit() {
    setKeypadEnabled(false);
    setTouchEnabled(false);
    // Pending callbacks and timeline steps hold this object, so they are stopped before the
    // widgets they touch are removed.
    unscheduleAllCallbacks();
    stopAllActions();
    removeAllChildren(true);
    // Null pointers tell the destructor that nothing is left to release and let the next onEnter
    // start afresh.
    for (Array** a : {&rowCoins, &rowLabels}) {
        if (!*a) continue;
        (*a)->removeAll();
        (*a)->release();
        *a = nullptr;
    }
    pilotRows.clear();
    powerupRows.clear();
    // From here on the removal above has left these pointers without a live widget, so none may
    // keep its old value.
    panelLayer = nullptr;
    plateNode = topBar2Node = bottomBar2Node = nullptr;
    pilotsTab = powerupsTab = buyButton = nullptr;
    tabMenu = buyMenu = detailCloseMenu = nullptr;
    detailLayer = tabBar = nullptr;
    detailPicture = priceIcon = balanceIcon = nullptr;
    priceLabel = priceShadow = countLabel = balanceLabel = balanceShadow = nullptr;
    pilotList = powerupList = nullptr;
    // Comes after the children are removed, so no sprite of this scene still needs the sheet.
    SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheet);
    Layer::onExit();
}

// --- timeline ---

void StoreScene::scrollFadeIn() {
    showList(1);
    // Keys are accepted from this moment; until then the entrance cannot be left with the back
    // key.
    setKeypadEnabled(true);
    tabMenu->setEnabled(true);
}

void StoreScene::chainSFX() { AudioEngine::instance().playEffect("mainmenu_slide.mp3"); }

void StoreScene::frameSFX() { AudioEngine::instance().playEffect("mainmenu_dropdown.mp3"); }

// --- lists ---

void StoreScene::showList(int tab) {
    const bool pilotsShown = tab == 1;
    // Exactly one tab button stays live, so the list on show cannot be chosen again: tab 1
    // disables the pilots button and enables the other.
    pilotsTab->setEnabled(!pilotsShown);
    powerupsTab->setEnabled(pilotsShown);

    // The menu's fade brings the row picture to full; the label and coin stay faint.
    for (Menu* m : pilotsShown ? pilotRows : powerupRows) {
        m->setEnabled(true);
        fadeIn(m);
        for (MenuItem* item : m->items())
            for (Node* part : item->children()) part->setOpacity(90);
    }
    // Fades out the other list only if it was the one on show; rows that were already hidden are
    // set to 0 at once.
    const bool otherWasShown = activeTab == (pilotsShown ? 2 : 1);
    for (Menu* m : pilotsShown ? powerupRows : pilotRows) {
        // Both lists occupy the same place, so the hidden one must stop taking taps meant for the
        // visible one.
        m->setEnabled(false);
        if (otherWasShown)
            m->runAction(FadeOut::create(0.3));
        else
            m->setOpacity(0);
        for (MenuItem* item : m->items())
            for (Node* part : item->children()) part->setOpacity(0);
    }
    activeTab = tab;

    VerticalScrollLayer* list = pilotsShown ? pilotList : powerupList;
    // Each switch brings the list back to its starting height, whatever the scroll position was
    // when it was left.
    list->runAction(easeExponentialOut(MoveTo::create(0.3, {0, pilotsShown ? -400.0f : -300.0f})));
    list->setCurrentPage(pilotsShown ? kPilots : kItems);
}

void StoreScene::pilots() {
    tapSound();
    showList(1);
}

void StoreScene::powerups() {
    tapSound();
    showList(2);
}

bool StoreScene::rowShown(const MenuItem* item) {
    // The position is relative to the parent menu, so the parent does the conversion; the item
    // must be in the tree.
    const Vec2 centre = item->parent()->convertToWorldSpace(item->position());
    // Rows scrolled out of the window keep their menus enabled, so a tap there has to be refused
    // by testing the row's centre.
    return scrollwindow::clipRect().contains(centre);
}

// --- detail view ---

void StoreScene::openDetail(const std::string& picture, const std::vector<Menu*>& rows) {
    // Tabs and rows lie beneath the detail view and would still react to taps; close() enables
    // them again.
    tabMenu->setEnabled(false);
    for (Menu* m : rows) m->setEnabled(false);
    tapSound();

    // The old picture leaves the tree and the member is set anew at once, so close() does not act
    // on a removed node.
    detailPicture->removeFromParent(true);
    detailPicture = Sprite::create(picture);
    detailPicture->setPosition(240, 160);
    detailPicture->setOpacity(0);
    detailLayer->addChild(detailPicture, 0);
    fadeIn(detailPicture);
    fadeIn(detailCloseMenu);
    detailCloseMenu->setEnabled(true);
}

void StoreScene::view1(MenuItem* item) {
    // The tap is dropped without a sound unless the list is at rest and the row lies within the
    // window.
    if (!listAtRest(pilotList, -400) || !rowShown(item)) return;
    const int pilot = item->tag();
    openDetail(format("pilot%d_pbg.png", pilot), pilotRows);

    const Size ds = detailLayer->contentSize();
    const Size is = priceIcon->contentSize();
    // Both views share these widgets and place them differently, so each opening sets positions,
    // sizes and opacities again instead of relying on the last one.
    buyMenu->setPosition(ds.width / 2 - 85, ds.height / 2 - 100);
    priceIcon->setPosition(ds.width / 2 - 110, ds.height / 2 - 100);
    countLabel->setOpacity(0);
    // detailLivesFull() may have widened this box to 300 by 40.
    priceShadow->setDimensions({200, 35});

    // The pilot in use has nothing to buy or choose: the button goes dead, and the shadow label
    // alone serves as a large faint caption.
    if (pilot == chosenPilot()) {
        buyMenu->setEnabled(false);
        priceShadow->setString("Selected");
        priceLabel->setString(" ");
        priceLabel->setOpacity(0);
        priceShadow->setOpacity(85);
        priceShadow->setFontSize(40);
        priceShadow->setPosition(is.width / 2 + 85, is.height - 24);
        buyMenu->setOpacity(0);
        priceIcon->setOpacity(0);
        return;
    }
    buyMenu->setEnabled(true);
    buyButton->setTag(pilot);
    fadeIn(priceLabel);
    fadeIn(priceShadow);
    // Undoes the size of 40 that the "Selected" and "Fully Upgraded" captions leave behind.
    priceShadow->setFontSize(29);
    fadeIn(buyMenu);
    if (pilotOwned(pilot)) {
        priceLabel->setString("Select");
        priceShadow->setString("Select");
        // Without a coin in front, the text moves 25 points left, from 145 to 120.
        priceLabel->setPosition(is.width / 2 + 120, is.height - 22);
        priceShadow->setPosition(is.width / 2 + 118, is.height - 24);
        priceIcon->setOpacity(0);
    } else {
        fadeIn(priceIcon);
        priceLabel->setString(number(kPilotOffers[pilot].price));
        priceShadow->setString(number(kPilotOffers[pilot].price));
        priceLabel->setPosition(is.width / 2 + 145, is.height - 22);
        priceShadow->setPosition(is.width / 2 + 143, is.height - 24);
    }
}

void StoreScene::view2(MenuItem* item) {
    if (!listAtRest(powerupList, -300) || !rowShown(item)) return;
    const int tag = item->tag();
    // The picture is numbered by item, so the offset comes off again: tag 7 opens
    // powerup2_pbg.png.
    openDetail(format("powerup%d_pbg.png", tag - kItemTag), powerupRows);

    const Size ds = detailLayer->contentSize();
    const Size is = priceIcon->contentSize();
    buyMenu->setPosition(ds.width / 2, ds.height / 2 - 100);
    priceIcon->setPosition(ds.width / 2 - 25, ds.height / 2 - 100);
    priceShadow->setDimensions({200, 35});

    buyMenu->setEnabled(true);
    buyButton->setTag(tag);
    // Set straight to full, since a pilot or a full life count viewed earlier may have left some
    // of these at 0.
    for (Node* n : std::initializer_list<Node*>{buyMenu, priceLabel, priceShadow, priceIcon}) n->setOpacity(255);
    priceLabel->setFontSize(29);
    priceShadow->setFontSize(29);
    priceLabel->setPosition(is.width / 2 + 145, is.height - 22);
    priceShadow->setPosition(is.width / 2 + 143, is.height - 24);
    countLabel->setOpacity(80);

    std::string offer;
    int stock = 0;
    switch (tag - kItemTag) {
    case dialogs::ItemLife:
        // Uses the count as played, so the price and the " = %d" text agree with the question
        // buyItem() asks.
        stock = lives();
        offer = number(lifePrice(stock));
        break;
    case dialogs::ItemShield:
        stock = store().getInt(keys::PowerShield, 0);
        offer = number(1000);
        break;
    case dialogs::ItemMissile:
        stock = store().getInt(keys::PowerMissile, 0);
        offer = number(1000);
        break;
    default:
        stock = store().getInt(keys::PowerBlast, 0);
        offer = number(1500);
    }
    priceLabel->setString(offer);
    priceShadow->setString(offer);
    countLabel->setString(format(" = %d", stock));
    // Has to come last: it overwrites the offer, opacity and positions that were just set for a
    // normal sale.
    if (tag - kItemTag == dialogs::ItemLife && livesFull(stock)) detailLivesFull();
}

void StoreScene::detailLivesFull() {
    const Size is = priceIcon->contentSize();
    // This is what holds lives at the limit, as buyItem() itself does not test for a full count.
    buyMenu->setEnabled(false);
    priceShadow->setString("Fully Upgraded");
    priceShadow->setDimensions({300, 40});
    priceShadow->setOpacity(85);
    priceShadow->setFontSize(40);
    priceShadow->setPosition(is.width / 2 + 85, is.height - 18);
    priceLabel->setString(" ");
    priceLabel->setOpacity(0);
    buyMenu->setOpacity(0);
    priceIcon->setOpacity(0);
}

void StoreScene::close() {
    tapSound();
    tabMenu->setEnabled(true);
    // Wakes only the list on show; the other one must stay disabled behind it.
    for (Menu* m : activeTab == 2 ? powerupRows : pilotRows) m->setEnabled(true);
    detailCloseMenu->setEnabled(false);
    buyMenu->setEnabled(false);
    // A view closed while it still fades in must not come back when the fades go on.
    for (Node* n : std::initializer_list<Node*>{detailPicture, detailCloseMenu, buyMenu, priceIcon, priceLabel,
                                                priceShadow, countLabel}) {
        n->stopAllActions();
        n->setOpacity(0);
    }
}

// --- buying and choosing ---

void StoreScene::buyItem(MenuItem* button) {
    tapSound();
    // An answer that came in this frame is still charged before the polls stop.
    unlockPoll_.stop();
    buyPoll_.stop();

    // The tag, price and count are read after the polls have stopped, because a late answer can
    // lower the balance and raise the count.
    const int tag = button->tag();
    std::string text;
    // Pilot 1 has no question, so the text stays empty and the check further down ends the call
    // unless it is owned.
    if (tag >= 2 && tag <= kPilots) {
        const PilotOffer& offer = kPilotOffers[tag];
        price = offer.price;
        text = std::string("Unlock ") + offer.name + " for " + number(price) + " qcoins?";
    } else if (tag > kItemTag) {
        switch (tag - kItemTag) {
        case dialogs::ItemLife: {
            // Kept for the poll, which waits for one more than this. With 6 lives the text reads
            // "Upgrade to 7 Life for 1250 qcoins?".
            countBefore = lives();
            price = lifePrice(countBefore);
            char t[64];
            std::snprintf(t, sizeof t, "Upgrade to %d Life for %d qcoins?", countBefore + 1, price);
            text = t;
            break;
        }
        case dialogs::ItemShield:
            countBefore = store().getInt(keys::PowerShield, 0);
            price = 1000;
            text = "Buy Auto Shield for 1000 qcoins?";
            break;
        case dialogs::ItemMissile:
            countBefore = store().getInt(keys::PowerMissile, 0);
            price = 1000;
            text = "Buy Missiles for 1000 qcoins?";
            break;
        default:
            countBefore = store().getInt(keys::PowerBlast, 0);
            price = 1500;
            text = "Buy Power Blast for 1500 qcoins?";
        }
    }

    if (tag <= kPilots && pilotOwned(tag)) {
        // Must be read before the new choice is stored, or the old row could not be found. Going
        // from 2 to 4 turns label 2 to "Select" and label 4 to "Selected".
        const int was = chosenPilot();
        for (Ref* r : rowLabels->snapshot()) {
            auto* l = static_cast<LabelTTF*>(r);
            if (l->tag() == was)
                l->setString("Select");
            else if (l->tag() == tag)
                l->setString("Selected");
        }
        store().setInt(keys::PilotPlayed, tag);
        store().flush();
        close();
        return;
    }
    // With too few coins nothing happens beyond the tap sound, and the detail view stays open. An
    // exact balance is enough.
    if (text.empty() || balance < price) return;
    if (tag > kItemTag)
        askItem(tag, text);
    else
        askPilot(tag, text);
}

// The question's subject is in the store before the box shows.
void StoreScene::askPilot(int pilot, const std::string& text) {
    store().setInt(keys::UnlockPilot, pilot);
    store().flush();
    // A copy, because the member changes as soon as another offer is tapped, while this answer
    // must be charged at the price that was asked.
    const int charged = price;
    // An owned pilot never gets this far, so the flag starts out false and its turning true means
    // a yes. Without a yes nothing is charged.
    unlockPoll_.start(
        this, "unlock", [] { return pilotOwned(store().getInt(keys::UnlockPilot, 0)); },
        [this, charged] { pilotUnlocked(charged); });
    messageBox(text, dialogs::TitleUnlockPilot);
}

// Example for lives: a stored 0 plays as 5, so the poll waits for 6. Left at 0, the purchase would
// make it 1 and the answer would never be seen.
void StoreScene::askItem(int tag, const std::string& text) {
    // The purchase adds one to the stored count: a count that plays as another is stored as it plays.
    if (tag - kItemTag == dialogs::ItemLife && store().getInt(keys::BalloonLife, 0) != countBefore)
        store().setInt(keys::BalloonLife, countBefore);
    store().setInt(keys::BuyItem, tag - kItemTag);
    store().flush();
    const int charged = price;
    const int before = countBefore;
    buyPoll_.start(
        this, "buy",
        [before] {
            const std::string key = dialogs::itemKey(store().getInt(keys::BuyItem, 0));
            // An item number without a key counts as no answer. With 3 shields before the
            // question, the poll is satisfied at exactly 4.
            return !key.empty() && store().getInt(key, 0) == before + 1;
        },
        [this, charged] { itemBought(charged); });
    messageBox(text, dialogs::TitleBuyItem);
}

void StoreScene::unlock(float) { unlockPoll_.check(); }

void StoreScene::buy(float) { buyPoll_.check(); }

void StoreScene::pilotUnlocked(int charged) {
    // Read back from the key askPilot() wrote, so the row that changes is the one the question was
    // about.
    const int pilot = store().getInt(keys::UnlockPilot, 0);
    for (Ref* r : rowCoins->snapshot()) {
        auto* coin = static_cast<Node*>(r);
        if (coin->tag() != pilot) continue;
        coin->removeAllChildren(true);
        // The coin leaves the row but stays listed in rowCoins until onExit; later unlocks skip it
        // because their tag differs.
        coin->removeFromParent(true);
    }
    for (Ref* r : rowLabels->snapshot()) {
        auto* l = static_cast<LabelTTF*>(r);
        if (l->tag() != pilot) continue;
        l->setString("Select");
        // Back from -20 to -30, where a row without a coin has its text.
        l->setPosition(l->x() - 10, l->y());
    }
    const Size is = priceIcon->contentSize();
    priceLabel->setPosition(is.width / 2 + 120, is.height - 22);
    priceShadow->setPosition(is.width / 2 + 118, is.height - 24);
    // The button keeps its tag and stays enabled, so the next tap on it finds the pilot owned and
    // selects it.
    priceLabel->setString("Select");
    priceShadow->setString("Select");
    priceIcon->setOpacity(0);
    charge(charged);
}

void StoreScene::itemBought(int charged) {
    const int item = store().getInt(keys::BuyItem, 0);
    const int count = store().getInt(dialogs::itemKey(item), 0);
    countLabel->setString(format(" = %d", count));
    charge(charged);
    // The other items have a fixed price, so their rows and offers stay as they are.
    if (item != dialogs::ItemLife) return;

    LabelTTF* row = rowLabel(dialogs::ItemLife + kItemTag);
    if (!livesFull(count)) {
        // The next life costs more: after going from 6 to 7, row and detail view change from 1250
        // to 1500.
        const std::string next = number(lifePrice(count));
        if (row) row->setString(next);
        priceLabel->setString(next);
        priceShadow->setString(next);
        return;
    }
    if (row) {
        row->setString("Fully Upgraded");
        row->setFontSize(24);
        row->setPosition(row->x() - 10, row->y());
    }
    for (Ref* r : rowCoins->snapshot())
        if (static_cast<Node*>(r)->tag() == dialogs::ItemLife + kItemTag) static_cast<Node*>(r)->setVisible(false);
    // Ends the sale in the open detail view too, so a further tap cannot buy an eleventh life.
    detailLivesFull();
}

void StoreScene::charge(int amount) {
    // buyItem() has already checked that the balance covers the price. Paying 10000 from 12000
    // leaves 2000, and the icon moves from 294 to 299 for the shorter number.
    balance -= amount;
    showBalance();
    store().setInt(keys::Qcoins, balance);
    store().flush();
}

void StoreScene::showBalance() {
    const std::string shown = number(balance);
    balanceLabel->setString(shown);
    balanceShadow->setString(shown);
    balanceIcon->setPosition(319 - 5 * static_cast<float>(shown.size()), Director::designSize().height / 2 - 126);
}

// Takes a tag, not an item number: lives are asked for with kItemTag added. Returns null when no
// row carries the tag, so callers must test it.
LabelTTF* StoreScene::rowLabel(int tag) const {
    for (Ref* r : rowLabels->items())
        if (static_cast<Node*>(r)->tag() == tag) return static_cast<LabelTTF*>(r);
    return nullptr;
}

// --- leaving ---

void StoreScene::back() {
    tapSound();
    // Stored and flushed before the main menu is built by the call below.
    store().setFloat(keys::Loading, 1.0f);
    store().flush();
    Director::instance().replaceScene(TransitionFade::create(0.5, MainMenu::scene(), colors::white));
}

// Leaves the store even while the detail view is open, since opening a row does not switch the
// keypad off.
void StoreScene::keyBackClicked() { back(); }
