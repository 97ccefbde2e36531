#pragma once
// Golden pictures: an output compared with a PNG under tests/desktop/golden with a small
// tolerance (a few pixels may differ by more than a little, none by much on average).  On a
// mismatch, or with no golden yet, the actual picture is written to desktop-actual/ in the build
// tree; AEROSTAT_UPDATE_GOLDENS=1 (e.g. AEROSTAT_UPDATE_GOLDENS=1 build/default/tests/desktop_tests)
// writes it over the golden instead, to be looked at before it is committed.
#include "engine/base/Geometry.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ae::test {

struct GoldenTolerance {
    int channel = 24;            // a pixel differs when a channel is off by more than this
    double differing = 0.002;    // share of pixels that may differ
    double meanChannel = 1.0;    // mean absolute channel difference over the picture
};

inline ::testing::AssertionResult matchesGolden(SDL_Surface* actual, const std::string& name,
                                                GoldenTolerance tol = {}) {
    const std::string golden = std::string(AEROSTAT_GOLDEN_DIR) + "/" + name + ".png";
    const std::string outDir = AEROSTAT_ACTUAL_DIR;
    std::filesystem::create_directories(outDir);
    const std::string actualPath = outDir + "/" + name + ".png";
    SDL_Surface* a = SDL_ConvertSurfaceFormat(actual, SDL_PIXELFORMAT_RGB24, 0);
    auto saveActual = [&] { IMG_SavePNG(a, actualPath.c_str()); };
    struct Free {
        SDL_Surface* s;
        ~Free() { SDL_FreeSurface(s); }
    } freeA{a};

    if (const char* up = std::getenv("AEROSTAT_UPDATE_GOLDENS"); up && std::string(up) == "1") {
        std::filesystem::create_directories(AEROSTAT_GOLDEN_DIR);
        IMG_SavePNG(a, golden.c_str());
        return ::testing::AssertionSuccess() << "golden written";
    }
    SDL_Surface* loaded = IMG_Load(golden.c_str());
    if (!loaded) {
        saveActual();
        return ::testing::AssertionFailure() << "no golden " << golden << "; the picture is in " << actualPath;
    }
    SDL_Surface* g = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    Free freeG{g};
    if (g->w != a->w || g->h != a->h) {
        saveActual();
        return ::testing::AssertionFailure() << name << ": golden is " << g->w << "x" << g->h << ", picture "
                                             << a->w << "x" << a->h << " (in " << actualPath << ")";
    }
    long differing = 0;
    double total = 0;
    int worst = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const auto* pg = static_cast<const Uint8*>(g->pixels) + y * g->pitch;
        for (int x = 0; x < a->w * 3; x += 3) {
            int m = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(pa[x + c] - pg[x + c]);
                total += d;
                m = std::max(m, d);
            }
            worst = std::max(worst, m);
            if (m > tol.channel) ++differing;
        }
    }
    const double pixels = static_cast<double>(a->w) * a->h;
    const double mean = total / (pixels * 3);
    if (static_cast<double>(differing) > tol.differing * pixels || mean > tol.meanChannel) {
        saveActual();
        return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ (worst by " << worst
                                             << "), mean difference " << mean << "; the picture is in "
                                             << actualPath << " (AEROSTAT_UPDATE_GOLDENS=1 takes it as the golden)";
    }
    return ::testing::AssertionSuccess();
}

} // namespace ae::test

namespace ae::test {

// A copy of `picture` that keeps only the given design rectangles (the rest black), so a golden
// can pin some parts of a picture and not what moves around them.
inline SDL_Surface* keepOnly(SDL_Surface* picture, const std::vector<Rect>& keep) {
    SDL_Surface* src = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB24, 0);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(out, nullptr, 0);
    const float sx = static_cast<float>(src->w) / 480.0f, sy = static_cast<float>(src->h) / 320.0f;
    for (const Rect& r : keep) {
        SDL_Rect px{static_cast<int>(r.minX() * sx), static_cast<int>((320.0f - r.maxY()) * sy),
                    static_cast<int>(r.size.width * sx), static_cast<int>(r.size.height * sy)};
        SDL_Rect copy = px;
        SDL_BlitSurface(src, &px, out, &copy);
    }
    SDL_FreeSurface(src);
    return out;
}

} // namespace ae::test
