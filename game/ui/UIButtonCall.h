// Binds a button to an operation by name: a tap calls the named operation on the nearest component,
// on the target object or else on the button's own object and its parents, that has one. The scene
// data says which button calls what; the components list their operations once, by name.
#pragma once

#include <string>

#include "engine/core/ComponentType.h"

class UIButtonCall : public qe::Component {
    QE_COMPONENT(UIButtonCall, qe::Component)
  public:
    // Calls the operation now; false (with one error line) when nothing there has it.
    bool Call();

    void Awake() override;

    std::string p_Method;
    qe::Ref<qe::GameObject> p_Target;
};
