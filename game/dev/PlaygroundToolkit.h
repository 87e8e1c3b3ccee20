// Development scene pieces for the animation toolkit: a sprite kept moving by tweens, and buttons
// that report their taps, so the toolkit can be seen working in the window and headless.
#pragma once

#include <string>

#include "engine/core/ComponentType.h"

class PlaygroundTween : public qe::Component {
    QE_COMPONENT(PlaygroundTween, qe::Component)
  public:
    glm::vec3 p_To{0.0f};
    float p_Seconds = 1.5f;
    void Start() override;
};

class PlaygroundButtonLog : public qe::Component {
    QE_COMPONENT(PlaygroundButtonLog, qe::Component)
  public:
    void Start() override;
    int taps = 0;
};
