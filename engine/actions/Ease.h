/*
 * Declares an action that changes the pacing of another action but not its length. It is built
 * with create() or through the helper functions at the end, which fix the kind and pass on a rate
 * or period. The result is autoreleased, so something must retain it before the pool drains.
 */
#pragma once
// Easing wrappers: the inner action is driven at the eased progress.
#include "engine/actions/Action.h"

namespace ae {

class Ease : public IntervalAction {
public:
    enum class Kind {
        In,          // t^rate
        Out,         // t^(1/rate)
        InOut,       // rate 2: 2t^2 below 1/2, 1 - 2(1-t)^2 above
        BounceIn,
        BounceOut,
        BackIn,      // overshoot 1.70158
        BackOut,
        ElasticIn,   // period as given (0.3 by default)
        ElasticOut,
        ExponentialIn,
        ExponentialOut,
        SineIn,
        SineOut,
    };
    // Returns null for a null inner action. A param of 0 selects rate 2 for In, Out and InOut and
    // period 0.3 for the elastic kinds; the other kinds do not read it.
    static Ease* create(Kind kind, Action* inner, float param = 0);
    ~Ease() override;
    void start(Node* target) override;
    // The inner action may receive values outside 0..1: BackOut passes 1 before it settles there.
    void apply(float t) override;
    Action* reverse() const override;
    Action* clone() const override;
    Action* inner() const { return inner_; }
    Kind kind() const { return kind_; }

    // The easing curve alone.
    static float curve(Kind kind, float t, float param);

private:
    Ease(Kind k, Action* inner, float param);
    Kind kind_;
    Action* inner_;
    float param_;
};

// A rate of 0 turns into 2 in create(), so easeIn(a, 0) follows t^2.
inline Ease* easeIn(Action* a, float rate) { return Ease::create(Ease::Kind::In, a, rate); }
inline Ease* easeOut(Action* a, float rate) { return Ease::create(Ease::Kind::Out, a, rate); }
inline Ease* easeInOut(Action* a, float rate) { return Ease::create(Ease::Kind::InOut, a, rate); }
inline Ease* easeBounceIn(Action* a) { return Ease::create(Ease::Kind::BounceIn, a); }
inline Ease* easeBounceOut(Action* a) { return Ease::create(Ease::Kind::BounceOut, a); }
inline Ease* easeBackIn(Action* a) { return Ease::create(Ease::Kind::BackIn, a); }
inline Ease* easeBackOut(Action* a) { return Ease::create(Ease::Kind::BackOut, a); }
inline Ease* easeElasticIn(Action* a, float period = 0.3f) { return Ease::create(Ease::Kind::ElasticIn, a, period); }
inline Ease* easeElasticOut(Action* a, float period = 0.3f) { return Ease::create(Ease::Kind::ElasticOut, a, period); }
inline Ease* easeExponentialIn(Action* a) { return Ease::create(Ease::Kind::ExponentialIn, a); }
inline Ease* easeExponentialOut(Action* a) { return Ease::create(Ease::Kind::ExponentialOut, a); }
inline Ease* easeSineIn(Action* a) { return Ease::create(Ease::Kind::SineIn, a); }
inline Ease* easeSineOut(Action* a) { return Ease::create(Ease::Kind::SineOut, a); }

} // namespace ae
