// On screens narrower than the target ratio, shows more height and enlarges chosen objects to match.
#pragma once

#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/render/Camera.h"

class ScreenMultiResolution : public qe::Component {
    QE_COMPONENT(ScreenMultiResolution, qe::Component)
  public:
    std::vector<qe::Ref<qe::GameObject>> ScaleObject;
    float targetAspect = 1.775f;
    void Awake() override;
};

// Gives the object one of three scales by the screen's ratio class.
class ScaleMultiResolution : public qe::Component {
    QE_COMPONENT(ScaleMultiResolution, qe::Component)
  public:
    float scaleRatio_16_9 = 1.0f;
    float scaleRatio_4_3 = 1.0f;
    float scaleRatio_19_9 = 1.0f;
    void Awake() override;
};

// Sets a camera's aspect to the screen's on the first frame.
class ScreenResolutionABC : public qe::Component {
    QE_COMPONENT(ScreenResolutionABC, qe::Component)
  public:
    qe::Ref<qe::Camera> m_Camera;
    void Start() override;
};
