// Reads Ogg Vorbis files (through stb_vorbis) into float PCM, mono or stereo.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/detail/PcmBuffer.h"

namespace qe {

// False, with the reason in `error`, for anything that is not a complete, supported Ogg Vorbis stream.
bool DecodeVorbis(std::string_view bytes, PcmBuffer& out, std::string& error);

// True when the bytes are a run of whole Ogg pages ending with an end-of-stream page: the decoder
// alone would quietly return the first part of a cut-off file.
bool OggPagesComplete(std::string_view bytes, std::string& error);

// The checksum an Ogg page must carry (its own checksum field counted as zero); test and fuzz code
// uses it to forge pages as anyone can.
uint32_t OggPageChecksum(std::string_view page);

}  // namespace qe
