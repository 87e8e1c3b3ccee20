// One letter piece: its state, the start-up show of effects and sounds over its frame, the test that
// it sits in its frame, the right/wrong judgement when the finger lets go, and the shared combo.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "game/effects/EffectInfo.h"
#include "game/effects/SpriteEffect.h"
#include "game/frame/SceneCtrlABC.h"

namespace qe {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace qe

class CharacterDragAnimation;

class CharacterAnim : public qe::Component {
    QE_COMPONENT(CharacterAnim, qe::Component)
  public:
    enum class State : int32_t { INIT = 0, DRAGnDROP = 1, END = 2 };

    // The size the frame's collider is given when the piece is set over it, in the frame's own
    // units; it is scaled with the frame, so the drop target shrinks with a longer row.
    static constexpr glm::vec2 kFrameColliderSize{200.0f, 200.0f};

    // Raised when the piece locks into its frame.
    qe::Event<CharacterAnim> OnEnd;
    // Run when the finger lets go of the piece; the judgement is one of its listeners.
    qe::Event<CharacterAnim> MouseUp;

    glm::vec3 m_v3Offset{0.0f};
    qe::Ref<qe::GameObject> m_CharFrame;
    SceneCtrlABC::SCENE_NAME m_CharName = SceneCtrlABC::SCENE_NAME::QuiboABC_A;
    State m_state = State::INIT;
    SpriteEffect::DIR_EFFECT m_dirMoveEffect = SpriteEffect::DIR_EFFECT::AUTO;
    bool m_isMainChar = false;
    bool m_isNotCharFrame = false;

    // The combo level shared by every piece of the run: 1 when the run starts.
    static int& m_RightMatchLv();

    // From phase two on, the frame's pulse says the word's clip instead of the letter's name; phase
    // two sets it on its pieces, so a piece needs to know nothing of the phase it plays in.
    void SayWordOnPulse(std::string soundName) { m_pulseWord = std::move(soundName); }

    bool IsMainChar() const { return m_isMainChar; }
    void SetIsMainChar(bool value) { m_isMainChar = value; }

    // Back to INIT over the frame, the frame fading in. The delay has no effect.
    void Init(float delayTime);
    // Fade in, pulse and jump away after `delaytime`; draggable once the jump ends.
    void SynchronousPlay(float delaytime);
    // Pulses the frame after `delay`; the piece speaks as the pulse begins.
    void SpeakAlpha(float delay);
    // The placement test; the drag component runs it every frame before its own work.
    void UpdatePlay();
    // The judgement on letting go; runs through MouseUp.
    void IsMouseUp();
    void FireEventMouseUp();

    // Axis-aligned overlap of two box colliders on all three axes; touching counts. Missing or
    // disabled colliders overlap nothing. A piece's (and a frame's) box is the first BoxCollider2D
    // on its object: a piece may carry a larger trigger box after it, which only widens where a
    // finger can take it.
    static bool Overlaps(const qe::BoxCollider2D* a, const qe::BoxCollider2D* b);
    // This piece's collider against the collider of `other` (a piece or a frame).
    bool OverlapsObject(const qe::GameObject* other) const;

    State state() const { return m_state; }
    bool isEnd() const { return m_isEnd; }
    bool isFreeTouch() const { return m_isFreeTouch; }
    const glm::vec3& homePosition() const { return m_v3OldPos; }

    void Start() override;
    void OnCollisionEnter2D(const qe::Collision2D& collision) override;
    void OnCollisionExit2D(const qe::Collision2D& collision) override;

  protected:
    // What the drag component adds; null while the piece has none.
    CharacterDragAnimation* Drag();
    const CharacterDragAnimation* Drag() const;
    qe::SpriteRenderer* PieceSprite() const;
    SpriteEffect* PieceEffect() const;
    SpriteEffect* FrameEffect() const;
    void FlyHome(SpriteEffect::DIR_EFFECT direction, float delay);
    // The drag component's flags, read as false without one.
    bool Touched() const;
    bool Playable() const;
    void SetPlayable(bool play);
    // The piece's centre lies outside what the main camera shows.
    bool OffScreen() const;

    glm::vec3 m_v3OldPos{0.0f};
    bool m_isEnd = false;
    bool m_isFreeTouch = false;

  private:
    std::optional<std::string> m_pulseWord;
    void OnContactStart(const qe::GameObject* other);
    void OnContactEnd();
    void OnFrameStart(EffectInfo info);
    void OnPieceStart(EffectInfo info);
    void OnPieceFinish(EffectInfo info);
    void OnJumpFinish(EffectInfo info);
    void LockIn();

    qe::Connection m_judge;  // IsMouseUp on MouseUp, dropped once the piece has locked in
    qe::Ref<SpriteEffect> m_frameListened;
    glm::vec2 m_judgeSize{0.0f};  // the template's size of the piece's box, taken at the first Init
    bool m_judgeSizeKnown = false;
    bool m_pieceListened = false;
    bool m_jumpListened = false;
};
