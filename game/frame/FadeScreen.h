// A full-screen white cover that fades up and/or down in 0.02 s steps; the menu dissolves its
// opening into the wheel with it. Each fade object runs at most one fade in its life.
#pragma once

#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"

namespace qe {
class SpriteRenderer;
}

class FadeScreen : public qe::Component {
    QE_COMPONENT(FadeScreen, qe::Component)
  public:
    using FadeEvent = qe::Event<FadeScreen>;
    static constexpr float _default_blur_index_ = 150.0f;
    static constexpr double kStepSeconds = 0.02;

    // The registered fade screen; creates an object named "FadeScreen" carrying one when there is none.
    static FadeScreen* _Instance();

    void FadeOut(float blurIndex, float time, bool destroy);
    void FadeIn(float blurIndex, float time);
    void FadeOutAndIn(float blurIndex, float time, bool destroy);
    void EnableGO(bool enable);
    void Destroy();

    FadeEvent OnFinish;
    bool isPlaying() const { return m_isPlaying; }
    qe::SpriteRenderer* sprite() const;

    void Awake() override;
    void OnDestroy() override;

  private:
    bool BeginFade(float blurIndex);
    void SetAlpha(float alpha255);
    void Finish(bool destroy);
    qe::Routine FadeOutRoutine(float time, bool destroy);
    qe::Routine FadeInRoutine(float time);
    qe::Routine FadeOutAndInRoutine(float time);

    qe::Ref<qe::SpriteRenderer> m_sprite;
    float m_fBlurIndex = _default_blur_index_;
    bool m_isPlaying = false;
};
