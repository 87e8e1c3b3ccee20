// Rigidbody2D: live state goes through the Box2D body while there is one.
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/PhysicsSystem.h"

namespace qe {

// Lets game code read and drive a body in world units and degrees while Box2D works in metres and
// radians. Enabling the component registers it with the current physics system and disabling it
// unregisters it. Each accessor tests body_: when it is set, the Box2D body holds the live state,
// otherwise the transform or the stored velocities do. Pose changes that cannot happen at once
// wait in the pending fields for a physics step.
QE_REGISTER_COMPONENT(Rigidbody2D)

namespace {
const bool kEnumNames = [] {
    RegisterEnumNames(typeid(RigidbodyType2D), {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
    RegisterEnumNames(typeid(RigidbodyConstraints2D), {{"None", 0},
                                                       {"FreezePositionX", 1},
                                                       {"FreezePositionY", 2},
                                                       {"FreezePosition", 3},
                                                       {"FreezeRotation", 4},
                                                       {"FreezeAll", 7}});
    return true;
}();

constexpr float kUnits = PhysicsSystem::kUnitsPerMeter;

glm::quat AboutZ(float radians) {
    return glm::angleAxis(radians, glm::vec3(0.0f, 0.0f, 1.0f));
}

// Turns the local x axis and measures its direction in the xy plane, so the result lies between
// -180 and 180. A transform turned by 375 degrees reads 15 here, while a live body reads 375.
float TransformAngleDegrees(const Transform& t) {
    glm::vec3 x = t.rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::atan2(x.y, x.x));
}
}  // namespace

void Rigidbody2D::Bind(TypeBuilder<Rigidbody2D>& t) {
    (void)kEnumNames;
    t.Field("m_BodyType", &Rigidbody2D::bodyType)
        .Field("m_Constraints", &Rigidbody2D::constraints)
        .Field("m_Mass", &Rigidbody2D::mass, {0.0, PhysicsSystem::kMaxMassKg})
        .Field("m_GravityScale", &Rigidbody2D::gravityScale,
               {-PhysicsSystem::kMaxGravityScale, PhysicsSystem::kMaxGravityScale})
        .Field("m_Simulated", &Rigidbody2D::simulated);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (PhysicsSystem* ps = PhysicsSystem::Current()) ps->RemoveBody(this);
}

glm::vec2 Rigidbody2D::position() const {
    // Box2D answers in metres: a body at x = 2.5 reads as 250 world units.
    if (body_) return glm::vec2(body_->GetPosition().x, body_->GetPosition().y) * kUnits;
    return glm::vec2(transform().position());
}

void Rigidbody2D::SetPosition(const glm::vec2& world) {
    PhysicsSystem* ps = PhysicsSystem::Current();
    if (body_ && ps) {
        // The current angle goes along because Teleport sets the whole pose. If the world is
        // stepping, Teleport refuses and the target is parked; until it is applied, position()
        // still reads the old place.
        if (!ps->Teleport(this, world, body_->GetAngle())) pendingPosition_ = world;
        return;
    }
    // Physics knows only x and y, so the depth is read first and kept.
    glm::vec3 p = transform().position();
    transform().SetPosition({world.x, world.y, p.z});
}

float Rigidbody2D::rotation() const {
    if (body_) return glm::degrees(body_->GetAngle());
    return TransformAngleDegrees(transform());
}

void Rigidbody2D::SetRotation(float degrees) {
    PhysicsSystem* ps = PhysicsSystem::Current();
    if (body_ && ps) {
        if (!ps->Teleport(this, position(), glm::radians(degrees))) pendingRotation_ = degrees;
        return;
    }
    // The new rotation is about z alone, so a tilt about x or y is not carried over.
    transform().SetRotation(AboutZ(glm::radians(degrees)));
}

glm::vec2 Rigidbody2D::velocity() const {
    if (body_) return glm::vec2(body_->GetLinearVelocity().x, body_->GetLinearVelocity().y) * kUnits;
    return velocityWithoutBody_;
}

void Rigidbody2D::SetVelocity(const glm::vec2& v) {
    // Box2D asserts on a velocity that is not finite; such a request is no velocity at all.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
    // Stored even when a body takes the value below, because velocity() falls back on this copy
    // whenever body_ is null.
    velocityWithoutBody_ = v;
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x / kUnits, v.y / kUnits));
}

float Rigidbody2D::angularVelocity() const {
    if (body_) return glm::degrees(body_->GetAngularVelocity());
    return angularVelocityWithoutBody_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    // Returns before either write, so a NaN or infinite request leaves both the stored and the
    // live value as they were.
    if (!std::isfinite(degreesPerSecond)) return;
    angularVelocityWithoutBody_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Rigidbody2D::MovePosition(const glm::vec2& world) {
    if (body_) {
        // Unlike SetPosition, this never tries to teleport. A second call before the target is
        // consumed replaces the first.
        pendingPosition_ = world;
        return;
    }
    // Without a body there is no step to wait for.
    glm::vec3 p = transform().position();
    transform().SetPosition({world.x, world.y, p.z});
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (body_) {
        pendingRotation_ = degrees;
        return;
    }
    transform().SetRotation(AboutZ(glm::radians(degrees)));
}

}  // namespace qe
