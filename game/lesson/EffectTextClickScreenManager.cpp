// The touches that release word bursts.
#include "game/lesson/EffectTextClickScreenManager.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "game/lesson/EffectTextClickScreenControll.h"

QE_REGISTER_COMPONENT(EffectTextClickScreenManager)

void EffectTextClickScreenManager::Bind(qe::TypeBuilder<EffectTextClickScreenManager>& t) {
    t.Field("p_Text", &EffectTextClickScreenManager::p_Text)
        .Field("p_IsActive", &EffectTextClickScreenManager::p_IsActive)
        .Field("m_Effect", &EffectTextClickScreenManager::m_Effect)
        .Field("m_ListColor", &EffectTextClickScreenManager::m_ListColor);
}

void EffectTextClickScreenManager::Update() {
    if (p_IsActive) ClickDevice();
}

void EffectTextClickScreenManager::ClickDevice() {
    qe::Camera* camera = qe::Camera::main();
    if (!camera) return;
    for (int i = 0, n = qe::Input::touchCount(); i < n; ++i) {
        qe::Touch touch = qe::Input::GetTouch(i);
        if (touch.phase != qe::TouchPhase::Began) continue;
        ClickAction(camera->ScreenToWorldPoint(glm::vec3(touch.position, 0.0f)));
    }
    // On a computer the mouse is the finger. A touch also presses the emulated pointer, so only a
    // press that no touch made counts here, or every touch would burst twice.
    qe::InputSystem* input = qe::InputSystem::Current();
    if (input && input->GetMouseButtonDown(0) && !input->pointerIsTouch())
        ClickAction(camera->ScreenToWorldPoint(qe::Input::mousePosition()));
}

void EffectTextClickScreenManager::ClickAction(const glm::vec3& _PosClick) {
    qe::GameObject* effect = m_Effect.get();
    if (!effect) return;
    qe::GameObject* burst = qe::Instantiate(effect);
    if (!burst) return;
    auto* controll = burst->GetComponent<EffectTextClickScreenControll>();
    if (!controll) {
        // A copy that cannot play would only pile up, one per touch.
        qe::Destroy(burst);
        return;
    }
    burst->SetActive(true);
    int32_t direction = m_IsLeft ? -1 : 1;
    m_IsLeft = !m_IsLeft;
    controll->Click(glm::vec3(_PosClick.x, _PosClick.y, 0.0f), m_ListColor, p_Text, direction);
}
