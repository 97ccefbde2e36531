// The frame serves every area: an area without the first-run tutorial, with its own layer places,
// scenery between the middle layer and the ground, its own decoration, kinds and sheets.
#include "Classes/AreaScene.h"
#include "Classes/Keys.h"
#include "Classes/Obstacles/Obstacles.h"
#include "tests/Classes/support/PieceTest.h"

namespace game::test {
namespace {

std::vector<std::string> g_calls;

class DunesLikeArea : public AreaScene {
public:
    static DunesLikeArea* create() { return adopt(new DunesLikeArea()); }
    static ae::Scene* scene() { return wrap(create()); }
    const char* className() const override { return "DunesLikeArea"; }

    static const AreaContent& dunes() {
        static const AreaContent content = [] {
            AreaContent c;
            c.area = 2;
            c.nextArea = 3;
            c.sky = {"game_bg1.png", {240, 210}, -23};
            c.far = {"game_bg2.png", {240, 158}, -20};
            c.mid = {"game_bg3.png", {240, 93}, -20};
            c.ground = {"game_bg4.png", {240, 80}, -5};
            c.groundFrames = {"game_bg4.png", "game_bg5.png", "game_bg6.png"};
            c.coverPosition = {240, 140};
            c.sheets = {"Area2Elems.plist", "Obstacle2Elems.plist", "Balloon%dElems.plist", "EffectElems.plist"};
            c.miniBossKind = "MiniBoss2";
            c.bossKind = "Boss2";
            c.hazardsUntilShootable = {"BalloonObstacle4"};
            c.stopMusicOnEnter = true;
            return c;
        }();
        return content;
    }

    void addTrees(float) override { g_calls.push_back("addTrees"); }
    void addMiniBoss() override {}
    void addBoss() override {}
    void obstacleDamage(ae::Node*) override {}
    void bossDamage(ae::Node*) override {}

    ae::Sprite* sun = nullptr;

protected:
    DunesLikeArea() : AreaScene(dunes()) {}
    ae::Scene* freshScene() const override { return scene(); }
    void addSceneryExtras() override {
        sun = ae::Sprite::create("sun.png");
        sun->setPosition(160, 220);
        addChild(sun, -20);
        sceneNodes->addUnique(sun);
    }
    void queueDecoration() override {
        for (const char* name : {"addCloud1", "addCloud2", "addCloud3", "addFBalloon", "addMovingObjects"})
            runAction(ae::CallFunc::create(std::function<void()>([name] { g_calls.push_back(name); })));
    }
    void scheduleDecoration() override {
        schedule("addMovingObjects", [](float) { g_calls.push_back("addMovingObjects (timer)"); }, 0.4f);
    }
};

class AreaHooksTest : public PieceTest {
protected:
    void SetUp() override {
        PieceTest::SetUp();
        g_calls.clear();
        store().setInt(keys::BalloonLife, 5);
        store().setInt(keys::PilotPlayed, 2);
        loadAreaSheets(2, 2, false);
    }
    DunesLikeArea* enter() {
        ae::Scene* scene = DunesLikeArea::scene();
        ae::Director::instance().runWithScene(scene);
        return static_cast<DunesLikeArea*>(scene->children().at(0));
    }
};

TEST_F(AreaHooksTest, AreaContentShapesTheRun) {
    ae::Trace::instance().clear();
    DunesLikeArea* a = enter();
    EXPECT_EQ(a->farLayer->position(), ae::Vec2(240, 158));
    EXPECT_EQ(a->midLayer->position(), ae::Vec2(240, 93));

    // The extra scenery joins the list between the middle layer and the ground, and is drawn over
    // the two layers of its z-order.
    const auto& nodes = a->sceneNodes->items();
    ASSERT_GE(nodes.size(), 6u);
    EXPECT_EQ(nodes[2], a->midLayer);
    EXPECT_EQ(nodes[3], a->sun);
    EXPECT_EQ(nodes[4], a->groundLayer);
    const auto order = a->childrenInDrawOrder();
    EXPECT_LT(std::find(order.begin(), order.end(), a->midLayer), std::find(order.begin(), order.end(), a->sun));

    // No tutorial: no popup, no timed start; only the first weapon waits on the scene.
    EXPECT_EQ(a->tutorialPopup, nullptr);
    EXPECT_EQ(a->runningActionCount(), 6);
    frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"addCloud1", "addCloud2", "addCloud3", "addFBalloon", "addMovingObjects"}));
    EXPECT_EQ(a->runningActionCount(), 2) << "and the balloon's first pose, queued by the first frame's rules";

    const std::vector<std::pair<std::string, float>> schedule = {
        {"blastAllFunc", 0.0f}, {"update", 0.0f}, {"updateZOrder", 0.0f},
        {"addClouds", 0.55f},   {"addMovingObjects", 0.4f}, {"balloonSFX", 1.0f}};
    EXPECT_EQ(ae::Scheduler::instance().scheduled(a), schedule);

    // The music is stopped before the area's own starts.
    const auto music = traced("music-stop");
    ASSERT_EQ(music.size(), 1u);
    const auto all = events();
    const auto stop = std::find(all.begin(), all.end(), "music-stop");
    EXPECT_NE(std::find(stop, all.end(), "music-play \"GamePlayBGMusic.mp3\" loop"), all.end());

    // The covers stand where the area puts them; the roadside spawner follows the first.
    frames(32 + 120);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "addTrees"), 1);
    int covers = 0;
    for (ae::Node* c : a->children()) {
        if (frameOf(c) != "game_bg1.png" || c == a->skyLayer) continue;
        ++covers;
        EXPECT_EQ(c->position(), ae::Vec2(240, 140));
    }
    EXPECT_EQ(covers, 4);
}

TEST_F(AreaHooksTest, AreaKindsDriveTheListsAndItsSheetsLeaveWithIt) {
    DunesLikeArea* a = enter();
    auto make = [&](const char* kind) {
        Obstacles* o = Obstacles::create(ae::SpriteFrame::createEmpty());
        o->setKind(kind);
        o->hitPoints = 30;
        o->setTag(1);
        a->addChild(o);
        return o;
    };
    // A kind that hurts from its spawn stops being a hazard when it becomes shootable.
    Obstacles* near = make("BalloonObstacle4");
    a->balloonHazards->addUnique(near);
    a->addObject(near);
    EXPECT_FALSE(a->balloonHazards->contains(near));
    EXPECT_TRUE(a->shootables->contains(near));
    Obstacles* other = make("BalloonObstacle3");
    a->balloonHazards->addUnique(other);
    a->addObject(other);
    EXPECT_TRUE(a->balloonHazards->contains(other));

    Obstacles* miniBoss = make("MiniBoss2");
    Obstacles* areaOnesMiniBoss = make("MiniBoss1");
    a->addObject(miniBoss);
    a->addObject(areaOnesMiniBoss);
    EXPECT_TRUE(a->blastables->contains(miniBoss));
    EXPECT_FALSE(a->blastables->contains(areaOnesMiniBoss));

    // Leaving for good unloads the area's sheets, with the pilot's balloon; the tutorial is not its.
    ae::Trace::instance().clear();
    a->keepSheets = false;
    ae::Director::instance().replaceScene(ae::Scene::create());
    frames(1);
    auto& cache = ae::SpriteFrameCache::instance();
    for (const char* sheet : {"Area2Elems.plist", "Obstacle2Elems.plist", "Balloon2Elems.plist", "EffectElems.plist"})
        EXPECT_FALSE(cache.isSheetLoaded(sheet)) << sheet;
    EXPECT_TRUE(traced("store-set").empty());
    EXPECT_FALSE(store().getBool(keys::QcoinTutorial, false));
}

} // namespace
} // namespace game::test
