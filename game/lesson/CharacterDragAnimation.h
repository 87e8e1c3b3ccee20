// The concrete letter piece and main character: follows the finger while held, loops its letter
// sound, plays its flip-book or skeleton while touched, roams on idle runs, and resets its look.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/input/PointerHandlers.h"
#include "game/lesson/CharacterAnim.h"

namespace qe {
class SkeletonAnimation;
class Sprite;
class SpriteRenderer;
}  // namespace qe

class CharacterDragAnimation : public CharacterAnim,
                               public qe::IPointerDownHandler,
                               public qe::IDragHandler,
                               public qe::IPointerUpHandler {
    QE_COMPONENT(CharacterDragAnimation, CharacterAnim)
  public:
    // Idle runs: how fast, how long, and the box the computed targets stay in.
    static constexpr float kRunSpeed = 250.0f;
    static constexpr float kRunSeconds = 4.0f;
    static constexpr float kStepX = 400.0f;
    static constexpr float kStepY = 250.0f;
    static constexpr float kLimitX = 450.0f;
    static constexpr float kLimitY = 250.0f;
    // How far off the outline's middle a letter reset over its frame may be let go and still lock
    // in, in world units: a three-year-old's error of 60 and a finger's pixel to spare.
    static constexpr float kDropReach = 68.0f;
    static constexpr float kMinJudgeHalf = 1.0f;
    static constexpr int kRestOrder = 3;
    static constexpr int kLiftedOrder = 5;
    static constexpr int kSkeletonLiftedOrder = 100;

    qe::Ref<qe::SkeletonAnimation> p_skeAnim;
    qe::Ref<qe::SpriteRenderer> m_spriteRenderer;
    std::vector<std::shared_ptr<qe::Sprite>> m_ListSprAnimation;  // frame 0 is the resting look
    bool m_isPlay = false;
    bool m_isAutoPlay = false;
    qe::Color p_ColorEffect = qe::Color::white();

    bool IsTouch() const { return m_isTouch; }
    bool IsSpineRunning() const { return m_IsSpineRunning; }
    void SetIsSpineRunning(bool value) { m_IsSpineRunning = value; }
    int currentFrame() const { return m_nFrame; }
    const glm::vec2& pointInScreen() const { return PointInScreen; }

    // Back to the initial look and INIT, over its frame, judged by a box laid out for that frame.
    void Reset();
    // An idle run to `pos`, or to RandomPointInScreen() for (0, 0, 0); false once placed.
    bool RunFreeTouch(const glm::vec3& pos);
    glm::vec2 RandomPointInScreen() const;
    void RunAnimation();
    // Animates and loops the letter sound for `time` seconds.
    void PlayinSecond(float time);

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnPointerDown(qe::PointerEventData& eventData) override;
    void OnDrag(qe::PointerEventData& eventData) override;
    void OnPointerUp(qe::PointerEventData& eventData) override;

  private:
    friend class CharacterAnim;
    // Lays the first box out for the frame the letter has just been set over.
    void FitJudgementToFrame();
    void SetSpriteOrder(int order);
    void ShowFrame(int frame);
    void EndRun();
    void LetGo();

    bool m_isTouch = false;
    float m_fCountTimeAnimation = 0.0f;
    float m_fTimeDelayPerFrame = 0.0f;
    int m_saveLayer = 5;
    int m_nFrame = 0;
    glm::vec2 MouseOnScreen{0.0f};
    glm::vec2 MouseOnWorld{0.0f};
    bool m_isPlayInSecond = false;
    float m_fTimePlayInSecond = 0.0f;
    float m_fCountTimePlayInSecond = 0.0f;
    bool m_IsSpineRunning = false;
    float m_fCountTimeStopFreeTouch = 0.0f;
    glm::vec2 PointInScreen{0.0f};
};
