// The scene's sound table: letter names, letter loops, words, story voices and effects, played on
// the audio source of the object the sound belongs to, so a new sound on an object cuts its last one.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentType.h"
#include "engine/routine/Routine.h"

namespace qe {
class AudioSource;
}

class SoundInScene : public qe::Component {
    QE_COMPONENT(SoundInScene, qe::Component)
  public:
    enum class SoundName : int {
        EEggAppear,
        EEggCrack,
        EFrameAppear,
        EImageJump,
        EImageLight,
        EExactly,
        EFinish,
        EMiss,
        EQuestion,
        EBallonPop,
    };

    // The table of the current scene, or null in a scene without one.
    static SoundInScene* Instance();

    // Says the letter once: its name, or its sound when a grown-up chose letter sounds.
    void PlayAlphaOnce(const std::string& name, qe::GameObject* go);
    void PlayAlphaLoop(const std::string& name, qe::GameObject* go);
    // The letter's sound said once: the first of the repeats its looping clip holds. Returns how long
    // it lasts in seconds (0 when the scene has no such clip).
    float PlayLetterSound(const std::string& name, qe::GameObject* go);
    // Where the first sounding part of a clip ends, in sample frames: its whole length when the
    // sound never pauses.
    static int FirstSoundFrames(const qe::AudioClip& clip);
    void PlayVocabulary(const std::string& name, qe::GameObject* go);
    void PlayVoice(const std::shared_ptr<qe::AudioClip>& clip, qe::GameObject* go);
    void PlayVoice(int voiceIndex, qe::GameObject* go);
    void PlayEffect(qe::GameObject* go, SoundName name);
    void Stop(qe::GameObject* go);
    // Starts decoding, in the background, what a lesson of `letter` ("C") can say: its name, its
    // sound, the words that begin with it, and the effects; the rest of the table stays on disk.
    void PrefetchLetter(const std::string& letter) const;

    // The first clip of `list` whose name equals `name` ignoring case, or null.
    static std::shared_ptr<qe::AudioClip> FindClip(const std::vector<std::shared_ptr<qe::AudioClip>>& list,
                                                   const std::string& name);
    // The object's audio source, added when it has none.
    static qe::AudioSource* SourceOf(qe::GameObject& go);
    // Cuts what the object was saying and starts `clip` on it (none leaves it silent).
    static void PlayOn(qe::GameObject* go, const std::shared_ptr<qe::AudioClip>& clip, bool loop,
                       bool noPlayOnAwake);

    void Awake() override;
    void OnDestroy() override;

    std::vector<std::shared_ptr<qe::AudioClip>> m_listAlphabetOnce;
    std::vector<std::shared_ptr<qe::AudioClip>> m_listAlphabetLoop;
    std::vector<std::shared_ptr<qe::AudioClip>> m_listVocabulary;
    std::vector<std::shared_ptr<qe::AudioClip>> m_listVoices;
    std::shared_ptr<qe::AudioClip> m_aEggAppear, m_aEggCrack, m_aFrameAppear, m_aImageJump, m_aImageLight,
        m_aExactly, m_aFinishGame, m_aMiss, m_aQuestion, m_aBallonPop;

  private:
    const std::shared_ptr<qe::AudioClip>* EffectClip(SoundName name) const;
    qe::Routine StopAtFrame(qe::Ref<qe::AudioSource> source, const qe::AudioClip* clip, int frame);

    std::map<const qe::AudioClip*, int> m_firstSoundFrames;
};
