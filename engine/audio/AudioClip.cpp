// Clip loading: reads the file under a size cap and picks the decoder from the first bytes.
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <stdexcept>

#include "engine/assets/Json.h"
#include "engine/audio/detail/VorbisDecoder.h"
#include "engine/audio/detail/WavDecoder.h"
#include "engine/platform/Log.h"

namespace qe {

// Turns encoded bytes or raw samples into shared clips. LoadFile reads a file and hands its bytes
// to FromBytes, which picks a decoder by signature; failure there is a null result with the reason
// in `error`. FromSamples skips decoding and throws on bad input instead of returning null.
AudioClip::AudioClip(std::string name, PcmBuffer pcm) : name_(std::move(name)), pcm_(std::move(pcm)) {}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string_view bytes, std::string name,
                                                std::string& error) {
    PcmBuffer pcm;
    bool ok;
    // The size test must come first because memcmp reads four bytes; shorter input falls through
    // to the error branch.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        ok = DecodeVorbis(bytes, pcm, error);
    else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        ok = DecodeWav(bytes, pcm, error);
    else {
        error = "is neither Ogg Vorbis nor WAV";
        ok = false;
    }
    if (!ok) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> interleaved) {
    // Readers index by frame × channels, so a partial last frame is refused: 7 stereo samples
    // throw, 8 make 4 frames.
    if (channels < 1 || channels > audio_limits::kMaxChannels || frequency <= 0 || interleaved.empty() ||
        interleaved.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("AudioClip::FromSamples: bad shape for '" + name + "'");
    PcmBuffer pcm;
    pcm.channels = channels;
    pcm.frequency = frequency;
    pcm.frames = static_cast<int64_t>(interleaved.size() / static_cast<size_t>(channels));
    pcm.samples = std::move(interleaved);
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file, const std::string& name) {
    std::string bytes, error;
    std::shared_ptr<AudioClip> clip;
    // Both steps fill the same `error`, so the log line gives the reason of whichever one failed.
    if (ReadFileBytes(file, bytes, audio_limits::kMaxFileBytes, error)) clip = FromBytes(bytes, name, error);
    if (!clip) Log::Error("audio clip " + file + " " + error);
    return clip;
}

}  // namespace qe
