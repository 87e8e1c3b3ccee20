// A body the 2D physics moves: dynamic (gravity and contacts), kinematic (moved by code or by its
// velocity) or static. Settings are plain fields the physics system applies before each step.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/core/ComponentType.h"

class b2Body;

namespace qe {

class PhysicsSystem;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// What the solver may not change, as bit flags.
enum class RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody2D : public Component {
    QE_COMPONENT(Rigidbody2D, Component)
  public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
    float mass = 1.0f;  // kilograms
    float gravityScale = 1.0f;
    bool simulated = true;  // false: no contacts, no queries, never moved

    // Live state: read from and written to the physics body when there is one, else the transform.
    glm::vec2 position() const;  // world units
    void SetPosition(const glm::vec2& world);
    float rotation() const;  // degrees, counterclockwise; not wrapped, so a body turned past 360 reads 375
    void SetRotation(float degrees);
    glm::vec2 velocity() const;  // world units per second
    void SetVelocity(const glm::vec2& unitsPerSecond);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    // Moves the body to a pose at the next physics step, whatever its constraints: constraints bind
    // the solver, not the code that drives the body.
    void MovePosition(const glm::vec2& world);
    void MoveRotation(float degrees);

    bool isFrozenAll() const { return HasFlag(constraints, RigidbodyConstraints2D::FreezeAll); }
    // True while the physics system has a body for it (enabled, on an active object).
    bool hasBody() const { return body_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsSystem;
    b2Body* body_ = nullptr;  // owned by the physics system, which clears this when it lets go
    std::optional<glm::vec2> pendingPosition_;
    std::optional<float> pendingRotation_;
    glm::vec2 velocityWithoutBody_{0.0f};  // kept until a body exists to take it
    float angularVelocityWithoutBody_ = 0.0f;
};

}  // namespace qe
