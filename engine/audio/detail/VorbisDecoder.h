// Reads Ogg Vorbis files (through stb_vorbis) into 16-bit PCM, mono or stereo: whole, or a stretch
// at a time for a decoder that hands the samples over while it goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/detail/PcmBuffer.h"

struct stb_vorbis;

namespace qe {

// False, with the reason in `error`, for anything that is not a complete, supported Ogg Vorbis stream.
// Fills `out.samples16`.
bool DecodeVorbis(std::string_view bytes, PcmBuffer& out, std::string& error);

// A stream that passed every check (pages, headers, channels, rate), open at its start. It belongs to
// one thread at a time: it may be opened on one and read on another.
class VorbisStream {
  public:
    static constexpr int kChunkFrames = 4096;
    // Null, with the reason in `error`, for what DecodeVorbis would refuse before decoding.
    static std::unique_ptr<VorbisStream> Open(std::string bytes, std::string& error);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // The length its last page states (0 when it states none); the decoded count may fall short of it.
    int64_t declaredFrames() const { return declaredFrames_; }
    // Decodes up to `maxFrames` of the next frames into `out`, interleaved; fewer only at the end.
    int Read(int16_t* out, int maxFrames);

  private:
    VorbisStream() = default;
    std::string bytes_;  // the decoder reads from these while it runs
    std::unique_ptr<char[]> arena_;
    ::stb_vorbis* v_ = nullptr;
    int channels_ = 0;
    int frequency_ = 0;
    int64_t declaredFrames_ = 0;
    std::vector<float> chunk_;  // decoded frames not handed out yet: pendingFrames_ from pendingStart_
    int pendingStart_ = 0;
    int pendingFrames_ = 0;
};

// True when the bytes are a run of whole Ogg pages ending with an end-of-stream page: the decoder
// alone would quietly return the first part of a cut-off file.
bool OggPagesComplete(std::string_view bytes, std::string& error);

// The checksum an Ogg page must carry (its own checksum field counted as zero); test and fuzz code
// uses it to forge pages as anyone can.
uint32_t OggPageChecksum(std::string_view page);

}  // namespace qe
