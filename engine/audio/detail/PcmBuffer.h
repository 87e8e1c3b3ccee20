// Decoded audio as the decoders hand it over, and the limits every decoder enforces on packaged files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qe {

// Interleaved samples; `frames` sample frames of `channels` samples each. A decoder fills one of the
// two lists: 16-bit for lossy and 16-bit sources (a Vorbis stream's own noise lies far below the
// 16-bit step, and half the memory of floats is what lets every sound of a lesson stay decoded), float
// for sources finer than that.
struct PcmBuffer {
    int channels = 0;
    int frequency = 0;
    int64_t frames = 0;
    std::vector<float> samples;      // in [-1, 1]
    std::vector<int16_t> samples16;  // a step of 1/32768
};

namespace audio_limits {
// A clip is a spoken line, an effect or a short song: anything beyond these is a broken or hostile file.
constexpr size_t kMaxFileBytes = 32u * 1024u * 1024u;
constexpr int kMinFrequency = 8000;
constexpr int kMaxFrequency = 192000;
constexpr int kMaxChannels = 2;
// Two minutes at 48 kHz. The longest packaged clip is the 41-second menu music; a cap of twice that
// and more keeps room for longer music while a decoded clip stays under 25 MB of stereo 16-bit
// samples and a forged stream of tiny packets costs a fraction of a second to decode before it is
// refused.
constexpr int64_t kMaxFrames = 120 * 48000;
}  // namespace audio_limits

}  // namespace qe
