// The worker's life: play, follow the source each frame, release and call back once.
#include "game/audio/AudioWorker.h"

#include "game/audio/AudioManager.h"

// Follows one sound from its start to its release. The constructor leaves the source and the clip
// empty, so Play, Pause, UnPause and Stop do nothing until both are set. Finish is the common
// release step: Kill reaches it on request, Update when a started one-shot no longer plays, and
// both run the callback after it. The m_Released flag keeps a second release from doing anything.
AudioWorker::AudioWorker(std::string audioClipName, AudioManager* audioManager, float volume, bool isLoop,
                         bool doPlayOnAwake, std::function<void()> callBack)
    : m_Volume(volume),
      m_IsLoop(isLoop),
      m_DoPlayOnAwake(doPlayOnAwake),
      m_CallBack(std::move(callBack)),
      m_AudioManager(audioManager),
      m_AudioClipName(std::move(audioClipName)) {}

bool AudioWorker::IsPlaying() const {
    qe::AudioSource* source = Source();
    return source && m_AudioClip && source->isPlaying();
}

float AudioWorker::Progress() const {
    qe::AudioSource* source = Source();
    // An empty clip would divide by zero, so it counts as no progress; 22050 samples played of
    // 44100 give 0.5.
    if (!source || !m_AudioClip || m_AudioClip->samples() <= 0) return 0.0f;
    return static_cast<float>(source->timeSamples()) / static_cast<float>(m_AudioClip->samples());
}

void AudioWorker::Play() {
    qe::AudioSource* source = Source();
    if (!source || !m_AudioClip) return;
    source->Play();
    m_StartedPlaying = true;
}

void AudioWorker::Pause() {
    qe::AudioSource* source = Source();
    if (!source || !m_AudioClip) return;
    source->Pause();
    m_IsPaused = true;
}

void AudioWorker::UnPause() {
    qe::AudioSource* source = Source();
    if (!source || !m_AudioClip) return;
    source->UnPause();
    m_IsPaused = false;
}

void AudioWorker::Stop() {
    if (qe::AudioSource* source = Source(); source && m_AudioClip) source->Stop();
}

void AudioWorker::Reset() {
    if (qe::AudioSource* source = Source()) source->SetTime(0.0f);
}

void AudioWorker::Finish() {
    if (m_Released) return;
    // Set before the calls below, so that a nested Finish or Kill returns at once.
    m_Released = true;
    qe::AudioSource* source = Source();
    if (source && m_AudioClip) source->Stop();
    if (AudioManager* manager = m_AudioManager.get()) manager->AddRemovalAudioWorker(this);
    if (source) qe::Destroy(source);
    m_AudioSource.reset();
}

void AudioWorker::Kill(bool doExecuteCallback) {
    if (m_Released) return;
    // Released first, so a callback that kills this worker again finds nothing left to do.
    Finish();
    if (doExecuteCallback) RunCallback();
}

void AudioWorker::RunCallback() {
    if (!m_CallBack) return;
    auto callback = m_CallBack;  // the callback may start new sounds, even replace this one's
    callback();
}

void AudioWorker::Update() {
    if (qe::AudioSource* source = Source(); source && m_AudioClip) {
        source->volume = m_Volume;
        source->loop = m_IsLoop;
        source->playOnAwake = m_DoPlayOnAwake;
    }
    // While m_IsLoop is set, a worker does not end here; a one-shot waits until Play has started
    // it.
    if (m_IsLoop || !m_StartedPlaying || IsPlaying()) return;
    if (m_Released) return;
    Finish();
    RunCallback();
}
