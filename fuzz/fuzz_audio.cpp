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
#include "engine/audio/detail/VorbisDecoder.h"

namespace {

void FixOggChecksums(std::string& bytes) {
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    for (size_t pos = 0; pos + 27 <= bytes.size() && std::memcmp(data + pos, "OggS", 4) == 0;) {
        size_t segments = data[pos + 26];
        if (pos + 27 + segments > bytes.size()) return;
        size_t size = 27 + segments;
        for (size_t i = 0; i < segments; ++i) size += data[pos + 27 + i];
        if (pos + size > bytes.size()) return;
        uint32_t crc = qe::OggPageChecksum(std::string_view(bytes).substr(pos, size));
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
