// The null device's clock: whole frames per call, the remainder carried so no time is lost.
#include "engine/audio/detail/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/detail/Mixer.h"

namespace qe {

bool NullAudioDevice::Open(Mixer& mixer, std::string&) {
    mixer_ = &mixer;
    pendingFrames_ = 0.0;
    // Mixed on the game's thread by its clock: a run repeats only if every frame is there to mix.
    mixer.SetWaitForDecoding(true);
    return true;
}

void NullAudioDevice::SetPaused(bool paused) {
    if (paused != paused_) pendingFrames_ = 0.0;  // time spent paused is not owed afterwards
    paused_ = paused;
}

void NullAudioDevice::Advance(double unscaledSeconds) {
    output_.clear();
    if (!mixer_ || paused_ || !(unscaledSeconds > 0.0)) return;
    pendingFrames_ += unscaledSeconds * mixer_->outputRate();
    // The epsilon keeps 1/60 s at 48 kHz from rounding down to 799 frames and carrying 0.9999...
    double whole = std::floor(pendingFrames_ + 1e-6);
    pendingFrames_ = std::max(0.0, pendingFrames_ - whole);
    int frames = static_cast<int>(whole);
    if (frames <= 0) return;
    output_.resize(static_cast<size_t>(frames) * Mixer::kChannels);
    mixer_->Mix(output_.data(), frames);
}

}  // namespace qe
