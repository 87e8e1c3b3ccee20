// Turns an animated character's animation events into sounds on its audio controller, so sounds
// are timed inside the animation data. "AUDIO_<sound>[_LOOP|_CONT|_STOP]" names what to do.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/routine/Routine.h"

namespace qe {
// Couples the settings of an animation-driven sound component with its play limits by sound name.
// An AudioConstraint joins a remaining count, the source last started for its name and a callback;
// the component keeps them in a map and works them from Update. The setup and mute settings are
// read from Start on, so they should be in place before it runs.
class AudioSource;
class SkeletonAnimation;
class SkeletonGraphic;
}  // namespace qe
class AudioController;

class StbSoundPlayer : public qe::Component {
    QE_COMPONENT(StbSoundPlayer, qe::Component)
  public:
    // A play limit for one sound name.
    class AudioConstraint {
      public:
        AudioConstraint(std::string name, int loopCount, std::function<void()> callback)
            : m_AudioName(std::move(name)),
              m_DefaultLoopCount(loopCount),
              m_CurLoopCount(loopCount),
              m_Callback(std::move(callback)) {}
        const std::string& AudioName() const { return m_AudioName; }
        int DefaultLoopCount() const { return m_DefaultLoopCount; }
        int CurLoopCount() const { return m_CurLoopCount; }
        void SetCurLoopCount(int n) { m_CurLoopCount = n; }
        qe::AudioSource* Audio_Source() const;
        void SetAudio_Source(qe::AudioSource* s);
        // A reference, so that Update can take the callback out and leave it empty.
        std::function<void()>& Callback() { return m_Callback; }
        // Forgets the source as well, so a sound from the previous animation no longer counts. A
        // callback that has already run is not restored.
        void ResetData() {
            m_CurLoopCount = m_DefaultLoopCount;
            m_AudioSource.reset();
        }

      private:
        std::string m_AudioName;
        int m_DefaultLoopCount;
        // Below zero means used up.
        int m_CurLoopCount;
        qe::Ref<qe::AudioSource> m_AudioSource;
        std::function<void()> m_Callback;
    };

    qe::Ref<qe::SkeletonAnimation> p_skeAnim;
    qe::Ref<qe::SkeletonGraphic> p_skeGraphicMulti;
    qe::Ref<AudioController> p_audioController;
    // Seconds after Start until the controller is unmuted; zero or less means no timed unmute.
    float p_unmuteAffter = 0.0f;
    float p_delayTimeSetup = 0.0f;
    bool p_turnOffSound = false;
    // Has an effect only together with p_unmuteAffter, as the restart is part of the timed unmute.
    bool p_reset = false;
    bool p_loop = false;
    bool p_autoSetup = true;
    // Passed on for plays that come through PlayAudio; PlaySound leaves it out.
    bool p_ignorePlayingSound = false;
    // Gates the animation events, not direct calls such as PlaySound. Awake sets it to true, so
    // clear it after that.
    bool IsActive = true;

    void SetupEvent();
    void ProcessEventSpine(const std::string& name, float volume);
    void PlayAudio(const std::string& soundName, bool loop, float volume, bool isDupli);
    void StopAudio(const std::string& soundName);
    void PlaySound(const std::string& soundName);
    void RegisterAudioConstraint(const std::string& audioName, int loopCount, std::function<void()> callback);
    void RemoveAudioConstraint(const std::string& audioName);
    void ResetAudioConstraint();
    bool IsAbleToPlay(const std::string& audioName) const;
    static std::string TrimEventName(const std::string& name);
    const std::string& lastAnimName() const { return m_LastAnimName; }

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void NoteAnimationStarted(const std::string& name);
    void KeepSource(const std::string& sound, qe::AudioSource* source);
    qe::Routine DelayedSetup();
    qe::Routine DelayedUnmute();

    std::string m_LastAnimName;
    // Keyed by the bare sound name: a limit for "AUDIO_dog_LOOP" is registered as "dog".
    std::map<std::string, AudioConstraint> m_AudioConstraintDic;
};
