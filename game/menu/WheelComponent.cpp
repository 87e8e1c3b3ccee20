// Each letter's upright pose, size and tap area on the turning wheel.
#include "game/menu/WheelComponent.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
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

bool WheelComponent::WhollyOnScreen(const qe::Bounds& box, const qe::Camera& camera) {
    const float w = static_cast<float>(camera.pixelWidth());
    const float h = static_cast<float>(camera.pixelHeight());
    const float margin = kTapEdgeMargin * std::min(w, h);
    for (float x : {box.min().x, box.max().x})
        for (float y : {box.min().y, box.max().y}) {
            glm::vec3 s = camera.WorldToScreenPoint({x, y, 0.0f});
            if (s.x < margin || s.y < margin || s.x > w - margin || s.y > h - margin) return false;
        }
    return true;
}

void WheelComponent::Start() {
    m_baseScale = transform().localScale();
    m_hasBase = true;
}

void WheelComponent::SizeByCentre(const DragWheel& wheel) {
    // A plain difference: Z (centred at 358.8) is not enlarged near 0, nor A near 360.
    m_deltaRotate = std::abs(wheel.rotation() - m_centerRotate);
    transform().SetLocalScale(m_baseScale * EnlargeFactor(m_deltaRotate));
}

void WheelComponent::FixedUpdate() {
    DragWheel* wheel = m_controller.get();
    if (!wheel || !m_hasBase) return;
    // Whatever the wheel's turn about z, the letter keeps standing up.
    glm::quat q = wheel->transform().rotation();
    transform().SetRotation(glm::normalize(glm::quat(q.w, q.x, q.y, 0.0f)));
    if (!m_isScale) {
        SizeByCentre(*wheel);
        return;
    }
    m_deltaRotate = std::abs(wheel->rotation() - m_centerRotate);
    glm::vec3 s = transform().localScale();
    if (s.x >= m_beginScale.x) scale = glm::vec3(-0.001f);
    if (s.x <= m_endScale.x) scale = glm::vec3(0.001f);
    transform().SetLocalScale(s + scale);
}

void WheelComponent::LateUpdate() {
    // After everything has moved this frame, so what is offered matches what is drawn.
    auto* area = gameObject()->GetComponent<qe::Collider2D>();
    qe::Camera* camera = qe::Camera::main();
    if (!area || !camera) return;
    const bool onScreen = WhollyOnScreen(area->bounds(), *camera);
    if (area->enabled() != onScreen) area->SetEnabled(onScreen);
}

void WheelComponent::SetScale(bool Isscale) {
    m_isScale = Isscale;
    scale = glm::vec3(0.0001f);
    glm::vec3 s = transform().localScale();
    m_beginScale = s * 1.15f;
    m_endScale = s * 0.9f;
    // Sized at once by its distance from the slot, as the next physics step would: a letter the
    // child has just chosen in the slot must not shrink to its rest size for a frame.
    if (!Isscale && m_hasBase) {
        if (DragWheel* wheel = m_controller.get())
            SizeByCentre(*wheel);
        else
            transform().SetLocalScale(m_baseScale);
    }
}
