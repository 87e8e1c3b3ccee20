// Mixing: linear-interpolation resampling with an exact integer phase, mono spread to both sides.
#include "engine/audio/detail/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioClip.h"

namespace qe {

namespace {
// Below the knee the signal passes untouched, so a single voice at full volume is heard as decoded.
constexpr float kKnee = 0.8f;
// Captured output the game thread has not collected is kept for this long before the oldest is dropped.
constexpr size_t kMaxCapturedSeconds = 10;

float SafeVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

Mixer::Mixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : kDefaultRate) {}

float Mixer::Limit(float x) {
    float a = std::fabs(x);
    if (a <= kKnee) return x;
    if (!std::isfinite(a)) return std::isnan(x) ? 0.0f : std::copysign(1.0f, x);
    // tanh keeps the slope continuous at the knee and approaches 1 without reaching past it.
    float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return std::copysign(std::min(bent, 1.0f), x);
}

Mixer::Voice* Mixer::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}
const Mixer::Voice* Mixer::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void Mixer::Play(VoiceId id, const std::shared_ptr<const AudioClip>& clip, int64_t startFrame,
                 const VoiceParams& params) {
    if (!clip) return;
    // Asked for here, on the game's thread: a file clip not in memory starts decoding now.
    std::shared_ptr<const ClipPcm> pcm = clip->Pcm();
    if (!pcm || (pcm->complete() && pcm->frames() <= 0)) return;
    std::shared_ptr<const ClipPcm> released;  // a replaced voice's samples go outside the lock
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) v = &voices_.emplace_back();
    v->id = id;
    v->frame = std::max<int64_t>(startFrame, 0);
    v->phase = 0;
    released = std::exchange(v->pcm, std::move(pcm));
    v->shaped = false;
    if (v->pcm->opened()) Shape(*v);
    v->params = params;
    v->params.volume = SafeVolume(params.volume);
    v->paused = false;
    v->ended = false;
    Started entry{++startedCount_, clip->name(), params.mute, mixedFrames_};
    if (started_.size() < kStartedLogSize)
        started_.push_back(std::move(entry));
    else
        started_[(entry.serial - 1) % kStartedLogSize] = std::move(entry);
}

std::vector<Mixer::Started> Mixer::StartedSince(uint64_t serial) const {
    std::lock_guard lock(mutex_);
    std::vector<Started> out;
    const uint64_t oldest = startedCount_ > kStartedLogSize ? startedCount_ - kStartedLogSize + 1 : 1;
    for (uint64_t s = std::max(serial + 1, oldest); s <= startedCount_; ++s)
        out.push_back(started_[(s - 1) % kStartedLogSize]);
    return out;
}

uint64_t Mixer::startedCount() const {
    std::lock_guard lock(mutex_);
    return startedCount_;
}

void Mixer::Stop(VoiceId id) {
    std::shared_ptr<const ClipPcm> released;  // let go of the samples outside the lock
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
        if (it == voices_.end()) return;
        released = std::move(it->pcm);
        voices_.erase(it);
    }
}

void Mixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->paused = paused;
}

void Mixer::SetParams(VoiceId id, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->params = params;
        v->params.volume = SafeVolume(params.volume);
    }
}

void Mixer::Shape(Voice& v) const {
    v.stepWhole = static_cast<uint32_t>(v.pcm->frequency() / outputRate_);
    v.stepPhase = static_cast<uint32_t>(v.pcm->frequency() % outputRate_);
    v.frame = std::clamp<int64_t>(v.frame, 0, std::max<int64_t>(v.pcm->frames() - 1, 0));
    v.shaped = true;
}

void Mixer::Seek(VoiceId id, int64_t frame) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->frame = v->shaped ? std::clamp<int64_t>(frame, 0, std::max<int64_t>(v->pcm->frames() - 1, 0))
                             : std::max<int64_t>(frame, 0);
        v->phase = 0;
        v->ended = false;
    }
}

bool Mixer::State(VoiceId id, VoiceState& out) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    if (!v) return false;
    out.paused = v->paused;
    out.ended = v->ended;
    out.frame = v->frame;
    return true;
}

size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::SetWaitForDecoding(bool wait) {
    std::lock_guard lock(mutex_);
    waitForDecoding_ = wait;
}

void Mixer::SetGlobalPause(bool paused) {
    std::lock_guard lock(mutex_);
    globalPaused_ = paused;
}

bool Mixer::globalPaused() const {
    std::lock_guard lock(mutex_);
    return globalPaused_;
}

uint64_t Mixer::mixedFrames() const {
    std::lock_guard lock(mutex_);
    return mixedFrames_;
}

void Mixer::NoteCallback(double gapSeconds, double tookSeconds, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    CallbackStats& s = callbackStats_;
    const double buffer = static_cast<double>(frames) / outputRate_;
    ++s.callbacks;
    // The previous buffer lasted its own frames; a call due after it that comes a whole buffer later
    // still found the device empty.
    if (gapSeconds >= 0.0 && previousCallbackFrames_ > 0) {
        if (gapSeconds > 2.0 * static_cast<double>(previousCallbackFrames_) / outputRate_) ++s.late;
        s.longestGapSeconds = std::max(s.longestGapSeconds, gapSeconds);
    }
    if (tookSeconds > 0.5 * buffer) ++s.tooLong;
    s.longestMixSeconds = std::max(s.longestMixSeconds, tookSeconds);
    s.bufferSeconds = buffer;
    previousCallbackFrames_ = frames;
}

Mixer::CallbackStats Mixer::callbackStats() const {
    std::lock_guard lock(mutex_);
    return callbackStats_;
}

void Mixer::SetCapture(bool on) {
    std::lock_guard lock(mutex_);
    // Turning the tap off keeps what was captured so the last stretch can still be collected.
    if (on && !capture_) {
        captured_.clear();
        capturedLost_ = 0;
    }
    capture_ = on;
}

uint64_t Mixer::TakeCaptured(std::vector<float>& out) {
    out.clear();
    std::lock_guard lock(mutex_);
    out.swap(captured_);
    return std::exchange(capturedLost_, 0);
}

// Past the clip's end a looped voice wraps round and a one-shot ends, held at its last frame.
void Mixer::WrapOrEnd(Voice& v, int64_t& frame, int64_t n) {
    if (frame < n) return;
    if (v.params.loop) {
        frame %= n;
    } else {
        frame = n;
        v.ended = true;
    }
}

void Mixer::AdvanceSilently(Voice& v, int frames) {
    const int64_t n = v.pcm->frames();
    uint64_t phase = static_cast<uint64_t>(v.phase) + static_cast<uint64_t>(v.stepPhase) * frames;
    int64_t frame =
        v.frame + static_cast<int64_t>(v.stepWhole) * frames + static_cast<int64_t>(phase / outputRate_);
    v.phase = static_cast<uint32_t>(phase % outputRate_);
    WrapOrEnd(v, frame, n);
    v.frame = frame;
}

void Mixer::MixVoice(Voice& v, float* acc, int frames) {
    const ClipPcm& pcm = *v.pcm;
    if (!v.shaped) {
        // Started before its stream was opened: it begins once the decoder has, on a later buffer.
        if (waitForDecoding_) AudioClip::NeedFrames(pcm, 0);
        if (!pcm.opened()) {
            if (pcm.complete()) v.ended = true;  // the file was broken: nothing to play
            return;
        }
        Shape(v);
    }
    if (pcm.frames() <= 0) {
        if (pcm.complete()) v.ended = true;
        return;
    }
    const float gain = v.params.mute ? 0.0f : v.params.volume;
    if (gain == 0.0f) {
        AdvanceSilently(v, frames);
        return;
    }
    if (waitForDecoding_ && !pcm.complete()) {
        // The frames this buffer reads, and the neighbour of the last.
        const uint64_t phase = static_cast<uint64_t>(v.phase) + static_cast<uint64_t>(v.stepPhase) * frames;
        AudioClip::NeedFrames(pcm, v.frame + static_cast<int64_t>(v.stepWhole) * frames +
                                       static_cast<int64_t>(phase / static_cast<uint64_t>(outputRate_)) + 2);
    }
    // Whole samples, the usual case, mix without asking after every frame whether it is there yet.
    const bool complete = pcm.complete();
    if (const int16_t* d16 = pcm.samples16()) {
        if (complete)
            MixSamples<int16_t, true>(v, d16, gain * (1.0f / 32768.0f), acc, frames);
        else
            MixSamples<int16_t, false>(v, d16, gain * (1.0f / 32768.0f), acc, frames);
    } else {
        MixSamples<float, true>(v, pcm.samplesFloat(), gain, acc, frames);  // floats are always whole
    }
}

// `scale` turns a stored sample into one at the voice's volume: the gain alone for floats, and for
// 16-bit samples the gain over 32768 as well, so the two are one multiplication either way.
template <class Sample, bool complete>
void Mixer::MixSamples(Voice& v, const Sample* d, float scale, float* acc, int frames) {
    const ClipPcm& pcm = *v.pcm;
    // Until its decoding is over, a clip has only the frames decoded so far and no end to wrap at.
    const int64_t ready = pcm.readyFrames();
    const int64_t n = complete ? ready : pcm.frames();
    const bool stereo = pcm.channels() == 2;
    const float phaseScale = 1.0f / static_cast<float>(outputRate_);
    const uint32_t rate = static_cast<uint32_t>(outputRate_);
    int64_t frame = v.frame;
    uint32_t phase = v.phase;
    for (int f = 0; f < frames; ++f) {
        if (frame >= n) {
            if (!v.params.loop) {
                v.ended = true;
                break;
            }
            frame %= n;
        }
        // The neighbour past the last frame is the first one when looping, else the last one held.
        int64_t next = frame + 1 < n ? frame + 1 : (v.params.loop ? 0 : frame);
        // Frames not decoded yet: the voice holds its place until they are.
        if constexpr (!complete)
            if (frame >= ready || next >= ready) break;
        float t = static_cast<float>(phase) * phaseScale;
        float* o = acc + 2 * f;
        if (stereo) {
            float l0 = d[2 * frame], r0 = d[2 * frame + 1];
            o[0] += (l0 + (static_cast<float>(d[2 * next]) - l0) * t) * scale;
            o[1] += (r0 + (static_cast<float>(d[2 * next + 1]) - r0) * t) * scale;
        } else {
            float s0 = d[frame];
            float s = (s0 + (static_cast<float>(d[next]) - s0) * t) * scale;
            o[0] += s;
            o[1] += s;
        }
        frame += v.stepWhole;
        phase += v.stepPhase;
        if (phase >= rate) {
            phase -= rate;
            ++frame;
        }
    }
    // A one-shot whose last frame was just heard ends now, not one buffer later.
    if constexpr (complete) WrapOrEnd(v, frame, n);
    v.frame = frame;
    v.phase = phase;
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    const size_t count = static_cast<size_t>(frames) * kChannels;
    if (accumulator_.size() < count) accumulator_.resize(count);
    std::fill_n(accumulator_.begin(), count, 0.0f);
    if (!globalPaused_)
        for (Voice& v : voices_)
            if (!v.paused && !v.ended) MixVoice(v, accumulator_.data(), frames);
    for (size_t i = 0; i < count; ++i) out[i] = Limit(accumulator_[i]);
    mixedFrames_ += static_cast<uint64_t>(frames);
    if (capture_) {
        const size_t cap = kMaxCapturedSeconds * static_cast<size_t>(outputRate_) * kChannels;
        if (captured_.size() + count > cap) {
            // Nobody is collecting: keep the newest audio, count what is dropped.
            size_t drop = std::min(captured_.size(), captured_.size() + count - cap);
            captured_.erase(captured_.begin(), captured_.begin() + static_cast<ptrdiff_t>(drop));
            capturedLost_ += drop / kChannels;
        }
        captured_.insert(captured_.end(), out, out + count);
    }
}

}  // namespace qe
