// Fuzzes clip bytes (Ogg Vorbis and WAV, picked by signature as for packaged clips). Ogg page checksums
// are made right before decoding, as a forger would: otherwise almost every mutation would stop at
// the checksum test and the Vorbis decoder behind it would hardly be reached.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"

namespace {

uint32_t OggCrc(const unsigned char* page, size_t length) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ page[i]) & 0xFFu];
    return crc;
}

void FixOggChecksums(std::string& bytes) {
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    for (size_t pos = 0; pos + 27 <= bytes.size() && std::memcmp(data + pos, "OggS", 4) == 0;) {
        size_t segments = data[pos + 26];
        if (pos + 27 + segments > bytes.size()) return;
        size_t size = 27 + segments;
        for (size_t i = 0; i < segments; ++i) size += data[pos + 27 + i];
        if (pos + size > bytes.size()) return;
        std::memset(data + pos + 22, 0, 4);
        uint32_t crc = OggCrc(data + pos, size);
        for (int i = 0; i < 4; ++i) data[pos + 22 + i] = static_cast<unsigned char>(crc >> (8 * i));
        pos += size;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qe::fuzz::QuietLog();
    std::string bytes(reinterpret_cast<const char*>(data), size), error;
    FixOggChecksums(bytes);
    qe::AudioClip::FromBytes(bytes, "Fuzz", error);
    return 0;
}
