// Whole runs of area 1 on a seeded game source, played only through the player's inputs: the tilt
// that steers the balloon and taps on the shield button.  One is won (the waves, the mini-boss and
// the boss, whose death chain ends in the result panel and opens area 2); one is lost.
#include "tests/Classes/area1/Area1Test.h"

#include "engine/input/Input.h"

#include <cmath>
#include <map>

namespace game::test {
namespace {

class Area1Run : public Area1Test {
protected:
    // A pilot that keeps the balloon where nothing can reach it soon and, while a mini-boss or boss
    // is on screen, where its shots reach the enemy; it raises a stocked shield whenever none is
    // up.  It only tilts (within 1 g a side) and taps.
    struct Autopilot {
        Area1Scene* a;
        long frame = 0;

        // The balloon's place for a steady tilt, and back: the steering of the scene.
        static float rollSine(float x) { return std::clamp((240 - x) / 190, -1.0f, 1.0f); }
        static float pitchSine(float y, float baseY) { return std::clamp((baseY - y) / 100, -1.0f, 1.0f); }
        static double tiltFor(float sine, bool pitch) {
            const double deg = std::asin(sine) * 57.29578 / 3 * (pitch ? 1 : -1);
            return 0.7 * std::tan(deg / 57.29578) - (pitch ? 0.5 : 0.0);
        }

        // What can hurt, as it was in the frame before: its speed and growth, to see where it goes.
        struct Seen {
            ae::Vec2 at;
            float scale;
        };
        std::map<const ae::Node*, Seen> last;
        // The rectangles the threats will cover over the next half second, each with its weight;
        // a ground object's in ground coordinates, to be seen through the mirror.
        struct Threat {
            ae::Rect r;
            bool ground;
            double weight;
        };
        std::vector<Threat> threats;

        void look() {
            std::map<const ae::Node*, Seen> now;
            threats.clear();
            auto add = [&](ae::Node* o, bool ground) {
                if (o->tag() != tagLive) return;
                const HitRow* row = AreaScene::hitRow(a->content().hazardTable, o);
                if (!row || row->box.rule == HitBox::Rule::None) return;
                const HitBox& b = row->box;
                const Seen seen{o->position(), o->scale()};
                now[o] = seen;
                ae::Vec2 v{};
                float grow = 0;
                if (auto it = last.find(o); it != last.end()) {
                    v = seen.at - it->second.at;
                    grow = seen.scale - it->second.scale;
                }
                const bool listed = a->balloonHazards->contains(o);
                for (int ahead = 0; ahead <= 36; ahead += 6) {
                    const ae::Vec2 p = seen.at + v * static_cast<float>(ahead);
                    const float sc = seen.scale + grow * static_cast<float>(ahead);
                    const ae::Rect r = ground ? ae::Rect{p.x - b.a * sc / 2 + 50, p.y - b.b * sc + 25, b.w * sc, b.h * sc}
                                              : ae::Rect{p.x - b.a * sc / 2, p.y - b.b * sc / 2, b.w * sc, b.h * sc};
                    const double soon = (42.0 - ahead) / 42.0;
                    threats.push_back({r, ground, (listed ? 10 : 4) * soon});
                }
            };
            for (ae::Ref* r : a->sceneNodes->items()) add(static_cast<ae::Node*>(r), false);
            for (ae::Node* o : a->groundLayer->children()) add(o, true);
            last = std::move(now);
        }

        // How close the threats come to the balloon if it stood at (x, y).
        double danger(float x, float y) const {
            const float margin = 10;
            const ae::Rect envelope{x - 70 - margin, y + 20 - margin, 140 + 2 * margin, 50 + 2 * margin};
            const ae::Rect basket{x - 30 - margin, y - 80 - margin, 70 + 2 * margin, 100 + 2 * margin};
            // The ground is seen through the mirror, which moves against the balloon.
            const ae::Vec2 mirror{240 - 130 * rollSine(x), a->content().ground.position.y -
                                                               2 * pitchSine(y, a->content().balloonBaseY)};
            double d = 0;
            for (const Threat& t : threats) {
                ae::Rect r = t.r;
                if (t.ground) r.origin = r.origin - mirror;
                if (r.intersects(envelope) || r.intersects(basket)) d += t.weight;
            }
            return d;
        }

        // Where the pilot would like to be: near a fight's enemy, with its shots on it; else high
        // in the middle.
        ae::Vec2 wish() const {
            ae::Node* enemy = a->bossNode.get();
            if (!enemy) {
                for (ae::Ref* r : a->sceneNodes->items())
                    if (kindOf(static_cast<ae::Node*>(r)) == "MiniBoss1") enemy = static_cast<ae::Node*>(r);
            }
            if (!enemy || !a->shootables->contains(enemy)) return {240, 250};
            const float side = enemy->x() + 70 > 420 ? -75.0f : 70.0f;
            return {enemy->x() + side, std::min(275.0f, enemy->y() + 70)};
        }

        void step() {
            ++frame;
            look();
            // The safest place near the wish.
            const ae::Vec2 want = wish();
            ae::Vec2 best = want;
            double bestCost = 1e18;
            for (float x = 60; x <= 420; x += 30) {
                for (float y = 80; y <= 275; y += 25) {
                    // The way there counts too.
                    const ae::Vec2 here = a->playerBalloon->position();
                    const ae::Vec2 mid{(here.x + x) / 2, (here.y + y) / 2};
                    const double cost = 1000 * (danger(x, y) + 0.5 * danger(mid.x, mid.y)) + want.distance({x, y});
                    if (cost < bestCost) {
                        bestCost = cost;
                        best = {x, y};
                    }
                }
            }
            const double baseY = a->content().balloonBaseY;
            auto axis = [](double target, double smoothed) {
                return std::clamp((target - 0.97 * smoothed) / 0.03, -1.0, 1.0);
            };
            ae::Acceleration tilt;
            tilt.x = axis(tiltFor(rollSine(best.x), false), a->smoothedTiltX);
            tilt.y = axis(tiltFor(pitchSine(best.y, static_cast<float>(baseY)), true), a->smoothedTiltY);
            ae::Input::instance().setTilt(tilt);

            // A stocked shield goes up whenever none is (a tap on its button).
            if (!a->shieldOn && a->shieldCount > 0 && a->shieldMenu->isEnabled() && frame % 2 == 0) {
                const ae::Vec2 at = a->shieldMenu->position();
                ae::Input::instance().queueTouchDown(at);
                ae::Input::instance().queueTouchUp(at);
            }
        }
    };
};

TEST_F(Area1Run, FromEntryToTheBossesDeathTheAreaIsClearedAndAreaTwoOpens) {
    // What a player may have bought: ten lives and a few shields.
    store().setInt(keys::BalloonLife, 10);
    store().setInt(keys::PowerShield, 6);
    store().setInt(keys::Qcoins, 40);
    ae::Random::game().seed(20261227);
    enterArea();
    Autopilot pilot{a, 0, {}, {}};

    bool sawMiniBoss = false, sawBoss = false, sawPhase3 = false, sawChain = false;
    long n = 0;
    for (; n < 60 * 60 * 6 && !a->resultMenu; ++n) {
        pilot.step();
        frames(1);
        for (ae::Ref* r : a->sceneNodes->items())
            sawMiniBoss = sawMiniBoss || kindOf(static_cast<ae::Node*>(r)) == "MiniBoss1";
        sawBoss = sawBoss || a->bossNode.get() != nullptr;
        sawPhase3 = sawPhase3 || a->bossPhase == 3;
        sawChain = sawChain || a->bossExplosionStep > 1;
        ASSERT_NE(a->gameStatus, "go") << "lost after " << n << " frames, wave " << a->waveCount;
    }
    ASSERT_NE(a->resultMenu, nullptr) << "no result after " << n << " frames; wave " << a->waveCount;
    EXPECT_TRUE(sawMiniBoss);
    EXPECT_TRUE(sawBoss);
    EXPECT_TRUE(sawPhase3);
    EXPECT_TRUE(sawChain);
    EXPECT_EQ(a->waveCount, 68);
    EXPECT_EQ(a->bossExplosionStep, 7) << "all six blasts of the chain";
    EXPECT_EQ(a->gameStatus, "ac");
    EXPECT_EQ(store().getString(keys::Result, ""), "ac");
    EXPECT_TRUE(store().getBool(keys::areaUnlock(2), false));
    EXPECT_GT(a->score, 95 * 100) << "every hit on the mini-boss and the boss scored";
    EXPECT_EQ(store().getInt(keys::areaHighScore(1), 0), a->score);
    EXPECT_EQ(store().getInt(keys::Qcoins, 0), 40 + a->coinsCollected);
    EXPECT_EQ(a->bossNode.get(), nullptr) << "the chain removed the boss";
}

TEST_F(Area1Run, ABalloonThatIsNeverSteeredLosesTheRun) {
    store().setInt(keys::BalloonLife, 2);
    ae::Random::game().seed(20261227);
    enterArea();
    ae::Input::instance().setTilt({});
    long n = 0;
    for (; n < 60 * 60 * 3 && !a->resultMenu; ++n) frames(1);
    ASSERT_NE(a->resultMenu, nullptr);
    EXPECT_EQ(a->gameStatus, "go");
    EXPECT_EQ(a->lives, 0);
    EXPECT_EQ(store().getString(keys::Result, ""), "go");
    EXPECT_FALSE(store().getBool(keys::areaUnlock(2), false));
    EXPECT_EQ(a->bossNode.get(), nullptr) << "lost in the waves";
}

} // namespace
} // namespace game::test
