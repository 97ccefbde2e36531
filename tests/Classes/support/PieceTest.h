#pragma once
// For tests of pieces and scenes drawn from the asset pack: the sheets an area draws from loaded as
// the loading screen loads them, a seeded game source, and helpers to read the built trees.
#include "tests/Classes/support/GameTest.h"

#include <ostream>
#include <string>

namespace ae {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
inline void PrintTo(const Color3B& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
} // namespace ae

namespace game::test {

class PieceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ae::Random::game().seed(1);
    }

    // A fresh engine within one test, still strict about frame names.
    static void restartEngine() {
        ae::resetEngine();
        ae::SpriteFrameCache::instance().setStrict(true, [](const std::string& name) {
            ADD_FAILURE() << "sprite frame or image \"" << name << "\" is not loaded";
        });
    }

    // Starts over on an empty store file.
    void freshStore() {
        store().close();
        const std::string path = scratch_.file("store-" + std::to_string(++stores_) + ".sqlite");
        ::setenv("AEROSTAT_STORE", path.c_str(), 1);
        ASSERT_TRUE(store().open(path));
    }

    // The sheets the loading screen loads for an area and pilot, from the asset pack.
    static void loadAreaSheets(int area, int pilot, bool howto = true) {
        auto& cache = ae::SpriteFrameCache::instance();
        for (const std::string& sheet :
             {"Area" + std::to_string(area) + "Elems.plist", std::string("EffectElems.plist"),
              "Obstacle" + std::to_string(area) + "Elems.plist", "Balloon" + std::to_string(pilot) + "Elems.plist"})
            ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet)) << sheet;
        if (howto) {
            ASSERT_TRUE(cache.addSpriteFramesWithFile("HowtoElems.plist"));
        }
    }

    // The name of the frame a sprite shows ("" for anything else).
    static std::string frameOf(const ae::Node* node) {
        auto* sprite = dynamic_cast<const ae::Sprite*>(node);
        return sprite && sprite->displayFrame() ? sprite->displayFrame()->name() : std::string();
    }

private:
    storetest::ScratchDir scratch_;
    int stores_ = 0;
};

} // namespace game::test
