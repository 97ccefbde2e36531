/*
 * Checks the easing curves as plain functions, then as wrappers that drive another action. The
 * first tests compare curve() with written-out formulas and, for rate 2, bit by bit with the
 * library's power function. The later ones run eased, Bezier and reversed moves on a node of the
 * stage and compare its position after a counted number of frames. Frames last 1/60 s and an
 * action's first step counts zero time, so 31 frames bring a one-second action to its middle.
 */
#include "support/EngineTest.h"

#include <bit>
#include <cmath>
#include <cstdint>

using namespace ae;
using ae::test::EngineTest;
using K = Ease::Kind;

TEST(EasingCurves, MatchTheirFormulas) {
    struct Case { K kind; float param, t, want; };
    const float s = 1.70158f;
    // The second number is the rate for In, Out and InOut, and the period for the elastic curves.
    // Out takes the root: 0.25 to the power 1/2 is 0.5. InOut is tried on both halves and where
    // they meet, the bounce on its first two arcs and at its end.
    const Case cases[] = {
        {K::In, 2, 0.5f, 0.25f},
        {K::Out, 2, 0.25f, 0.5f},
        {K::InOut, 2, 0.25f, 2 * 0.25f * 0.25f},
        {K::InOut, 2, 0.75f, 1 - 2 * 0.25f * 0.25f},
        {K::InOut, 2, 0.5f, 0.5f},
        {K::BounceOut, 0, 0.2f, 7.5625f * 0.2f * 0.2f},
        {K::BounceOut, 0, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        {K::BounceOut, 0, 1.0f, 1.0f},
        {K::BackIn, 0, 0.5f, 0.25f * ((s + 1) * 0.5f - s)},
        {K::BackOut, 0, 0.5f, 0.25f * ((s + 1) * -0.5f + s) + 1},
        {K::ElasticOut, 0.3f, 0.5f, std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.075f) * 6.2831853f / 0.3f) + 1},
        {K::ElasticIn, 0.3f, 0.5f, -std::pow(2.0f, -5.0f) * std::sin((-0.5f - 0.075f) * 6.2831853f / 0.3f)},
        {K::ExponentialOut, 0, 0.5f, 1 - std::pow(2.0f, -5.0f)},
        {K::ExponentialOut, 0, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Ease::curve(c.kind, c.t, c.param), c.want, 1e-5) << static_cast<int>(c.kind) << " t=" << c.t;
}

// The rate-2 curves skip the library's power function but must give exactly its floats, or runs
// would change: checked over a spread of floats from 0 to 2 (every float has been checked once),
// through the curve and through an ease applied to an action.
namespace {
// Keeps the progress an ease hands to its inner action. It has no copy or reverse to give, so it
// suits tests that call apply() directly.
struct Probe : IntervalAction {
    float got = -1;
    Probe() : IntervalAction(1) {}
    void apply(float t) override { got = t; }
    Action* reverse() const override { return nullptr; }
    Action* clone() const override { return nullptr; }
};
} // namespace

TEST(EasingCurves, RateTwoPowersGiveExactlyTheLibrarysFloats) {
    // A rate the compiler cannot see, so that std::pow below stays the library's own.
    volatile float rateHolder = 2.0f;
    const float rate = rateHolder, root = 1.0f / rate;
    RefPtr<Probe> probe(new Probe());
    // Drops the reference that came with `new`; the RefPtr keeps its own.
    probe->release();
    const K kinds[] = {K::In, K::Out, K::InOut};
    // The three eases share one probe, so its value has to be read before the next ease is
    // applied.
    RefPtr<Ease> eases[] = {Ease::create(K::In, probe.get(), rate), Ease::create(K::Out, probe.get(), rate),
                            Ease::create(K::InOut, probe.get(), rate)};
    const auto from = std::bit_cast<std::uint32_t>(0.0f), to = std::bit_cast<std::uint32_t>(2.0f);
    long differ = 0;
    // The bit patterns of non-negative floats rise with their values, so counting the bits up
    // walks from 0 to 2. The odd step varies the lowest bits too and leaves about 2.1 million
    // values to check.
    for (std::uint32_t bits = from; bits <= to; bits += 509) {
        const float t = std::bit_cast<float>(bits);
        const float u = 2.0f * t;
        // Above t = 1 the base 2 - u is negative, which std::pow accepts because the exponent is a
        // whole number: t = 1.5 gives 1 - 0.5 * (-1)^2 = 0.5.
        const float inOut = u < 1.0f ? 0.5f * std::pow(u, rate) : 1.0f - 0.5f * std::pow(2.0f - u, rate);
        // In the same order as `kinds` and `eases`; k indexes all three.
        const float want[] = {std::pow(t, rate), std::pow(t, root), inOut};
        for (int k = 0; k < 3; ++k) {
            eases[k]->apply(t);
            // Compares bits, not values, so even a zero of the other sign counts as different.
            // Every mismatch is counted, but just the first five are printed.
            for (float got : {Ease::curve(kinds[k], t, rate), probe->got})
                if (std::bit_cast<std::uint32_t>(got) != std::bit_cast<std::uint32_t>(want[k]) && ++differ <= 5)
                    ADD_FAILURE() << "kind " << k << " t=" << std::hexfloat << t << ": " << got << " not " << want[k];
        }
    }
    EXPECT_EQ(differ, 0);
    AutoreleasePool::drain();
}

class EasedActions : public EngineTest {};

TEST_F(EasedActions, EaseDrivesTheInnerActionAtTheEasedProgress) {
    Node* n = Node::create();
    stage()->addChild(n);
    n->runAction(easeIn(MoveTo::create(1.0, {100, 0}), 2));
    frames(31);
    // Halfway in time the ease gives 0.5 squared, a quarter of the 100.
    EXPECT_NEAR(n->x(), 25.0f, 1e-4);
    frames(30);
    EXPECT_FLOAT_EQ(n->x(), 100.0f);
}

TEST_F(EasedActions, BezierFollowsTheCubicAndItsReverseRetracesIt) {
    const Vec2 c1{0, 100}, c2{100, 100}, e{100, 0};
    Node* n = Node::create();
    stage()->addChild(n);
    n->setPosition(10, 20);
    auto* arc = BezierBy::create(1.0, c1, c2, e);
    auto* back = static_cast<BezierBy*>(arc->reverse());
    // The reverse starts at the old end, so its points are taken relative to e and the two control
    // points change places: (0, 100), (-100, 100) and the end (-100, 0).
    EXPECT_EQ(back->c1(), c2 - e);
    EXPECT_EQ(back->c2(), c1 - e);
    EXPECT_EQ(back->end(), -e);
    n->runAction(Sequence::create({arc, back}));
    struct Probe { long frame; float t; };
    const Probe probes[] = {{15, 0.25f}, {30, 0.5f}, {45, 0.75f}};
    long done = 0;
    for (const auto& p : probes) {
        // After p.frame + 1 frames p.frame steps of time have passed. The loop runs 16, 15 and 15
        // frames.
        frames(p.frame + 1 - done);
        done = p.frame + 1;
        const float t = p.t, u = 1 - t;
        const float x = 3 * t * u * u * c1.x + 3 * t * t * u * c2.x + t * t * t * e.x;
        const float y = 3 * t * u * u * c1.y + 3 * t * t * u * c2.y + t * t * t * e.y;
        EXPECT_NEAR(n->x(), 10 + x, 1e-3);
        EXPECT_NEAR(n->y(), 20 + y, 1e-3);
    }
    // Going back: at a quarter of the reverse the node is where the forward path was at 3/4.
    frames(60 + 15 - (done - 1));
    // 45 steps had passed, and 30 more make 75: the forward path took 60 and the reverse has done
    // 15, a quarter of its way.
    const float t = 0.75f, u = 0.25f;
    EXPECT_NEAR(n->x(), 10 + 3 * t * u * u * c1.x + 3 * t * t * u * c2.x + t * t * t * e.x, 1e-3);
    EXPECT_NEAR(n->y(), 20 + 3 * t * u * u * c1.y + 3 * t * t * u * c2.y + t * t * t * e.y, 1e-3);
    // This goes to step 135, past the 120 of both arcs, so the node rests where it began.
    frames(60);
    EXPECT_NEAR(n->x(), 10, 1e-3);
    EXPECT_NEAR(n->y(), 20, 1e-3);
}

TEST_F(EasedActions, SwayByReverseReturnsToTheStart) {
    Node* n = Node::create();
    stage()->addChild(n);
    n->setPosition(100, 100);
    auto* sway = MoveBy::create(0.5, {20, -10});
    n->runAction(Repeat::create(Sequence::create({sway, sway->reverse()}), 3));
    // A round is 30 steps out and 30 back, three rounds are 180, and the one extra frame is the
    // first step of zero time.
    frames(1 + 180);
    EXPECT_FLOAT_EQ(n->x(), 100.0f);
    EXPECT_FLOAT_EQ(n->y(), 100.0f);
    EXPECT_EQ(n->runningActionCount(), 0);
}
