#pragma once
// A running area scene of any area on the pack's sheets with a store of its own, for the spawners,
// the fights and the hit effects: helpers to quiet the scene's own schedule, to find what a call
// made, to step to a condition and to stand in for the per-frame rules' side of a hit.
#include "engine/actions/ActionManager.h"
#include "Classes/Keys.h"
#include "Classes/Obstacles/Obstacles.h"
#include "Classes/Tags.h"
#include "engine/base/Ref.h"
#include "tests/Classes/support/AreaTest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace game::test {

// The relative cubic Bézier at progress t.
inline ae::Vec2 bezier(ae::Vec2 start, ae::Vec2 c1, ae::Vec2 c2, ae::Vec2 end, float t) {
    const float u = 1 - t;
    return {start.x + 3 * t * u * u * c1.x + 3 * t * t * u * c2.x + t * t * t * end.x,
            start.y + 3 * t * u * u * c1.y + 3 * t * t * u * c2.y + t * t * t * end.y};
}

// The ground lanes, in the ground layer's coordinates, by their draws.
struct Lane {
    ae::Vec2 start, c1, c2, end;
};
inline const Lane kLeft{{350, 130}, {-50, 207}, {-100, 0}, {-200, 10}};
inline const Lane kRight{{512, 130}, {50, 207}, {100, 0}, {200, 10}};
inline const Lane kCentre{{431, 130}, {0, 218}, {0, 0}, {0, 10}};
inline const Lane kInnerLeft{{390, 130}, {-25, 215}, {-50, 0}, {-100, 10}};
inline const Lane kInnerRight{{472, 130}, {25, 215}, {50, 0}, {100, 10}};
inline const Lane kDecoCentre{{431, 130}, {0, 223}, {0, 0}, {0, 10}};
inline const Lane* const kRoadLanes[3] = {&kCentre, &kLeft, &kRight};
inline const Lane* const kDecoLanes[5] = {&kDecoCentre, &kLeft, &kRight, &kInnerLeft, &kInnerRight};

// Where a ground object is and how big, `steps` frames after its spawn (both eased in over 4 s).
inline void expectOnLane(ae::Node* o, const Lane& lane, long steps) {
    const float t = static_cast<float>(steps - 1) / 60.0f / 4.0f;
    const ae::Vec2 at = bezier(lane.start, lane.c1, lane.c2, lane.end, t * t);
    EXPECT_NEAR(o->x(), at.x, 0.01);
    EXPECT_NEAR(o->y(), at.y, 0.01);
    EXPECT_NEAR(o->scale(), 0.1f + 0.9f * t * t, 1e-4);
}

// When an object joined and left the lists and the stage, in frames after its spawn (-1: never).
struct Track {
    long shootable = -1, unshootable = -1, hazard = -1, unhazard = -1, gone = -1;
};

template <class Scene> class AreaPlayTest : public AreaTest {
protected:
    // The area whose sheets the scene draws from.
    virtual int areaNumber() const = 0;

    void SetUp() override {
        AreaTest::SetUp();
        // No tutorial pages freeze the game under the tests.
        store().setBool(keys::QcoinTutorial, true);
    }

    // Runs a new scene of the area and, unless told not to, its first frame (the one-shot
    // decoration calls).
    Scene* enterArea(bool firstFrame = true) {
        int pilot = store().getInt(keys::PilotPlayed, 0);
        if (pilot < 1 || pilot > 5) pilot = 1;
        loadAreaSheets(areaNumber(), pilot, false);
        ae::Scene* scene = Scene::scene();
        ae::Director::instance().runWithScene(scene);
        a = static_cast<Scene*>(scene->children().at(0));
        if (firstFrame) frames(1);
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
    static bool running(ae::ActionHandle h) { return ae::ActionManager::instance().isRunning(h); }
    // The smoke and fire marks on a node.
    static std::size_t marksOn(const ae::Node* node) {
        std::size_t n = 0;
        for (ae::Node* part : node->children())
            n += frameOf(part).rfind("smoke_fx", 0) == 0 || frameOf(part).rfind("fire_fx", 0) == 0;
        return n;
    }
    static std::string kindOf(ae::Node* node) {
        Obstacles* o = asObject(node);
        return o ? o->kindName() : std::string();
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

    // An object of a kind placed in the scene (or on the ground) at a position and scale.
    Obstacles* place(const std::string& kind, ae::Vec2 at, float scale, bool onGround, int hitPoints = 1) {
        Obstacles* o = object(kind, hitPoints);
        o->setPosition(at);
        o->setScale(scale);
        if (onGround)
            a->groundLayer->addChild(o, -4, tagLive);
        else
            a->addChild(o, 0, tagLive);
        return o;
    }

    // Steps up to `limit` frames, noting when the node joins and leaves the shootable and hazard
    // lists and when it leaves the stage.
    Track track(ae::Node* node, long limit) {
        ae::RefPtr<ae::Node> keep(node);
        Track t;
        for (long n = 1; n <= limit && t.gone < 0; ++n) {
            frames(1);
            const bool shootable = listed(a->shootables, node);
            if (shootable && t.shootable < 0) t.shootable = n;
            if (!shootable && t.shootable > 0 && t.unshootable < 0) t.unshootable = n;
            const bool hazard = listed(a->balloonHazards, node);
            if (hazard && t.hazard < 0) t.hazard = n;
            if (!hazard && t.hazard > 0 && t.unhazard < 0) t.unhazard = n;
            if (!onStage(node)) t.gone = n;
        }
        return t;
    }

    // The one object a spawner adds to `parent`.
    Obstacles* spawnOne(ae::Node* parent, const std::function<void()>& spawner) {
        std::vector<ae::Node*> made = added(parent, spawner);
        EXPECT_EQ(made.size(), 1u);
        return made.empty() ? nullptr : asObject(made[0]);
    }
    bool onStage(const ae::Node* node) const { return node && node->parent() != nullptr; }

    // --- Whole runs, with the balloon kept alive ---
    // Every enemy kind in the order it first appeared, by the run's frame.
    std::map<std::string, long> firstSeen;
    long runFrame = 0;
    // Steps frames with ten lives restored before each: nothing ends the run but its boss.
    void runStep(long n = 1) {
        for (long i = 0; i < n; ++i) {
            a->lives = 10;
            frames(1);
            ++runFrame;
            for (ae::Node* parent : {static_cast<ae::Node*>(a), static_cast<ae::Node*>(a->groundLayer)})
                for (ae::Node* c : parent->children())
                    if (const std::string k = kindOf(c); !k.empty() && !firstSeen.count(k)) firstSeen[k] = runFrame;
        }
    }
    // Run steps until `done` holds; the number of steps, or -1 after `limit`.
    long runUntil(const std::function<bool()>& done, long limit) {
        for (long n = 1; n <= limit; ++n) {
            runStep();
            if (done()) return n;
        }
        return -1;
    }
    // The first child of the scene of a kind.
    Obstacles* ofKind(const std::string& kind) {
        for (ae::Node* c : a->children())
            if (kindOf(c) == kind) return asObject(c);
        return nullptr;
    }
    // A player's shot that lands on the object in the next frame's rules and then goes.
    void shootAt(Obstacles* target) {
        Obstacles* shot = object("BalloonProjectiles");
        shot->setPosition(target->position());
        shot->setScale(0.5f);
        shot->hitSize = 60;
        a->addChild(shot, 2, tagLive);
        a->playerShots->addUnique(shot);
        shot->runAction(ae::Sequence::create(
            {ae::Delay::create(0.05), ae::CallFunc::create(std::function<void(ae::Node*)>([this](ae::Node* n) {
                 a->removeSprite(n);
             }))}));
    }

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
