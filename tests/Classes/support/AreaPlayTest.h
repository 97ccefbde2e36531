#pragma once
// A running area scene of any area on the pack's sheets with a store of its own, for the spawners,
// the fights and the hit effects: helpers to quiet the scene's own schedule, to find what a call
// made, to step to a condition and to stand in for the per-frame rules' side of a hit.
#include "Classes/Keys.h"
#include "Classes/Obstacles/Obstacles.h"
#include "Classes/Tags.h"
#include "tests/Classes/support/AreaTest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace game::test {

// The relative cubic Bézier at progress t.
inline ae::Vec2 bezier(ae::Vec2 start, ae::Vec2 c1, ae::Vec2 c2, ae::Vec2 end, float t) {
    const float u = 1 - t;
    return {start.x + 3 * t * u * u * c1.x + 3 * t * t * u * c2.x + t * t * t * end.x,
            start.y + 3 * t * u * u * c1.y + 3 * t * t * u * c2.y + t * t * t * end.y};
}

template <class Scene> class AreaPlayTest : public AreaTest {
protected:
    // The area whose sheets the scene draws from.
    virtual int areaNumber() const = 0;

    void SetUp() override {
        AreaTest::SetUp();
        // No tutorial pages freeze the game under the tests.
        store().setBool(keys::QcoinTutorial, true);
    }

    // Runs a new scene of the area and its first frame (the one-shot decoration calls).
    Scene* enterArea() {
        int pilot = store().getInt(keys::PilotPlayed, 0);
        if (pilot < 1 || pilot > 5) pilot = 1;
        loadAreaSheets(areaNumber(), pilot, false);
        ae::Scene* scene = Scene::scene();
        ae::Director::instance().runWithScene(scene);
        a = static_cast<Scene*>(scene->children().at(0));
        frames(1);
        return a;
    }

    // Enters and silences the scene's own schedule, delayed calls and steering, so that only what a
    // test calls happens (what is already moving moves on).
    Scene* enterQuiet() {
        enterArea();
        a->unscheduleAllCallbacks();
        a->stopAllActions();
        // The balloon stays where a test puts it.
        a->setAccelerometerEnabled(false);
        return a;
    }

    // The children that `call` adds to `parent`.
    static std::vector<ae::Node*> added(ae::Node* parent, const std::function<void()>& call) {
        const std::vector<ae::Node*> before = parent->children();
        call();
        std::vector<ae::Node*> out;
        for (ae::Node* child : parent->children())
            if (std::find(before.begin(), before.end(), child) == before.end()) out.push_back(child);
        return out;
    }
    static Obstacles* asObject(ae::Node* node) { return dynamic_cast<Obstacles*>(node); }
    static std::string kindOf(ae::Node* node) {
        Obstacles* o = asObject(node);
        return o ? o->kindName : std::string();
    }

    // Steps frames until `done` holds; the number of frames stepped, or -1 after `limit`.
    static long stepsUntil(const std::function<bool()>& done, long limit = 4000) {
        for (long n = 1; n <= limit; ++n) {
            frames(1);
            if (done()) return n;
        }
        return -1;
    }

    // The frame, counted from 1 for the first frame after a call, in which something the call ran
    // with a delay of `seconds` happens: actions get their first step in the frame after they are
    // run, and a delay is over once its whole frames have passed.
    static long stepOf(double seconds) { return 1 + ae::framesFor(seconds); }

    // What the per-frame rules do to an object that a shot or the blast hits: one hit point, out
    // of the shootable list, the hit point recorded and the explosion deferred on the object.
    void hit(Obstacles* o, ae::Vec2 at = {240, 200}) {
        o->hitPoints -= 1;
        a->shootables->remove(o);
        a->lastHitPoint = at;
        o->runAction(ae::CallFunc::create(std::function<void(ae::Node*)>([this](ae::Node* n) {
            a->obstacleExplosion(n);
        })));
    }

    bool listed(const ae::Array* list, const ae::Node* node) const { return list && list->contains(node); }
    bool onStage(const ae::Node* node) const { return node && node->parent() != nullptr; }

    // A seed whose first draws satisfy `wanted` (the draws as the game source would give them).
    static std::uint64_t seedWhere(const std::function<bool(ae::Random&)>& wanted) {
        for (std::uint64_t seed = 1; seed < 100000; ++seed) {
            ae::Random probe(seed);
            if (wanted(probe)) return seed;
        }
        ADD_FAILURE() << "no seed found";
        return 0;
    }

    Scene* a = nullptr;
};

} // namespace game::test
