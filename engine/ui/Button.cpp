// Button state from the pointer, its tint fades and its click.
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/detail/CanvasGroup.h"

namespace qe {

// Turns pointer events into a button state and shows that state as a colour on a graphic's canvas
// renderer. The handlers only set two flags; Update polls them each frame through ApplyTint, which
// works out the state afresh and starts a fade when the wanted colour changes. Clicks take a
// separate path and raise the event directly, without consulting those flags.
QE_REGISTER_COMPONENT(Button)

void Button::Bind(TypeBuilder<Button>& t) {
    RegisterEnumNames(typeid(ButtonTransition), {{"None", 0}, {"ColorTint", 1}});
    t.Field("m_Interactable", &Button::interactable_)
        .Field("m_Transition", &Button::transition_)
        .Field("m_TargetGraphic", &Button::targetGraphic_)
        .Field("m_NormalColor", &Button::normalColor)
        .Field("m_HighlightedColor", &Button::highlightedColor)
        .Field("m_PressedColor", &Button::pressedColor)
        .Field("m_DisabledColor", &Button::disabledColor)
        .Field("m_ColorMultiplier", &Button::colorMultiplier)
        .Field("m_FadeDuration", &Button::fadeDuration);
}

bool Button::IsInteractable() const {
    if (!interactable_) return false;
    // Starts at the button's own object and climbs to the root, so one enabled, non-interactable
    // group at any level is enough to block it. Disabled groups are passed over.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled() && !g->interactable())
                return false;
    return true;
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return gameObject()->GetComponent<Graphic>();
}

ButtonState Button::state() const {
    if (!IsInteractable()) return ButtonState::Disabled;
    // Order matters: a press held after the pointer leaves shows as Normal, and turns Pressed
    // again if it returns before release.
    if (pointerDown_ && pointerInside_) return ButtonState::Pressed;
    if (pointerInside_) return ButtonState::Highlighted;
    return ButtonState::Normal;
}

Color Button::TintFor(ButtonState s) const {
    Color c = s == ButtonState::Disabled      ? disabledColor
              : s == ButtonState::Pressed     ? pressedColor
              : s == ButtonState::Highlighted ? highlightedColor
                                              : normalColor;
    // Alpha is scaled too, with no clamping here: a multiplier of 2 turns an alpha of 0.5 into 1.
    return {c.r * colorMultiplier, c.g * colorMultiplier, c.b * colorMultiplier, c.a * colorMultiplier};
}

void Button::ApplyTint(bool instant) {
    Graphic* target = transition_ == ButtonTransition::ColorTint ? targetGraphic() : nullptr;
    if (Graphic* previous = tintedGraphic_.get(); previous && previous != target) {
        previous->canvasRenderer()->SetColor(Color::white());
        // Clearing this makes a new target take its colour at once below, instead of fading from a
        // colour that belonged to the old one.
        tinted_ = false;
    }
    tintedGraphic_ = target;
    if (!target) {
        tinted_ = false;
        fadeSeconds_ = 0.0f;
        return;
    }
    Color wanted = TintFor(state());
    CanvasRenderer* renderer = target->canvasRenderer();
    if (!tinted_ || instant || fadeDuration <= 0.0f) {
        renderer->SetColor(wanted);
        fadeFrom_ = fadeTo_ = wanted;
        fadeSeconds_ = 0.0f;
        tinted_ = true;
        return;
    }
    // Compared with the fade's goal, not the colour on screen, so calling this every frame doesn't
    // restart a running fade. A change midway starts from the colour shown now, avoiding a jump.
    if (wanted != fadeTo_) {
        fadeFrom_ = renderer->color();
        fadeTo_ = wanted;
        fadeElapsed_ = 0.0f;
        fadeSeconds_ = fadeDuration;
    }
}

void Button::OnEnable() {
    ApplyTint(true);
}

void Button::OnDisable() {
    // Flags left set would make the next OnEnable tint the button as pressed or highlighted.
    pointerInside_ = false;
    pointerDown_ = false;
    // A switched-off button leaves its graphic as it would be without it.
    if (Graphic* g = tintedGraphic_.get()) g->canvasRenderer()->SetColor(Color::white());
    tinted_ = false;
    tintedGraphic_ = nullptr;
    fadeSeconds_ = 0.0f;
}

void Button::Update() {
    ApplyTint(false);
    if (fadeSeconds_ <= 0.0f) return;
    Graphic* target = tintedGraphic_.get();
    if (!target) return;
    fadeElapsed_ += Time::unscaledDeltaTime();
    // With a 0.1 s fade, 0.025 s elapsed gives t = 0.25; a long frame is capped at 1, and zero
    // fadeSeconds_ then marks the fade as over.
    float t = std::min(fadeElapsed_ / fadeSeconds_, 1.0f);
    target->canvasRenderer()->SetColor(Color::Lerp(fadeFrom_, fadeTo_, t));
    if (t >= 1.0f) fadeSeconds_ = 0.0f;
}

void Button::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) pointerDown_ = true;
}

void Button::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) pointerDown_ = false;
}

void Button::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}

void Button::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable())
        return;
    onClick.raise();
}

}  // namespace qe
