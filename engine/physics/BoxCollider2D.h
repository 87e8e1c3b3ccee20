// A rectangular 2D collider, sized in the object's local units and scaled with its transform.
#pragma once

#include "engine/physics/Collider2D.h"

namespace qe {

class BoxCollider2D : public Collider2D {
    QE_COMPONENT(BoxCollider2D, Collider2D)
  public:
    // One metre square at the physics scale: a size Box2D handles well when nothing else is given.
    glm::vec2 size{100.0f, 100.0f};

    OrientedBox worldBox() const override;
};

}  // namespace qe
