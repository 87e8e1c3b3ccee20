// The animated object's sound table: lookups by name, restarts, spare copies and fades.
#include "game/audio/AudioController.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/tween/AudioTweens.h"

// Plays, stops and fades one object's sounds through parallel lists, where the index found in the
// names picks the source and its recorded volume. Bind exposes the lists to scene data; Start
// records the volumes and creates the spare sources, so it has to run before plays can rely on
// either. The play methods check the blacklist first and then look the name up, while the bulk
// calls go through ForEachNamed, which skips sources that are gone. Spares sit in a list of their
// own, which muting or stopping the table does not touch.
QE_REGISTER_COMPONENT(AudioController)

void AudioController::Bind(qe::TypeBuilder<AudioController>& t) {
    t.Field("p_MasterVolume", &AudioController::p_MasterVolume)
        .Field("CountAudioSourceDupli", &AudioController::CountAudioSourceDupli)
        .Field("m_audioNameList", &AudioController::m_audioNameList)
        .Field("m_audioSourceList", &AudioController::m_audioSourceList);
}

void AudioController::Start() {
    m_soundVolumeCacher.clear();
    for (size_t i = 0; i < m_audioSourceList.size(); ++i) {
        qe::AudioSource* source = SourceAt(i);
        // A missing source still gets an entry, so the later volumes keep their index: sources at
        // 0.8, gone and 0.5 record 0.8, 1.0 and 0.5.
        m_soundVolumeCacher.push_back(source ? source->volume : 1.0f);
    }
    for (int i = 0; i < CountAudioSourceDupli; ++i)
        m_audioSourceDupliList.emplace_back(gameObject()->AddComponent<qe::AudioSource>());
}

bool AudioController::IsBlacklisted(const std::string& name) const {
    return std::find(m_blacklist.begin(), m_blacklist.end(), name) != m_blacklist.end();
}

qe::AudioSource* AudioController::SourceAt(size_t i) const {
    return i < m_audioSourceList.size() ? m_audioSourceList[i].get() : nullptr;
}

qe::AudioSource* AudioController::FirstSourceOf(const std::string& audioName, size_t& index) const {
    // Only the first match is tried: if its source is gone the result is null, even when a later
    // entry shares the name. The index is written only when the name is found.
    auto it = std::find(m_audioNameList.begin(), m_audioNameList.end(), audioName);
    if (it == m_audioNameList.end()) return nullptr;
    index = static_cast<size_t>(it - m_audioNameList.begin());
    return SourceAt(index);
}

template <class F>
void AudioController::ForEachNamed(F&& f) {
    // Walks the sources, not the names, so a source past the end of the name list is reached too.
    for (size_t i = 0; i < m_audioSourceList.size(); ++i)
        if (qe::AudioSource* s = SourceAt(i)) f(*s);
}

template <class F>
void AudioController::ForEachNamed(const std::string& audioName, F&& f) {
    for (size_t i = 0; i < m_audioNameList.size(); ++i)
        if (m_audioNameList[i] == audioName)
            if (qe::AudioSource* s = SourceAt(i)) f(*s);
}

// Each start computes the volume from the recorded one, not the current one, so repeated plays do
// not compound: 0.8 recorded under a master of 0.5 gives 0.4 every time. An index past the records
// leaves the source's volume as it is.
qe::AudioSource* AudioController::PlayAudioName(const std::string& audioName, bool doLoop) {
    if (IsBlacklisted(audioName)) return nullptr;
    size_t index = 0;
    qe::AudioSource* source = FirstSourceOf(audioName, index);
    if (!source) return nullptr;
    // Set before the playing test below, so the new flag decides: a running one-shot asked to loop
    // carries on as a loop, and a running loop asked to play once is stopped and restarted.
    source->loop = doLoop;
    if (!source->enabled()) return source;
    if (source->isPlaying()) {
        if (source->loop) return source;  // a running loop goes on undisturbed
        source->Stop();
    }
    // The volume goes first: the mixer may start the sound before the next frame hands it a new one.
    if (index < m_soundVolumeCacher.size()) source->volume = m_soundVolumeCacher[index] * p_MasterVolume;
    source->Play();
    return source;
}

qe::AudioSource* AudioController::PlayAudioName(const std::string& audioName, bool doLoop, float volume,
                                                bool ignorePlayingSound) {
    if (IsBlacklisted(audioName)) return nullptr;
    size_t index = 0;
    qe::AudioSource* source = FirstSourceOf(audioName, index);
    if (!source) return nullptr;
    source->loop = doLoop;
    // Unlike the shorter overload, this one has no enabled test before it and does not apply
    // p_MasterVolume.
    if (source->isPlaying()) {
        if (source->loop) return source;
        if (ignorePlayingSound) return nullptr;
        source->Stop();
    }
    source->volume = volume;
    source->Play();
    return source;
}

void AudioController::PlayAudioNameDuplicated(const std::string& audioName, bool /*doLoop*/, float volume) {
    // The loop flag is not applied: spare copies are always one-shots.
    if (IsBlacklisted(audioName)) return;
    for (size_t i = 0; i < m_audioNameList.size(); ++i) {
        if (m_audioNameList[i] != audioName) continue;
        qe::AudioSource* named = SourceAt(i);
        if (!named) continue;
        // Searched anew for each match, so two entries sharing a name can sound on two spares at
        // once.
        qe::AudioSource* spare = nullptr;
        for (const auto& ref : m_audioSourceDupliList)
            if (qe::AudioSource* s = ref.get(); s && !s->isPlaying()) {
                spare = s;
                break;
            }
        if (!spare) continue;
        spare->clip = named->clip;
        spare->volume = p_MasterVolume * volume;
        spare->Play();
    }
}

// The source keeps the faded volume after it stops; the next start through either PlayAudioName
// sets a new one.
void AudioController::DecreaseVolumnAndStop(const std::string& audioName, float value, float speed) {
    ForEachNamed(audioName, [&](qe::AudioSource& s) {
        // The fade's target is the source, so its completion never runs once the source is gone.
        qe::DOFade(s, value, speed).OnComplete([source = &s] {
            source->loop = false;
            source->Stop();
        });
    });
}

void AudioController::Mute() {
    ForEachNamed([](qe::AudioSource& s) { s.mute = true; });
}
void AudioController::UnMute() {
    ForEachNamed([](qe::AudioSource& s) { s.mute = false; });
}
void AudioController::StopAll() {
    ForEachNamed([](qe::AudioSource& s) { s.Stop(); });
}
void AudioController::Stop(const std::string& audioName) {
    ForEachNamed(audioName, [](qe::AudioSource& s) { s.Stop(); });
}
void AudioController::TurnOff(const std::string& audioName) {
    ForEachNamed(audioName, [](qe::AudioSource& s) { s.SetEnabled(false); });
}
void AudioController::TurnOn(const std::string& audioName) {
    ForEachNamed(audioName, [](qe::AudioSource& s) { s.SetEnabled(true); });
}
void AudioController::TurnOffAll() {
    ForEachNamed([](qe::AudioSource& s) { s.SetEnabled(false); });
}
void AudioController::TurnOnAll() {
    ForEachNamed([](qe::AudioSource& s) { s.SetEnabled(true); });
}
// Takes the value as given, without p_MasterVolume, and leaves the recorded volumes alone.
void AudioController::SetVolume(float value) {
    ForEachNamed([value](qe::AudioSource& s) { s.volume = value; });
}

void AudioController::Reset() {
    ForEachNamed([](qe::AudioSource& s) {
        s.playOnAwake = false;
        s.loop = false;
        s.Stop();
    });
}

// Blocks later plays only: a sound already running goes on, and Stop or a fade still reaches it.
void AudioController::RegisterBlacklist(const std::string& name) {
    if (!IsBlacklisted(name)) m_blacklist.push_back(name);
}

void AudioController::ClearBlacklist() {
    m_blacklist.clear();
}

// Both lists grow by one even for a null source, so lists of equal length stay paired by index.
void AudioController::AddAudioInfo(qe::AudioSource* source, const std::string& name) {
    m_audioNameList.push_back(name);
    m_audioSourceList.emplace_back(source);
}

void AudioController::RemoveAudioInfo(qe::AudioSource* source, const std::string& name) {
    // Each list loses its own first match, as the two were added together.
    if (auto it = std::find(m_audioNameList.begin(), m_audioNameList.end(), name);
        it != m_audioNameList.end())
        m_audioNameList.erase(it);
    auto it = std::find_if(m_audioSourceList.begin(), m_audioSourceList.end(),
                           [source](const qe::Ref<qe::AudioSource>& r) { return r.get() == source; });
    if (it != m_audioSourceList.end()) m_audioSourceList.erase(it);
}
