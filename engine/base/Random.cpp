/*
 * A 64-bit linear step whose old state is scrambled into 32 bits of output, with separate
 * instances for game and engine.
 */
#include "engine/base/Random.h"

namespace ae {

void Random::seed_(std::uint64_t s) {
    state_ = 0;
    // The increment must be odd for the full period: seed 3 gives 7.
    inc_ = (s << 1u) | 1u;
    draws_ = 0;
    next();
    state_ += 0x853c49e6748fea9bULL + s;
    next();
    // The two warm-up steps do not count as draws.
    draws_ = 0;
}

std::uint32_t Random::next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    ++draws_;
    // The mask keeps the left shift below 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

Random& Random::game() {
    static Random r(0);
    return r;
}

Random& Random::engine() {
    static Random r(0x5eed);
    return r;
}

std::uint32_t arc4random() { return Random::game().next(); }

} // namespace ae
