// Phase one of a lesson: the letter as a row of empty frames, each piece speaking its letter, the
// pieces jumping away and being dragged back, idle runs while the child hesitates, and the end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/effects/EffectInfo.h"
#include "game/effects/SpriteEffect.h"

class CharacterAnim;
namespace qe {
class SpriteRenderer;
}

class SceneOne : public qe::Component {
    QE_COMPONENT(SceneOne, qe::Component)
  public:
    // One alternative set of pieces, left to right.
    struct OptionCharacter {
        std::vector<qe::Ref<CharacterAnim>> m_gListCharacter;
    };
    using PatchAction = std::function<void(qe::GameObject*, qe::Color)>;

    static constexpr int kMaxPieces = 5;
    static constexpr float kIdleSeconds = 3.0f;       // without a touch before an idle run
    static constexpr float kMinRunDistance = 300.0f;  // an idle run goes at least this far
    static constexpr int kFreeTouchCount = 22;
    static const std::array<glm::vec3, kFreeTouchCount> posFreeTouch;
    // The jump direction of piece i under pattern p (1 to 3): kJumpPattern[p - 1][i].
    static const std::array<std::array<SpriteEffect::DIR_EFFECT, kMaxPieces>, 3> kJumpPattern;

    // The frame row for N pieces (1 to 5): x of each frame and the row's scale.
    struct RowLayout {
        std::vector<float> x;
        float scale = 1.0f;
    };
    static RowLayout LayoutFor(int pieces);

    std::vector<OptionCharacter> m_listOptionCharacter;
    // Raised once when phase one is over.
    qe::Event<SceneOne> OnEnd;
    std::vector<qe::Ref<CharacterAnim>> m_listChar;
    qe::Ref<qe::GameObject> m_gMainChar;
    PatchAction p_ActionEffectPathchy1;
    bool m_isCheckFreeTouch = false;

    // The running phase one, or null.
    static SceneOne* Instance();

    void SpeakAlpha();
    void SyncPlay();
    void SpeakAlphaEnd(float delay);
    void RandomMove();
    qe::Routine DelayOnEnd(float time);
    qe::Routine DelayCharacter();

    bool stopUpdate() const { return m_stopUpdate; }
    int countDoneDrag() const { return m_CountDoneDrag; }
    float deltaPivot() const { return m_fDeltaPivot; }
    float idleSeconds() const { return m_fCountTimeFreeTouch; }
    int freeTouchRan() const { return FreeTouchRan; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // The option sets that show the letter case a grown-up chose, by their pieces' names (a piece is
    // named by its character): all capitals, all small letters, or both mixed as a child meets them
    // in a book. Every set when none fits, so a template without such sets still plays.
    std::vector<int> SetsOfChosenCase() const;
    void OnFrameFinish(EffectInfo info);
    void OnPieceLocked(int index);
    void OnPieceSpeakEndStart(CharacterAnim* piece, EffectInfo info);
    void OnPieceSpeakEndFinish(EffectInfo info);
    static qe::SpriteRenderer* SpriteOf(CharacterAnim* piece);
    int PieceCount() const { return static_cast<int>(m_listChar.size()); }

    bool m_stopUpdate = false;
    int32_t m_CountDoneDrag = 0;
    float m_fDeltaPivot = 0.0f;
    float m_fCountTimeFreeTouch = 0.0f;
    int32_t FreeTouchRan = 0;
    int32_t m_nCountSpeakEnd = 0;
    int32_t m_nCountFadein = 0;
    int32_t m_nCountSynchronous = 0;
};
