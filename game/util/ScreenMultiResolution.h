// On screens narrower than the target ratio, shows more height and enlarges chosen objects to match.
// Each helper adapts when its scene starts and again whenever the screen changes size.
#pragma once

#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/render/Camera.h"
#include "game/util/ScreenSizeFollower.h"

class ScreenMultiResolution : public qe::Component {
    QE_COMPONENT(ScreenMultiResolution, qe::Component)
  public:
    std::vector<qe::Ref<qe::GameObject>> ScaleObject;
    float targetAspect = 1.775f;
    void Awake() override;
    void OnDestroy() override { m_ScreenFollower.Stop(); }

  private:
    void Adapt();
    // The divisor in force (1: none) and the camera size it was applied to, so a new screen starts
    // from the unadapted values instead of dividing again.
    float m_Divisor = 1.0f;
    float m_BaseSize = 0.0f;
    float m_SetSize = -1.0f;
    ScreenSizeFollower m_ScreenFollower;
};

// Gives the object one of three scales by the screen's ratio class.
class ScaleMultiResolution : public qe::Component {
    QE_COMPONENT(ScaleMultiResolution, qe::Component)
  public:
    float scaleRatio_16_9 = 1.0f;
    float scaleRatio_4_3 = 1.0f;
    float scaleRatio_19_9 = 1.0f;
    void Awake() override;
    void OnDestroy() override { m_ScreenFollower.Stop(); }

  private:
    void Adapt();
    ScreenSizeFollower m_ScreenFollower;
};

// Sets a camera's aspect to the screen's on the first frame, and again on every change of screen size.
class ScreenResolutionABC : public qe::Component {
    QE_COMPONENT(ScreenResolutionABC, qe::Component)
  public:
    qe::Ref<qe::Camera> m_Camera;
    void Start() override;
    void OnDestroy() override { m_ScreenFollower.Stop(); }

  private:
    void Adapt();
    ScreenSizeFollower m_ScreenFollower;
};
