// The patch effect's tint.
#include "game/lesson/EffectSetColorControll.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

QE_REGISTER_COMPONENT(EffectSetColorControll)

void EffectSetColorControll::Bind(qe::TypeBuilder<EffectSetColorControll>&) {}

void EffectSetColorControll::Awake() {
    m_Particle = gameObject()->GetComponent<qe::ParticleSystem>();
}

void EffectSetColorControll::SetColor(qe::Color color) {
    qe::ParticleSystem* particles = m_Particle.get();
    if (!particles) return;
    particles->startColor = color;
    // An effect that burst out as it woke, this very frame, is let out again in the new colour:
    // the patch is tinted from its first particle, as it is tinted as soon as it exists.
    const auto& live = particles->particles();
    bool fresh = !live.empty() &&
                 std::all_of(live.begin(), live.end(), [](const auto& p) { return p.ageSeconds == 0.0f; });
    if (particles->isPlaying() && fresh) {
        particles->Clear();
        particles->Play();
    }
}
