// A slider a grown-up can tap or drag: a row of steps from 0 to 100 percent that fill up to the value,
// with the value written beside them. It answers on the press and along the drag, so a tap on any
// step sets it and a finger drawn along the row moves it step by step.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/input/PointerHandlers.h"

namespace qe {
class Image;
class Text;
}  // namespace qe

class UIStepSlider : public qe::Component, public qe::IPointerDownHandler, public qe::IDragHandler {
    QE_COMPONENT(UIStepSlider, qe::Component)
  public:
    // The value in percent, a whole number of steps.
    int value() const { return m_value; }
    // Shows `percent` (snapped to a step, within 0..100) without telling anyone: the model's value.
    void SetValue(int percent);
    // A grown-up moved it to a new value (percent); not raised by SetValue.
    qe::Event<UIStepSlider, int> onChanged;

    void OnPointerDown(qe::PointerEventData& eventData) override;
    void OnDrag(qe::PointerEventData& eventData) override;

    // Left to right; the first stands for 0, each next one for p_StepPercent more.
    std::vector<qe::Ref<qe::Image>> p_Steps;
    qe::Ref<qe::Text> p_Value;
    qe::Color p_OnColor{0.36f, 0.6f, 0.86f, 1.0f};
    qe::Color p_OffColor{0.85f, 0.86f, 0.88f, 1.0f};
    int p_StepPercent = 10;

  private:
    // The step nearest the pointer across the row, from each step's place on the screen.
    void MoveTo(float screenX);
    void Show();

    int m_value = 0;
};
