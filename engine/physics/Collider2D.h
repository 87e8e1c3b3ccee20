// Base of the 2D colliders: the shape the physics system builds its fixtures from, trigger or solid.
// A collider hangs on the nearest enabled Rigidbody2D of its object or its parents; without one it
// is static.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"
#include "engine/core/ComponentType.h"

namespace qe {

class Rigidbody2D;

// A rectangle in world space: centre, half sizes along its own axes and the direction of its x axis.
struct OrientedBox {
    glm::vec2 center{0.0f};
    glm::vec2 halfExtents{0.0f};
    glm::vec2 axisX{1.0f, 0.0f};  // unit length
    float angleRadians() const;
    bool Contains(const glm::vec2& world) const;
};

class Collider2D : public Component {
    QE_COMPONENT(Collider2D, Component)
  public:
    bool isTrigger = false;  // triggers report overlaps and never push
    glm::vec2 offset{0.0f};  // local units, from the object's origin

    // The shape in world space as the transform places it now.
    virtual OrientedBox worldBox() const = 0;
    // The world axis-aligned box around the shape.
    Bounds bounds() const;
    bool OverlapPoint(const glm::vec2& world) const { return worldBox().Contains(world); }
    // The body this collider moves with, or null when it is static on its own.
    Rigidbody2D* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qe
