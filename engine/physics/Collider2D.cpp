// Collider2D: registration with the physics system and the world-space helpers shared by all shapes.
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace qe {

// Enters and leaves colliders in the physics system as they are enabled and disabled, and derives
// bounds, point tests and the owning body from the shape's worldBox() and the transform chain.
QE_REGISTER_COMPONENT(Collider2D)

void Collider2D::Bind(TypeBuilder<Collider2D>& t) {
    t.Field("m_IsTrigger", &Collider2D::isTrigger)
        .Field("m_Offset", &Collider2D::offset,
               {-PhysicsSystem::kMaxWorldUnits, PhysicsSystem::kMaxWorldUnits});
}

float OrientedBox::angleRadians() const {
    return std::atan2(axisX.y, axisX.x);
}

bool OrientedBox::Contains(const glm::vec2& world) const {
    glm::vec2 d = world - center;
    // The unit axis already holds the cosine and sine, so turning into the box's frame needs no
    // trigonometry: axis (0, 1) takes d (0, 3) to local (3, 0).
    float c = axisX.x, s = axisX.y;
    glm::vec2 local{c * d.x + s * d.y, -s * d.x + c * d.y};
    // Points on the edge count as inside.
    return std::abs(local.x) <= halfExtents.x && std::abs(local.y) <= halfExtents.y;
}

Bounds Collider2D::bounds() const {
    OrientedBox box = worldBox();
    // Each world axis sums both half sizes' projections: 2 by 1 at 45 degrees gives about 2.12
    // each way.
    float c = std::abs(box.axisX.x), s = std::abs(box.axisX.y);
    glm::vec2 e{c * box.halfExtents.x + s * box.halfExtents.y, s * box.halfExtents.x + c * box.halfExtents.y};
    return Bounds{glm::vec3(box.center, transform().position().z), glm::vec3(e, 0.0f)};
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Begins at the collider's own object; disabled bodies are passed over.
    for (Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody2D* rb : t->gameObject()->GetComponents<Rigidbody2D>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider2D::OnEnable() {
    if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->AddCollider(this);
}

void Collider2D::OnDisable() {
    if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->RemoveCollider(this);
}

}  // namespace qe
