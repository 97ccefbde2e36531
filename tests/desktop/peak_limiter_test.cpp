// The limiter at the end of the desktop's mix, on signals made here.
#include "engine/desktop/PeakLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ae::test {
namespace {

using desktop::PeakLimiter;

constexpr int kRate = 44100;

// A stereo sine of `amplitude` for `seconds`, the right channel at half the left.
std::vector<float> sine(float amplitude, double seconds) {
    std::vector<float> s;
    for (int i = 0; i < static_cast<int>(seconds * kRate); ++i) {
        const float v = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * i / kRate));
        s.push_back(v);
        s.push_back(v / 2);
    }
    return s;
}

float peakOf(const std::vector<float>& s, std::size_t from = 0) {
    float p = 0;
    for (std::size_t i = from; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(PeakLimiterTest, QuietSumsOnlyLoseTheHeadroomAndLoudOnesStayUnderTheCeiling) {
    struct Case {
        const char* what;
        float amplitude;
        bool held; // whether the limiter must give way
    };
    const Case cases[] = {
        {"silence", 0.0f, false},
        {"one sound", 0.7f, false},
        {"just under the ceiling", 1.79f, false},
        {"two loud sounds", 1.4f * 2, true},
        {"a dozen sounds at once", 0.7f * 12 + 0.63f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PeakLimiter limiter(kRate, 2);
        const std::vector<float> in = sine(c.amplitude, 0.2);
        std::vector<float> out = in;
        limiter.process(out.data(), out.size());
        EXPECT_LE(peakOf(out), PeakLimiter::kCeiling);
        if (!c.held) {
            for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[i], in[i] * PeakLimiter::kHeadroom) << i;
        } else {
            // Held to the ceiling, not below it, and both channels alike.
            EXPECT_NEAR(peakOf(out), PeakLimiter::kCeiling, 0.01f);
            for (std::size_t i = 0; i < in.size(); i += 2) ASSERT_FLOAT_EQ(out[i + 1], out[i] / 2) << i;
        }
    }
}

TEST(PeakLimiterTest, TheGainComesBackAfterALoudBurst) {
    PeakLimiter limiter(kRate, 2);
    std::vector<float> burst = sine(8.0f, 0.1);
    limiter.process(burst.data(), burst.size());
    EXPECT_LT(limiter.gain(), 0.25f);
    // Half a second later a quiet sound plays as it would have without the burst.
    std::vector<float> after = sine(0.5f, 1.0);
    const std::vector<float> in = after;
    limiter.process(after.data(), after.size());
    const std::size_t halfSecond = kRate;
    EXPECT_NEAR(peakOf(after, halfSecond), 0.5f * PeakLimiter::kHeadroom, 1e-3f);
    EXPECT_GT(limiter.gain(), 0.999f);
    // The gain rises smoothly: no sample of the quiet sound is louder than it would be untouched.
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_LE(std::fabs(after[i]), std::fabs(in[i]) * PeakLimiter::kHeadroom + 1e-6f);
}

} // namespace
} // namespace ae::test
