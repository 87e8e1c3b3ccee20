// Reads RIFF/WAVE files: PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits, mono or stereo.
#pragma once

#include <string>
#include <string_view>

#include "engine/audio/detail/PcmBuffer.h"

namespace qe {

// False, with the reason in `error`, for anything that is not a complete, supported WAV file.
bool DecodeWav(std::string_view bytes, PcmBuffer& out, std::string& error);

}  // namespace qe
