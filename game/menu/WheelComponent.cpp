// Each letter's upright pose and size on the turning wheel.
#include "game/menu/WheelComponent.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "game/menu/DragWheel.h"

QE_REGISTER_COMPONENT(WheelComponent)

void WheelComponent::Bind(qe::TypeBuilder<WheelComponent>& t) {
    t.Field("m_isScale", &WheelComponent::m_isScale);
}

void WheelComponent::SetController(DragWheel* ctrl, int numb) {
    m_controller = ctrl;
    m_nNumber = numb;
    m_centerRotate = anglePerChar * static_cast<float>(numb + 1);
}

float WheelComponent::EnlargeFactor(float deltaDegrees) {
    if (deltaDegrees > kEnlargeWithinDegrees) return 1.0f;
    return 1.0f + 0.4f * (1.0f - deltaDegrees / 10.0f);
}

void WheelComponent::Start() {
    m_baseScale = transform().localScale();
    m_hasBase = true;
}

void WheelComponent::FixedUpdate() {
    DragWheel* wheel = m_controller.get();
    if (!wheel || !m_hasBase) return;
    // Whatever the wheel's turn about z, the letter keeps standing up.
    glm::quat q = wheel->transform().rotation();
    transform().SetRotation(glm::normalize(glm::quat(q.w, q.x, q.y, 0.0f)));
    // A plain difference: Z (centred at 358.8) is not enlarged near 0, nor A near 360.
    m_deltaRotate = std::abs(wheel->rotation() - m_centerRotate);
    if (!m_isScale) {
        transform().SetLocalScale(m_baseScale * EnlargeFactor(m_deltaRotate));
        return;
    }
    glm::vec3 s = transform().localScale();
    if (s.x >= m_beginScale.x) scale = glm::vec3(-0.001f);
    if (s.x <= m_endScale.x) scale = glm::vec3(0.001f);
    transform().SetLocalScale(s + scale);
}

void WheelComponent::SetScale(bool Isscale) {
    m_isScale = Isscale;
    scale = glm::vec3(0.0001f);
    glm::vec3 s = transform().localScale();
    m_beginScale = s * 1.15f;
    m_endScale = s * 0.9f;
    // Back to the rest size; the next physics step sizes the letter by its distance again.
    if (!Isscale && m_hasBase) transform().SetLocalScale(m_baseScale);
}
