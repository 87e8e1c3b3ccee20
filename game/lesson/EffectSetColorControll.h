// Tints the particle effect on its own object with one colour: the patch effect takes the colour
// of the piece it celebrates.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/ComponentType.h"

namespace qe {
class ParticleSystem;
}

class EffectSetColorControll : public qe::Component {
    QE_COMPONENT(EffectSetColorControll, qe::Component)
  public:
    void SetColor(qe::Color color);

    void Awake() override;

  private:
    qe::Ref<qe::ParticleSystem> m_Particle;
};
