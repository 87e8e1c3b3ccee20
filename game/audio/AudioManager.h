// Plays one-shot sounds by clip name for the whole scene: each request gets a worker with its own
// audio source on this object, released when the sound ends. The names come from the scene's
// AudioClipGetter components. One per scene: created on demand, gone with the scene.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "game/audio/AudioWorker.h"

class AudioManager : public qe::Component {
    QE_COMPONENT(AudioManager, qe::Component)
  public:
    // The registered manager; creates an object named "AudioManager" carrying one when there is none.
    static AudioManager* Instance();

    // The clip registry, by asset name (exact case). A name keeps the first clip registered under it.
    void AddAudioClip(const std::shared_ptr<qe::AudioClip>& clip);
    void RemoveAudioClip(const std::shared_ptr<qe::AudioClip>& clip);
    bool DoExist(const std::string& name) const;
    std::shared_ptr<qe::AudioClip> GetAudioClip(const std::string& name) const;

    // Plays the registered clip on a new worker; null (and nothing heard) when the name is unknown.
    std::shared_ptr<AudioWorker> PlayNewSoundV1(const std::string& audioClipName, float volume, bool isLoop,
                                                bool doPlayOnAwake, std::function<void()> callback);
    // The same, returning the clip played.
    std::shared_ptr<qe::AudioClip> PlayNewSoundV2(const std::string& audioClipName, float volume, bool isLoop,
                                                  bool doPlayOnAwake, std::function<void()> callback);
    // Plays the registered clip on the caller's own source, without a worker.
    std::shared_ptr<qe::AudioClip> PlayNewSound(qe::AudioSource* audioSource,
                                                const std::string& audioClipName);

    // Workers by clip name. Released workers no longer count, though they leave the list only at the
    // next update.
    int CountWorker(const std::string& name) const;
    std::shared_ptr<AudioWorker> FindWorker(const std::string& name) const;
    void StopAudioWorker(const std::string& name);
    void KillWorker(const std::string& name, bool allowExecuteCallback);
    void KillWorker(const std::shared_ptr<AudioWorker>& worker, bool allowExecuteCallback);
    void CleanWorkers(bool allowExecuteCallback);
    void Mute();
    // Runs `action` after `delayTime` seconds of game time (on this object: it dies with the scene).
    void PlayDelay(float delayTime, std::function<void()> action);

    void RegisterAudioWorker(const std::shared_ptr<AudioWorker>& worker);
    void AddRemovalAudioWorker(AudioWorker* worker);

    const std::vector<std::shared_ptr<AudioWorker>>& Workers() const { return m_AudioWorkerList; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    std::shared_ptr<AudioWorker> StartWorker(const std::string& audioClipName, float volume, bool isLoop,
                                             bool doPlayOnAwake, std::function<void()> callback);

    std::vector<std::shared_ptr<AudioWorker>> m_AudioWorkerList;
    // Identity only, never dereferenced: a worker stays in m_AudioWorkerList (so alive) until the
    // update that removes it from both.
    std::set<AudioWorker*> m_RemovalAudioWorkerList;
    std::map<std::string, std::shared_ptr<qe::AudioClip>> m_AudioClipDic;
};
