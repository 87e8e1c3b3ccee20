// The per-frame hand-over between the game's sources and the mixer, and the recording tap.
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/assets/detail/LoadProfile.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace qe {

// Keeps sources and mixer voices in step once per frame and drains captured output into a WAV
// file. A source joins the tracked list when it plays; BeginFrame sends its fields to the mixer,
// lets the device advance, then copies positions and endings back and drops stopped sources. A
// null device replaces one that is missing or fails to open, so the other methods use device_
// without a null check.
AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    if (!device_) device_ = std::make_unique<NullAudioDevice>();
}

AudioSystem::~AudioSystem() {
    device_->Close();  // no callback runs past this point
    // Stopping after the device has closed lets the last mixed buffers still reach the file.
    StopRecording();
}

AudioSystem* AudioSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::OnAttach(Engine& engine) {
    engine_ = &engine;
    std::string error;
    deviceOpen_ = device_->Open(mixer_, error);
    if (!deviceOpen_) {
        Log::Warning(std::string("audio: no sound device (") + error + "); playing silently");
        device_ = std::make_unique<NullAudioDevice>();
        device_->Open(mixer_, error);
    }
}

void AudioSystem::Track(AudioSource* source) {
    // Play calls this each time it starts a voice; the flag keeps a replayed source from being
    // listed twice.
    if (source->tracked_) return;
    source->tracked_ = true;
    tracked_.emplace_back(source);
}

void AudioSystem::BeginFrame() {
    mixer_.SetGlobalPause(engine_ && engine_->audioPaused);
    // Last frame's changes to the sources' fields go out before the next stretch is mixed.
    for (const Ref<AudioSource>& ref : tracked_) {
        AudioSource* s = ref.get();
        if (!s || s->state_ == AudioSource::State::Stopped) continue;
        if (s->clip.get() != s->voiceClip_) {
            mixer_.Stop(s->voiceId_);
            s->EndVoice();
            continue;
        }
        mixer_.SetParams(s->voiceId_, ParamsOf(*s));
    }
    if (engine_) {
        // A device on the game's clock mixes here, waiting for frames still being decoded.
        LoadProfile::Timer timer(&LoadProfile::soundSeconds);
        device_->Advance(engine_->time().unscaledDeltaTime);
    }
    FlushRecording();
    // Then what the mixer did comes back: positions, and one-shots that have ended.
    for (const Ref<AudioSource>& ref : tracked_) {
        AudioSource* s = ref.get();
        if (!s || s->state_ == AudioSource::State::Stopped) continue;
        Mixer::VoiceState state;
        if (!mixer_.State(s->voiceId_, state) || state.ended) {
            mixer_.Stop(s->voiceId_);
            s->EndVoice();
        } else {
            s->positionFrames_ = state.frame;
        }
    }
    std::erase_if(tracked_, [](const Ref<AudioSource>& ref) {
        AudioSource* s = ref.get();
        if (s && s->state_ != AudioSource::State::Stopped) return false;
        if (s) s->tracked_ = false;
        return true;
    });
    // Voices that ended have let go of their samples above, so those are free to go now.
    AudioClip::KeepDecodedWithin(AudioClip::kDecodedBudgetBytes);
}

void AudioSystem::SetBusVolumes(float effects, float music) {
    // Written so that NaN falls to silence rather than reaching the mixer.
    effectsVolume_ = effects > 0.0f ? std::min(effects, 1.0f) : 0.0f;
    musicVolume_ = music > 0.0f ? std::min(music, 1.0f) : 0.0f;
}

Mixer::VoiceParams AudioSystem::ParamsOf(const AudioSource& source) const {
    const float own = std::clamp(source.volume, 0.0f, 1.0f);
    return {own * (source.music ? musicVolume_ : effectsVolume_), source.loop, source.mute};
}

void AudioSystem::OnComponentDestroyed(Component* component) {
    auto* source = dynamic_cast<AudioSource*>(component);
    // The id stays set after a voice ends, so Stop may get one the mixer no longer has, which it
    // ignores.
    if (!source || source->voiceId_ == 0) return;
    mixer_.Stop(source->voiceId_);
    source->EndVoice();
}

void AudioSystem::SetApplicationFocus(bool focused) {
    // Callers may report the focus every frame; only a change reaches the device.
    if (device_->paused() != !focused) device_->SetPaused(!focused);
}

bool AudioSystem::StartRecording(const std::string& path) {
    StopRecording();
    std::string error;
    if (!recorder_.Open(path, mixer_.outputRate(), Mixer::kChannels, error)) {
        Log::Error("audio: cannot record to " + path + ": " + error);
        return false;
    }
    // Switching the tap on discards samples left from an earlier recording.
    mixer_.SetCapture(true);
    return true;
}

void AudioSystem::StopRecording() {
    if (!recorder_.isOpen()) return;
    // The tap closes before the flush; the other way round, a buffer mixed in between would be
    // missing from the file.
    mixer_.SetCapture(false);
    FlushRecording();
    recorder_.Close();
}

std::unique_ptr<AudioDevice> AudioSystem::ReleaseDevice() {
    device_->Close();
    std::unique_ptr<AudioDevice> released = std::move(device_);
    device_ = std::make_unique<NullAudioDevice>();
    std::string error;
    device_->Open(mixer_, error);
    deviceOpen_ = false;
    return released;
}

WavWriter AudioSystem::TakeRecording() {
    if (!recorder_.isOpen()) return {};
    FlushRecording();
    mixer_.SetCapture(false);
    return std::move(recorder_);
}

void AudioSystem::ContinueRecording(WavWriter recording) {
    StopRecording();
    if (!recording.isOpen()) return;
    recorder_ = std::move(recording);
    mixer_.SetCapture(true);
}

void AudioSystem::FlushRecording() {
    if (!recorder_.isOpen()) return;
    uint64_t lost = mixer_.TakeCaptured(captured_);
    if (lost > 0)
        Log::Warning("audio: the recording " + recorder_.path() + " lost " + std::to_string(lost) +
                     " frames nobody collected");
    if (!captured_.empty()) recorder_.Write(captured_.data(), captured_.size() / Mixer::kChannels);
}

}  // namespace qe
