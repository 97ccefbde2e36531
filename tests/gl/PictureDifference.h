#pragma once
// How far apart two pictures lie, against a small tolerance: a few pixels may differ by more than
// a little, none by much on average.  The goldens are held to it, and so is the phone test's
// picture against the desktop program's.
#include "engine/render/Image.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ae::test {

struct GoldenTolerance {
    int channel = 24;            // a pixel differs when a channel is off by more than this
    double differing = 0.002;    // share of pixels that may differ
    double meanChannel = 1.0;    // mean absolute channel difference over the picture
};

// Empty when `actual` matches `expected` within the tolerance, else what differs.
inline std::string pictureDifference(const Image& actual, const Image& expected, GoldenTolerance tol = {}) {
    if (expected.width != actual.width || expected.height != actual.height)
        return "expected " + std::to_string(expected.width) + "x" + std::to_string(expected.height) + ", picture " +
               std::to_string(actual.width) + "x" + std::to_string(actual.height);
    long differing = 0;
    double total = 0;
    int worst = 0;
    for (std::size_t i = 0; i < actual.rgba.size(); i += 4) {
        int m = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = std::abs(actual.rgba[i + c] - expected.rgba[i + c]);
            total += d;
            m = std::max(m, d);
        }
        worst = std::max(worst, m);
        if (m > tol.channel) ++differing;
    }
    const double pixels = static_cast<double>(actual.width) * actual.height;
    const double mean = total / (pixels * 3);
    if (static_cast<double>(differing) <= tol.differing * pixels && mean <= tol.meanChannel) return {};
    return std::to_string(differing) + " pixels differ (worst by " + std::to_string(worst) + "), mean difference " +
           std::to_string(mean);
}

} // namespace ae::test
