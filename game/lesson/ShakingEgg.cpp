// The egg's jitter.
#include "game/lesson/ShakingEgg.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Random.h"

QE_REGISTER_COMPONENT(ShakingEgg)

void ShakingEgg::Bind(qe::TypeBuilder<ShakingEgg>& t) {
    t.Field("ShakeRadius", &ShakingEgg::ShakeRadius);
}

void ShakingEgg::StartShake(bool) {
    if (isShaking) return;
    OriginPos = transform().position();
    isShaking = true;
}

void ShakingEgg::StopShake() {
    isShaking = false;
}

void ShakingEgg::Update() {
    if (!isShaking) return;
    // Uniform inside the disc, not just on its rim or bunched at its centre.
    glm::vec2 p;
    do {
        p = glm::vec2(qe::Random::value() * 2.0f - 1.0f, qe::Random::value() * 2.0f - 1.0f);
    } while (glm::dot(p, p) > 1.0f);
    glm::vec2 at = glm::vec2(OriginPos) + p * static_cast<float>(ShakeRadius);
    transform().SetPosition(glm::vec3(at, 0.0f));
}
