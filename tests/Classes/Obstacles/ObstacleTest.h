#pragma once
// A clean engine with strict frames, the sheets of one area loaded from the asset pack and a store in
// a temporary file, for the object factories.
#include "tests/engine/support/EngineTest.h"

#include "Classes/Keys.h"
#include "Classes/Obstacles/Obstacles.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/store/KeyValueStore.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace obstacles_test {

// The name of the frame a sprite shows.
inline std::string frameOf(const ae::Node* node) {
    auto* s = dynamic_cast<const ae::Sprite*>(node);
    return s && s->displayFrame() ? s->displayFrame()->name() : std::string("<none>");
}

// (w/2 + dx, h/2 + dy) of a node's own box.
inline ae::Vec2 centreOf(const ae::Node* node, float dx = 0, float dy = 0) {
    return {node->contentSize().width / 2 + dx, node->contentSize().height / 2 + dy};
}

class ObstacleTest : public ae::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        storePath_ = std::filesystem::path(::testing::TempDir()) /
                     ("obstacles-store-" + std::to_string(::getpid()) + ".sqlite");
        std::filesystem::remove(storePath_);
        ::setenv("AEROSTAT_STORE", storePath_.c_str(), 1);
        ae::KeyValueStore::shared().open(storePath_.string());
    }
    void TearDown() override {
        ae::KeyValueStore::shared().close();
        std::filesystem::remove(storePath_);
        EngineTest::TearDown();
    }

    // The obstacle sheet of an area and the shared effects sheet, as the loading screen loads them.
    void loadArea(int area) {
        auto& cache = ae::SpriteFrameCache::instance();
        ASSERT_TRUE(cache.addSpriteFramesWithFile("Obstacle" + std::to_string(area) + "Elems.plist"));
        ASSERT_TRUE(cache.addSpriteFramesWithFile("EffectElems.plist"));
    }
    static void setAreaPlayed(int area) { ae::KeyValueStore::shared().setInt(keys::AreaPlayed, area); }

    // Puts the object on the running scene; its idle actions get their first step in the next frame.
    ae::Node* onStage(ae::Node* node) {
        stage()->addChild(node);
        return node;
    }
    // After onStage: runs the first step and then `seconds` of game time.
    static void play(double seconds) { frames(1 + std::lround(seconds * 60)); }
    static void more(double seconds) { frames(std::lround(seconds * 60)); }

    std::filesystem::path storePath_;
};

} // namespace obstacles_test
