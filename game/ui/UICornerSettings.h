// The corner's settings page: music volume and voice-and-effects volume (each with a sample as it
// moves), music on or off, letter names or letter sounds, which letters a lesson shows and the daily
// time. Each control calls the grown-ups' model at once, which applies and keeps the change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"

class UIStepSlider;
class UIChoiceRow;
class AudioWorker;

class UICornerSettings : public qe::Component {
    QE_COMPONENT(UICornerSettings, qe::Component)
  public:
    // How long the music sample plays after the last move (unscaled: the game is stopped meanwhile).
    static constexpr float kMusicSampleSeconds = 1.5f;

    // Shows the model's settings on the controls.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    qe::Ref<UIStepSlider> p_MusicVolume;
    qe::Ref<UIStepSlider> p_VoiceVolume;
    qe::Ref<UIChoiceRow> p_MusicOn;       // On, Off
    qe::Ref<UIChoiceRow> p_LetterSay;     // names, sounds
    qe::Ref<UIChoiceRow> p_LettersShown;  // capital, small, both
    qe::Ref<UIChoiceRow> p_DailyLimit;    // one option per entry of p_LimitChoices
    std::vector<int> p_LimitChoices;
    // The clips heard as the sliders move, by name in the scene's clip list: a bit of the music (at
    // the volume its scene plays it, heard through the music's volume) and a voice.
    std::string p_MusicSample;
    float p_MusicSampleVolume = 1.0f;
    std::string p_VoiceSample;

  private:
    void PlayMusicSample();
    void PlayVoiceSample();
    void StopMusicSample();

    std::shared_ptr<AudioWorker> m_musicSample;
    float m_musicSampleLeft = 0.0f;
    bool m_wired = false;
};
