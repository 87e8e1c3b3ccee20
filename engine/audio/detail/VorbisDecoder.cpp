// Ogg Vorbis decoding. The Ogg pages are checked first (whole, checksummed, ending the stream), then the
// three Vorbis headers are checked against their own packets, so that stb_vorbis only ever sees intact
// data whose sizes it cannot overflow, and a cut-off file is refused rather than played short.
#include "engine/audio/detail/VorbisDecoder.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace qe {

namespace {

constexpr size_t kPageHeaderBytes = 27;
constexpr unsigned char kEndOfStreamFlag = 0x04;
// Our clips' headers need under 200 KB of decoder memory; ten times that leaves room for any
// encoder's settings.
constexpr size_t kDecoderMemoryBytes = 2u * 1024u * 1024u;
// Encoders write a vendor line and a few tags; cover art has no place in a game clip.
constexpr size_t kMaxCommentHeaderBytes = 64u * 1024u;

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

uint32_t OggPageChecksum(std::string_view page) {
    return PageCrc(reinterpret_cast<const unsigned char*>(page.data()), page.size());
}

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

namespace {

// The first three packets of the stream, joined from their pages' segments (pages already checked).
std::vector<std::string_view> HeaderPackets(std::string_view bytes, std::vector<std::string>& storage) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::vector<std::string_view> packets;
    storage.clear();
    storage.reserve(3);
    std::string current;
    for (size_t pos = 0; pos < bytes.size() && storage.size() < 3;) {
        const unsigned char* page = data + pos;
        size_t segments = page[26];
        const unsigned char* lacing = page + kPageHeaderBytes;
        size_t body = pos + kPageHeaderBytes + segments;
        for (size_t i = 0; i < segments && storage.size() < 3; ++i) {
            current.append(bytes.data() + body, lacing[i]);
            body += lacing[i];
            if (lacing[i] < 255) storage.push_back(std::exchange(current, {}));
        }
        size_t total = 0;
        for (size_t i = 0; i < segments; ++i) total += lacing[i];
        pos += kPageHeaderBytes + segments + total;
    }
    packets.reserve(storage.size());
    for (const std::string& p : storage) packets.emplace_back(p);
    return packets;
}

uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool IsHeader(std::string_view packet, unsigned char type) {
    return packet.size() >= 7 && static_cast<unsigned char>(packet[0]) == type &&
           packet.substr(1, 6) == "vorbis";
}

// The comment header: every length must fit in what is left of its packet. The decoder trusts them,
// and a forged count or length makes it wrap an allocation size and write past it, or allocate
// gigabytes for a few kilobytes of file.
bool CommentHeaderFits(std::string_view packet, std::string& error) {
    if (!IsHeader(packet, 3)) {
        error = "has no Vorbis comment header";
        return false;
    }
    if (packet.size() > kMaxCommentHeaderBytes) {
        error = "has a comment header larger than " + std::to_string(kMaxCommentHeaderBytes) + " bytes";
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(packet.data());
    size_t pos = 7, size = packet.size();
    auto lengthFits = [&](const char* what) {
        if (size - pos < 4) {
            error = std::string("has a comment header cut short in its ") + what;
            return false;
        }
        uint32_t length = Le32(p + pos);
        pos += 4;
        if (length > size - pos) {
            error = std::string("has a comment header whose ") + what + " length " + std::to_string(length) +
                    " runs past its packet";
            return false;
        }
        pos += length;
        return true;
    };
    if (!lengthFits("vendor")) return false;
    if (size - pos < 4) {
        error = "has a comment header cut short in its comment count";
        return false;
    }
    uint32_t count = Le32(p + pos);
    pos += 4;
    // Each comment takes at least its four length bytes.
    if (count > (size - pos) / 4) {
        error = "has a comment header claiming " + std::to_string(count) + " comments in " +
                std::to_string(size - pos) + " bytes";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
        if (!lengthFits("comment")) return false;
    if (pos >= size || (p[pos] & 1u) == 0) {
        error = "has a comment header without its framing bit";
        return false;
    }
    return true;
}

// Reads the setup header's bits, least significant first, as the decoder does.
class BitReader {
  public:
    explicit BitReader(std::string_view bytes) : bytes_(bytes) {}
    // False once the packet is exhausted.
    bool Read(int bits, uint64_t& out) {
        out = 0;
        for (int i = 0; i < bits; ++i) {
            if (bit_ >= bytes_.size() * 8) return false;
            uint64_t b = (static_cast<unsigned char>(bytes_[bit_ / 8]) >> (bit_ % 8)) & 1u;
            out |= b << i;
            ++bit_;
        }
        return true;
    }
    bool Skip(uint64_t bits) {
        if (bits > bytes_.size() * 8 - bit_) return false;
        bit_ += bits;
        return true;
    }

  private:
    std::string_view bytes_;
    size_t bit_ = 0;
};

int ILog(uint64_t v) {
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

// The largest r with r^dimensions <= entries, as the decoder computes it for lookup type 1.
uint64_t Lookup1Values(uint64_t entries, uint64_t dimensions) {
    uint64_t r =
        static_cast<uint64_t>(std::floor(std::exp(std::log(static_cast<double>(entries)) / dimensions)));
    auto powFits = [&](uint64_t base) {
        uint64_t acc = 1;
        for (uint64_t i = 0; i < dimensions; ++i) {
            if (acc > entries / std::max<uint64_t>(base, 1)) return false;
            acc *= base;
        }
        return acc <= entries;
    };
    while (r > 0 && !powFits(r)) --r;
    while (powFits(r + 1)) ++r;
    return r;
}

// The codebooks of the setup header: the decoder sizes its tables by entries times dimensions in an
// int, so a forged codebook can wrap that size and be written past. Each table must fit well inside
// the decoder's memory; the codebooks are walked bit by bit to reach the next one.
bool CodebooksFit(std::string_view packet, std::string& error) {
    if (!IsHeader(packet, 5)) {
        error = "has no Vorbis setup header";
        return false;
    }
    BitReader bits(packet.substr(7));
    auto fail = [&](const std::string& what) {
        error = "has a setup header with " + what;
        return false;
    };
    uint64_t count;
    if (!bits.Read(8, count)) return fail("no codebooks");
    ++count;
    for (uint64_t book = 0; book < count; ++book) {
        uint64_t sync, dimensions, entries, ordered;
        if (!bits.Read(24, sync) || sync != 0x564342) return fail("a damaged codebook");
        if (!bits.Read(16, dimensions) || !bits.Read(24, entries) || !bits.Read(1, ordered))
            return fail("a codebook cut short");
        if (entries * std::max<uint64_t>(dimensions, 1) * sizeof(float) > kDecoderMemoryBytes / 2)
            return fail("a codebook of " + std::to_string(entries) + " entries of " +
                        std::to_string(dimensions) + " dimensions");
        if (ordered) {
            uint64_t length, current = 0, n;
            if (!bits.Read(5, length)) return fail("a codebook cut short");
            while (current < entries) {
                if (!bits.Read(ILog(entries - current), n)) return fail("a codebook cut short");
                current += n;
                if (current > entries || ++length > 32) return fail("a damaged codebook");
            }
        } else {
            uint64_t sparse, flag, length;
            if (!bits.Read(1, sparse)) return fail("a codebook cut short");
            for (uint64_t e = 0; e < entries; ++e) {
                flag = 1;
                if (sparse && !bits.Read(1, flag)) return fail("a codebook cut short");
                if (flag && !bits.Read(5, length)) return fail("a codebook cut short");
            }
        }
        uint64_t lookup;
        if (!bits.Read(4, lookup) || lookup > 2) return fail("a damaged codebook");
        if (lookup == 0) continue;
        uint64_t ignored, valueBits, sequence;
        if (!bits.Read(32, ignored) || !bits.Read(32, ignored) || !bits.Read(4, valueBits) ||
            !bits.Read(1, sequence))
            return fail("a codebook cut short");
        if (dimensions == 0) return fail("a damaged codebook");
        uint64_t values = lookup == 1 ? Lookup1Values(entries, dimensions) : entries * dimensions;
        if (values * sizeof(uint16_t) > kDecoderMemoryBytes / 2) return fail("a codebook of too many values");
        if (!bits.Skip(values * (valueBits + 1))) return fail("a codebook cut short");
    }
    return true;
}

}  // namespace

namespace {

bool CheckedStream(std::string_view bytes, std::string& error) {
    if (bytes.size() > audio_limits::kMaxFileBytes) {
        error = "is larger than " + std::to_string(audio_limits::kMaxFileBytes) + " bytes";
        return false;
    }
    if (!OggPagesComplete(bytes, error)) return false;
    std::vector<std::string> storage;
    std::vector<std::string_view> headers = HeaderPackets(bytes, storage);
    if (headers.size() < 3 || !IsHeader(headers[0], 1)) {
        error = "is not a Vorbis stream (its headers are missing)";
        return false;
    }
    return CommentHeaderFits(headers[1], error) && CodebooksFit(headers[2], error);
}

// Rounded to the nearest 16-bit step; what lies past full scale is held at it, as a sound card would.
int16_t ToSample16(float s) {
    if (!std::isfinite(s)) return 0;
    float scaled = std::clamp(s * 32768.0f, -32768.0f, 32767.0f);
    return static_cast<int16_t>(std::lrint(scaled));
}

}  // namespace

std::unique_ptr<VorbisStream> VorbisStream::Open(std::string bytes, std::string& error) {
    if (!CheckedStream(bytes, error)) return nullptr;
    std::unique_ptr<VorbisStream> s(new VorbisStream());
    s->bytes_ = std::move(bytes);
    // All of the decoder's own memory comes from this one block, so no header can make it take more.
    s->arena_.reset(new char[kDecoderMemoryBytes]);
    stb_vorbis_alloc alloc{s->arena_.get(), static_cast<int>(kDecoderMemoryBytes)};
    int stbError = 0;
    s->v_ = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(s->bytes_.data()),
                                   static_cast<int>(s->bytes_.size()), &stbError, &alloc);
    if (!s->v_) {
        error = "is not a Vorbis stream (decoder error " + std::to_string(stbError) + ")";
        return nullptr;
    }
    stb_vorbis_info info = stb_vorbis_get_info(s->v_);
    if (info.channels < 1 || info.channels > audio_limits::kMaxChannels) {
        error = "has " + std::to_string(info.channels) + " channels (mono or stereo only)";
        return nullptr;
    }
    if (info.sample_rate < static_cast<unsigned>(audio_limits::kMinFrequency) ||
        info.sample_rate > static_cast<unsigned>(audio_limits::kMaxFrequency)) {
        error = "has a sample rate of " + std::to_string(info.sample_rate) + " Hz";
        return nullptr;
    }
    s->channels_ = info.channels;
    s->frequency_ = static_cast<int>(info.sample_rate);
    s->declaredFrames_ = stb_vorbis_stream_length_in_samples(s->v_);
    s->chunk_.resize(static_cast<size_t>(kChunkFrames) * s->channels_);
    return s;
}

VorbisStream::~VorbisStream() {
    if (v_) stb_vorbis_close(v_);
}

int VorbisStream::Read(int16_t* out, int maxFrames) {
    int written = 0;
    while (written < maxFrames) {
        if (pendingFrames_ == 0) {
            // Always a whole chunk from the decoder, whatever the caller's room: the decoder is driven
            // the one way its damaged-stream checks were tried in.
            int got = stb_vorbis_get_samples_float_interleaved(v_, channels_, chunk_.data(),
                                                               static_cast<int>(chunk_.size()));
            if (got <= 0) break;
            pendingFrames_ = got;
            pendingStart_ = 0;
        }
        const int take = std::min(pendingFrames_, maxFrames - written);
        const float* from = chunk_.data() + static_cast<size_t>(pendingStart_) * channels_;
        int16_t* to = out + static_cast<size_t>(written) * channels_;
        for (size_t i = 0, n = static_cast<size_t>(take) * channels_; i < n; ++i) to[i] = ToSample16(from[i]);
        written += take;
        pendingStart_ += take;
        pendingFrames_ -= take;
    }
    return written;
}

bool DecodeVorbis(std::string_view bytes, PcmBuffer& out, std::string& error) {
    std::unique_ptr<VorbisStream> stream = VorbisStream::Open(std::string(bytes), error);
    if (!stream) return false;
    const int channels = stream->channels();
    // The declared length only sizes the first allocation; the decoded count is what counts.
    int64_t declared = std::clamp<int64_t>(stream->declaredFrames(), 0, audio_limits::kMaxFrames);
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(declared) * channels);
    std::vector<int16_t> chunk(static_cast<size_t>(VorbisStream::kChunkFrames) * channels);
    int64_t frames = 0;
    for (;;) {
        int got = stream->Read(chunk.data(), VorbisStream::kChunkFrames);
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
    out.channels = channels;
    out.frequency = stream->frequency();
    out.frames = frames;
    out.samples.clear();
    out.samples16 = std::move(samples);
    return true;
}

}  // namespace qe
