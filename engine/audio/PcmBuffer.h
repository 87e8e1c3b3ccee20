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
// Five minutes at 48 kHz: about 115 MB of stereo floats, the most a decoded clip may take.
constexpr int64_t kMaxFrames = 300 * 48000;
}  // namespace audio_limits

}  // namespace qe
