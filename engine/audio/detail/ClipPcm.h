// The decoded samples of one clip as the mixer reads them: whole from the start, or opened and then
// written in order by the background decoder while voices already play the frames that are there.
// Its shape (channels, rate, length) is fixed once it is opened and may be read from then on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/detail/PcmBuffer.h"

namespace qe {

class ClipPcm {
  public:
    // Whole samples from a decoder, float or 16-bit.
    explicit ClipPcm(PcmBuffer pcm);
    // Samples the background decoder is yet to open (Open) and fill.
    ClipPcm() = default;
    ~ClipPcm();
    ClipPcm(const ClipPcm&) = delete;
    ClipPcm& operator=(const ClipPcm&) = delete;

    // True once the shape is known: from the start for whole samples, when opened for the others.
    bool opened() const { return opened_.load(std::memory_order_acquire); }
    void WaitOpened() const;
    // These two are 0 until opened.
    int channels() const { return opened() ? channels_ : 0; }
    int frequency() const { return opened() ? frequency_ : 0; }
    // One of the two is set; the other is null.
    const int16_t* samples16() const { return samples16_.get(); }
    const float* samplesFloat() const { return samplesFloat_.get(); }
    // Frames that may be read now: every frame below stays as it is.
    int64_t readyFrames() const { return ready_.load(std::memory_order_acquire); }
    bool complete() const { return complete_.load(std::memory_order_acquire); }
    // The clip's length: the decoded frames once complete, the stream's stated length until then.
    int64_t frames() const {
        if (complete()) return readyFrames();
        return opened() ? capacity_ : 0;
    }
    // Sample `index` of the interleaved samples, which must be ready.
    float Sample(size_t index) const {
        return samples16_ ? static_cast<float>(samples16_[index]) * (1.0f / 32768.0f) : samplesFloat_[index];
    }
    size_t bytes() const { return opened() ? bytes_ : 0; }
    // Blocks until `frames` frames are ready or the decode is over.
    void WaitFor(int64_t frames) const;
    void WaitComplete() const { WaitFor(INT64_MAX); }
    // The reason a decode ended before its stated length; read once complete.
    const std::string& error() const { return error_; }

    // The writer's side, one thread at a time. Open makes room for `capacityFrames` 16-bit frames.
    void Open(int channels, int frequency, int64_t capacityFrames);
    int64_t capacity() const { return capacity_; }
    int16_t* writable() { return samples16_.get(); }
    // The frames below `readyFrames` are written and will not change.
    void Publish(int64_t readyFrames);
    // The decode is over with `frames` frames (at most those published); `error` says why when it
    // stopped short.
    void Finish(int64_t frames, std::string error = {});
    // Set when nobody wants the rest: the writer may stop early.
    std::atomic<bool> abandoned{false};

    // Decoded audio in memory across the process now, and the most there was at once.
    static size_t LiveBytes();
    static size_t PeakBytes();

  private:
    void Count();

    int channels_ = 0;
    int frequency_ = 0;
    int64_t capacity_ = 0;
    size_t bytes_ = 0;
    std::unique_ptr<int16_t[]> samples16_;
    std::unique_ptr<float[]> samplesFloat_;
    std::atomic<int64_t> ready_{0};
    std::atomic<bool> complete_{false};
    std::atomic<bool> opened_{false};
    std::string error_;
    mutable std::mutex waitMutex_;
    mutable std::condition_variable readyChanged_;
};

}  // namespace qe
