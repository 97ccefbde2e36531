#pragma once
// Golden pictures: an output compared with a PNG under the suite's golden folder within the
// tolerance of PictureDifference.h.  On a mismatch, or with no golden yet, the actual picture is
// written to the suite's actual folder in the build tree; AEROSTAT_UPDATE_GOLDENS=1 (e.g. AEROSTAT_UPDATE_GOLDENS=1 build/default/tests/gl_tests)
// writes it over the golden instead, to be looked at before it is committed.
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "tests/gl/PictureDifference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ae::test {

inline ::testing::AssertionResult matchesGolden(const Image& actual, const std::string& name,
                                                GoldenTolerance tol = {}) {
    const std::string golden = std::string(AEROSTAT_GOLDEN_DIR) + "/" + name + ".png";
    const std::string outDir = AEROSTAT_ACTUAL_DIR;
    std::filesystem::create_directories(outDir);
    const std::string actualPath = outDir + "/" + name + ".png";
    auto saveActual = [&] { writePng(actualPath, actual, true); };

    if (const char* up = std::getenv("AEROSTAT_UPDATE_GOLDENS"); up && std::string(up) == "1") {
        std::filesystem::create_directories(AEROSTAT_GOLDEN_DIR);
        writePng(golden, actual, true);
        return ::testing::AssertionSuccess() << "golden written";
    }
    Image g;
    if (!readPng(golden, g)) {
        saveActual();
        return ::testing::AssertionFailure() << "no golden " << golden << "; the picture is in " << actualPath;
    }
    if (const std::string difference = pictureDifference(actual, g, tol); !difference.empty()) {
        saveActual();
        return ::testing::AssertionFailure() << name << ": " << difference << "; the picture is in " << actualPath
                                             << " (AEROSTAT_UPDATE_GOLDENS=1 takes it as the golden)";
    }
    return ::testing::AssertionSuccess();
}

// A copy of `picture` that keeps only the given design rectangles (the rest black), so a golden
// can pin some parts of a picture and not what moves around them.
inline Image keepOnly(const Image& picture, const std::vector<Rect>& keep) {
    Image out(picture.width, picture.height);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    const float sx = static_cast<float>(picture.width) / 480.0f, sy = static_cast<float>(picture.height) / 320.0f;
    for (const Rect& r : keep) {
        const int x0 = std::max(0, static_cast<int>(r.minX() * sx));
        const int y0 = std::max(0, static_cast<int>((320.0f - r.maxY()) * sy));
        const int x1 = std::min(picture.width, x0 + static_cast<int>(r.size.width * sx));
        const int y1 = std::min(picture.height, y0 + static_cast<int>(r.size.height * sy));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) std::copy_n(picture.at(x, y), 4, out.at(x, y));
    }
    return out;
}

} // namespace ae::test
