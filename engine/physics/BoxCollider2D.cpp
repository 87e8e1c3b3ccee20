// BoxCollider2D: the box placed in the world by the object's transform.
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/PhysicsSystem.h"

namespace qe {

QE_REGISTER_COMPONENT(BoxCollider2D)

void BoxCollider2D::Bind(TypeBuilder<BoxCollider2D>& t) {
    t.Field("m_Size", &BoxCollider2D::size, {-PhysicsSystem::kMaxWorldUnits, PhysicsSystem::kMaxWorldUnits});
}

OrientedBox BoxCollider2D::worldBox() const {
    glm::mat4 m = transform().localToWorldMatrix();
    glm::vec2 center = glm::vec2(m * glm::vec4(offset, 0.0f, 1.0f));
    // The local axes in world space carry the scale; a mirrored axis leaves the box the same.
    glm::vec2 ax = glm::vec2(m[0]), ay = glm::vec2(m[1]);
    float lx = glm::length(ax), ly = glm::length(ay);
    return OrientedBox{center,
                       {lx * std::abs(size.x) * 0.5f, ly * std::abs(size.y) * 0.5f},
                       lx > 0.0f ? ax / lx : glm::vec2(1.0f, 0.0f)};
}

}  // namespace qe
