/*
 * Declares the timed actions that change a node's position, scale, rotation, opacity or colour,
 * and the plain wait. An action is made through create, given its node by start, then stepped by
 * apply with the progress t. clone and reverse build new actions from the stored fields and leave
 * this one as it is. The reverse of a "-to" action depends on the starting value held in the
 * action, so it is meaningful after start, while a "-by" action can be reversed at once.
 */
#pragma once
// Interval actions on a node's properties.  "-to" actions set start + (end - start)·t; "-by"
// actions set start + change·t, except the relative moves (move-by, Bézier-by), which add their
// change since their previous step, so that two of them on one node add up.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

#include <cstdint>
#include <vector>

namespace ae {

// Only takes up time: apply ignores the progress, and the reverse is a wait of the same length.
class Delay : public IntervalOf<Delay> {
public:
    static Delay* create(double d);
    void apply(float) override {}
    Action* reverse() const override { return create(duration_); }
    Action* clone() const override { return create(duration_); }

private:
    using IntervalOf::IntervalOf;
};

// Each step sets the whole position, so it overrides other moves on the node instead of adding to
// them. From (0, 0) to (100, 0), t = 0.25 gives (25, 0).
class MoveTo : public IntervalOf<MoveTo> {
public:
    static MoveTo* create(double d, Vec2 to);
    void start(Node* target) override;
    void apply(float t) override;
    Action* reverse() const override; // moves back to where it started (same time)
    // Passes on the destination but not start_, which belongs to this action's own run.
    Action* clone() const override { return create(duration_, end_); }

private:
    MoveTo(double d, Vec2 to) : IntervalOf(d), end_(to) {}
    Vec2 start_, end_;
};

class MoveBy : public IntervalOf<MoveBy> {
public:
    static MoveBy* create(double d, Vec2 delta);
    void start(Node* target) override;
    void apply(float t) override;
    Action* reverse() const override { return create(duration_, -delta_); }
    Action* clone() const override { return create(duration_, delta_); }

private:
    MoveBy(double d, Vec2 delta) : IntervalOf(d), delta_(delta) {}
    // applied_ is the part of the change already given to the node. With delta_ (100, 0), a step
    // from t = 0.25 to 0.5 adds 50 - 25 = 25, wherever other moves have put the node meanwhile.
    Vec2 delta_, applied_;
};

// Relative cubic Bézier from P through P+c1 and P+c2 to P+end.
class BezierBy : public IntervalOf<BezierBy> {
public:
    static BezierBy* create(double d, Vec2 c1, Vec2 c2, Vec2 end);
    void start(Node* target) override;
    void apply(float t) override;
    // The way back begins at P+end, so the points are measured from there and the control points
    // swap places: c1 (0, 10), c2 (20, 10), end (20, 0) reverse to (0, 10), (-20, 10), (-20, 0).
    Action* reverse() const override; // control points c2 - end and c1 - end, end -end
    Action* clone() const override { return create(duration_, c1_, c2_, end_); }
    Vec2 c1() const { return c1_; }
    Vec2 c2() const { return c2_; }
    Vec2 end() const { return end_; }

private:
    BezierBy(double d, Vec2 c1, Vec2 c2, Vec2 e) : IntervalOf(d), c1_(c1), c2_(c2), end_(e) {}
    Vec2 c1_, c2_, end_, applied_;
};

class ScaleTo : public IntervalOf<ScaleTo> {
public:
    static ScaleTo* create(double d, float s) { return create(d, s, s); }
    static ScaleTo* create(double d, float sx, float sy);
    void start(Node* target) override;
    void apply(float t) override;
    // Aims at the stored starting scale, which is 1, 1 in an action that has not been started.
    Action* reverse() const override { return create(duration_, startX_, startY_); }
    Action* clone() const override { return create(duration_, endX_, endY_); }

private:
    ScaleTo(double d, float sx, float sy) : IntervalOf(d), endX_(sx), endY_(sy) {}
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

class ScaleBy : public IntervalOf<ScaleBy> {
public:
    static ScaleBy* create(double d, float s) { return create(d, s, s); }
    static ScaleBy* create(double d, float sx, float sy);
    void start(Node* target) override;
    void apply(float t) override;
    // The scale change is a factor, so it is undone by its inverse: 2 reverses to 0.5. A factor of
    // 0 has no finite inverse.
    Action* reverse() const override { return create(duration_, 1.0f / byX_, 1.0f / byY_); }
    Action* clone() const override { return create(duration_, byX_, byY_); }

private:
    ScaleBy(double d, float sx, float sy) : IntervalOf(d), byX_(sx), byY_(sy) {}
    float startX_ = 1, startY_ = 1, byX_, byY_;
};

// Goes the shorter way round; a difference of exactly 180 degrees turns clockwise.
class RotateTo : public IntervalOf<RotateTo> {
public:
    static RotateTo* create(double d, float angle);
    void start(Node* target) override;
    void apply(float t) override;
    // Also goes the shorter way, so after a turn of exactly 180 degrees it carries on clockwise
    // and does not retrace the path.
    Action* reverse() const override { return create(duration_, start_); }
    Action* clone() const override { return create(duration_, end_); }

private:
    RotateTo(double d, float a) : IntervalOf(d), end_(a) {}
    // diff_ is the signed turn, kept apart from end_ because the plain difference may be the long
    // way: from 350 to 10 that is -340, while the shorter turn is +20.
    float start_ = 0, end_, diff_ = 0;
};

// Unlike RotateTo, keeps the sign and full size of the angle, so 720 makes two whole turns.
class RotateBy : public IntervalOf<RotateBy> {
public:
    static RotateBy* create(double d, float angle);
    void start(Node* target) override;
    void apply(float t) override;
    Action* reverse() const override { return create(duration_, -angle_); }
    Action* clone() const override { return create(duration_, angle_); }

private:
    RotateBy(double d, float a) : IntervalOf(d), angle_(a) {}
    float start_ = 0, angle_;
};

class FadeTo : public IntervalOf<FadeTo> {
public:
    static FadeTo* create(double d, std::uint8_t opacity);
    void start(Node* target) override;
    void apply(float t) override;
    Action* reverse() const override { return create(duration_, from_); }
    Action* clone() const override { return create(duration_, to_); }

protected:
    FadeTo(double d, std::uint8_t o) : IntervalOf(d), to_(o) {}
    // from_ begins at 255, so the reverse of a fade that was never started leads to full opacity.
    std::uint8_t from_ = 255, to_;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(double d);
    Action* reverse() const override;
    // Overridden so that the copy stays a FadeIn, with its own reverse; the inherited clone would
    // make a plain FadeTo.
    Action* clone() const override { return create(duration_); }

private:
    explicit FadeIn(double d) : FadeTo(d, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(double d);
    // Leads to full opacity and not back to from_: a node that faded out from 128 ends at 255.
    Action* reverse() const override { return FadeIn::create(duration_); }
    Action* clone() const override { return create(duration_); }

private:
    explicit FadeOut(double d) : FadeTo(d, 0) {}
};

class TintTo : public IntervalOf<TintTo> {
public:
    static TintTo* create(double d, Color3B to);
    void start(Node* target) override;
    void apply(float t) override;
    // The constructor sets only to_, so before start this would aim at Color3B's default value.
    Action* reverse() const override { return create(duration_, from_); }
    Action* clone() const override { return create(duration_, to_); }

private:
    TintTo(double d, Color3B c) : IntervalOf(d), to_(c) {}
    Color3B from_, to_;
};

} // namespace ae
