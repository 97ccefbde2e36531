/*
 * Steps the shared director frame by frame without a display, stopping early once it has ended.
 */
#include "engine/headless/Headless.h"

namespace ae {

void Headless::frames(long n) {
    auto& d = Director::instance();
    for (long i = 0; i < n && !d.hasEnded(); ++i) d.stepFrame();
}

void Headless::seconds(double s) { frames(framesFor(s)); }

bool Headless::until(const std::function<bool()>& done, long limit) {
    auto& d = Director::instance();
    for (long i = 0; i < limit && !d.hasEnded(); ++i) {
        if (done()) return true;
        d.stepFrame();
    }
    // Checked once more, so a condition met by the last frame still counts.
    return done();
}

} // namespace ae
