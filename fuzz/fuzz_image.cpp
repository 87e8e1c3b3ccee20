// Fuzzes picture bytes as sprites and downloaded banners reach the decoder. Chunk checksums are made
// right first, as a forger would, so that mutations reach the PNG decoder instead of its CRC test.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/Texture.h"

namespace {

uint32_t Crc32(const unsigned char* p, size_t n) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

uint32_t Be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void FixPngChecksums(std::string& bytes) {
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    for (size_t pos = 8; pos + 12 <= bytes.size();) {
        uint32_t length = Be32(data + pos);
        if (length > bytes.size() - pos - 12) return;
        uint32_t crc = Crc32(data + pos + 4, 4 + size_t{length});
        for (int i = 0; i < 4; ++i)
            data[pos + 8 + length + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
        pos += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qe::fuzz::QuietLog();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    FixPngChecksums(bytes);
    qe::Texture::FromBytes(bytes.data(), bytes.size(), "Fuzz");
    return 0;
}
