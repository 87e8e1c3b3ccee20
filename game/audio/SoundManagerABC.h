// The persistent sound table: clips set in the scene, played on the object that makes the sound.
// It lives from the first scene that holds one until the child goes home, which tears it down.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentType.h"

class SoundManagerABC : public qe::Component {
    QE_COMPONENT(SoundManagerABC, qe::Component)
  public:
    enum class SOUND_EFFECT : int {
        EGG_APPEAR,
        EGG_CRACK,
        FRAME_APPEAR,
        QUESTION,
        IMAGE_LIGHT,
        IMAGE_JUMP,
        BUTTON_CLICK,
        EXACTLY,
        FINISH_GAME,
        MISS,
        BALLONPOP,
        FALL,
        BACKGROUND,
    };

    // The registered table, or null; never creates one.
    static SoundManagerABC* Instance();

    void Stop(qe::GameObject* go);
    // Empties the table, gives up the registration, removes its object and lets the engine release
    // the loaded resources nothing holds any more.
    void FreeMemory();
    void PlayAlphabetOnce(const std::string& name, qe::GameObject* go);
    void PlayAlphabetLoop(const std::string& name, qe::GameObject* go);
    void PlayStoryBoard(const std::string& name, qe::GameObject* go);
    void PlayVocabulary(const std::string& name, qe::GameObject* go);
    void PlayEffect(SOUND_EFFECT sound, qe::GameObject* go);

    void Awake() override;
    void OnDestroy() override;

    std::vector<std::shared_ptr<qe::AudioClip>> m_listVocabulary;
    std::vector<std::shared_ptr<qe::AudioClip>> m_listAlphabetOnce;
    std::vector<std::shared_ptr<qe::AudioClip>> m_listAlphabetLoop;
    std::vector<std::shared_ptr<qe::AudioClip>> m_listStoryBoard;  // not scene data: stays empty
    std::shared_ptr<qe::AudioClip> m_aEggAppear, m_aEggCrack, m_aFrameAppear, m_aQuestion, m_aImageLight,
        m_aImageJump, m_aButtonClick, m_aExactly, m_aFinishGame, m_aMiss, m_aBallonPop, m_aFall,
        m_aBackground;

  private:
    std::shared_ptr<qe::AudioClip>* EffectClip(SOUND_EFFECT sound);
};
