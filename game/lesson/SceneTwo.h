// Phase two of a lesson (the egg, the story and the vocabulary word). Only its face toward phase one
// and the lesson controller is here for now: the registration while it lives, the end event, the
// carried-over characters and the word's sound name. Its chain of effects comes with its own content.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"

class CharacterAnim;

class SceneTwo : public qe::Component {
    QE_COMPONENT(SceneTwo, qe::Component)
  public:
    // Raised when phase two is over.
    qe::Event<SceneTwo> OnEnd;
    qe::Ref<qe::GameObject> m_gMainChar;  // set by the lesson controller before activation
    std::vector<qe::Ref<CharacterAnim>> m_listChar;

    // The phase two that has come to life, or null (always null during phase one).
    static SceneTwo* Instance();

    // Called once by the lesson controller while phase two is still inactive: draws which of the
    // two vocabulary variants plays.
    void Init();

    int variant() const { return m_nRandom; }
    // The vocabulary word's sound name; empty until phase two has a picture to take it from.
    const std::string& SoundVocabulary() const { return m_SoundVocabulary; }

    void Awake() override;
    void OnDestroy() override;

  private:
    int32_t m_nRandom = 0;
    std::string m_SoundVocabulary;
};
