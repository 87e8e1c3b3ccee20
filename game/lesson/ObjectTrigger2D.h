// Hands the physics' 2D trigger entry and exit on its object to two replaceable actions, so a scene
// object can react to overlaps without a class of its own.
#pragma once

#include <functional>

#include "engine/core/ComponentType.h"

namespace qe {
class Collider2D;
}

class ObjectTrigger2D : public qe::Component {
    QE_COMPONENT(ObjectTrigger2D, qe::Component)
  public:
    using TriggerAction = std::function<void(qe::Collider2D* other)>;

    TriggerAction TriggerEnter;  // each called only when set
    TriggerAction TriggerExit;

    void OnTriggerEnter2D(qe::Collider2D* other) override;
    void OnTriggerExit2D(qe::Collider2D* other) override;
};
