#pragma once
// The one seedable source behind every random draw the game makes (PCG32), and a second source for
// engine-side effects that the game never sees.
#include <cstdint>

namespace ae {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) { seed_(seed); }
    void seed(std::uint64_t s) { seed_(s); }
    std::uint32_t next();
    std::uint64_t draws() const { return draws_; }

    static Random& game();
    static Random& engine();

private:
    void seed_(std::uint64_t s);
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
    std::uint64_t draws_ = 0;
};

// The game's random numbers: a draw from the seedable game source.  Always call it qualified,
// ae::arc4random(): the C library has a function of that name that no seed reaches.
std::uint32_t arc4random();

} // namespace ae
