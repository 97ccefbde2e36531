#pragma once
// A clean engine per test; checks that every node, action and array made by the test is gone at
// the end.  The frame cache is strict: a frame name that is not loaded fails the test.
#include "engine/Engine.h"
#include "engine/headless/Headless.h"

#include <gtest/gtest.h>

namespace ae::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetEngine();
        AudioEngine::instance().keepCalls(true);
        SpriteFrameCache::instance().setStrict(true, [](const std::string& name) {
            ADD_FAILURE() << "sprite frame or image \"" << name << "\" is not loaded";
        });
        liveAtStart_ = Ref::liveObjects();
    }
    void TearDown() override {
        resetEngine();
        if (checkLeaks_) {
            EXPECT_EQ(Ref::liveObjects(), liveAtStart_) << "objects left behind";
        }
    }
    // A running scene to hang nodes on.
    Scene* stage() {
        if (!Director::instance().runningScene()) {
            Director::instance().runWithScene(Scene::create());
        }
        return Director::instance().runningScene();
    }
    static void frames(long n) { Headless::frames(n); }
    long liveAtStart_ = 0;
    bool checkLeaks_ = true;
};

} // namespace ae::test
