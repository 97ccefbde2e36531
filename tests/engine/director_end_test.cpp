// The director's end leaves nothing alive: no further frame comes to let go of what the leaving
// scene's stopped actions still hold.
#include "support/EngineTest.h"

using namespace ae;
using ae::test::EngineTest;

namespace {

class Busy : public Layer {
public:
    static Scene* scene() {
        Scene* s = Scene::create();
        auto* l = new Busy();
        l->init();
        l->autorelease();
        s->addChild(l);
        return s;
    }
    void onEnter() override {
        Layer::onEnter();
        Sprite* spinner = Sprite::create();
        addChild(spinner);
        spinner->runAction(RepeatForever::create(RotateBy::create(1, 360)));
        runAction(Sequence::create({Delay::create(5), CallFunc::create(std::function<void()>([] {}))}));
    }
    void onExit() override {
        stopAllActions();
        removeAllChildren();
        Layer::onExit();
    }
};

} // namespace

TEST_F(EngineTest, EndingWhileActionsRunLeavesNoLiveObjects) {
    const long before = Ref::liveObjects();
    Director::instance().runWithScene(Busy::scene());
    Headless::frames(10);
    Director::instance().end();
    Headless::frames(2);
    ASSERT_TRUE(Director::instance().hasEnded());
    EXPECT_EQ(Ref::liveObjects(), before);
}
