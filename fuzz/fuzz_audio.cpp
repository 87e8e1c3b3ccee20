// Fuzzes clip bytes (Ogg Vorbis and WAV, picked by signature as for packaged clips).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qe::fuzz::QuietLog();
    std::string error;
    qe::AudioClip::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz", error);
    return 0;
}
