// Jitters its object around the point where the jitter began, a fresh random offset every frame.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/ComponentType.h"

class ShakingEgg : public qe::Component {
    QE_COMPONENT(ShakingEgg, qe::Component)
  public:
    int32_t ShakeRadius = 3;  // world units

    // The argument is accepted for the callers' sake; a shake is the same with or without a touch.
    void StartShake(bool isNoTouch);
    // The object stays where the last frame put it.
    void StopShake();
    bool IsShaking() const { return isShaking; }

    void Update() override;

  private:
    bool isShaking = false;
    glm::vec3 OriginPos{0.0f};
};
