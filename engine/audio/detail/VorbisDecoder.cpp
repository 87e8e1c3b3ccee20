// Ogg Vorbis decoding. The Ogg pages are checked first (whole, checksummed, ending the stream) so that
// stb_vorbis only ever sees intact data and a cut-off file is refused rather than played short.
#include "engine/audio/detail/VorbisDecoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace qe {

namespace {

constexpr size_t kPageHeaderBytes = 27;
constexpr unsigned char kEndOfStreamFlag = 0x04;

// The Ogg checksum: CRC-32 with polynomial 0x04C11DB7, MSB first, no reflection, zero start.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

uint32_t PageCrc(const unsigned char* page, size_t length) {
    const auto& table = CrcTable();
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        unsigned char byte = (i >= 22 && i < 26) ? 0 : page[i];  // the checksum field counts as zero
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFFu];
    }
    return crc;
}

}  // namespace

bool OggPagesComplete(std::string_view bytes, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t pos = 0;
    size_t pages = 0;
    bool endsStream = false;
    while (pos < size) {
        size_t left = size - pos;
        const unsigned char* page = data + pos;
        if (std::memcmp(page, "OggS", std::min<size_t>(left, 4)) != 0) {
            error = "has data that is not an Ogg page at byte " + std::to_string(pos);
            return false;
        }
        if (left < kPageHeaderBytes) {
            error = "is truncated inside an Ogg page header";
            return false;
        }
        if (page[4] != 0) {
            error = "uses Ogg version " + std::to_string(page[4]);
            return false;
        }
        size_t segments = page[26];
        if (left < kPageHeaderBytes + segments) {
            error = "is truncated inside an Ogg page header";
            return false;
        }
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += page[kPageHeaderBytes + i];
        size_t pageBytes = kPageHeaderBytes + segments + body;
        if (left < pageBytes) {
            error = "is truncated inside Ogg page " + std::to_string(pages);
            return false;
        }
        uint32_t stored = static_cast<uint32_t>(page[22]) | (static_cast<uint32_t>(page[23]) << 8) |
                          (static_cast<uint32_t>(page[24]) << 16) | (static_cast<uint32_t>(page[25]) << 24);
        if (PageCrc(page, pageBytes) != stored) {
            error = "has a damaged Ogg page " + std::to_string(pages) + " (checksum mismatch)";
            return false;
        }
        endsStream = (page[5] & kEndOfStreamFlag) != 0;
        pos += pageBytes;
        ++pages;
    }
    if (pages == 0) {
        error = "is empty";
        return false;
    }
    if (!endsStream) {
        error = "is truncated: its last Ogg page does not end the stream";
        return false;
    }
    return true;
}

bool DecodeVorbis(std::string_view bytes, PcmBuffer& out, std::string& error) {
    if (bytes.size() > audio_limits::kMaxFileBytes) {
        error = "is larger than " + std::to_string(audio_limits::kMaxFileBytes) + " bytes";
        return false;
    }
    if (!OggPagesComplete(bytes, error)) return false;
    int stbError = 0;
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &stbError, nullptr);
    if (!v) {
        error = "is not a Vorbis stream (decoder error " + std::to_string(stbError) + ")";
        return false;
    }
    struct Closer {
        stb_vorbis* v;
        ~Closer() { stb_vorbis_close(v); }
    } closer{v};

    stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.channels > audio_limits::kMaxChannels) {
        error = "has " + std::to_string(info.channels) + " channels (mono or stereo only)";
        return false;
    }
    if (info.sample_rate < static_cast<unsigned>(audio_limits::kMinFrequency) ||
        info.sample_rate > static_cast<unsigned>(audio_limits::kMaxFrequency)) {
        error = "has a sample rate of " + std::to_string(info.sample_rate) + " Hz";
        return false;
    }
    const int channels = info.channels;
    // The declared length only sizes the first allocation; the decoded count is what counts.
    int64_t declared = std::min<int64_t>(stb_vorbis_stream_length_in_samples(v), audio_limits::kMaxFrames);
    std::vector<float> samples;
    samples.reserve(static_cast<size_t>(declared) * channels);
    constexpr int kChunkFrames = 4096;
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * channels);
    int64_t frames = 0;
    for (;;) {
        int got = stb_vorbis_get_samples_float_interleaved(v, channels, chunk.data(),
                                                           static_cast<int>(chunk.size()));
        if (got <= 0) break;
        frames += got;
        if (frames > audio_limits::kMaxFrames) {
            error = "holds more than the " + std::to_string(audio_limits::kMaxFrames) +
                    " sample frames a clip may have";
            return false;
        }
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(got) * channels);
    }
    if (frames == 0) {
        error = "holds no samples";
        return false;
    }
    for (float& s : samples)
        if (!std::isfinite(s)) s = 0.0f;
    out.channels = channels;
    out.frequency = static_cast<int>(info.sample_rate);
    out.frames = frames;
    out.samples = std::move(samples);
    return true;
}

}  // namespace qe
