// The methods the cover animations call at their keyframes; each reaches the transition manager.
#pragma once

#include "engine/core/ComponentType.h"

class CSceneTransitionEvent : public qe::Component {
    QE_COMPONENT(CSceneTransitionEvent, qe::Component)
  public:
    void OnCompleteTransition();
    void OnDisableUserInput();
    void OnEnableUserInput();
    void OnShowThreat();
    void OnHideThreat();
    void OnShowCharAnim();
    void OnHideCharAnim();
    void RandomFlashTransitionColor();
};
