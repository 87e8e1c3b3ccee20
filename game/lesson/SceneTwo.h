// Phase two of a lesson: the letter steps aside, an egg hatches the picture of a word that starts
// with it, the child drags the letter into the word, and the word's short story plays.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/effects/EffectInfo.h"

class CharacterAnim;
class CharacterDragAnimation;
class EggCtrl;
class EffectTextClickScreenManager;
class SpriteEffect;
namespace qe {
class TextRenderer;
}  // namespace qe

class SceneTwo : public qe::Component {
    QE_COMPONENT(SceneTwo, qe::Component)
  public:
    enum class State : int32_t { ONE = 0, TWO = 1, THREE = 2, FOUR = 3 };
    // The lesson's letter; data may name it ("K") or number it (10).
    enum class Alphabet : int32_t {
        A,
        B,
        C,
        D,
        E,
        F,
        G,
        H,
        I,
        J,
        K,
        L,
        M,
        N,
        O,
        P,
        Q,
        R,
        S,
        T,
        U,
        V,
        W,
        X,
        Y,
        Z
    };

    static constexpr float kFreeTouchSeconds = 10.0f;
    static constexpr float kFreeTouchStartSeconds = 5.0f;

    // Raised each time the story's animation completes.
    qe::Event<SceneTwo> OnEnd;

    qe::Ref<qe::GameObject> m_gEgg;  // the egg template, kept hidden; a copy hatches
    Alphabet p_Alphabet = Alphabet::A;
    std::vector<qe::Ref<qe::GameObject>> m_listItem;  // the pictures of variants 0 and 1
    qe::Ref<qe::GameObject> m_gMainChar;              // set by the lesson controller before activation
    std::vector<qe::Ref<CharacterAnim>> m_listChar;   // filled by the lesson controller
    std::vector<qe::Ref<qe::GameObject>> m_listStory;
    std::vector<std::shared_ptr<qe::AudioClip>> m_listVoice;
    qe::Ref<qe::GameObject> m_gTextVocabulary;
    qe::Ref<qe::GameObject> m_EffectItem;  // the rest effect's template, kept inactive; may be absent
    qe::Ref<EffectTextClickScreenManager> m_EffectClick;  // may be absent
    // How tall the picture stands once it has risen over its word, as a share of the height the screen
    // shows, whatever size its drawing was packaged at; 0 keeps the standard rest scale. A share rather
    // than a size: a wide screen shows less height, where the letter standing in the word reaches up.
    float p_ItemRestShare = 0.0f;

    // The idle-run targets, in the order they are drawn from.
    static const std::array<glm::vec3, 8> ArrayFreeMove;

    // The phase two that has come to life, or null (always null during phase one).
    static SceneTwo* Instance();

    // Called once by the lesson controller while phase two is still inactive: draws which of the
    // two vocabulary variants plays; the profile's alternation overrides it at creation.
    void Init();
    void SetItemSortingOrder(qe::GameObject* item, int32_t sortingOrder);
    qe::Routine DelayPlayVideo(float delayTime);
    qe::Routine DelayStartEffect(float _Timer, glm::vec3 _Pos);
    // Starts the story at once, for scene bindings.
    static void ShowSTB();

    const std::string& ItemName() const { return m_ItemName; }
    // The vocabulary word's sound name; empty until phase two has a picture to take it from.
    const std::string& SoundVocabulary() const { return m_SoundVocabulary; }

    int variant() const { return m_nRandom; }
    State state() const { return m_state; }
    bool isRunFreeTouch() const { return m_isRunFreeTouch; }
    float countTimeFreeTouch() const { return m_fCountTimeFreeTouch; }
    qe::GameObject* item() const { return m_gItem.get(); }
    qe::GameObject* story() const { return m_Story.get(); }
    EggCtrl* eggCtrl() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void FadeAway(CharacterAnim* piece);
    void ListenToMainChar(CharacterAnim& main);
    void OnMainFinish(EffectInfo info);
    void OnMainStart(EffectInfo info);
    void OnMainPlaced();
    void DropEgg();
    void Hatch();
    qe::Routine RisePicture(float delaySeconds);
    // With letter sounds the word comes after its first sound, as a child sounds it out.
    qe::Routine SayWordAfter(float delaySeconds);
    // The scale at which the picture stands its share of the screen's height over its word.
    float RestScale(qe::GameObject* item) const;
    void OnItemStart(EffectInfo info);
    void OnItemFinish(EffectInfo info);
    void LayOutWord();
    void OnStoryEvent(const std::string& name);
    void OnStoryEnd();
    EffectTextClickScreenManager* TapEffects();
    CharacterAnim* MainChar() const;
    CharacterDragAnimation* MainDrag() const;
    qe::TextRenderer* TextOf() const;

    int32_t m_nRandom = 0;
    qe::Ref<qe::GameObject> m_gItem;
    State m_state = State::ONE;
    qe::Ref<qe::GameObject> m_Story;
    qe::Ref<EggCtrl> m_eggCtrl;
    std::string m_ItemName;
    std::string m_SoundVocabulary;
    bool m_isRunFreeTouch = false;
    float m_fCountTimeFreeTouch = kFreeTouchStartSeconds;
    bool m_activated = false;
    bool m_storyStarted = false;
    bool m_judging = false;
};
