// A sound as shared data: its name, rate and channel count, and its samples, decoded when first
// needed. Packaged Ogg Vorbis clips decode on a background thread as 16-bit samples, first when asked
// for ahead (Prefetch) or when first played, and let go of them again when sound memory runs short and
// nothing plays them; WAV files and clips made in code are decoded at once and kept. Loaded from
// files under Resources/ as the resource kind "clip". Used on the game's thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/detail/ClipPcm.h"
#include "engine/audio/detail/PcmBuffer.h"

namespace qe {

class AudioClip {
  public:
    static constexpr const char* kResourceKind = "clip";
    static std::vector<std::string> Extensions() { return {".ogg", ".wav"}; }
    // Null, with one error line naming the file and the reason, when the file is not a usable clip.
    // An Ogg Vorbis file is only looked at here (its signature); the rest of its checks and its
    // decoding wait for its first use, which logs the one line instead if they fail.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file, const std::string& name);
    // Decodes bytes in memory at once (the format is told by its content, not by a file name).
    static std::shared_ptr<AudioClip> FromBytes(std::string_view bytes, std::string name, std::string& error);
    // A clip made in code: `interleaved` holds frames × channels samples.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> interleaved);

    AudioClip(std::string name, PcmBuffer pcm);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // For a file clip these wait until its stream has been opened (decoding starts then, first in
    // line); 0 for one that failed.
    int samples() const;  // sample frames per channel
    int frequency() const;
    int channels() const;
    float length() const;
    // Waits for the decoding of a file clip to reach `frame`.
    float Sample(int frame, int channel) const;

    // Starts decoding a file clip in the background unless its samples are in memory or on their way,
    // so that its first play finds them ready.
    void Prefetch() const;
    // The samples a voice plays. A file clip not in memory starts decoding now, ahead of every clip
    // only asked for ahead; a voice plays its frames as they arrive. Null for a file that failed.
    std::shared_ptr<const ClipPcm> Pcm() const;
    // True while the samples are in memory (or being decoded).
    bool decoded() const;
    // True once a file clip turned out to be broken (one line said why); it plays nothing.
    bool failed() const;

    // Returns once `pcm` holds `frames` frames or its decoding is over, decoding on this thread what
    // the background thread has not started: for a mixer on the game's clock.
    static void NeedFrames(const ClipPcm& pcm, int64_t frames);

    // Lets go of the decoded samples of file clips that no voice plays, least recently played first,
    // until the current engine's decoded clips hold at most `bytes`. The audio system calls this once
    // a frame with kDecodedBudgetBytes.
    static void KeepDecodedWithin(size_t bytes);
    // What can play at once (a lesson's voices, stories and effects, about 3 MB, or the menu's 4 MB
    // song and its letters) stays decoded within this; a clip let go decodes again when next played.
    static constexpr size_t kDecodedBudgetBytes = 8u * 1024u * 1024u;

    struct Lazy;  // a file clip's state of decoding

  private:
    explicit AudioClip(std::string name, std::shared_ptr<Lazy> lazy);

    std::string name_;
    std::shared_ptr<const ClipPcm> whole_;  // clips decoded at once
    std::shared_ptr<Lazy> lazy_;            // file clips decoded on demand
};

}  // namespace qe
