// Decoded samples shared by a clip, the voices playing it and the decoder filling it.
#include "engine/audio/detail/ClipPcm.h"

#include <algorithm>
#include <cstring>

namespace qe {

namespace {
// Holds a clip's decoded samples and tells other threads how many of them may be read. They arrive
// whole through the constructor, or in steps: Open allocates, Publish raises the ready count and
// Finish settles the final length. Each step stores its flags under waitMutex_ and then wakes the
// waiters. Two process-wide counters track the bytes held, raised by Count and lowered by the
// destructor.
std::atomic<size_t> g_liveBytes{0};
std::atomic<size_t> g_peakBytes{0};
}  // namespace

ClipPcm::ClipPcm(PcmBuffer pcm) : channels_(pcm.channels), frequency_(pcm.frequency), capacity_(pcm.frames) {
    const size_t n = static_cast<size_t>(pcm.frames) * static_cast<size_t>(pcm.channels);
    if (!pcm.samples16.empty()) {
        samples16_.reset(new int16_t[n]);
        std::memcpy(samples16_.get(), pcm.samples16.data(),
                    std::min(n, pcm.samples16.size()) * sizeof(int16_t));
        bytes_ = n * sizeof(int16_t);
    } else {
        samplesFloat_.reset(new float[n]);
        std::memcpy(samplesFloat_.get(), pcm.samples.data(), std::min(n, pcm.samples.size()) * sizeof(float));
        bytes_ = n * sizeof(float);
    }
    ready_.store(capacity_, std::memory_order_relaxed);
    complete_.store(true, std::memory_order_relaxed);
    opened_.store(true, std::memory_order_relaxed);
    Count();
}

void ClipPcm::Open(int channels, int frequency, int64_t capacityFrames) {
    channels_ = channels;
    frequency_ = frequency;
    capacity_ = std::max<int64_t>(capacityFrames, 0);
    const size_t n = static_cast<size_t>(capacity_) * static_cast<size_t>(channels_);
    // Left unwritten until decoded, so pages nobody reached yet take no memory.
    samples16_.reset(new int16_t[std::max<size_t>(n, 1)]);
    bytes_ = n * sizeof(int16_t);
    Count();
    {
        // Stored under the lock so that a waiter which has just found its condition false cannot
        // miss the wake-up that follows.
        std::lock_guard lock(waitMutex_);
        opened_.store(true, std::memory_order_release);
    }
    readyChanged_.notify_all();
}

void ClipPcm::WaitOpened() const {
    std::unique_lock lock(waitMutex_);
    readyChanged_.wait(lock, [&] { return opened() || complete(); });
}

ClipPcm::~ClipPcm() {
    g_liveBytes.fetch_sub(bytes_, std::memory_order_relaxed);
}

void ClipPcm::Count() {
    size_t now = g_liveBytes.fetch_add(bytes_, std::memory_order_relaxed) + bytes_;
    size_t peak = g_peakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has recorded one at least as high.
    while (now > peak && !g_peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

size_t ClipPcm::LiveBytes() {
    return g_liveBytes.load(std::memory_order_relaxed);
}

size_t ClipPcm::PeakBytes() {
    return g_peakBytes.load(std::memory_order_relaxed);
}

void ClipPcm::Publish(int64_t readyFrames) {
    {
        std::lock_guard lock(waitMutex_);
        ready_.store(std::clamp<int64_t>(readyFrames, 0, capacity_), std::memory_order_release);
    }
    readyChanged_.notify_all();
}

void ClipPcm::Finish(int64_t frames, std::string error) {
    {
        std::lock_guard lock(waitMutex_);
        error_ = std::move(error);
        // The length can only shrink here: with 500 frames published, passing 800 leaves 500. It
        // is stored before complete_, so a reader that sees complete() true also sees the final
        // count and error_.
        ready_.store(std::clamp<int64_t>(frames, 0, readyFrames()), std::memory_order_release);
        complete_.store(true, std::memory_order_release);
    }
    readyChanged_.notify_all();
}

void ClipPcm::WaitFor(int64_t frames) const {
    std::unique_lock lock(waitMutex_);
    // complete() alone ends the wait, so neither a decode that finishes without Open nor a target
    // of INT64_MAX blocks for ever.
    readyChanged_.wait(lock, [&] { return complete() || (opened() && readyFrames() >= frames); });
}

}  // namespace qe
