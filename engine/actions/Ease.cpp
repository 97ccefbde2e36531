#include "engine/actions/Ease.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ae {
namespace {

// Four parabolas that meet at height 1, with lows of 0.75, 0.9375 and 0.984375 between the joins.
// At t = 0.5 the second gives 0.765625.
float bounceOut(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The rate-2 easings' powers cost a library call a step.  Square and square root give the same
// float as std::pow wherever the exact value lies clear of halfway between two floats: the
// library's own result is off the exact value by less than 2^-33 of it before it rounds.  Near
// halfway, and outside the range checked (every float from 2^-60 to 2), the library answers.
constexpr float kFastFrom = 0x1p-60f, kFastTo = 2.0f;

// The float nearest v, when v is clear of halfway between two floats.  Of a double's 53 bits a
// float keeps 24: the 29 it drops tell how far v is from halfway, in units of v's last bit, of
// which 2^23 are at least 2^-30 of v.
bool clearOfHalfway(double v, float& out) {
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 28, kMargin = std::uint64_t{1} << 23;
    const std::uint64_t dropped = std::bit_cast<std::uint64_t>(v) & (2 * kHalf - 1);
    if ((dropped > kHalf ? dropped - kHalf : kHalf - dropped) <= kMargin) return false;
    out = static_cast<float>(v);
    return true;
}

float power(float t, float p) {
    if (t >= kFastFrom && t <= kFastTo) {
        float r;
        if (p == 2.0f && clearOfHalfway(static_cast<double>(t) * t, r)) return r;
        if (p == 0.5f && clearOfHalfway(std::sqrt(static_cast<double>(t)), r)) return r;
    }
    return std::pow(t, p);
}

constexpr float kOvershoot = 1.70158f;
constexpr float kPi = std::numbers::pi_v<float>;

} // namespace

float Ease::curve(Kind k, float t, float p) {
    switch (k) {
    case Kind::In: return power(t, p);
    case Kind::Out: return power(t, 1.0f / p);
    case Kind::InOut: {
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * power(t, p);
        return 1.0f - 0.5f * power(2.0f - t, p);
    }
    case Kind::BounceIn: return 1.0f - bounceOut(1.0f - t);
    case Kind::BounceOut: return bounceOut(t);
    case Kind::BackIn: return t * t * ((kOvershoot + 1.0f) * t - kOvershoot);
    case Kind::BackOut: {
        t -= 1.0f;
        return t * t * ((kOvershoot + 1.0f) * t + kOvershoot) + 1.0f;
    }
    case Kind::ElasticIn: {
        if (t == 0.0f || t == 1.0f) return t;
        const float s = p / 4.0f;
        t -= 1.0f;
        return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kPi * 2.0f / p);
    }
    case Kind::ElasticOut: {
        if (t == 0.0f || t == 1.0f) return t;
        const float s = p / 4.0f;
        return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kPi * 2.0f / p) + 1.0f;
    }
    case Kind::ExponentialIn: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
    case Kind::ExponentialOut: return t == 1.0f ? 1.0f : -std::pow(2.0f, -10.0f * t) + 1.0f;
    case Kind::SineIn: return -std::cos(t * kPi / 2.0f) + 1.0f;
    case Kind::SineOut: return std::sin(t * kPi / 2.0f);
    }
    return t;
}

Ease::Ease(Kind k, Action* inner, float param) : IntervalAction(inner->duration()), kind_(k), inner_(inner), param_(param) {
    inner_->retain();
}

Ease* Ease::create(Kind kind, Action* inner, float param) {
    if (!inner) return nullptr;
    // Zero stands for the default, and must be replaced because Out and the elastic curves divide
    // by the parameter.
    if (param == 0) {
        if (kind == Kind::In || kind == Kind::Out || kind == Kind::InOut) param = 2.0f;
        if (kind == Kind::ElasticIn || kind == Kind::ElasticOut) param = 0.3f;
    }
    return autoreleased(new Ease(kind, inner, param));
}

Ease::~Ease() { inner_->release(); }

void Ease::start(Node* target) {
    IntervalAction::start(target);
    // The inner action reads its start values here, which its apply() relies on.
    inner_->start(target);
}

void Ease::apply(float t) {
    // The usual ease without the curve's dispatch.
    inner_->apply(kind_ == Kind::In ? power(t, param_) : curve(kind_, t, param_));
}

Action* Ease::reverse() const {
    Kind r = kind_;
    switch (kind_) {
    case Kind::In: r = Kind::Out; break;
    case Kind::Out: r = Kind::In; break;
    case Kind::BounceIn: r = Kind::BounceOut; break;
    case Kind::BounceOut: r = Kind::BounceIn; break;
    case Kind::BackIn: r = Kind::BackOut; break;
    case Kind::BackOut: r = Kind::BackIn; break;
    case Kind::ElasticIn: r = Kind::ElasticOut; break;
    case Kind::ElasticOut: r = Kind::ElasticIn; break;
    case Kind::ExponentialIn: r = Kind::ExponentialOut; break;
    case Kind::ExponentialOut: r = Kind::ExponentialIn; break;
    case Kind::SineIn: r = Kind::SineOut; break;
    case Kind::SineOut: r = Kind::SineIn; break;
    // InOut is symmetric, curve(1 - t) = 1 - curve(t), so it serves as its own reverse.
    case Kind::InOut: break;
    }
    return create(r, inner_->reverse(), param_);
}

Action* Ease::clone() const { return create(kind_, inner_->clone(), param_); }

} // namespace ae
