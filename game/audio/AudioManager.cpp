// The audio manager: registry, workers and their per-frame upkeep.
#include "game/audio/AudioManager.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/routine/Routine.h"
#include "game/base/Singleton.h"

QE_REGISTER_COMPONENT(AudioManager)

void AudioManager::Bind(qe::TypeBuilder<AudioManager>&) {}

namespace {
qe::Routine DelayThen(float delaySeconds, std::function<void()> action) {
    co_await qe::Seconds(delaySeconds);
    if (action) action();
}
}  // namespace

AudioManager* AudioManager::Instance() {
    if (auto* m = RegisteredInstance<AudioManager>()) return m;
    return CreateSingletonObject<AudioManager>("AudioManager");
}

void AudioManager::Awake() {
    RegisterFirstInstance(this, false);
}

void AudioManager::OnDestroy() {
    // The workers' sources sit on this object and go with it; no callback runs for them.
    m_AudioWorkerList.clear();
    m_RemovalAudioWorkerList.clear();
    m_AudioClipDic.clear();
    ClearInstance(this);
}

void AudioManager::AddAudioClip(const std::shared_ptr<qe::AudioClip>& clip) {
    if (!clip) return;
    m_AudioClipDic.try_emplace(clip->name(), clip);
}

void AudioManager::RemoveAudioClip(const std::shared_ptr<qe::AudioClip>& clip) {
    if (!clip) return;
    // Only the clip registered under that name: a later duplicate never took its place.
    auto it = m_AudioClipDic.find(clip->name());
    if (it != m_AudioClipDic.end() && it->second == clip) m_AudioClipDic.erase(it);
}

bool AudioManager::DoExist(const std::string& name) const {
    return m_AudioClipDic.count(name) > 0;
}

std::shared_ptr<qe::AudioClip> AudioManager::GetAudioClip(const std::string& name) const {
    auto it = m_AudioClipDic.find(name);
    return it == m_AudioClipDic.end() ? nullptr : it->second;
}

std::shared_ptr<AudioWorker> AudioManager::StartWorker(const std::string& audioClipName, float volume,
                                                       bool isLoop, bool doPlayOnAwake,
                                                       std::function<void()> callback) {
    auto worker = std::make_shared<AudioWorker>(audioClipName, this, volume, isLoop, doPlayOnAwake,
                                                std::move(callback));
    std::shared_ptr<qe::AudioClip> clip = GetAudioClip(audioClipName);
    if (!clip) return nullptr;
    worker->SetClip(std::move(clip));
    RegisterAudioWorker(worker);
    worker->Play();
    return worker;
}

std::shared_ptr<AudioWorker> AudioManager::PlayNewSoundV1(const std::string& audioClipName, float volume,
                                                          bool isLoop, bool doPlayOnAwake,
                                                          std::function<void()> callback) {
    return StartWorker(audioClipName, volume, isLoop, doPlayOnAwake, std::move(callback));
}

std::shared_ptr<qe::AudioClip> AudioManager::PlayNewSoundV2(const std::string& audioClipName, float volume,
                                                            bool isLoop, bool doPlayOnAwake,
                                                            std::function<void()> callback) {
    auto worker = StartWorker(audioClipName, volume, isLoop, doPlayOnAwake, std::move(callback));
    return worker ? worker->Clip() : nullptr;
}

std::shared_ptr<qe::AudioClip> AudioManager::PlayNewSound(qe::AudioSource* audioSource,
                                                          const std::string& audioClipName) {
    std::shared_ptr<qe::AudioClip> clip = GetAudioClip(audioClipName);
    if (!clip || !audioSource) return nullptr;
    audioSource->clip = clip;
    audioSource->Play();
    return clip;
}

void AudioManager::RegisterAudioWorker(const std::shared_ptr<AudioWorker>& worker) {
    if (!worker) return;
    if (!worker->Source()) {
        auto* source = gameObject()->AddComponent<qe::AudioSource>();
        source->clip = worker->Clip();
        // The worker's settings are otherwise copied on the next update, after the first stretch is
        // already mixed: a quiet sound would start with a loud blip, and a loop shorter than a frame
        // would end before it was told to loop.
        source->volume = worker->m_Volume;
        source->loop = worker->m_IsLoop;
        source->playOnAwake = worker->m_DoPlayOnAwake;
        worker->SetSource(source);
    }
    if (std::find(m_AudioWorkerList.begin(), m_AudioWorkerList.end(), worker) == m_AudioWorkerList.end())
        m_AudioWorkerList.push_back(worker);
}

void AudioManager::AddRemovalAudioWorker(AudioWorker* worker) {
    if (worker) m_RemovalAudioWorkerList.insert(worker);
}

int AudioManager::CountWorker(const std::string& name) const {
    return static_cast<int>(
        std::count_if(m_AudioWorkerList.begin(), m_AudioWorkerList.end(),
                      [&](const auto& w) { return w->ClipName() == name && !w->Released(); }));
}

std::shared_ptr<AudioWorker> AudioManager::FindWorker(const std::string& name) const {
    for (const auto& w : m_AudioWorkerList)
        if (w->ClipName() == name && !w->Released()) return w;
    return nullptr;
}

void AudioManager::StopAudioWorker(const std::string& name) {
    for (const auto& w : m_AudioWorkerList)
        if (w->ClipName() == name) w->Stop();
}

void AudioManager::KillWorker(const std::string& name, bool allowExecuteCallback) {
    // A callback may start sounds, which appends to the list: walk a copy.
    auto workers = m_AudioWorkerList;
    for (const auto& w : workers)
        if (w->ClipName() == name) w->Kill(allowExecuteCallback);
}

void AudioManager::KillWorker(const std::shared_ptr<AudioWorker>& worker, bool allowExecuteCallback) {
    if (worker) worker->Kill(allowExecuteCallback);
}

void AudioManager::CleanWorkers(bool allowExecuteCallback) {
    auto workers = m_AudioWorkerList;
    for (const auto& w : workers) w->Kill(allowExecuteCallback);
}

void AudioManager::Mute() {
    for (const auto& w : m_AudioWorkerList) w->Stop();
}

void AudioManager::PlayDelay(float delayTime, std::function<void()> action) {
    StartCoroutine(DelayThen(delayTime, std::move(action)));
}

void AudioManager::Update() {
    if (!m_RemovalAudioWorkerList.empty()) {
        std::erase_if(m_AudioWorkerList,
                      [&](const auto& w) { return m_RemovalAudioWorkerList.count(w.get()) > 0; });
        m_RemovalAudioWorkerList.clear();
    }
    // Backwards, by index: workers that end now only join the removal set, and sounds started by
    // callbacks are appended behind the walk, so every index below the start stays valid.
    for (size_t i = m_AudioWorkerList.size(); i-- > 0;) {
        if (i >= m_AudioWorkerList.size()) continue;  // a callback cleared the list
        std::shared_ptr<AudioWorker> worker = m_AudioWorkerList[i];
        worker->Update();
    }
}
