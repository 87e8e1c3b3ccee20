// WAV decoding. Every header field is checked against the bytes actually present, so a truncated or
// forged header fails with a reason instead of reading past the buffer.
#include "engine/audio/detail/WavDecoder.h"

#include <cmath>
#include <cstring>

namespace qe {

namespace {

// Decodes a RIFF/WAVE image held in memory into interleaved float samples. The chunk walk first
// hands the format chunk to a validator, which fills a small description of the sample layout,
// then stops at the sample data. That description sets the frame count and picks the conversion
// applied to each sample. The format chunk therefore has to come before the data chunk, and the
// output is written only after every check has passed.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Widening each byte before the shift matters: a top byte of 0x80 or more shifted by 24 as a plain
// int would not fit.
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Holds trustworthy values only once ReadFormat has returned true; a failed call can leave it
// partly filled.
struct Format {
    uint16_t code = 0;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Reads up to `size` bytes from `body`, so the caller must first have checked that the chunk lies
// wholly inside the file.
bool ReadFormat(const unsigned char* body, uint32_t size, Format& f, std::string& error) {
    if (size < 16) {
        error = "has a format chunk of " + std::to_string(size) + " bytes";
        return false;
    }
    f.code = U16(body);
    f.channels = U16(body + 2);
    uint32_t rate = U32(body + 4);
    f.blockAlign = U16(body + 12);
    f.bits = U16(body + 14);
    if (f.code == kFormatExtensible) {
        // 40 bytes are the 16 basic ones, a 2-byte extension length and the 22 extension bytes it
        // must announce.
        if (size < 40 || U16(body + 16) < 22) {
            error = "has an extensible format chunk that is too short";
            return false;
        }
        f.code = U16(body + 24);  // the first two bytes of the sub-format GUID are the plain format code
    }
    if (f.code != kFormatPcm && f.code != kFormatFloat) {
        error = "uses sample format " + std::to_string(f.code) + " (only PCM and float are read)";
        return false;
    }
    if (f.channels < 1 || f.channels > audio_limits::kMaxChannels) {
        error = "has " + std::to_string(f.channels) + " channels (mono or stereo only)";
        return false;
    }
    // Compared while still unsigned, so a rate such as 0xFFFFFFFF is refused here instead of
    // turning negative in the cast to int below.
    if (rate < static_cast<uint32_t>(audio_limits::kMinFrequency) ||
        rate > static_cast<uint32_t>(audio_limits::kMaxFrequency)) {
        error = "has a sample rate of " + std::to_string(rate) + " Hz";
        return false;
    }
    f.frequency = static_cast<int>(rate);
    bool bitsOk = f.code == kFormatPcm ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                                       : (f.bits == 32 || f.bits == 64);
    if (!bitsOk) {
        error = "has " + std::to_string(f.bits) + "-bit samples";
        return false;
    }
    // 16-bit stereo must give 2 * 16 / 8 = 4. Passing this also means the block size is not zero,
    // which DecodeWav relies on when it divides by it.
    if (f.blockAlign != f.channels * f.bits / 8) {
        error = "has a block size of " + std::to_string(f.blockAlign) + " bytes for " +
                std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits";
        return false;
    }
    return true;
}

// Integer samples are divided by half their range, so they land in [-1, 1). Float samples are not
// clamped and may lie outside it.
float DecodeSample(const unsigned char* p, const Format& f) {
    if (f.code == kFormatFloat) {
        if (f.bits == 32) {
            uint32_t u = U32(p);
            float v;
            std::memcpy(&v, &u, sizeof v);
            // NaN and infinity become silence so they cannot spread through later arithmetic.
            return std::isfinite(v) ? v : 0.0f;
        }
        uint64_t u = static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
        double v;
        std::memcpy(&v, &u, sizeof v);
        return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
    }
    switch (f.bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the sample's sign bit becomes
            // the int's, and the shift back by 8 extends it. Bytes 00 00 80 give 0x80000000, then
            // -8388608, which scales to -1.0.
            int32_t v = static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) |
                                             (static_cast<uint32_t>(p[1]) << 16) |
                                             (static_cast<uint32_t>(p[2]) << 24)) >>
                        8;
            return v / 8388608.0f;
        }
        default:
            // Only 32-bit PCM gets here, as ReadFormat refuses other widths. Dividing in double
            // keeps all 32 bits until the final rounding to float.
            return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
}

}  // namespace

bool DecodeWav(std::string_view bytes, PcmBuffer& out, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "is not a RIFF/WAVE file";
        return false;
    }
    // The RIFF size field is often wrong in files from careless writers; the chunks are walked
    // against the real file size instead.
    Format format;
    bool haveFormat = false;
    const unsigned char* pcm = nullptr;
    uint32_t pcmBytes = 0;
    size_t pos = 12;
    // Fewer than 8 trailing bytes cannot hold a chunk header and are ignored. The condition also
    // keeps `size - body` from wrapping below zero.
    while (pos + 8 <= size) {
        const unsigned char* header = data + pos;
        uint32_t chunkSize = U32(header + 4);
        size_t body = pos + 8;
        size_t available = size - body;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (chunkSize > available) {
                error = "is truncated in its format chunk";
                return false;
            }
            if (haveFormat) {
                error = "has two format chunks";
                return false;
            }
            if (!ReadFormat(data + body, chunkSize, format, error)) return false;
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (chunkSize > available) {
                error = "is truncated: its data chunk declares " + std::to_string(chunkSize) + " bytes, " +
                        std::to_string(available) + " are present";
                return false;
            }
            // Points into the caller's bytes; nothing is copied until the conversion loop.
            pcm = data + body;
            pcmBytes = chunkSize;
            break;  // what follows the samples (lists, cue points) is of no use to playback
        }
        if (chunkSize > available) {
            error = "is truncated before its data chunk";
            return false;
        }
        // A 5-byte chunk with its body at 20 puts the next header at 26. If the final pad byte is
        // absent, `pos` ends one past `size` and the loop simply stops.
        pos = body + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) {
        error = "has no format chunk before its samples";
        return false;
    }
    if (!pcm) {
        error = "has no data chunk";
        return false;
    }
    // A partial frame at the end is dropped: 10 bytes in blocks of 4 give 2 frames.
    int64_t frames = pcmBytes / static_cast<uint32_t>(format.blockAlign);
    if (frames == 0) {
        error = "holds no samples";
        return false;
    }
    if (frames > audio_limits::kMaxFrames) {
        error = "holds " + std::to_string(frames) + " sample frames, more than the " +
                std::to_string(audio_limits::kMaxFrames) + " a clip may have";
        return false;
    }
    out.channels = format.channels;
    out.frequency = format.frequency;
    out.frames = frames;
    out.samples.resize(static_cast<size_t>(frames) * format.channels);
    const int bytesPerSample = format.bits / 8;
    // Counts single samples, not frames, so channels stay interleaved as in the file: in 16-bit
    // stereo, sample 3 is the right channel of frame 1, at byte 6.
    for (size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = DecodeSample(pcm + i * bytesPerSample, format);
    return true;
}

}  // namespace qe
