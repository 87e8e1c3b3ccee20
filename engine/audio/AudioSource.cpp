// Audio source commands: each goes to the mixer at once and updates the source's own picture of
// itself, which the audio system refreshes from the mixer at the start of every frame.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSystem.h"

namespace qe {

QE_REGISTER_COMPONENT(AudioSource)

void AudioSource::Bind(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("music", &AudioSource::music);
}

AudioSystem* AudioSource::System() const {
    return AudioSystem::Current();
}

void AudioSource::EndVoice() {
    state_ = State::Stopped;
    positionFrames_ = 0;
    voiceClip_ = nullptr;
}

void AudioSource::Play() {
    // A clip whose file turned out broken has no samples: nothing to play.
    if (!clip || !isActiveAndEnabled() || clip->failed()) return;
    // A position set while stopped is where the next play starts; otherwise it starts at the top
    // (which needs no length, so a clip still being decoded is not waited for).
    int64_t start = state_ == State::Stopped && positionFrames_ > 0
                        ? std::clamp<int64_t>(positionFrames_, 0, std::max(clip->samples() - 1, 0))
                        : 0;
    if (AudioSystem* audio = System()) {
        if (voiceId_ == 0) voiceId_ = audio->NewVoiceId();
        audio->mixer_.Play(voiceId_, clip, start, audio->ParamsOf(*this));
        audio->Track(this);
    }
    voiceClip_ = clip.get();
    state_ = State::Playing;
    positionFrames_ = start;
}

void AudioSource::Stop() {
    if (state_ == State::Stopped) {
        positionFrames_ = 0;
        return;
    }
    if (AudioSystem* audio = System(); audio && voiceId_ != 0) audio->mixer_.Stop(voiceId_);
    EndVoice();
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    if (AudioSystem* audio = System(); audio && voiceId_ != 0) {
        audio->mixer_.SetPaused(voiceId_, true);
        Mixer::VoiceState live;
        if (!audio->mixer_.State(voiceId_, live) || live.ended) {
            // It ran out between frames: there is nothing left to pause.
            audio->mixer_.Stop(voiceId_);
            EndVoice();
            return;
        }
        positionFrames_ = live.frame;
    }
    state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    if (AudioSystem* audio = System(); audio && voiceId_ != 0) audio->mixer_.SetPaused(voiceId_, false);
    state_ = State::Playing;
}

float AudioSource::time() const {
    const AudioClip* c = voiceClip_ ? voiceClip_ : clip.get();
    return c ? static_cast<float>(static_cast<double>(positionFrames_) / c->frequency()) : 0.0f;
}

void AudioSource::SetTimeSamples(int frame) {
    if (!clip) {
        positionFrames_ = 0;
        return;
    }
    // Back to the top needs no length: a clip still being decoded is not waited for.
    positionFrames_ =
        frame <= 0 || clip->failed() ? 0 : std::clamp<int64_t>(frame, 0, std::max(clip->samples() - 1, 0));
    if (state_ != State::Stopped)
        if (AudioSystem* audio = System(); audio && voiceId_ != 0)
            audio->mixer_.Seek(voiceId_, positionFrames_);
}

void AudioSource::SetTime(float seconds) {
    if (!clip || !std::isfinite(seconds) || seconds <= 0.0f) return SetTimeSamples(0);
    double frame = std::clamp(static_cast<double>(seconds) * clip->frequency(), 0.0,
                              static_cast<double>(clip->samples()));
    SetTimeSamples(static_cast<int>(std::lround(frame)));
}

void AudioSource::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (playOnAwake) Play();
}

// A disabled source is silent; enabling it again does not resume.
void AudioSource::OnDisable() {
    Stop();
}

}  // namespace qe
