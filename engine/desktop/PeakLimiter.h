#pragma once
// The last stage of the desktop's mix: music and effects come through here summed in float, on
// their way to the device.  A fixed headroom leaves the usual sums as they are, only quieter; when
// several loud sounds still add up past the ceiling, the gain drops at once to hold the peak under
// it and comes back over a fraction of a second.  No sample leaves at full scale.
#include <cstddef>

namespace ae::desktop {

class PeakLimiter {
public:
    // Every sum is scaled by this before the limiter looks at it.
    static constexpr float kHeadroom = 0.5f;
    // The loudest sample that leaves, of full scale 1.
    static constexpr float kCeiling = 0.9f;
    // Time for the gain to win back about two thirds of what it gave up.
    static constexpr float kReleaseSeconds = 0.15f;

    PeakLimiter(int sampleRate, int channels);

    // Interleaved samples of `channels` each, in place; a partial last frame is treated as a frame.
    void process(float* samples, std::size_t count);
    // The limiter's own gain now (1 when it holds nothing back).
    float gain() const { return gain_; }

private:
    std::size_t channels_;
    float release_;
    float gain_ = 1.0f;
};

} // namespace ae::desktop
