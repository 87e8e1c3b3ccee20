// The egg of phase two: it drops into place, cracks a little more under each of three taps, breaks
// open into its shell animation, lets the picture inside jump up and fall back, and says when the
// shell animation is over.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/input/PointerHandlers.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweener.h"
#include "game/effects/Timer.h"

namespace qe {
class Animator;
class TrackEntry;
}  // namespace qe
class ShakingEgg;

class EggCtrl : public qe::Component, public qe::IPointerClickHandler {
    QE_COMPONENT(EggCtrl, qe::Component)
  public:
    static constexpr float kDropY = -283.0f;
    static constexpr float kDropSeconds = 0.3f;
    static constexpr float kBreakToJumpSeconds = 1.8f;
    static constexpr float kJumpHeight = 200.0f;
    static constexpr float kJumpSeconds = 0.5f;  // each way
    static constexpr int kCrackCount = 7;

    qe::Ref<qe::GameObject> p_EggFullGO;
    qe::Ref<qe::GameObject> p_EggSpine;
    std::vector<qe::Ref<qe::GameObject>> p_EggCrackList;
    std::vector<qe::Ref<qe::GameObject>> p_EggDecorList;
    qe::Ref<qe::GameObject> p_EggSpineDecorTop;
    qe::Ref<qe::GameObject> p_EggSpineDecorBot;
    qe::Ref<qe::GameObject> p_EggSpineCenter;

    // Raised once, when the shell animation completes.
    const std::function<void()>& OnEnd() const { return m_OnEnd; }
    void SetOnEnd(std::function<void()> onEnd) { m_OnEnd = std::move(onEnd); }

    // Hands over what hatches; it stays unseen inside the closed shell until the egg breaks.
    void AttachToEggCenter(qe::GameObject* go);
    void AttachToEggCenter(qe::GameObject* go, const glm::vec3& LocalPos);

    void OnPointerClick(qe::PointerEventData& eventData) override;

    int32_t CurTouchCount() const { return m_CurTouchCount; }
    bool EnableInput() const { return m_EnableInput; }
    qe::GameObject* EggDecorGO() const { return m_EggDecorGO.get(); }
    int32_t EggDecorIndex() const { return m_EggDecorIndex; }
    ShakingEgg* ShakeEffect() const;

    void Start() override;
    void Update() override;

  private:
    void Init();
    void RandomDecor();
    void MoveStart();
    qe::Routine WaitForCracks();
    void ShowCrack(size_t index);
    void Break();
    void StopAnimIdle();
    void DetachToEggCenter();
    void JumpAndFall();
    void OnShellComplete(qe::TrackEntry* entry);

    std::function<void()> m_OnEnd;
    qe::Ref<ShakingEgg> m_ShakeEffect;
    int32_t m_MaxTouchCount = 3;
    int32_t m_CurTouchCount = 0;
    bool m_EnableInput = false;
    // The shell has played out: the egg is over and its shell is never shown again.
    bool m_Ended = false;
    qe::Ref<qe::GameObject> m_EggDecorGO;
    int32_t m_EggDecorIndex = 0;
    qe::Tweener m_EggShakeTweener;
    qe::Ref<qe::GameObject> m_EggContentGO;
    Timer m_Timer;
    Timer m_FallingTimer;
    qe::Ref<qe::Animator> m_Animator;
    std::string m_NameAnimEggFall = "EffectEggfall";
    std::string m_NameAnimEggWait = "EggWait";
};
