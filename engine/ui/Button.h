// A tappable element: raises onClick when a press is released over the same button, and tints its
// target graphic for the normal, highlighted, pressed and disabled states.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/input/PointerHandlers.h"

namespace qe {

class Graphic;

enum class ButtonTransition { None = 0, ColorTint = 1 };
enum class ButtonState { Normal = 0, Highlighted, Pressed, Disabled };

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerClickHandler {
    QE_COMPONENT(Button, Component)
  public:
    // Listeners of a tap; only an interactable button raises it.
    Event<Button> onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Its own flag, and no canvas group above it turns interaction off.
    bool IsInteractable() const;

    ButtonTransition transition() const { return transition_; }
    void SetTransition(ButtonTransition t) { transition_ = t; }
    // The graphic tinted: the one set, else the first graphic on the button's own object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    // Seconds of unscaled time from one tint to the next, so a paused game still answers a tap.
    float fadeDuration = 0.1f;

    // The state shown now: disabled, pressed (held with the pointer over it), highlighted (the
    // pointer over it) or normal.
    ButtonState state() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

  private:
    Color TintFor(ButtonState s) const;
    // Moves the tint towards the current state's colour; at once when `instant`.
    void ApplyTint(bool instant);

    bool interactable_ = true;
    ButtonTransition transition_ = ButtonTransition::ColorTint;
    Ref<Graphic> targetGraphic_;

    bool pointerInside_ = false;
    bool pointerDown_ = false;
    // The fade in progress: from `fadeFrom_` to `fadeTo_`, `fadeElapsed_` seconds in.
    Color fadeFrom_ = Color::white();
    Color fadeTo_ = Color::white();
    float fadeElapsed_ = 0.0f;
    float fadeSeconds_ = 0.0f;
    bool tinted_ = false;
    Ref<Graphic> tintedGraphic_;  // the graphic the tint went to, so it is lifted if the target changes
};

}  // namespace qe
