// ObjectTrigger2D: forwards trigger entry and exit.
#include "game/lesson/ObjectTrigger2D.h"

#include "engine/assets/TypeRegistry.h"

QE_REGISTER_COMPONENT(ObjectTrigger2D)

void ObjectTrigger2D::Bind(qe::TypeBuilder<ObjectTrigger2D>&) {}

void ObjectTrigger2D::OnTriggerEnter2D(qe::Collider2D* other) {
    // A copy: the action may replace itself.
    if (TriggerAction action = TriggerEnter) action(other);
}

void ObjectTrigger2D::OnTriggerExit2D(qe::Collider2D* other) {
    if (TriggerAction action = TriggerExit) action(other);
}
