#include "engine/desktop/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace ae::desktop {

PeakLimiter::PeakLimiter(int sampleRate, int channels)
    : channels_(static_cast<std::size_t>(std::max(channels, 1))),
      release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(sampleRate, 1))))) {}

void PeakLimiter::process(float* samples, std::size_t count) {
    for (std::size_t at = 0; at < count; at += channels_) {
        const std::size_t end = std::min(count, at + channels_);
        float peak = 0.0f;
        for (std::size_t i = at; i < end; ++i) {
            samples[i] *= kHeadroom;
            peak = std::max(peak, std::fabs(samples[i]));
        }
        // The gain comes back first, then gives way at once where the frame would pass the ceiling,
        // the whole frame alike so that the channels keep their balance.
        gain_ += (1.0f - gain_) * release_;
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        // The clamp only catches the last bit of rounding of kCeiling / peak.
        for (std::size_t i = at; i < end; ++i) samples[i] = std::clamp(samples[i] * gain_, -kCeiling, kCeiling);
    }
}

} // namespace ae::desktop
