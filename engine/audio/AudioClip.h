// A sound as shared, immutable data: decoded float PCM with its rate and channel count.
// Loaded from Ogg Vorbis or WAV files under Resources/ as the resource kind "clip".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/detail/PcmBuffer.h"

namespace qe {

class AudioClip {
  public:
    static constexpr const char* kResourceKind = "clip";
    static std::vector<std::string> Extensions() { return {".ogg", ".wav"}; }
    // Null, with one error line naming the file and the reason, when the file is not a usable clip.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file, const std::string& name);
    // Decodes bytes in memory (the format is told by its content, not by a file name).
    static std::shared_ptr<AudioClip> FromBytes(std::string_view bytes, std::string name, std::string& error);
    // A clip made in code: `interleaved` holds frames × channels samples.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> interleaved);

    AudioClip(std::string name, PcmBuffer pcm);

    const std::string& name() const { return name_; }
    int samples() const { return static_cast<int>(pcm_.frames); }  // sample frames per channel
    int frequency() const { return pcm_.frequency; }
    int channels() const { return pcm_.channels; }
    float length() const { return static_cast<float>(static_cast<double>(pcm_.frames) / pcm_.frequency); }
    const float* data() const { return pcm_.samples.data(); }
    float Sample(int frame, int channel) const {
        return pcm_.samples[static_cast<size_t>(frame) * channels() + channel];
    }

  private:
    std::string name_;
    PcmBuffer pcm_;
};

}  // namespace qe
