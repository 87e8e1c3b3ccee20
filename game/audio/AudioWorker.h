// One one-shot (or looped) sound of the audio manager: it owns an audio source on the manager's object
// for as long as the sound plays, and gives it back when the sound ends or is killed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

class AudioManager;

class AudioWorker {
  public:
    AudioWorker(std::string audioClipName, AudioManager* audioManager, float volume, bool isLoop,
                bool doPlayOnAwake, std::function<void()> callBack);

    qe::AudioSource* Source() const { return m_AudioSource.get(); }
    const std::shared_ptr<qe::AudioClip>& Clip() const { return m_AudioClip; }
    void SetClip(std::shared_ptr<qe::AudioClip> clip) { m_AudioClip = std::move(clip); }
    const std::string& ClipName() const { return m_AudioClipName; }
    bool IsPaused() const { return m_IsPaused; }
    bool IsPlaying() const;
    bool DidFinish() const { return !m_IsLoop && m_StartedPlaying && !IsPlaying(); }
    // Played samples over the clip's samples; 0 without a source or a clip.
    float Progress() const;
    // True once the worker gave its source back; it then never plays again.
    bool Released() const { return m_Released; }

    // These four act only while the worker has both a source and a clip.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void Reset();  // back to the start of the clip
    void Kill(bool doExecuteCallback);
    void Finish();
    // Once a frame from the manager: hands the worker's settings to its source, and releases the
    // worker (then runs its callback) when a one-shot has ended.
    void Update();

    // Read by Update every frame, so changes take effect on the next one.
    float m_Volume;
    bool m_IsLoop;
    bool m_DoPlayOnAwake;
    std::function<void()> m_CallBack;

  private:
    friend class AudioManager;
    void SetSource(qe::AudioSource* source) { m_AudioSource = source; }
    void RunCallback();

    qe::Ref<AudioManager> m_AudioManager;
    qe::Ref<qe::AudioSource> m_AudioSource;
    std::shared_ptr<qe::AudioClip> m_AudioClip;
    std::string m_AudioClipName;
    bool m_IsPaused = false;
    bool m_StartedPlaying = false;
    // A released worker stays in the manager's list until its next update; releasing it again (a
    // second kill in the same frame) must not run its callback twice.
    bool m_Released = false;
};
