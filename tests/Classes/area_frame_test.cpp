// The area scene frame on area 1: what its enter handler builds, the callbacks it registers, the
// intro cloud covers on the frame clock, the object lists' bookkeeping and what the exit handler
// frees.
#include "tests/Classes/support/AreaTest.h"

#include <algorithm>
#include <map>

namespace game::test {
namespace {

// Drives a live Area1Scene from outside: the tests enter the scene, step the engine frame by frame
// and compare its public fields, node tree and trace log with fixed expectations. Stored values
// are read as the scene enters, so a test that depends on one writes it to store() before
// entering, and a test that needs several scenes calls restartEngine() between them. Time is
// counted in frames of 1/60 s. A scheduler callback of 0.55 s first fires in frame 33, but an
// action waiting from entry spends its first frame at zero elapsed time, so 0.8 s ends in frame
// 49, not 48. A changed delay in the scene therefore shifts frame numbers in several tests at
// once.
class AreaFrameTest : public AreaTest {};

// The node tables are compared before the test steps a frame, so they describe what entering alone
// leaves behind. Only the ground animation at the end moves the clock.
TEST_F(AreaFrameTest, EnterBuildsLayersBalloonButtonsAndPanels) {
    Area1Scene* a = enter();
    EXPECT_STREQ(a->className(), "Area1Scene");
    ASSERT_NE(a->pausePanel1, nullptr);
    // Panels 2 and 3 are placed relative to the panel they hang from, so the expected x comes from
    // the built panel's own width. New artwork of another width then needs no change here.
    const float p1w = a->pausePanel1->contentSize().width;
    const float p2w = a->pausePanel2->contentSize().width;

    // One row per node. The name only labels a failure through SCOPED_TRACE, and visible defaults
    // to true, so just the rows for nodes that start hidden spell out false.
    struct Expect {
        const char* name;
        ae::Node* node;
        ae::Node* parent;
        std::string frame;
        ae::Vec2 at;
        int z;
        bool visible = true;
    };
    // Several nodes wait with their position outside the 480 by 320 screen: blastBand at y -480,
    // pausePanel1 at y 500 and bossBarFrame at x 575. They count as visible all the same. Panel 2
    // is a child of panel 1 and panel 3 of panel 2, so moving panel 1 carries the whole pause
    // popup.
    const Expect nodes[] = {
        {"skyLayer", a->skyLayer, a, "game_bg1.png", {240, 210}, -23},
        {"farLayer", a->farLayer, a, "game_bg2.png", {240, 110}, -20},
        {"midLayer", a->midLayer, a, "game_bg3.png", {240, 95}, -20},
        {"groundLayer", a->groundLayer, a, "game_bg4.png", {240, 80}, -5},
        {"groundMirror", a->groundMirror, a, "game_bg4.png", {240, 80}, -5, false},
        {"playerBalloon", a->playerBalloon, a, "balloon_6_1.png", {240, 160}, 2},
        {"coinIcon", a->coinIcon, a, "qcoins.png", {29, 270}, 5},
        {"shieldMenu", a->shieldMenu, a, "", {31, 140}, 5},
        {"missileMenu", a->missileMenu, a, "", {31, 85}, 5},
        {"blastMenu", a->blastMenu, a, "", {31, 30}, 5},
        {"blastBand", a->blastBand, a, "blastAll.png", {240, -480}, -50},
        {"pauseMenu", a->pauseMenu, a, "", {455, 25}, 5},
        {"dimLayer", a->dimLayer, a, "", {0, 0}, 10, false},
        {"pausePanel1", a->pausePanel1, a, "popup1_pause.png", {240, 500}, 11},
        {"pausePanel2", a->pausePanel2, a->pausePanel1, "popup2_pause.png", {p1w / 2, 50}, -1},
        {"pausePanel3", a->pausePanel3, a->pausePanel2, "popup3_pause.png", {p2w / 2, 30}, -2},
        {"pausePanelMenu", a->pausePanelMenu, a->pausePanel2, "", {0, 0}, 1},
        {"bossBarFrame", a->bossBarFrame, a, "lifebar_con.png", {575, 298}, 5},
    };
    for (const Expect& e : nodes) {
        SCOPED_TRACE(e.name);
        // ASSERT rather than EXPECT, because the lines below dereference the node. A missing one
        // ends the test here instead of crashing it.
        ASSERT_NE(e.node, nullptr);
        EXPECT_EQ(e.node->parent(), e.parent);
        EXPECT_EQ(frameOf(e.node), e.frame);
        EXPECT_EQ(e.node->position(), e.at);
        EXPECT_EQ(e.node->zOrder(), e.z);
        EXPECT_EQ(e.node->isVisible(), e.visible);
        // Nodes in this table carry the tag -1. Tags that mean something are set elsewhere, such
        // as 100 on the power-up items and 1 to 8 on the intro clouds.
        EXPECT_EQ(e.node->tag(), -1);
        EXPECT_FLOAT_EQ(e.node->scale(), 1);
    }
    // The boss and the result screen have no nodes at entry, so code that runs early in the area
    // has to allow for null in these fields.
    EXPECT_EQ(a->bossNode.get(), nullptr);
    EXPECT_EQ(a->resultMenu, nullptr);
    EXPECT_EQ(a->resultPanel1, nullptr);

    // The white veil and the boss bar.
    EXPECT_EQ(a->dimLayer->color(), ae::colors::white);
    // 40 of 255 is roughly 16 percent, a faint veil over the full screen. It is hidden at entry,
    // as the table above shows.
    EXPECT_EQ(a->dimLayer->opacity(), 40);
    EXPECT_EQ(a->dimLayer->contentSize(), ae::Size(480, 320));
    EXPECT_EQ(a->bossBar->parent(), a->bossBarFrame);
    EXPECT_EQ(frameOf(a->bossBar->sprite()), "lifebar.png");
    EXPECT_EQ(a->bossBar->anchorEnd(), ae::ProgressTimer::Anchor::Right);
    // The bar is drawn full from the start, although the scene's bossBarFill counter starts at 0.
    // The two are separate values.
    EXPECT_FLOAT_EQ(a->bossBar->percentage(), 100);
    const ae::Size bar = a->bossBarFrame->contentSize();
    // The bar sits off the centre of its frame, 8 to the left and 3.3 up, and is measured from the
    // frame's real size.
    EXPECT_EQ(a->bossBar->position(), ae::Vec2(bar.width / 2 - 8, bar.height / 2 + 3.3f));

    // The buttons' items and images.
    auto items = [](ae::Menu* m) { return m->items(); };
    // The size is asserted before the first item is taken, since indexing an empty list would be
    // undefined. The cast below is unchecked too, so the scene has to put a MenuItemSprite in this
    // menu.
    ASSERT_EQ(items(a->pauseMenu).size(), 1u);
    auto* pauseItem = static_cast<ae::MenuItemSprite*>(items(a->pauseMenu)[0]);
    EXPECT_EQ(frameOf(pauseItem->normalImage()), "pause.png");
    EXPECT_EQ(frameOf(pauseItem->selectedImage()), "pause_sel.png");
    EXPECT_TRUE(a->pauseMenu->isEnabled());

    const struct {
        const char* normal;
        const char* selected;
        ae::Vec2 at;
    } panelItems[] = {{"resume.png", "resume_sel.png", {61.5f, 58}},
                      {"replay.png", "replay_sel.png", {146, 60}},
                      {"exit.png", "exit_sel.png", {239, 58}}};
    // Items are matched by index, so the order in which the scene adds them counts: resume,
    // replay, exit.
    ASSERT_EQ(items(a->pausePanelMenu).size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        auto* item = static_cast<ae::MenuItemSprite*>(items(a->pausePanelMenu)[i]);
        EXPECT_EQ(frameOf(item->normalImage()), panelItems[i].normal);
        EXPECT_EQ(frameOf(item->selectedImage()), panelItems[i].selected);
        EXPECT_EQ(item->position(), panelItems[i].at);
    }

    // The pause panel is no part of the game's freeze: none of it is in sceneNodes.
    for (ae::Node* n : {static_cast<ae::Node*>(a->pausePanel1), static_cast<ae::Node*>(a->pausePanel2),
                        static_cast<ae::Node*>(a->pausePanel3), static_cast<ae::Node*>(a->pausePanelMenu),
                        static_cast<ae::Node*>(a->dimLayer)})
        EXPECT_FALSE(a->sceneNodes->contains(n));

    // The ground runs its three pictures forever, 0.105 s each.
    frames(1);
    // The animation's first frame has zero elapsed time, so frame n shows the picture for (n - 1)
    // / 60 s. Frame 8 is at 0.117 s, just past 0.105, and shows the second picture. Frame 14 is at
    // 0.217 s, past 0.21, and shows the third. Frame 20 is at 0.317 s, past 0.315, and the loop is
    // back at the first.
    EXPECT_EQ(frameOf(a->groundLayer), "game_bg4.png");
    frames(7);
    EXPECT_EQ(frameOf(a->groundLayer), "game_bg5.png");
    frames(6);
    EXPECT_EQ(frameOf(a->groundLayer), "game_bg6.png");
    frames(6);
    EXPECT_EQ(frameOf(a->groundLayer), "game_bg4.png");
    EXPECT_EQ(frameOf(a->groundMirror), "game_bg4.png") << "the mirror is a still picture";
}

// Each value is drawn twice, as a black shadow and a gold label with the same box, font and text.
// The shadow lies 2 to the left and 1 below: the score pair is at (350, 286) and (352, 287), the
// coin pair at (152, 256) and (154, 257). Moving one of a pair means moving the other.
TEST_F(AreaFrameTest, HudLabelsAndLifeIcons) {
    Area1Scene* a = enter();
    const ae::Color3B gold{165, 133, 82};
    const struct {
        const char* name;
        ae::LabelTTF* label;
        ae::Size box;
        ae::TextAlign align;
        ae::Color3B colour;
        ae::Vec2 at;
    } labels[] = {
        {"scoreShadow", a->scoreShadow, {240, 50}, ae::TextAlign::Right, ae::colors::black, {350, 286}},
        {"scoreLabel", a->scoreLabel, {240, 50}, ae::TextAlign::Right, gold, {352, 287}},
        {"coinShadow", a->coinShadow, {200, 50}, ae::TextAlign::Left, ae::colors::black, {152, 256}},
        {"coinLabel", a->coinLabel, {200, 50}, ae::TextAlign::Left, gold, {154, 257}},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.name);
        ASSERT_NE(l.label, nullptr);
        EXPECT_EQ(l.label->string(), "0");
        EXPECT_EQ(l.label->fontName(), "CaslonAntique.ttf");
        EXPECT_FLOAT_EQ(l.label->fontSize(), 29);
        EXPECT_EQ(l.label->dimensions(), l.box);
        EXPECT_EQ(l.label->horizontalAlignment(), l.align);
        EXPECT_EQ(l.label->color(), l.colour);
        EXPECT_EQ(l.label->position(), l.at);
        EXPECT_EQ(l.label->zOrder(), 5);
        EXPECT_EQ(l.label->parent(), a);
        // The labels stay out of sceneNodes, so whatever the scene does to that list leaves them
        // alone. The life icons below follow the same rule.
        EXPECT_FALSE(a->sceneNodes->contains(l.label));
    }
    // Icons are 28 apart starting at x 20, so the tenth stands at 20 + 28 * 9 = 272. All ten nodes
    // exist whatever the number of lives; an icon that is not in use is scaled to 0 rather than
    // left out.
    for (int k = 0; k < 10; ++k) {
        ae::Sprite* icon = a->lifeIcons[static_cast<std::size_t>(k)];
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(frameOf(icon), "life.png");
        EXPECT_EQ(icon->position(), ae::Vec2(20.0f + 28.0f * static_cast<float>(k), 300));
        EXPECT_EQ(icon->zOrder(), 5);
        EXPECT_FALSE(a->sceneNodes->contains(icon));
    }
    // Pins the total the scene reports as its HUD. A node added to or dropped from hudNodes() has
    // to be matched here.
    EXPECT_EQ(a->hudNodes().size(), 26u);
}

TEST_F(AreaFrameTest, LifeIconsShowTheStartingLives) {
    // Stored lives outside 1-10 play as the nearest sound count: above 10 as 10, below 1 as 5.
    const struct {
        int stored;
        int lives;
    } cases[] = {{5, 5}, {10, 10}, {7, 7}, {1, 1}, {0, 5}, {-2, 5}, {11, 10}, {40, 10}};
    // Each case needs its own engine and scene, with the store written before enter(). For stored
    // 7 the icons 1 to 7 have scale 1 and 8 to 10 have scale 0. For stored 0 the run starts with 5
    // lives, so 6 to 10 have scale 0. For stored 40 all ten are full.
    for (const auto& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        restartEngine();
        store().setInt(keys::BalloonLife, c.stored);
        Area1Scene* a = enter();
        EXPECT_EQ(a->lives, c.lives);
        for (int n = 1; n <= 10; ++n) {
            // The first five always start full; icon n from 6 on only for lives the run starts with.
            const bool full = n <= 5 || n <= c.lives;
            // Icons are numbered from 1 here but held from index 0, hence the n - 1.
            EXPECT_FLOAT_EQ(a->lifeIcons[static_cast<std::size_t>(n - 1)]->scale(), full ? 1.0f : 0.0f) << "icon " << n;
        }
    }
}

TEST_F(AreaFrameTest, PowerUpButtonsByStock) {
    // One row per power-up, with pointers to Area1Scene members in place of values. The table can
    // so be built once, before a scene exists, and be applied to each new scene with a->*b.menu
    // and the like.
    struct Button {
        const char* name;
        const char* key;
        ae::Menu* Area1Scene::*menu;
        ae::LabelTTF* Area1Scene::*shadow;
        ae::LabelTTF* Area1Scene::*label;
        int Area1Scene::*count;
        const char* frame;
        const char* grey;
        ae::Vec2 shadowAt, labelAt;
    };
    const Button buttons[] = {
        {"shield", keys::PowerShield, &Area1Scene::shieldMenu, &Area1Scene::shieldCountShadow,
         &Area1Scene::shieldCountLabel, &Area1Scene::shieldCount, "powershield_btn.png", "powershield2_btn.png",
         {39, 126}, {41, 127}},
        {"missile", keys::PowerMissile, &Area1Scene::missileMenu, &Area1Scene::missileCountShadow,
         &Area1Scene::missileCountLabel, &Area1Scene::missileCount, "powermissile_btn.png", "powermissile2_btn.png",
         {39, 71}, {41, 72}},
        {"blast", keys::PowerBlast, &Area1Scene::blastMenu, &Area1Scene::blastCountShadow,
         &Area1Scene::blastCountLabel, &Area1Scene::blastCount, "powerblast_btn.png", "powerblast2_btn.png",
         {39, 16}, {41, 17}},
    };
    // The first two rows put all buttons in the same state. The last mixes them, which catches a
    // button that reads another's stock or key, and its 12 checks a count of two digits.
    const int stocks[][3] = {{0, 0, 0}, {3, 3, 3}, {3, 0, 12}};
    for (const auto& stock : stocks) {
        restartEngine();
        // All three keys are written in each round, so no count from the round before can reach
        // the next scene.
        for (int i = 0; i < 3; ++i) store().setInt(buttons[i].key, stock[i]);
        Area1Scene* a = enter();
        for (int i = 0; i < 3; ++i) {
            const Button& b = buttons[i];
            const int n = stock[i];
            SCOPED_TRACE(std::string(b.name) + " at stock " + std::to_string(n));
            EXPECT_EQ(a->*b.count, n);
            ae::Menu* menu = a->*b.menu;
            ASSERT_EQ(menu->items().size(), 1u);
            auto* item = static_cast<ae::MenuItemSprite*>(menu->items()[0]);
            EXPECT_EQ(item->tag(), 100);
            // The item can be looked up by tag 100 through its menu, so the tag is part of the
            // contract and not just decoration.
            EXPECT_EQ(menu->getChildByTag(100), item);
            EXPECT_EQ(menu->isEnabled(), n != 0);
            // At stock 0 only the normal image turns grey; the selected image stays the coloured
            // one. The menu is disabled as well, so that image is not reached by a touch.
            EXPECT_EQ(frameOf(item->normalImage()), n == 0 ? b.grey : b.frame);
            EXPECT_EQ(frameOf(item->selectedImage()), b.frame);
            // An empty stock shows no text at all instead of a 0, in the shadow as well as in the
            // label.
            const std::string text = n == 0 ? "" : std::to_string(n);
            for (ae::LabelTTF* l : {a->*b.shadow, a->*b.label}) {
                EXPECT_EQ(l->string(), text);
                EXPECT_EQ(l->fontName(), "CaslonAntique.ttf");
                EXPECT_FLOAT_EQ(l->fontSize(), 28);
                EXPECT_EQ(l->zOrder(), 5);
                EXPECT_EQ(l->parent(), a);
            }
            EXPECT_EQ((a->*b.shadow)->color(), ae::colors::black);
            EXPECT_EQ((a->*b.label)->color(), (ae::Color3B{245, 234, 220}));
            EXPECT_EQ((a->*b.shadow)->position(), b.shadowAt);
            EXPECT_EQ((a->*b.label)->position(), b.labelAt);
        }
    }
}

// Presses at the two menus' own positions. With stock 0 the shield item must not become selected,
// while the missile item with stock 2 must.
TEST_F(AreaFrameTest, GreyButtonTakesNoTouchAndStockedOneDoes) {
    store().setInt(keys::PowerShield, 0);
    store().setInt(keys::PowerMissile, 2);
    Area1Scene* a = enter();
    frames(1);
    auto& touches = ae::TouchDispatcher::instance();
    // The menus claim a touch only on an enabled item.
    touches.began({31, 140});
    EXPECT_FALSE(a->shieldMenu->items()[0]->isSelected());
    touches.ended({31, 140});
    touches.began({31, 85});
    EXPECT_TRUE(a->missileMenu->items()[0]->isSelected());
    // The press is cancelled, not ended, because the check stops at selection and firing a missile
    // is no part of it.
    touches.cancel();
}

// The five stored numbers all differ (8, 3, 2, 4, 6), so a field filled from the wrong key fails.
// The rest are fixed start values that must not depend on the store.
TEST_F(AreaFrameTest, StartValuesAndStoreReads) {
    store().setInt(keys::BalloonLife, 8);
    store().setInt(keys::PilotPlayed, 3);
    store().setInt(keys::PowerShield, 2);
    store().setInt(keys::PowerMissile, 4);
    store().setInt(keys::PowerBlast, 6);
    Area1Scene* a = enter();
    EXPECT_EQ(a->lives, 8);
    EXPECT_EQ(a->pilot, 3);
    EXPECT_EQ(a->shieldCount, 2);
    EXPECT_EQ(a->missileCount, 4);
    EXPECT_EQ(a->blastCount, 6);
    EXPECT_EQ(a->score, 0);
    EXPECT_EQ(a->coinsCollected, 0);
    EXPECT_EQ(a->waveCount, 0);
    EXPECT_EQ(a->balloonPose, 0);
    EXPECT_EQ(a->obstaclePool, 3);
    EXPECT_EQ(a->weaponLevel, 1);
    EXPECT_EQ(a->spawnSerial, 0);
    EXPECT_EQ(a->nextDropSerial, 5);
    EXPECT_EQ(a->balloonMix, 1);
    EXPECT_EQ(a->bossExplosionStep, 1);
    EXPECT_EQ(a->shieldHits, 0);
    EXPECT_EQ(a->tutorialPage, 0);
    EXPECT_EQ(a->introCloudCount, 0);
    // Not every counter starts at 0: coinTutorialStep, bossExplosionStep, weaponLevel and
    // balloonMix start at 1.
    EXPECT_EQ(a->coinTutorialStep, 1);
    EXPECT_EQ(a->bossBarFill, 0);
    EXPECT_TRUE(a->keepSheets);
    EXPECT_TRUE(a->waveArmed);
    EXPECT_FALSE(a->shieldOn);
    EXPECT_FALSE(a->missileOn);
    EXPECT_FALSE(a->leavingScene);
    EXPECT_FALSE(a->tutorialShowing);
    EXPECT_EQ(a->gameStatus, "no");
    EXPECT_EQ(a->smoothedTiltX, 0);
    EXPECT_EQ(a->smoothedTiltY, 0);
    // One draw sets the sky lanes' start points.
    EXPECT_GE(a->cloud1X, 400);
    // The draw is random, so cloud1X is checked as a range of 80 values and the others by their
    // fixed distance from it. A draw of 400 gives cloud2X 50, cloud3X 300 and fBalloonX 200.
    EXPECT_LE(a->cloud1X, 479);
    EXPECT_EQ(a->cloud2X, a->cloud1X - 350);
    EXPECT_EQ(a->cloud3X, a->cloud1X - 100);
    EXPECT_EQ(a->fBalloonX, a->cloud1X - 200);
    // The lists must exist and be empty at entry. sceneNodes is left out here because entering
    // already fills it.
    for (ae::Array* list : {a->shootables, a->balloonHazards, a->playerShots, a->pickups, a->blastables}) {
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 0u);
    }
    EXPECT_TRUE(a->isTouchEnabled());
    EXPECT_TRUE(a->isAccelerometerEnabled());
    EXPECT_TRUE(a->isKeypadEnabled());
    EXPECT_FLOAT_EQ(ae::AudioEngine::instance().effectsVolume(), 1);
    EXPECT_EQ(ae::AudioEngine::instance().currentMusic(), "GamePlayBGMusic.mp3");
    EXPECT_TRUE(ae::AudioEngine::instance().isMusicPlaying());
}

TEST_F(AreaFrameTest, PilotOutsideTheTableFliesAsPilotOne) {
    for (int stored : {0, 6, -1}) {
        restartEngine();
        store().setInt(keys::PilotPlayed, stored);
        // 0 and -1 lie below the first pilot and 6 lies above the last. Each falls back to 1,
        // unlike too many lives, which are cut to the nearest allowed count.
        EXPECT_EQ(enter()->pilot, 1) << stored;
    }
}

TEST_F(AreaFrameTest, SceneNodesHoldWhatFreezesWithTheGame) {
    Area1Scene* a = enter();
    ae::Node* firstCover = nullptr;
    for (ae::Node* c : a->children())
        if (frameOf(c) == "game_bg1.png" && c != a->skyLayer) firstCover = c;
    // The first cover has no field of its own in the scene. It is found as the child that shows
    // the sky picture without being skyLayer.
    ASSERT_NE(firstCover, nullptr);
    const std::vector<ae::Node*> atEntry = {a->skyLayer,  a->farLayer,    a->midLayer,  a->groundLayer,
                                            a->groundMirror, firstCover,  a->playerBalloon, a->shieldMenu,
                                            a->missileMenu, a->blastMenu, a->blastBand, a->pauseMenu,
                                            a->bossBarFrame};
    // Compared as an ordered list, so the order in which the enter handler adds nodes is fixed as
    // well as their set.
    EXPECT_EQ(members(a->sceneNodes), atEntry);

    // Each intro cover joins as it comes; so do the sky lanes' clouds and distant balloon.
    frames(99);
    const std::vector<ae::Node*> now = members(a->sceneNodes);
    // Frame 99 is when the third addClouds call comes (3 * 33). By then three covers and four sky
    // objects have joined behind the nodes from entry, which keep their places at the front.
    ASSERT_EQ(now.size(), atEntry.size() + 3 + 4);
    std::vector<std::string> joined;
    for (std::size_t i = atEntry.size(); i < now.size(); ++i) {
        joined.push_back(frameOf(now[i]));
        EXPECT_EQ(now[i]->parent(), a);
    }
    // Only the names matter for the late joiners. Sorting them keeps the check free of the order
    // in which covers and sky objects arrive.
    std::sort(joined.begin(), joined.end());
    EXPECT_EQ(joined, (std::vector<std::string>{"clouds1.png", "clouds2.png", "clouds2.png", "flyingballoon.png",
                                                "game_bg1.png", "game_bg1.png", "game_bg1.png"}));
}

TEST_F(AreaFrameTest, CallbacksRunInTheirRegisteredOrder) {
    Area1Scene* a = enter();
    using Entries = std::vector<std::pair<std::string, float>>;
    // Pairs of callback name and interval, in the order the scheduler lists them. The three with
    // interval 0 stand before the timed ones, and inserting or moving a schedule call in the scene
    // breaks the comparison.
    const Entries atEntry = {{"blastAllFunc", 0.0f}, {"update", 0.0f},           {"updateZOrder", 0.0f},
                             {"addClouds", 0.55f},   {"addMovingObjects", 0.25f}, {"balloonSFX", 1.0f}};
    EXPECT_EQ(ae::Scheduler::instance().scheduled(a), atEntry);

    // The first cover registers the roadside spawner; the third stops the covers.
    frames(32);
    // Frame 32 is one short of 0.55 s, so nothing may have changed. The single frame that follows
    // is the 33rd, in which the first addClouds call adds addTrees at the end of the list.
    EXPECT_EQ(ae::Scheduler::instance().scheduled(a), atEntry);
    frames(1);
    Entries withTrees = atEntry;
    withTrees.emplace_back("addTrees", 2.0f);
    EXPECT_EQ(ae::Scheduler::instance().scheduled(a), withTrees);
    frames(66);
    Entries after = withTrees;
    // Index 3 is addClouds. After 1 + 32 + 66 = 99 frames its third call has taken it off the
    // list, while the others keep their order. The 200 further frames confirm that no fourth cover
    // is counted.
    after.erase(after.begin() + 3);
    EXPECT_EQ(ae::Scheduler::instance().scheduled(a), after);
    frames(200);
    EXPECT_EQ(a->introCloudCount, 3);

    // The scene's own actions: five one-shot decoration calls in its first frame, then the
    // tutorial's start at 2 s and the first weapon at 3 s; the distant balloon's re-arm waits on
    // the scene (at least 12 s).  The first frame's rules also queue the balloon's first pose for
    // the next frame.
    restartEngine();
    a = enter();
    // The count traced: 5 one-shot calls + tutorial + weapon = 7. Frame 1 uses up the five and
    // adds the balloon's re-arm and the pose, which leaves 4. Frame 2 ends the pose: 3. Frame 121
    // is 2 s after the first frame and starts the tutorial: 2. Frame 181 brings the weapon at 3 s:
    // 1, the re-arm still waiting.
    EXPECT_EQ(a->runningActionCount(), 7);
    frames(1);
    EXPECT_EQ(a->runningActionCount(), 4);
    frames(1);
    EXPECT_EQ(a->runningActionCount(), 3);
    frames(119);
    EXPECT_EQ(a->runningActionCount(), 2);
    frames(60);
    EXPECT_EQ(a->runningActionCount(), 1);
}

TEST_F(AreaFrameTest, FlyingSoundEverySecond) {
    // The trace is cleared before the scene enters, so sounds logged earlier cannot be counted.
    // With an interval of 1 s the sound comes in frames 60, 120 and 180, and 59 + 1 + 120 frames
    // take in exactly those three.
    ae::Trace::instance().clear();
    enter();
    frames(59);
    EXPECT_TRUE(traced("sfx \"flying.mp3\"").empty());
    frames(1);
    EXPECT_EQ(traced("sfx \"flying.mp3\"").size(), 1u);
    frames(120);
    EXPECT_EQ(traced("sfx \"flying.mp3\"").size(), 3u);
}

TEST_F(AreaFrameTest, IntroCoversComeAndPartOnTheFrameClock) {
    // With the tutorial done: a first run's page 1 would freeze the last clouds' fade at 4 s.
    store().setBool(keys::QcoinTutorial, true);
    Area1Scene* a = enter(false);
    // Records when a cover was first seen and when it parted, both as frame numbers. parted stays
    // -1 until then, which also makes sure that only the first frame of parting is noted.
    struct Cover {
        ae::Node* node;
        long added;
        long parted = -1;
    };
    std::vector<Cover> covers;
    // Picks up covers not seen before by comparing node pointers. That is sound because a carrier
    // stays in the scene after its clouds have gone, so no pointer in the list can go stale or be
    // reused.
    auto findNew = [&](long frame) {
        for (ae::Node* c : a->children()) {
            if (frameOf(c) != "game_bg1.png" || c == a->skyLayer) continue;
            bool known = false;
            for (const Cover& k : covers) known = known || k.node == c;
            if (!known) covers.push_back({c, frame});
        }
    };
    // The first cover is already there when the scene has entered, so it counts as added in frame
    // 0. The other three come from the scheduler.
    findNew(0);
    // A cover parts when its clouds get their push and fade on top of their sway.
    for (long f = 1; f <= 250; ++f) {
        frames(1);
        findNew(f);
        for (Cover& c : covers) {
            // A cloud normally runs one action, its sway, so three running actions mark the
            // parting. The count of 8 is tested first because an emptied cover has no child 0 to
            // look at.
            if (c.parted < 0 && c.node->childCount() == 8 && c.node->children()[0]->runningActionCount() == 3)
                c.parted = f;
        }
        if (f == 40) {
            // The second cover, added at 0.55 s, grows from scale 0 and its clouds fade in over 0.3 s.
            ASSERT_EQ(covers.size(), 2u);
            EXPECT_GT(covers[1].node->scale(), 0);
            EXPECT_LT(covers[1].node->scale(), 1);
            EXPECT_GT(covers[1].node->children()[0]->opacity(), 0);
            EXPECT_LT(covers[1].node->children()[0]->opacity(), 255);
        }
        if (f == 75) {
            // The second cover's clouds are fully opaque by frame 75, one frame before that cover
            // parts in frame 76.
            EXPECT_EQ(covers[1].node->children()[0]->opacity(), 255);
        }
        if (f == 82) {
            // Growing takes longer than the wait before parting: the second cover is at full scale
            // by frame 82, when its clouds have been moving out since frame 76.
            EXPECT_FLOAT_EQ(covers[1].node->scale(), 1);
        }
        // Frame 98: the clouds are pushed from frame 49, the next frame counts as zero elapsed
        // time, and 48 more make 0.8 s.
        if (f == 49 + 1 + 48) {
            // 0.8 s after the first cover parted, each cloud has been pushed out by its tag.
            const std::map<int, ae::Vec2> pushedTo = {{1, {620, -130}}, {2, {620, 450}}, {3, {-140, 450}},
                                                      {4, {-140, -130}}, {5, {730, 160}}, {6, {240, 470}},
                                                      {7, {-250, 160}}, {8, {240, -150}}};
            for (ae::Node* cloud : covers[0].node->children()) {
                // The end point depends on the cloud's tag, not on its place among the children.
                // at() throws for a tag outside 1 to 8, so a wrongly tagged cloud fails instead of
                // being skipped.
                EXPECT_NEAR(cloud->x(), pushedTo.at(cloud->tag()).x, 1e-3) << "tag " << cloud->tag();
                EXPECT_NEAR(cloud->y(), pushedTo.at(cloud->tag()).y, 1e-3) << "tag " << cloud->tag();
            }
        }
    }
    // The loop's 250 frames are enough for the last cover: it parts in frame 142 and its clouds
    // need 1 + 102 more, which ends in frame 245.
    ASSERT_EQ(covers.size(), 4u);
    const long added[] = {0, 33, 66, 99};
    // Covers 2 to 4 part 43 frames after they were added (76 - 33, 109 - 66, 142 - 99), which is
    // 0.7 s plus the starting frame. The first waits 0.8 s from the scene's first frame instead.
    const long parted[] = {49, 76, 109, 142}; // 0.8, 1.25, 1.8 and 2.35 s after the first frame
    // Each later cover lies one z step below the one before, so a new cover comes up behind those
    // still parting.
    const int z[] = {2, 1, 0, -1};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("cover " + std::to_string(i + 1));
        EXPECT_EQ(covers[i].added, added[i]);
        EXPECT_EQ(covers[i].parted, parted[i]);
        EXPECT_EQ(covers[i].node->zOrder(), z[i]);
        EXPECT_EQ(covers[i].node->position(), ae::Vec2(240, 120));
        // The clouds have faded out and gone (1.7 s); the carrier stays in the scene and the list.
        EXPECT_EQ(covers[i].node->childCount(), 0u);
        EXPECT_EQ(covers[i].node->parent(), a);
        EXPECT_TRUE(a->sceneNodes->contains(covers[i].node));
    }
    EXPECT_EQ(a->introCloudCount, 3);
}

TEST_F(AreaFrameTest, CloudsFadeOutOverTheirLastSecondsAndLeave) {
    Area1Scene* a = enter();
    // The first cover parts in frame 49.
    ae::Node* cover = nullptr;
    for (ae::Node* c : a->children())
        if (!cover && frameOf(c) == "game_bg1.png" && c != a->skyLayer) cover = c;
    frames(49);
    ASSERT_NE(cover, nullptr);
    // A weak reference, so that watching the cloud does not itself keep it alive and the last
    // check means something.
    ae::WeakRef<ae::Node> cloud(cover->children()[0]);
    frames(1 + 51);
    // The fade lasts 1.7 s, or 102 frames, after one starting frame. 51 of them are half of it, so
    // the opacity is about 255 / 2. After 50 more the cloud is still attached, and the 102nd
    // removes it.
    EXPECT_NEAR(cloud->opacity(), 127, 1);
    frames(50);
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->parent(), cover);
    frames(1);
    EXPECT_EQ(cover->childCount(), 0u);
    frames(1);
    // One further frame is run after the removal before the cloud is expected to be destroyed.
    EXPECT_FALSE(cloud) << "removed with nothing holding it";
}

TEST_F(AreaFrameTest, TutorialPopupOnlyWhileTheTutorialIsPending) {
    {
        Area1Scene* a = enter();
        ASSERT_NE(a->tutorialPopup, nullptr);
        EXPECT_EQ(frameOf(a->tutorialPopup), "popup_con.png");
        EXPECT_EQ(a->tutorialPopup->parent(), a);
        EXPECT_EQ(a->tutorialPopup->position(), ae::Vec2(240, 160));
        EXPECT_EQ(a->tutorialPopup->zOrder(), 15);
        // The popup, its page and its close button are all built transparent and the close menu is
        // disabled. They exist from entry but can neither be seen nor pressed until the tutorial
        // starts.
        EXPECT_EQ(a->tutorialPopup->opacity(), 0);
        const ae::Size p = a->tutorialPopup->contentSize();
        EXPECT_EQ(frameOf(a->tutorialPageSprite), "howto1.png");
        EXPECT_EQ(a->tutorialPageSprite->parent(), a->tutorialPopup);
        EXPECT_EQ(a->tutorialPageSprite->position(), ae::Vec2(p.width / 2, p.height / 2));
        EXPECT_EQ(a->tutorialPageSprite->zOrder(), 0);
        EXPECT_EQ(a->tutorialPageSprite->opacity(), 0);
        ASSERT_NE(a->tutorialCloseMenu, nullptr);
        EXPECT_EQ(a->tutorialCloseMenu->parent(), a->tutorialPopup);
        EXPECT_EQ(a->tutorialCloseMenu->position(), ae::Vec2(p.width / 2 + 125, p.height - 35));
        EXPECT_EQ(a->tutorialCloseMenu->zOrder(), 0);
        EXPECT_EQ(a->tutorialCloseMenu->opacity(), 0);
        EXPECT_FALSE(a->tutorialCloseMenu->isEnabled());
        auto* close = static_cast<ae::MenuItemSprite*>(a->tutorialCloseMenu->items().at(0));
        EXPECT_EQ(frameOf(close->normalImage()), "close.png");
        EXPECT_EQ(frameOf(close->selectedImage()), "close_sel.png");
        EXPECT_FALSE(a->sceneNodes->contains(a->tutorialPopup));
    }
    restartEngine();
    store().setBool(keys::QcoinTutorial, true);
    // The loading screen no longer loads the how-to sheet: nothing may need it.
    Area1Scene* a = enter(false);
    EXPECT_EQ(a->tutorialPopup, nullptr);
    EXPECT_EQ(a->tutorialPageSprite, nullptr);
    EXPECT_EQ(a->tutorialCloseMenu, nullptr);
    // Looks for the popup's z order of 15 among the children, which would also reveal a popup that
    // was built without being stored in the field.
    for (ae::Node* c : a->children()) EXPECT_NE(c->zOrder(), 15);
}

TEST_F(AreaFrameTest, ListBookkeepingHoldsEachObjectOnce) {
    Area1Scene* a = enter();
    frames(1);
    Obstacles* tree = object("LandObstacle3");
    a->groundLayer->addChild(tree);
    // Put into blastables by hand, standing in for the spawner. addObject alone is not expected to
    // do it for a ground object.
    a->blastables->addUnique(tree);

    // Calls are doubled here and below on purpose. Adding, moving and removing must all tolerate a
    // repeat without a second entry or an error.
    a->addObject(tree);
    a->addObject(tree);
    EXPECT_EQ(members(a->shootables), std::vector<ae::Node*>{tree});
    EXPECT_EQ(a->blastables->count(), 1u) << "a ground object joins blastables at its spawn only";

    // Still live when it stops being shootable: it becomes a hazard.
    a->reorderChildFunc(tree);
    a->reorderChildFunc(tree);
    EXPECT_EQ(a->shootables->count(), 0u);
    EXPECT_EQ(members(a->balloonHazards), std::vector<ae::Node*>{tree});
    a->removeObject(tree);
    a->removeObject(tree);
    EXPECT_EQ(a->balloonHazards->count(), 0u);

    // A hit object (tag 0) leaves the shootables and never becomes a hazard.
    Obstacles* hit = object("LandObstacle4", 0, 0);
    a->groundLayer->addChild(hit);
    a->addObject(hit);
    a->reorderChildFunc(hit);
    EXPECT_EQ(a->shootables->count(), 0u);
    EXPECT_EQ(a->balloonHazards->count(), 0u);

    // The mini-boss and the boss also join blastables, once; one that is destroyed never returns.
    Obstacles* miniBoss = object("MiniBoss1", 30);
    // The arguments after the name set what the cases differ in: deadBoss is the same boss with 0
    // where the live one has 65, and that alone must keep it out of the lists.
    Obstacles* boss = object("Boss1", 65, 2);
    Obstacles* deadBoss = object("Boss1", 0, 2);
    Obstacles* otherAreasBoss = object("Boss2", 65, 2);
    for (Obstacles* o : {miniBoss, boss, deadBoss, otherAreasBoss}) a->addChild(o);
    a->blastables->addUnique(boss);
    for (Obstacles* o : {miniBoss, boss, deadBoss, otherAreasBoss, miniBoss}) a->addObject(o);
    // miniBoss is passed twice and appears once, and deadBoss is missing. The boss of another area
    // does become shootable, but does not join blastables.
    EXPECT_EQ(members(a->shootables), (std::vector<ae::Node*>{miniBoss, boss, otherAreasBoss}));
    // The order tells how each came in: tree from the start of the test, boss by hand before the
    // loop, miniBoss through addObject. That tree is still here shows that removeObject leaves
    // blastables alone.
    EXPECT_EQ(members(a->blastables), (std::vector<ae::Node*>{tree, boss, miniBoss}));

    // A node without a kind only becomes shootable.
    ae::Sprite* plain = ae::Sprite::create();
    a->addChild(plain);
    a->addObject(plain);
    EXPECT_TRUE(a->shootables->contains(plain));
    EXPECT_FALSE(a->blastables->contains(plain));

    // removeSprite takes an object out of every list and off the scene, with its actions.
    a->sceneNodes->addUnique(boss);
    a->balloonHazards->addUnique(boss);
    a->playerShots->addUnique(boss);
    a->pickups->addUnique(boss);
    // An endless action is set running, so a removal that forgot to stop actions would show up in
    // the count below.
    boss->runAction(ae::RepeatForever::create(ae::RotateBy::create(1, 90)));
    ae::WeakRef<ae::Node> bossAlive(boss);
    a->removeSprite(boss);
    for (ae::Array* list : {a->shootables, a->balloonHazards, a->sceneNodes, a->playerShots, a->pickups, a->blastables})
        EXPECT_FALSE(list->contains(boss));
    EXPECT_EQ(boss->parent(), nullptr);
    EXPECT_EQ(boss->runningActionCount(), 0);
    // The weak reference is checked only after another frame, as the object may outlive the call
    // that removes it.
    frames(1);
    EXPECT_FALSE(bossAlive);

    // In none of the lists: it only leaves its parent.
    const std::size_t before = a->sceneNodes->count();
    a->removeSprite(hit);
    EXPECT_EQ(hit->parent(), nullptr);
    EXPECT_EQ(a->sceneNodes->count(), before);
    EXPECT_EQ(members(a->blastables), (std::vector<ae::Node*>{tree, miniBoss}));
}

// The result is the distance divided by 4.8: 48 gives 10. Going left from 500 to 120 still gives a
// positive value, (30, 40) is measured along the diagonal as 50, and equal points give 0 rather
// than an error.
TEST_F(AreaFrameTest, SpeedOfADecorationMove) {
    Area1Scene* a = enter();
    EXPECT_FLOAT_EQ(a->getSpeed({0, 0}, {48, 0}), 10);
    EXPECT_FLOAT_EQ(a->getSpeed({500, 150}, {120, 150}), 380 / 4.8f);
    EXPECT_FLOAT_EQ(a->getSpeed({0, 0}, {30, 40}), 50 / 4.8f);
    EXPECT_FLOAT_EQ(a->getSpeed({7, 7}, {7, 7}), 0);
}

// What the exit handler frees: after the scene has gone and the pool has drained, the live count is
// back where it was before the scene was made, however the scene went.
TEST_F(AreaFrameTest, ExitLeavesNothingBehind) {
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "behind a fade" : "plain replace");
        restartEngine();
        loadAreaSheets(1, 1);
        // The count is taken after the sheets are loaded and before the scene is made. Earlier,
        // the sheets' objects would look like a leak; later, the scene's own would be missed.
        const long before = ae::Ref::liveObjects();
        ae::Director::instance().runWithScene(Area1Scene::scene());
        auto* a = static_cast<Area1Scene*>(ae::Director::instance().runningScene()->children()[0]);
        frames(200); // covers come and go; the roadside spawner is on
        // A ground object running its flight, listed as the spawners list it.
        Obstacles* tree = object("LandObstacle3");
        a->groundLayer->addChild(tree);
        // The flight lasts 4 s, far longer than the at most 31 frames until the scenes have
        // changed. The action is therefore still running when the scene exits, and its callback,
        // which holds a plain pointer to the scene, must not run afterwards.
        tree->runAction(ae::Sequence::create(
            {ae::MoveBy::create(4, {10, 10}),
             ae::CallFunc::create(std::function<void(ae::Node*)>([a](ae::Node* n) { a->removeSprite(n); }))}));
        a->blastables->addUnique(tree);
        // The same object now sits in two lists as well as under the ground layer, so the exit has
        // to let go of it in all of these places.
        a->shootables->addUnique(tree);
        // An object that only a list holds.
        a->pickups->addUnique(object("LandObstacle5"));
        ae::WeakRef<ae::Node> layer(a);
        ae::WeakRef<ae::Node> ground(tree);

        ae::Scene* next = ae::Scene::create();
        if (fade)
            ae::Director::instance().replaceScene(ae::TransitionFade::create(0.5, next, ae::colors::white));
        else
            ae::Director::instance().replaceScene(next);
        // The fade of 0.5 s takes 30 frames after its starting frame, while a plain replacement is
        // done in one.
        frames(fade ? 31 : 1);
        EXPECT_EQ(ae::Director::instance().runningScene(), next);
        frames(1);
        EXPECT_FALSE(layer);
        EXPECT_FALSE(ground);
        EXPECT_EQ(ae::Ref::liveObjects(), before + 1) << "only the new scene is alive";
    }
}

TEST_F(AreaFrameTest, ExitSwitchesOffStopsAndUnloads) {
    struct Case {
        bool keep;
        bool tutorialDone;
    };
    // The combinations cover sheets kept and unloaded, and the tutorial pending and done. The
    // tutorial must be marked done in the pending cases whichever way the sheets go.
    for (const Case& k : {Case{true, false}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(k.keep ? "kept" : "unloaded") + (k.tutorialDone ? ", tutorial done" : ""));
        restartEngine();
        freshStore();
        store().setInt(keys::BalloonLife, 5);
        store().setInt(keys::PilotPlayed, 3);
        store().setBool(keys::QcoinTutorial, k.tutorialDone);
        // Flushed here, before the trace is cleared below, so that the setup's own writes and
        // flush are not counted as the exit handler's.
        store().flush();
        Area1Scene* a = enter();
        frames(10);
        EXPECT_GT(ae::TextureCache::instance().count(), 0u);
        a->keepSheets = k.keep;
        // Keeps the layer alive past its removal, so that its fields can be read afterwards. It
        // has to be paired with the release() at the end of the loop.
        a->retain();
        ae::Trace::instance().clear();
        ae::Director::instance().replaceScene(ae::Scene::create());
        frames(1);

        EXPECT_FALSE(a->isTouchEnabled());
        EXPECT_FALSE(a->isAccelerometerEnabled());
        EXPECT_FALSE(a->isKeypadEnabled());
        EXPECT_FALSE(a->isRunning());
        EXPECT_TRUE(ae::Scheduler::instance().scheduled(a).empty());
        EXPECT_EQ(a->runningActionCount(), 0);
        EXPECT_EQ(a->childCount(), 0u);
        for (ae::Array* list : {a->sceneNodes, a->shootables, a->balloonHazards, a->playerShots, a->pickups, a->blastables})
            EXPECT_EQ(list, nullptr);
        // The texture cache is emptied in all cases, even when keepSheets leaves the sprite sheets
        // loaded.
        EXPECT_EQ(ae::TextureCache::instance().count(), 0u);

        auto& cache = ae::SpriteFrameCache::instance();
        for (const char* sheet : {"Area1Elems.plist", "Obstacle1Elems.plist", "Balloon3Elems.plist", "EffectElems.plist"})
            EXPECT_EQ(cache.isSheetLoaded(sheet), k.keep) << sheet;
        EXPECT_TRUE(cache.isSheetLoaded("HowtoElems.plist")) << "the tutorial's own sheet is not the area's";

        // Leaving area 1 in any way ends the first-run tutorial, written once and flushed.
        EXPECT_TRUE(store().getBool(keys::QcoinTutorial, false));
        const auto sets = traced("store-set DHQcoinTutorial");
        const auto flushes = traced("store-flush");
        // With the tutorial already done, the exit must write and flush nothing, so leaving the
        // area again costs no store access.
        EXPECT_EQ(sets.size(), k.tutorialDone ? 0u : 1u);
        EXPECT_EQ(flushes.size(), k.tutorialDone ? 0u : 1u);
        a->release();
    }
}

} // namespace
} // namespace game::test
