// The sounds of one animated object: a table of named audio sources set up in the scene data, plus a
// few spare sources for overlapping copies. Driven by the animation-event sound player.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"

class AudioController : public qe::Component {
    QE_COMPONENT(AudioController, qe::Component)
  public:
    float p_MasterVolume = 1.0f;
    int CountAudioSourceDupli = 2;
    // Entry i of the sources belongs to name i.
    std::vector<std::string> m_audioNameList;
    std::vector<qe::Ref<qe::AudioSource>> m_audioSourceList;
    std::vector<qe::Ref<qe::AudioSource>> m_audioSourceDupliList;
    std::vector<std::string> m_blacklist;
    // Each named source's volume as the scene data set it, recorded at start.
    std::vector<float> m_soundVolumeCacher;

    void Start() override;

    // Plays the first source of that name (restarting a one-shot, leaving a running loop alone) at its
    // recorded volume × p_MasterVolume. A disabled source is returned unplayed; none for an unknown or
    // blacklisted name.
    qe::AudioSource* PlayAudioName(const std::string& audioName, bool doLoop);
    // The same at `volume` as given; with `ignorePlayingSound`, a one-shot still playing is left alone
    // and none is returned.
    qe::AudioSource* PlayAudioName(const std::string& audioName, bool doLoop, float volume,
                                   bool ignorePlayingSound);
    // Copies of the named clips on free spare sources; dropped when every spare is busy.
    void PlayAudioNameDuplicated(const std::string& audioName, bool doLoop, float volume);
    // Fades the named sources to `value` over `speed` seconds, then stops them.
    void DecreaseVolumnAndStop(const std::string& audioName, float value, float speed);

    void Mute();
    void UnMute();
    void StopAll();
    void Stop(const std::string& audioName);
    void TurnOff(const std::string& audioName);
    void TurnOn(const std::string& audioName);
    void TurnOffAll();
    void TurnOnAll();
    void SetVolume(float value);
    void Reset();
    void RegisterBlacklist(const std::string& name);
    void ClearBlacklist();
    void AddAudioInfo(qe::AudioSource* source, const std::string& name);
    void RemoveAudioInfo(qe::AudioSource* source, const std::string& name);
    // The lists are value members that always exist; kept so callers written against it still work.
    void Init() {}

  private:
    bool IsBlacklisted(const std::string& name) const;
    // The source at index i, or null when the lists disagree in length or it is gone.
    qe::AudioSource* SourceAt(size_t i) const;
    qe::AudioSource* FirstSourceOf(const std::string& audioName, size_t& index) const;
    template <class F>
    void ForEachNamed(F&& f);
    template <class F>
    void ForEachNamed(const std::string& audioName, F&& f);
};
