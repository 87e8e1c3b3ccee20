// Fuzzes picture bytes as sprites and downloaded banners reach the decoder.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qe::fuzz::QuietLog();
    qe::Texture::FromBytes(data, size, "Fuzz");
    return 0;
}
