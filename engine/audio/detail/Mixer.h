// The software mixer: voices of clips resampled to the output rate, summed in float, then passed
// through a soft limiter so loud overlaps bend instead of wrapping. Thread-safe: the device's thread
// calls Mix while the game thread sends commands; both take the same short lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/detail/ClipPcm.h"

namespace qe {

class AudioClip;

class Mixer {
  public:
    static constexpr int kChannels = 2;
    static constexpr int kDefaultRate = 48000;
    using VoiceId = uint32_t;

    struct VoiceParams {
        float volume = 1.0f;  // clamped to [0, 1]
        bool loop = false;
        bool mute = false;  // a muted voice keeps advancing, silently
    };
    struct VoiceState {
        bool paused = false;
        bool ended = false;  // a one-shot reached its end; the voice waits for the game to collect it
        int64_t frame = 0;   // position in sample frames of the clip
    };

    explicit Mixer(int outputRate = kDefaultRate);
    int outputRate() const { return outputRate_; }

    // Game-thread commands. Play replaces any voice of the same id and starts at `startFrame`.
    void Play(VoiceId id, const std::shared_ptr<const AudioClip>& clip, int64_t startFrame,
              const VoiceParams& params);
    void Stop(VoiceId id);  // removes the voice
    void SetPaused(VoiceId id, bool paused);
    void SetParams(VoiceId id, const VoiceParams& params);
    void Seek(VoiceId id, int64_t frame);
    // False when no voice of that id exists.
    bool State(VoiceId id, VoiceState& out) const;
    size_t voiceCount() const;
    // The log of clips started, for players and tests that judge what was heard: each Play of a clip
    // adds an entry with a serial counted from 1 since the mixer was made. Only the newest
    // kStartedLogSize stay; a reader keeps the last serial it saw and asks for what came after.
    struct Started {
        uint64_t serial = 0;
        std::string clip;  // the clip's name
        bool muted = false;
        uint64_t mixedFrame = 0;  // output frames mixed when it started
    };
    static constexpr size_t kStartedLogSize = 512;
    std::vector<Started> StartedSince(uint64_t serial) const;
    uint64_t startedCount() const;
    // A mixer driven by the game's own clock (no sound card), on the game's thread, has a clip's
    // frames that are still being decoded decoded first (AudioClip::NeedFrames), so what it mixes is
    // the same on every run; one feeding a sound card never waits and lets a voice whose next frames
    // are not there yet hold its place for a buffer.
    void SetWaitForDecoding(bool wait);
    // While paused the output is silence and no voice advances.
    void SetGlobalPause(bool paused);
    bool globalPaused() const;

    // Fills `frames` interleaved stereo frames. Called by the device (any thread).
    void Mix(float* out, int frames);
    uint64_t mixedFrames() const;

    // How the device's calls to Mix kept time. A call is late when it comes more than two buffers'
    // time after the one before (the device had run dry for a buffer or more: a gap in the sound), and
    // too long when its mix took more than half its buffer's duration (little time left to play it).
    struct CallbackStats {
        uint64_t callbacks = 0;
        uint64_t late = 0;
        uint64_t tooLong = 0;
        double longestMixSeconds = 0.0;
        double longestGapSeconds = 0.0;
        double bufferSeconds = 0.0;  // the duration of the last buffer asked for
    };
    // Called by a device with its own clock after each Mix: the seconds since the previous call
    // started (negative for the first since the device opened or resumed) and the seconds this one
    // took, for a buffer of `frames`.
    void NoteCallback(double gapSeconds, double tookSeconds, int frames);
    CallbackStats callbackStats() const;

    // The recording tap: while on, Mix keeps a copy of its output for the game thread to collect.
    void SetCapture(bool on);
    // Moves the captured samples into `out` (replacing its contents); returns how many frames were lost
    // because nobody collected them in time.
    uint64_t TakeCaptured(std::vector<float>& out);

    // The output stage alone: identity up to the knee, then a smooth bend that never reaches past ±1.
    static float Limit(float x);

  private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const ClipPcm> pcm;  // the samples alone: the clip itself is the game's
        int64_t frame = 0;                   // whole clip frames
        uint32_t phase = 0;  // fraction of a clip frame, in units of 1/outputRate: exact, never drifts
        uint32_t stepWhole = 0;
        uint32_t stepPhase = 0;
        bool shaped = false;  // the steps and the start are set once the samples' shape is known
        VoiceParams params;
        bool paused = false;
        bool ended = false;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void MixVoice(Voice& v, float* acc, int frames);
    template <class Sample, bool complete>
    void MixSamples(Voice& v, const Sample* d, float scale, float* acc, int frames);
    static void WrapOrEnd(Voice& v, int64_t& frame, int64_t n);
    void AdvanceSilently(Voice& v, int frames);
    // Sets the voice's steps from its samples' rate, and holds its start inside them.
    void Shape(Voice& v) const;

    const int outputRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> accumulator_;
    bool globalPaused_ = false;
    bool waitForDecoding_ = false;
    uint64_t mixedFrames_ = 0;
    std::vector<Started> started_;  // a ring of kStartedLogSize, by serial
    uint64_t startedCount_ = 0;
    bool capture_ = false;
    std::vector<float> captured_;
    uint64_t capturedLost_ = 0;
    CallbackStats callbackStats_;
    int previousCallbackFrames_ = 0;
};

}  // namespace qe
