// The flash cover: coloured circles that take a new colour for every transition.
#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Image.h"
#include "game/frame/CSceneTransitionController.h"

class CSceneTransitionFlash : public CSceneTransitionController {
    QE_COMPONENT(CSceneTransitionFlash, CSceneTransitionController)
  public:
    // Tints all five circles; does nothing before the manager has run Init or when a circle is missing.
    void SetTransitionColor(const qe::Color& transitionColor);

    void Awake() override;

    qe::Ref<qe::Image> m_CircleFollowerImg;
    qe::Ref<qe::Image> m_CircleFollowerFadeImg;
    qe::Ref<qe::Image> m_CircleStartImg;
    qe::Ref<qe::Image> m_CircleFadeImg;
    qe::Ref<qe::Image> m_FullCircleImg;
};
