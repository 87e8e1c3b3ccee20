// The intro: plays its animation, shows the play button once it has played through, and a press
// leads to the menu under a Fade cover.
#pragma once

#include "engine/core/ComponentType.h"
#include "engine/input/PointerHandlers.h"
#include "engine/routine/Routine.h"

namespace qe {
class SkeletonAnimation;
}

class IntroABC : public qe::Component, public qe::IPointerDownHandler {
    QE_COMPONENT(IntroABC, qe::Component)
  public:
    qe::Ref<qe::GameObject> m_LogoImg;
    qe::Ref<qe::GameObject> m_PlayButton;
    qe::Ref<qe::SkeletonAnimation> m_Intro;

    bool canPlay() const { return m_CanPlay; }
    void Start() override;
    void OnPointerDown(qe::PointerEventData& e) override;

  private:
    qe::Routine Leave();
    bool LeaveUnderWay() const;
    bool m_CanPlay = false;
    bool m_Leaving = false;  // from an accepted press until its change has been asked for
};
