// The 2D physics world: Box2D behind Rigidbody2D and the colliders. Each fixed step pushes the poses
// the game set into Box2D, steps it, writes moved bodies back and then tells both objects of every
// contact that began or ended. Also answers point queries (what the pointer touches).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/detail/System.h"

class b2World;
class b2Body;
class b2Fixture;

namespace qe {

class Rigidbody2D;
class Collider2D;
class ContactDispatcher;

class PhysicsSystem : public System {
  public:
    // Our world units are pixels of the 2048 x 1536 reference screen; Box2D is tuned for objects
    // of 0.1 to 10 metres, so a letter of a few hundred pixels becomes a few metres.
    static constexpr float kUnitsPerMeter = 100.0f;
    // What Box2D is ever given: positions and box sizes within this many world units of the origin
    // (a thousand metres; float precision there is still a fraction of a pixel), masses and gravity
    // scales within these bounds. Data beyond them is refused at load; a pose beyond them reached at
    // run time (a scaled parent, a runaway script) takes the body out of the simulation until it is back.
    static constexpr double kMaxWorldUnits = 1e5;
    static constexpr double kMaxMassKg = 1e6;
    static constexpr double kMaxGravityScale = 1e3;
    // Layer whose colliders are never hit by point queries.
    static constexpr int kIgnoreRaycastLayer = 2;

    PhysicsSystem();
    ~PhysicsSystem() override;

    // The physics system of the current engine, or null when it runs without physics.
    static PhysicsSystem* Current();

    void FixedStep(float dtSeconds) override;
    void OnComponentDestroyed(Component* component) override;

    // World units per second squared; Earth's gravity at the physics scale by default.
    glm::vec2 gravity() const;
    void SetGravity(const glm::vec2& unitsPerSecondSquared);

    // Every collider (trigger or not) containing the world point, on an active object, enabled and
    // not on the "Ignore Raycast" layer; in the order they were registered.
    std::vector<Collider2D*> OverlapPointAll(const glm::vec2& world);
    // Registration order of a collider, later ones higher; 0 when unknown. Breaks ties in hit order.
    uint64_t registrationOrder(const Collider2D* collider) const;

    // Brings Box2D up to date with the transforms and component settings; the step and the
    // queries call this, so the game never needs to.
    void SyncToBox2D();

    // Called by the components as they are enabled and disabled.
    void AddBody(Rigidbody2D* body);
    void RemoveBody(Rigidbody2D* body);
    void AddCollider(Collider2D* collider);
    void RemoveCollider(Collider2D* collider);
    // Puts a registered body at a pose at once (Rigidbody2D::SetPosition / SetRotation). False
    // while the world is stepping, when a move has to wait for the next step.
    bool Teleport(Rigidbody2D* body, const glm::vec2& worldPosition, float angleRadians);

    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }
    b2World& world() { return *world_; }

  private:
    struct BodyRecord;
    struct ColliderRecord;
    struct Pose {
        glm::vec2 positionMeters{0.0f};
        float angleRadians = 0.0f;
    };

    static Pose PoseOf(const glm::vec3& position, const glm::quat& rotation);
    static bool SanePose(const Pose& pose);
    static void ReportPose(const Rigidbody2D& rb);
    void ApplySettings(BodyRecord& rec);
    void ApplyMass(BodyRecord& rec);
    void PushPose(b2Body* body, Pose& synced, const Pose& now);
    void ResolveAttachments();
    void SyncFixture(ColliderRecord& rec);
    void DestroyFixture(ColliderRecord& rec);
    void WriteBack(BodyRecord& rec);
    BodyRecord* FindBody(const Rigidbody2D* rb) const;

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactDispatcher> contacts_;
    // Records in registration order, so Box2D sees the same sequence on every run.
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::unordered_map<const Rigidbody2D*, BodyRecord*> bodyIndex_;
    std::unordered_map<const Collider2D*, ColliderRecord*> colliderIndex_;
    uint64_t nextOrder_ = 1;
    bool attachmentsDirty_ = false;
};

}  // namespace qe
