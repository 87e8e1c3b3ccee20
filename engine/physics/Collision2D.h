// What a collision callback is told about the meeting of two colliders. The pointers are valid for
// the duration of the callback only: hold them in a Ref<> to keep them.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace qe {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
    glm::vec2 point{0.0f};   // world units
    glm::vec2 normal{0.0f};  // unit length, pointing from the other collider towards this one
};

struct Collision2D {
    Collider2D* collider = nullptr;       // the other object's collider
    Collider2D* otherCollider = nullptr;  // the collider of the object being told
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body, null for a bare collider
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;      // the other collider's object
    glm::vec2 relativeVelocity{0.0f};      // the other's velocity minus ours, world units per second
    std::vector<ContactPoint2D> contacts;  // where they touch; empty when they part
};

}  // namespace qe
