// The patch effect's tint.
#include "game/lesson/EffectSetColorControll.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

QE_REGISTER_COMPONENT(EffectSetColorControll)

void EffectSetColorControll::Bind(qe::TypeBuilder<EffectSetColorControll>&) {}

void EffectSetColorControll::Awake() {
    m_Particle = gameObject()->GetComponent<qe::ParticleSystem>();
}

void EffectSetColorControll::SetColor(qe::Color color) {
    if (qe::ParticleSystem* particles = m_Particle.get()) particles->startColor = color;
}
