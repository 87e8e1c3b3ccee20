// Small procedural effects on a sprite object, advanced once per physics step: a spinning move, a
// move with scaling, fades of the sprite or of a skeleton, a dying pulse, a single swell and a
// rotating halo. Each run raises OnPlay when its delay is over and OnFinishEffect when it ends.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/effects/EffectInfo.h"

namespace qe {
class SpriteRenderer;
class SkeletonAnimation;
}  // namespace qe

class SpriteEffect : public qe::Component {
    QE_COMPONENT(SpriteEffect, qe::Component)
  public:
    enum class DIR_EFFECT : int { AUTO, UP, DOWN, LEFT, RIGHT, UPLEFT, UPRIGHT, DOWNLEFT, DOWNRIGHT };
    using EffectEvent = qe::Event<SpriteEffect, EffectInfo>;

    EffectEvent OnFinishEffect;
    EffectEvent OnPlay;
    qe::Ref<qe::GameObject> m_gHalo;  // set in the scene

    void PlayChangePosition(DIR_EFFECT direction, glm::vec2 maxRange, int speed, float delayTime, bool delta);
    void PlayMoveAndScale(glm::vec3 position, float scale, float time, float delayTime);
    void PlayFadeIn(int MaxAlpha, float time, float delayTime);
    void PlayFadeOut(int minAlpha, float time, float delayTime);
    void PlaySpineFadeOut(qe::SkeletonAnimation* skeAnim, int minAlpha, float time, float delaytime);
    void PlayElacticity(float maxScale, float minScale, float delayTime);
    void PlayOneTimesElac(float maxScale, float time, float delayTime);
    void PlayHaloRotate(float eulerAngle, float time, float delayTime, bool endless);

    // One step of each effect; true when it is done.
    bool Move(glm::vec3 DeltaPos, glm::vec3 DeltaRotation, int speed);
    bool MoveAndScale();
    bool FadeIn();
    bool FadeOut();
    bool SpineFadeOut();
    bool Elacticity();
    bool OneTimesElac();
    bool Halo();

    bool IsRunning(EffectInfo::EFFECT_NAME name) const;

    void Awake() override;
    void FixedUpdate() override;

  private:
    qe::Routine DelayEffect(EffectInfo::EFFECT_NAME name, float delayTime);
    qe::Routine FinishAtOnce(EffectInfo::EFFECT_NAME name, float delayTime);
    void StartNothing(EffectInfo::EFFECT_NAME name, float delayTime, const std::string& why);
    // The running flag of a kind; null for a name outside the enumeration.
    const bool* RunningFlag(EffectInfo::EFFECT_NAME name) const;
    bool* RunningFlag(EffectInfo::EFFECT_NAME name);
    void Raise(EffectEvent& event, EffectInfo::EFFECT_NAME name);
    void Finish(EffectInfo::EFFECT_NAME name, bool& flag);
    qe::SpriteRenderer* Sprite();
    static bool SamePoint(const glm::vec3& a, const glm::vec3& b);

    qe::Ref<qe::SpriteRenderer> m_Sprite;
    qe::Ref<qe::SkeletonAnimation> m_skeAnim;
    bool m_isSpineFadeOut = false;
    glm::vec3 m_v3FirstPos{0.0f};
    glm::vec3 m_v3EffectPos{0.0f};
    bool m_isPlayMoveAnimation = false;
    glm::vec3 m_DeltaposMove{0.0f};
    glm::vec3 m_RotationMove{0.0f};
    int m_SpeedMove = 0;
    bool m_isDeltaPos = false;
    bool m_isMoveAndScale = false;
    glm::vec3 m_v3PosMnS{0.0f};
    float m_fScaleMnS = 1.0f;
    float m_fStepPosMnS = 0.0f;
    float m_fStepScaleMnS = 0.0f;
    bool m_isFadeIn = false, m_isFadeOut = false;
    float m_speedFade = 0.0f;
    float m_speedFadeSpine = 0.0f;
    int m_nMaxAlpha = 255;
    int m_nMinAlpha = 0;
    int m_spineAlpha = 0;
    bool m_isElacticity = false;
    float m_fMaxScalce = 1.0f;
    float m_fMinScale = 1.0f;
    float m_fElacStep = 0.0f;
    float m_fFirstScale = 1.0f;
    int m_nRetractiveOrDilate = 1;
    bool m_isOneTimesElac = false;
    bool m_isHalo = false;
    float m_fTimeHalo = 0.0f;
    float m_fCountTimeHalo = 0.0f;
    float m_fEulerAngleHalo = 0.0f;
};
