// The step slider's snapping and drawing.
#include "game/ui/UIStepSlider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Turns a finger's place on the screen, or a percentage handed in, into a whole number of steps
// and repaints the row to match. Both ways end in m_value and Show, but only a pointer move that
// changes the value raises onChanged, so a listener may call SetValue without setting off another
// event.
QE_REGISTER_COMPONENT(UIStepSlider)

void UIStepSlider::Bind(qe::TypeBuilder<UIStepSlider>& t) {
    t.Field("p_Steps", &UIStepSlider::p_Steps)
        .Field("p_Value", &UIStepSlider::p_Value)
        .Field("p_OnColor", &UIStepSlider::p_OnColor)
        .Field("p_OffColor", &UIStepSlider::p_OffColor)
        .Field("p_StepPercent", &UIStepSlider::p_StepPercent);
}

void UIStepSlider::SetValue(int percent) {
    const int step = std::max(1, p_StepPercent);
    const int top = step * std::max(0, static_cast<int>(p_Steps.size()) - 1);
    // Rounds to the nearest step, then keeps within the row: with eleven steps of 10, 47 becomes
    // 4.7, then 5, so 50, while 130 is cut to 100.
    m_value = std::clamp(static_cast<int>(std::lround(static_cast<double>(percent) / step)) * step, 0,
                         std::max(top, 0));
    Show();
}

void UIStepSlider::Show() {
    const int step = std::max(1, p_StepPercent);
    for (size_t i = 0; i < p_Steps.size(); ++i)
        if (qe::Image* image = p_Steps[i].get())
            image->SetColor(static_cast<int>(i) * step <= m_value ? p_OnColor : p_OffColor);
    if (qe::Text* t = p_Value.get()) t->SetText(std::to_string(m_value) + "%");
}

void UIStepSlider::MoveTo(float screenX) {
    int nearest = -1;
    float best = 0.0f;
    for (size_t i = 0; i < p_Steps.size(); ++i) {
        qe::Image* image = p_Steps[i].get();
        auto* rect = image ? image->gameObject()->GetComponent<qe::RectTransform>() : nullptr;
        glm::vec2 c[4];
        if (!rect || !rect->GetScreenCorners(c)) continue;
        const float d = std::abs((c[0].x + c[2].x) * 0.5f - screenX);
        // Strictly nearer, so a finger midway between two steps picks the earlier one.
        if (nearest < 0 || d < best) {
            nearest = static_cast<int>(i);
            best = d;
        }
    }
    if (nearest < 0) return;
    const int percent = nearest * std::max(1, p_StepPercent);
    // A drag can report many moves within one step; listeners hear only of a change.
    if (percent == m_value) return;
    m_value = percent;
    Show();
    onChanged.raise(m_value);
}

void UIStepSlider::OnPointerDown(qe::PointerEventData& eventData) {
    MoveTo(eventData.position.x);
}

void UIStepSlider::OnDrag(qe::PointerEventData& eventData) {
    MoveTo(eventData.position.x);
}
