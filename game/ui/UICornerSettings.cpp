// Wiring the settings page's controls to the grown-ups' model, and the samples heard as the sliders
// move while the rest of the game is stopped.
#include "game/ui/UICornerSettings.h"

#include <algorithm>
#include <iterator>

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/config/GrownUps.h"
#include "game/ui/UIChoiceRow.h"
#include "game/ui/UIStepSlider.h"

// Passes each move of a control straight to GrownUps, while Refresh carries the stored settings
// the other way when the page is enabled. The sliders and the music switch also start samples. The
// music sample is held in m_musicSample and ended by a countdown in Update or by leaving the page;
// the voice sample is started afresh on each move and not held.
QE_REGISTER_COMPONENT(UICornerSettings)

void UICornerSettings::Bind(qe::TypeBuilder<UICornerSettings>& t) {
    t.Field("p_MusicVolume", &UICornerSettings::p_MusicVolume)
        .Field("p_VoiceVolume", &UICornerSettings::p_VoiceVolume)
        .Field("p_MusicOn", &UICornerSettings::p_MusicOn)
        .Field("p_LetterSay", &UICornerSettings::p_LetterSay)
        .Field("p_LettersShown", &UICornerSettings::p_LettersShown)
        .Field("p_DailyLimit", &UICornerSettings::p_DailyLimit)
        .Field("p_LimitChoices", &UICornerSettings::p_LimitChoices)
        .Field("p_MusicSample", &UICornerSettings::p_MusicSample)
        .Field("p_MusicSampleVolume", &UICornerSettings::p_MusicSampleVolume)
        .Field("p_VoiceSample", &UICornerSettings::p_VoiceSample);
}

void UICornerSettings::Awake() {
    // A second call must not connect the handlers again, or each move would set its value and
    // start its sample twice.
    if (m_wired) return;
    m_wired = true;
    if (UIStepSlider* music = p_MusicVolume.get())
        music->onChanged.connect(this, [this](int percent) {
            GrownUps::SetMusicVolume(percent);
            PlayMusicSample();
        });
    if (UIStepSlider* voice = p_VoiceVolume.get())
        voice->onChanged.connect(this, [this](int percent) {
            GrownUps::SetVoiceVolume(percent);
            PlayVoiceSample();
        });
    if (UIChoiceRow* on = p_MusicOn.get())
        on->onChosen.connect(this, [this](int index) {
            // Option 0 is On; any other index turns the music off.
            GrownUps::SetMusicOn(index == 0);
            PlayMusicSample();
        });
    if (UIChoiceRow* say = p_LetterSay.get())
        say->onChosen.connect(this, [](int index) { GrownUps::SetLetterSounds(index == 1); });
    // The index is cast straight to LetterCase, and Refresh casts back, so the row's options must
    // stand in the enum's order.
    if (UIChoiceRow* shown = p_LettersShown.get())
        shown->onChosen.connect(this,
                                [](int index) { GrownUps::SetLetterCase(static_cast<LetterCase>(index)); });
    if (UIChoiceRow* limit = p_DailyLimit.get())
        limit->onChosen.connect(this, [this](int index) {
            // An index without an entry in p_LimitChoices, -1 included, leaves the daily limit as
            // it was.
            if (index >= 0 && index < static_cast<int>(p_LimitChoices.size()))
                GrownUps::SetDailyLimit(p_LimitChoices[static_cast<size_t>(index)]);
        });
}

void UICornerSettings::OnEnable() {
    Refresh();
}

void UICornerSettings::OnDisable() {
    // Only the music sample is cut short here; a voice sample already started is not stopped.
    StopMusicSample();
}

void UICornerSettings::Refresh() {
    const GrownUpSettings s = GrownUps::Settings();
    if (UIStepSlider* music = p_MusicVolume.get()) music->SetValue(s.musicVolume);
    if (UIStepSlider* voice = p_VoiceVolume.get()) voice->SetValue(s.voiceVolume);
    // True maps to option 0 in this row but to option 1 in the letter row below, matching the
    // handlers in Awake.
    if (UIChoiceRow* on = p_MusicOn.get()) on->SetChosen(s.musicOn ? 0 : 1);
    if (UIChoiceRow* say = p_LetterSay.get()) say->SetChosen(s.letterSounds ? 1 : 0);
    if (UIChoiceRow* shown = p_LettersShown.get()) shown->SetChosen(static_cast<int>(s.letterCase));
    if (UIChoiceRow* limit = p_DailyLimit.get()) {
        // With choices 15, 30 and 45, a stored 30 picks index 1, while a stored 20 gives -1 rather
        // than a neighbouring option.
        auto at = std::find(p_LimitChoices.begin(), p_LimitChoices.end(), s.dailyLimitMinutes);
        limit->SetChosen(
            at == p_LimitChoices.end() ? -1 : static_cast<int>(std::distance(p_LimitChoices.begin(), at)));
    }
}

void UICornerSettings::PlayMusicSample() {
    // One sample that goes on while the grown-up moves the slider, and stops a moment after.
    m_musicSampleLeft = kMusicSampleSeconds;
    // While the sample is still running, a move only renews the countdown: moves at 0 and 1 second
    // end it at about 2.5 seconds. A released one is replaced below.
    if (m_musicSample && !m_musicSample->Released()) return;
    AudioManager* audio = AudioManager::Instance();
    if (!audio || p_MusicSample.empty()) return;
    m_musicSample = audio->PlayNewSoundV1(p_MusicSample, p_MusicSampleVolume, true, false, nullptr);
    // Heard through the music's volume (and silent with the music off), as the music itself is.
    if (m_musicSample)
        if (qe::AudioSource* source = m_musicSample->Source()) source->music = true;
}

void UICornerSettings::PlayVoiceSample() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio || p_VoiceSample.empty()) return;
    // The earlier copy goes first, so that quick moves of the slider don't pile voices on top of
    // each other.
    audio->KillWorker(p_VoiceSample, false);
    audio->PlayNewSoundV1(p_VoiceSample, 1.0f, false, false, nullptr);
}

void UICornerSettings::StopMusicSample() {
    // Works with no sample held too. Clearing the handle makes Update idle and lets the next move
    // start a new sample.
    if (m_musicSample) m_musicSample->Kill(false);
    m_musicSample.reset();
    m_musicSampleLeft = 0.0f;
}

void UICornerSettings::Update() {
    if (!m_musicSample) return;
    m_musicSampleLeft -= qe::Time::unscaledDeltaTime();
    if (m_musicSampleLeft <= 0.0f) StopMusicSample();
}
