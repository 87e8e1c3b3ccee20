// Decoded audio as the mixer wants it, and the limits every decoder enforces on packaged files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qe {

// Interleaved float samples in [-1, 1]; `frames` sample frames of `channels` samples each.
struct PcmBuffer {
    int channels = 0;
    int frequency = 0;
    int64_t frames = 0;
    std::vector<float> samples;
};

namespace audio_limits {
// A clip is a spoken line, an effect or a short song: anything beyond these is a broken or hostile file.
constexpr size_t kMaxFileBytes = 32u * 1024u * 1024u;
constexpr int kMinFrequency = 8000;
constexpr int kMaxFrequency = 192000;
constexpr int kMaxChannels = 2;
// Two minutes at 48 kHz. The longest packaged clip is the 41-second menu music; a cap of twice that
// and more keeps room for longer music while a decoded clip stays under 50 MB of stereo floats and a
// forged stream of tiny packets costs a fraction of a second to decode before it is refused.
constexpr int64_t kMaxFrames = 120 * 48000;
}  // namespace audio_limits

}  // namespace qe
