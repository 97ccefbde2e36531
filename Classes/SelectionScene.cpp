/*
 * Runs the area selection: pages of area cards to swipe through, coins to unlock areas with, and
 * buttons to play or go back. onEnter builds the nodes unseen and starts a timed entrance, which
 * leads to scrollFadeIn; that opens the buttons and starts the per-frame update. A tap on a locked
 * card goes to unlockArea, which leaves a poll running; once the store shows the area as owned,
 * unlock redraws the card and takes the coins. The store carries choices between scenes, while the
 * page number, used as a tag on a page's pieces, ties nodes to areas.
 */
#include "Classes/SelectionScene.h"

#include "Classes/DialogCallbacks.h"
#include "Classes/Keys.h"
#include "Classes/LoadingScene.h"
#include "Classes/MainMenu.h"
#include "Classes/ScrollLayer.h"
#include "Classes/SelectionBG.h"
#include "Classes/SelectionBars.h"
#include "engine/actions/Composites.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Instants.h"
#include "engine/actions/Intervals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Array.h"
#include "engine/platform/MessageBox.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kSheet = "SelectionMenuElems.plist";
constexpr const char* kFont = "CaslonAntique.ttf";
constexpr ae::Color3B kGold{216, 191, 126};
constexpr ae::Color3B kCardText{66, 56, 33};
// Bullets carry 10 + their page number.
constexpr int kBulletTag = 10;

ae::KeyValueStore& store() { return ae::KeyValueStore::shared(); }

std::string framed(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// Areas 2-5: the price and the question.
int unlockPriceOf(int area) { return (area >= 2 && area <= 5) ? area * 10000 : 0; }

// The prices in these texts repeat unlockPriceOf, so the two must change together: area 3 gives 3
// * 10000 there and 30000 here. Other areas give an empty text, which unlockArea takes as a sign
// to leave unlockPrice alone.
std::string unlockQuestion(int area) {
    switch (area) {
    case 2: return "Unlock Desert Dunes for 20000 qcoins?";
    case 3: return "Unlock Ocean Discord for 30000 qcoins?";
    case 4: return "Unlock Fortress Assault for 40000 qcoins?";
    case 5: return "Unlock Jungle Barrage for 50000 qcoins?";
    default: return {};
    }
}

ae::Array* retainedArray() {
    ae::Array* a = ae::Array::create();
    a->retain();
    return a;
}

// Takes the pointer by reference and clears it, so a second call does nothing. That lets both
// onExit and the destructor call it.
void releaseArray(ae::Array*& a) {
    if (!a) return;
    a->removeAll();
    a->release();
    a = nullptr;
}

ae::Action* waitThenFadeIn(double wait, double fade) {
    return ae::Sequence::create({ae::Delay::create(wait), ae::FadeIn::create(fade)});
}

} // namespace

SelectionScene* SelectionScene::create() {
    auto* layer = new SelectionScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ae::Scene* SelectionScene::scene() {
    ae::Scene* scene = ae::Scene::create();
    if (SelectionScene* layer = SelectionScene::create()) scene->addChild(layer);
    return scene;
}

SelectionScene::~SelectionScene() {
    releaseArray(cards);
    releaseArray(unlockNodes);
    releaseArray(highScoreLabels);
}

// Nothing is built here: onEnter makes the nodes and lists and onExit drops them, so each visit
// starts from the stored values.
bool SelectionScene::init() { return ae::Layer::init(); }

void SelectionScene::onEnter() {
    const ae::Size win = ae::Director::designSize();
    const float w = win.width, h = win.height;

    auto& frames = ae::SpriteFrameCache::instance();
    // Unused frames go before the sheet is loaded: the new frames have no sprite holding them yet
    // and could be dropped as well.
    frames.removeUnusedSpriteFrames();
    frames.addSpriteFramesWithFile(kSheet);
    ae::AudioEngine::instance().setEffectsVolume(1);

    cards = retainedArray();
    unlockNodes = retainedArray();
    highScoreLabels = retainedArray();
    balance = store().getInt(keys::Qcoins, 0);

    ae::Sprite* background = SelectionBG::selectionBG();
    background->setPosition(w / 2, h / 2);
    addChild(background, -1);

    ae::LayerColor* panel = ae::LayerColor::create({156, 142, 83, 255}, 406, 256);
    panel->setPosition(w / 2 - 203, h / 2 - 128);
    panel->setOpacity(0);

    topBarNode = TopBar::topBar();
    topBarNode->setPosition(w / 2, h + 105);
    addChild(topBarNode, 7);
    bottomBarNode = BottomBar::bottomBar();
    bottomBarNode->setPosition(w / 2, h + 105);
    addChild(bottomBarNode, 5);

    backItem = ae::MenuItemSprite::createWithFrames("sback.png", "sback_sel.png",
                                                    [this](ae::MenuItem*) { keyBackClicked(); });
    playItem = ae::MenuItemSprite::create(ae::Sprite::createWithSpriteFrameName("play.png"),
                                          ae::Sprite::createWithSpriteFrameName("play_sel.png"),
                                          ae::Sprite::createWithSpriteFrameName("play_dis.png"),
                                          [this](ae::MenuItem*) { startPlaying(); });
    buttonMenu = ae::Menu::create({backItem, playItem});
    buttonMenu->setPosition(w / 2, h / 2 - 124);
    buttonMenu->alignItemsHorizontallyWithPadding(141);
    buttonMenu->setOpacity(0);
    buttonMenu->setEnabled(false);
    addChild(buttonMenu, 6);

    const std::string balanceText = std::to_string(balance);
    balanceIcon = ae::Sprite::createWithSpriteFrameName("qcoin.png");
    balanceIcon->setOpacity(0);
    balanceIcon->setScale(0.8f);
    addChild(balanceIcon, 8);
    const ae::Size icon = balanceIcon->contentSize();
    balanceLabel = ae::LabelTTF::create(balanceText, kFont, 29, {100, 35}, ae::TextAlign::Left);
    balanceLabel->setPosition(icon.width / 2 + 75, icon.height - 23);
    balanceLabel->setColor(kGold);
    balanceIcon->addChild(balanceLabel, 9);
    balanceShadow = ae::LabelTTF::create(balanceText, kFont, 29, {100, 35}, ae::TextAlign::Left);
    // Two points left of and below the gold text, and one z lower, which makes the black copy its
    // shadow.
    balanceShadow->setPosition(icon.width / 2 + 73, icon.height - 25);
    balanceShadow->setColor(ae::colors::black);
    balanceIcon->addChild(balanceShadow, 8);
    showBalance();
    for (ae::Node* n : {static_cast<ae::Node*>(balanceIcon), static_cast<ae::Node*>(balanceLabel),
                        static_cast<ae::Node*>(balanceShadow)}) {
        // The labels fade in with their coin, so they start unseen too.
        n->setOpacity(0);
        n->runAction(waitThenFadeIn(1.7, 0.3));
    }

    ae::Array* pages = ae::Array::create();
    for (int i = 1; i <= kPageCount; ++i) {
        ae::Layer* page = ae::Layer::create();
        buildPage(page, i);
        pages->add(page);
    }
    areaPages = ScrollLayer::layerWithLayers(pages, 0);
    areaPages->setPosition(0, 0);

    addChild(panel, 0);
    addChild(areaPages, 1);

    const int total = areaPages->getTotalPage();
    for (int j = 1; j <= total; ++j) {
        ae::Sprite* bullet = ae::Sprite::createWithSpriteFrameName("bullet.png");
        const float bw = bullet->contentSize().width;
        // Bullets stand 15 apart. The half width is an integer division: with 5 pages 75 / 2 gives
        // 37, so they run from -22 to 38 around w / 2 - bw / 2.
        bullet->setPosition(w / 2 - bw / 2 - static_cast<float>(total * 15 / 2) + static_cast<float>(15 * j),
                            h / 2 - 84);
        bullet->setScale(0.3f);
        bullet->setOpacity(0);
        addChild(bullet, 2, kBulletTag + j);
        bullet->runAction(waitThenFadeIn(2.0, 0.4));
    }

    // The entrance is timed by separate delays that overlap, so a change to one needs a look at
    // the others: the top bar lands at 1.1 s, the bottom bar reaches the same height at 0.9 s and
    // settles at 1.7 s, and the panel is fully shown at 1.9 s, when the pages begin to fade in.
    topBarNode->runAction(ae::Sequence::create({
        ae::Delay::create(0.4),
        ae::CallFunc::create([this] { frameSFX(); }),
        ae::easeBounceOut(ae::MoveTo::create(0.7, {w / 2, h / 2 + 130})),
    }));
    bottomBarNode->runAction(ae::Sequence::create({
        ae::Delay::create(0.3),
        ae::easeBounceOut(ae::MoveTo::create(0.6, {w / 2, h / 2 + 130})),
        ae::easeBounceOut(ae::MoveTo::create(0.8, {w / 2, h / 2 - 155})),
    }));
    panel->runAction(waitThenFadeIn(1.6, 0.3));
    buttonMenu->runAction(waitThenFadeIn(1.8, 0.3));
    areaPages->runAction(
        ae::Sequence::create({ae::Delay::create(1.9), ae::CallFunc::create([this] { scrollFadeIn(); })}));

    ae::Layer::onEnter();
}

// Pages 1-5 are areas, any later one a "coming soon" card. Coin, button menu, card and score label
// start at opacity 0 for scrollFadeIn, and they join the lists under the tag i, by which unlock
// finds them again.
void SelectionScene::buildPage(ae::Node* page, int i) {
    const ae::Size win = ae::Director::designSize();
    const float w = win.width, h = win.height;
    const bool area = i <= 5;
    const bool unlocked = area && store().getBool(keys::areaUnlock(i), false);

    // Area 1 has no price, so it gets no coin or button even when its unlock flag is missing; its
    // card then shows the locked picture.
    if (area && !unlocked && i >= 2) {
        const std::string price = std::to_string(unlockPriceOf(i));
        ae::Sprite* coin = ae::Sprite::createWithSpriteFrameName("qcoin.png");
        coin->setOpacity(0);
        coin->setScale(0.7f);
        page->addChild(coin, 1, i);
        unlockNodes->add(coin);
        const ae::Size cs = coin->contentSize();
        struct Copy {
            ae::Vec2 at;
            ae::Color3B colour;
            int z;
        };
        for (const Copy& c : {Copy{{cs.width / 2 + 70, cs.height - 17}, kGold, 2},
                              Copy{{cs.width / 2 + 68, cs.height - 19}, ae::colors::black, 1}}) {
            ae::LabelTTF* label = ae::LabelTTF::create(price, kFont, 35, {100, 35}, ae::TextAlign::Left);
            label->setRotation(-3);
            label->setOpacity(0);
            label->setPosition(c.at);
            label->setColor(c.colour);
            coin->addChild(label, c.z);
        }
        // Moves 5 to the left per digit to make room for the text: "20000" puts the coin at w / 2
        // - 26.
        coin->setPosition(w / 2 - 5 * static_cast<float>(price.size()) - 1, h / 2 + 5);

        // A see-through button over the card; its menu carries the page, which the question is about.
        ae::Sprite* face = ae::Sprite::createWithSpriteFrameName("transparentButton2.png");
        ae::MenuItemSprite* button =
            ae::MenuItemSprite::create(face, face, [this](ae::MenuItem* item) { unlockArea(item); });
        face->setPosition(w / 2, h / 2 + 5);
        ae::Menu* menu = ae::Menu::create({button});
        menu->setPosition(w / 2, h / 2 + 5);
        menu->setOpacity(0);
        page->addChild(menu, 3, i);
        unlockNodes->add(menu);
    }

    std::string cardFrame = "comingsoon_bg.png";
    std::string cardText = " ";
    if (unlocked) {
        cardFrame = framed("area%d_bg.png", i);
        cardText = std::to_string(store().getInt(keys::areaHighScore(i), 0));
    } else if (area) {
        cardFrame = framed("area%d_lock.png", i);
    }
    ae::Sprite* card = ae::Sprite::createWithSpriteFrameName(cardFrame);
    card->setPosition(w / 2, h / 2 + 13);
    card->setOpacity(0);
    page->addChild(card, 0, i);
    cards->add(card);

    const ae::Size cz = card->contentSize();
    ae::LabelTTF* label = ae::LabelTTF::create(cardText, kFont, 23, {250, 30}, ae::TextAlign::Right);
    label->setPosition(cz.width / 2 + 5, cz.height / 2 - 68);
    label->setColor(kCardText);
    label->setOpacity(0);
    card->addChild(label, 0, i);
    highScoreLabels->add(label);
}

void SelectionScene::showBalance() {
    const ae::Size win = ae::Director::designSize();
    const std::string text = std::to_string(balance);
    balanceLabel->setString(text);
    balanceShadow->setString(text);
    // Shifts with the number of digits: 20500 puts the icon at w / 2 - 24, and after paying 20000
    // the 500 left puts it at w / 2 - 14.
    balanceIcon->setPosition(win.width / 2 - 5 * static_cast<float>(text.size()) + 1, win.height / 2 - 126);
}

void SelectionScene::frameSFX() { ae::AudioEngine::instance().playEffect("mainmenu_dropdown.mp3"); }

void SelectionScene::scrollFadeIn() {
    for (ae::Node* page : areaPages->pages()) {
        for (ae::Node* piece : page->children()) {
            piece->runAction(ae::FadeIn::create(0.3));
            // The score and price labels were made transparent on their own, so they need a fade
            // of their own. The walk goes two levels down; a deeper node would not be reached.
            for (ae::Node* part : piece->children()) part->runAction(ae::FadeIn::create(0.3));
        }
    }
    setKeypadEnabled(true);
    buttonMenu->setEnabled(true);
    // Started only now because update writes the bullets' opacity and would show them during the
    // entrance.
    schedule("update", [this](float dt) { update(dt); });
}

void SelectionScene::update(float) {
    const int current = areaPages->getCurrentPage();
    const int total = areaPages->getTotalPage();
    for (ae::Node* child : children()) {
        const int tag = child->tag();
        // With 6 pages the bullets own tags 11-16; on page 3 tag 13 is lit in full and the others
        // go to 127.
        if (tag >= kBulletTag + 1 && tag <= kBulletTag + total)
            child->setOpacity(tag == current + kBulletTag ? 255 : 127);
    }
    if (current == total)
        playItem->setEnabled(false);
    else
        playItem->setEnabled(store().getBool(keys::areaUnlock(current), false));
}

void SelectionScene::unlockArea(ae::MenuItem* item) {
    // The card whose button was tapped, not the page a running page move has already reached.
    const ae::Node* menu = item ? item->parent() : nullptr;
    const int area = menu ? menu->tag() : areaPages->getCurrentPage();
    const std::string text = unlockQuestion(area);
    if (!text.empty()) unlockPrice = unlockPriceOf(area);

    // An owned area gets no question.
    if (store().getBool(keys::areaUnlock(area), false)) return;

    // The poll that is running checks once more before it is replaced, and keeps its own price.
    const int price = unlockPrice;
    // Must come before the new area is stored. unlockAnswered and unlock read the area from the
    // store, so if area 2 was just granted when card 3 is tapped, the old poll's last check still
    // has to find 2 there and charge its 20000.
    unlockPoll.start(this, "unlock", [this] { return unlockAnswered(); }, [this, price] { unlock(price); });
    store().setInt(keys::UnlockArea, area);
    store().flush();

    // With too few coins no question is asked; the poll still waits.
    if (balance >= unlockPrice) ae::messageBox(text, dialogs::TitleUnlockArea);
}

// The poll only watches for the flag and never sets it. The range test rejects the default 0, and
// also area 1, which has no price.
bool SelectionScene::unlockAnswered() const {
    const int n = store().getInt(keys::UnlockArea, 0);
    return n >= 2 && n <= 5 && store().getBool(keys::areaUnlock(n), false);
}

// Runs when the poll finds the area owned, so it only brings the screen and the balance into line.
// The price is the one fixed at the tap, as a later tap may have changed unlockPrice.
void SelectionScene::unlock(int price) {
    const int n = store().getInt(keys::UnlockArea, 0);
    // A one-frame animation swaps the picture: the card keeps showing the last frame after it
    // ends.
    ae::Animation* unlockedCard = ae::Animation::create(ae::framesNamed({framed("area%d_bg.png", n)}), 0.1f);
    for (ae::Ref* r : cards->snapshot()) {
        auto* card = static_cast<ae::Node*>(r);
        if (card->tag() == n) card->runAction(ae::Animate::create(unlockedCard));
    }
    // Takes away the price coin and the button, so the opened card no longer offers a purchase.
    // The list still holds them until onExit.
    for (ae::Ref* r : unlockNodes->snapshot()) {
        auto* node = static_cast<ae::Node*>(r);
        if (node->tag() != n) continue;
        node->removeAllChildren(true);
        node->removeFromParent(true);
    }
    for (ae::Ref* r : highScoreLabels->snapshot()) {
        auto* label = static_cast<ae::LabelTTF*>(r);
        if (label->tag() == n) label->setString("0");
    }
    // The next update sets it by page again.
    playItem->setEnabled(true);

    balance -= price;
    showBalance();
    store().setInt(keys::Qcoins, balance);
    store().flush();
}

void SelectionScene::startPlaying() {
    // A page move that ended earlier in this frame may have brought a locked card before the
    // button has caught up with it.
    const int area = areaPages->getCurrentPage();
    if (!store().getBool(keys::areaUnlock(area), false)) return;
    ae::AudioEngine::instance().playEffect("tap.wav");
    // Stored before LoadingScene::scene() is called, so that the next scene is built with the new
    // values in place.
    store().setInt(keys::AreaPlayed, area);
    store().setFloat(keys::Loading, 1.5f);
    store().flush();
    ae::Director::instance().replaceScene(ae::TransitionFade::create(0.5, LoadingScene::scene(), ae::colors::white));
}

// Serves both the back button and the keypad's back key, which scrollFadeIn turns on.
void SelectionScene::keyBackClicked() {
    ae::AudioEngine::instance().playEffect("tap.wav");
    store().setFloat(keys::Loading, 1.0f);
    store().flush();
    ae::Director::instance().replaceScene(ae::TransitionFade::create(0.5, MainMenu::scene(), ae::colors::white));
}

void SelectionScene::onExit() {
    setKeypadEnabled(false);
    setTouchEnabled(false);
    // Ends update before the pointers it uses are cleared below.
    unscheduleAllCallbacks();
    stopAllActions();
    removeAllChildren(true);
    // The sheet goes after the sprites that show its frames.
    ae::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheet);
    // Nothing outlives the visit: the lists let go of what they held.
    releaseArray(cards);
    releaseArray(unlockNodes);
    releaseArray(highScoreLabels);
    // These pointed to children that are now removed; onEnter sets them again.
    topBarNode = bottomBarNode = nullptr;
    buttonMenu = nullptr;
    backItem = playItem = nullptr;
    areaPages = nullptr;
    balanceIcon = nullptr;
    balanceLabel = balanceShadow = nullptr;
    ae::Layer::onExit();
}
