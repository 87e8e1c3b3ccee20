// Finding and calling a button's operation.
#include "game/ui/UIButtonCall.h"

#include "engine/animator/AnimatorEvents.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

QE_REGISTER_COMPONENT(UIButtonCall)

void UIButtonCall::Bind(qe::TypeBuilder<UIButtonCall>& t) {
    t.Field("p_Method", &UIButtonCall::p_Method).Field("p_Target", &UIButtonCall::p_Target);
}

// On an object without a button nothing is connected, though Call still works when called
// directly.
void UIButtonCall::Awake() {
    if (auto* button = gameObject()->GetComponent<qe::Button>())
        button->onClick.connect(this, [this] { Call(); });
}

bool UIButtonCall::Call() {
    qe::GameObject* start = p_Target.get() ? p_Target.get() : gameObject();
    // Climbs from the start object to the root, so a button deep inside a panel reaches an
    // operation listed by a component on any object above it.
    for (qe::Transform* t = &start->transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (const qe::AnimationEventHandler* handler = qe::AnimatorEvents::Find(*c, p_Method)) {
                (*handler)(*c);
                // Stopping at the first match makes one tap run one operation, even if a parent
                // offers the same name.
                return true;
            }
    qe::Log::Error("the button " + name() + " has no operation " + p_Method + " above it");
    return false;
}
