// Component basics: access to the owner and routines owned by the component.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace qe {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    gameObject_->engine_->OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return StartCoroutine("", std::move(routine));
}

RoutineHandle Component::StartCoroutine(std::string_view name, Routine routine) {
    // A routine cannot start on an inactive object: it would never be stopped by a deactivation.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyCalled_) return {};
    return gameObject_->engine_->routines().Start(std::move(routine), handle(), std::string(name), "");
}

void Component::StopCoroutine(std::string_view name) {
    gameObject_->engine_->routines().StopOwnerNamed(handle(), name);
}
void Component::StopCoroutine(const RoutineHandle& h) {
    gameObject_->engine_->routines().Stop(h);
}
void Component::StopAllCoroutines() {
    gameObject_->engine_->routines().StopOwner(handle());
}

}  // namespace qe
