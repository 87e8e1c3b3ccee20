// The Box2D world and the bookkeeping between it and the components: bodies, fixtures, poses.
#include "engine/physics/PhysicsSystem.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/ContactDispatcher.h"
#include "engine/platform/Log.h"

namespace qe {

namespace {
constexpr float kUnits = PhysicsSystem::kUnitsPerMeter;
constexpr float kPoseEpsilon = 1e-5f;   // metres and radians: float noise of a round trip, not a move
constexpr float kShapeEpsilon = 1e-4f;  // world units
// Half sizes below this make a box without area; Box2D cannot give it a mass.
constexpr float kMinHalfExtentMeters = 0.0005f;
// A body frozen in both axes stands like a wall against what hits it.
constexpr float kImmovableMassKg = 1e6f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

constexpr float kMaxMeters = static_cast<float>(PhysicsSystem::kMaxWorldUnits) / kUnits;

bool Sane(float v, float bound) {
    return std::isfinite(v) && std::abs(v) <= bound;
}

bool SaneMeters(const glm::vec2& p) {
    return Sane(p.x, kMaxMeters) && Sane(p.y, kMaxMeters);
}

std::string ObjectName(const Component& c) {
    return "'" + c.gameObject()->name() + "'";
}

float AngleDelta(float from, float to) {
    return std::remainder(to - from, 2.0f * glm::pi<float>());
}

bool SameBox(const OrientedBox& a, const OrientedBox& b) {
    auto near = [](glm::vec2 x, glm::vec2 y, float eps) {
        return std::abs(x.x - y.x) < eps && std::abs(x.y - y.y) < eps;
    };
    return near(a.center, b.center, kShapeEpsilon) && near(a.halfExtents, b.halfExtents, kShapeEpsilon) &&
           near(a.axisX, b.axisX, 1e-6f);
}
}  // namespace

struct PhysicsSystem::BodyRecord {
    Rigidbody2D* rb = nullptr;
    b2Body* body = nullptr;
    Pose synced;   // where Box2D and the transform last agreed the body is
    Pose preStep;  // the pose the current step started from
    // The transform's world pose as last read, so an unmoved body costs no trigonometry.
    glm::vec3 readPosition{0.0f};
    glm::quat readRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Settings as last given to Box2D.
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
    float mass = 0.0f;
    float gravityScale = 0.0f;
    bool simulated = true;
    bool massDirty = true;
    // False while the transform's world pose is beyond what Box2D can take: the body is disabled.
    bool poseValid = true;
};

struct PhysicsSystem::ColliderRecord {
    Collider2D* collider = nullptr;
    BodyRecord* attached = nullptr;  // the body the fixture hangs on, or null
    // A bare collider's own static body. It stays at the origin and the fixture carries the
    // collider's pose, so moving the collider reshapes the fixture and never moves a static body.
    b2Body* ownBody = nullptr;
    b2Fixture* fixture = nullptr;
    // What the fixture was built from: the collider's world box and its body's pose at the time.
    OrientedBox builtBox;
    b2Vec2 builtBodyPosition{0.0f, 0.0f};
    float builtBodyAngle = 0.0f;
    bool builtSensor = false;
    bool boxRefused = false;  // the world box was beyond bounds (logged once until it is back)
    uint64_t order = 0;
    b2Body* body() const { return attached ? attached->body : ownBody; }
};

PhysicsSystem::PhysicsSystem()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      contacts_(std::make_unique<ContactDispatcher>()) {
    world_->SetContactListener(contacts_.get());
    // A sleeping body would miss a trigger moved onto it by code; the game has few bodies, so
    // keeping them all awake costs little and keeps contacts exact.
    world_->SetAllowSleeping(false);
}

PhysicsSystem::~PhysicsSystem() {
    world_->SetContactListener(nullptr);
    for (auto& rec : bodies_) rec->rb->body_ = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<PhysicsSystem>() : nullptr;
}

glm::vec2 PhysicsSystem::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return glm::vec2(g.x, g.y) * kUnits;
}

void PhysicsSystem::SetGravity(const glm::vec2& g) {
    world_->SetGravity(b2Vec2(g.x / kUnits, g.y / kUnits));
}

PhysicsSystem::Pose PhysicsSystem::PoseOf(const glm::vec3& position, const glm::quat& rotation) {
    glm::vec3 x = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    return Pose{glm::vec2(position) / kUnits, std::atan2(x.y, x.x)};
}

bool PhysicsSystem::SanePose(const Pose& pose) {
    return SaneMeters(pose.positionMeters) && std::isfinite(pose.angleRadians);
}

void PhysicsSystem::ReportPose(const Rigidbody2D& rb) {
    Log::Error("Rigidbody2D on " + ObjectName(rb) +
               ": its world pose is not finite or beyond what physics can take, so it is out of the "
               "simulation until it is back");
}

PhysicsSystem::BodyRecord* PhysicsSystem::FindBody(const Rigidbody2D* rb) const {
    auto it = bodyIndex_.find(rb);
    return it == bodyIndex_.end() ? nullptr : it->second;
}

uint64_t PhysicsSystem::registrationOrder(const Collider2D* collider) const {
    auto it = colliderIndex_.find(collider);
    return it == colliderIndex_.end() ? 0 : it->second->order;
}

// ---- registration --------------------------------------------------------------------------------

void PhysicsSystem::AddBody(Rigidbody2D* rb) {
    if (!rb || FindBody(rb) || world_->IsLocked()) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->rb = rb;
    rec->readPosition = rb->transform().position();
    rec->readRotation = rb->transform().rotation();
    rec->synced = PoseOf(rec->readPosition, rec->readRotation);
    rec->poseValid = SanePose(rec->synced);
    if (!rec->poseValid) {
        ReportPose(*rb);
        rec->synced = Pose{};
    }
    b2BodyDef def;
    def.type = b2_staticBody;  // ApplySettings gives it its real type
    def.position.Set(rec->synced.positionMeters.x, rec->synced.positionMeters.y);
    def.angle = rec->synced.angleRadians;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rec->body = world_->CreateBody(&def);
    rec->type = RigidbodyType2D::Static;
    rec->body->SetGravityScale(0.0f);
    rb->body_ = rec->body;
    ApplySettings(*rec);
    glm::vec2 v = rb->velocityWithoutBody_ / kUnits;
    if (SaneMeters(v)) rec->body->SetLinearVelocity(b2Vec2(v.x, v.y));
    float spin = glm::radians(rb->angularVelocityWithoutBody_);
    if (std::isfinite(spin)) rec->body->SetAngularVelocity(spin);
    bodyIndex_[rb] = rec.get();
    bodies_.push_back(std::move(rec));
    attachmentsDirty_ = true;
}

void PhysicsSystem::RemoveBody(Rigidbody2D* rb) {
    BodyRecord* rec = FindBody(rb);
    if (!rec) return;
    // Destroying the body destroys its fixtures; colliders that hung on it find a new home later.
    for (auto& c : colliders_)
        if (c->attached == rec) {
            c->attached = nullptr;
            c->fixture = nullptr;
        }
    rb->velocityWithoutBody_ = rb->velocity();
    rb->angularVelocityWithoutBody_ = rb->angularVelocity();
    rb->body_ = nullptr;
    world_->DestroyBody(rec->body);
    bodyIndex_.erase(rb);
    bodies_.erase(std::find_if(bodies_.begin(), bodies_.end(), [&](auto& p) { return p.get() == rec; }));
    attachmentsDirty_ = true;
}

void PhysicsSystem::AddCollider(Collider2D* collider) {
    if (!collider || colliderIndex_.count(collider)) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = collider;
    rec->order = nextOrder_++;
    colliderIndex_[collider] = rec.get();
    colliders_.push_back(std::move(rec));
    attachmentsDirty_ = true;
}

void PhysicsSystem::RemoveCollider(Collider2D* collider) {
    auto it = colliderIndex_.find(collider);
    if (it == colliderIndex_.end()) return;
    ColliderRecord* rec = it->second;
    DestroyFixture(*rec);
    colliderIndex_.erase(it);
    colliders_.erase(
        std::find_if(colliders_.begin(), colliders_.end(), [&](auto& p) { return p.get() == rec; }));
}

void PhysicsSystem::OnComponentDestroyed(Component* c) {
    if (auto* rb = dynamic_cast<Rigidbody2D*>(c))
        RemoveBody(rb);
    else if (auto* col = dynamic_cast<Collider2D*>(c))
        RemoveCollider(col);
}

bool PhysicsSystem::Teleport(Rigidbody2D* rb, const glm::vec2& world, float angle) {
    BodyRecord* rec = FindBody(rb);
    if (!rec || world_->IsLocked()) return false;
    if (!SanePose(Pose{world / kUnits, angle})) {
        ReportPose(*rb);
        return true;  // refused for good: retrying later would not make the numbers sane
    }
    rec->synced = Pose{world / kUnits, angle};
    rec->body->SetTransform(b2Vec2(rec->synced.positionMeters.x, rec->synced.positionMeters.y), angle);
    Transform& t = rb->transform();
    t.SetPosition({world.x, world.y, t.position().z});
    t.SetRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
    rec->readPosition = t.position();
    rec->readRotation = t.rotation();
    if (!rec->poseValid) {
        rec->poseValid = true;
        ApplySettings(*rec);
    }
    return true;
}

// ---- keeping Box2D in step with the components ------------------------------------------------------

void PhysicsSystem::ApplySettings(BodyRecord& rec) {
    Rigidbody2D& rb = *rec.rb;
    b2Body* body = rec.body;
    if (rec.type != rb.bodyType) {
        static constexpr b2BodyType kTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
        int i = std::clamp(static_cast<int>(rb.bodyType), 0, 2);
        body->SetType(kTypes[i]);
        rec.type = rb.bodyType;
        rec.massDirty = true;
    }
    if (rec.simulated != rb.simulated || body->IsEnabled() != (rb.simulated && rec.poseValid)) {
        body->SetEnabled(rb.simulated && rec.poseValid);
        rec.simulated = rb.simulated;
    }
    if (rec.constraints != rb.constraints) {
        body->SetFixedRotation(HasFlag(rb.constraints, RigidbodyConstraints2D::FreezeRotation));
        rec.constraints = rb.constraints;
        rec.massDirty = true;
    }
    // Game code can set any float; Box2D gets one it can integrate.
    constexpr float kMaxGravity = static_cast<float>(kMaxGravityScale);
    float gravityScale = rb.isFrozenAll() || !std::isfinite(rb.gravityScale)
                             ? 0.0f
                             : std::clamp(rb.gravityScale, -kMaxGravity, kMaxGravity);
    if (rec.gravityScale != gravityScale) {
        body->SetGravityScale(gravityScale);
        rec.gravityScale = gravityScale;
    }
    if (rec.mass != rb.mass) {
        rec.mass = rb.mass;
        rec.massDirty = true;
    }
}

void PhysicsSystem::ApplyMass(BodyRecord& rec) {
    rec.massDirty = false;
    b2Body* body = rec.body;
    if (body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    bool immovable = HasFlag(rec.constraints, RigidbodyConstraints2D::FreezePosition);
    float mass = std::isfinite(rec.mass) ? rec.mass : 1.0f;
    float target = immovable ? kImmovableMassKg : std::clamp(mass, 1e-4f, static_cast<float>(kMaxMassKg));
    // Box2D gives a body the mass of its fixtures' area; the game gives it a mass in kilograms.
    md.I = md.mass > 0.0f && std::isfinite(md.I) ? md.I * (target / md.mass) : 0.0f;
    md.mass = target;
    body->SetMassData(&md);
}

void PhysicsSystem::PushPose(b2Body* body, Pose& synced, const Pose& now) {
    float turn = AngleDelta(synced.angleRadians, now.angleRadians);
    if (glm::all(
            glm::lessThan(glm::abs(now.positionMeters - synced.positionMeters), glm::vec2(kPoseEpsilon))) &&
        std::abs(turn) < kPoseEpsilon)
        return;
    // Keep the body's own turn count: a wheel at 375 degrees whose transform reads 15 has not moved.
    synced = Pose{now.positionMeters, synced.angleRadians + turn};
    body->SetTransform(b2Vec2(synced.positionMeters.x, synced.positionMeters.y), synced.angleRadians);
}

void PhysicsSystem::ResolveAttachments() {
    attachmentsDirty_ = false;
    for (auto& c : colliders_) {
        ColliderRecord& rec = *c;
        BodyRecord* want = nullptr;
        for (Transform* t = &rec.collider->transform(); t && !want; t = t->parent())
            for (Rigidbody2D* rb : t->gameObject()->GetComponents<Rigidbody2D>())
                if ((want = FindBody(rb))) break;
        if (want == rec.attached && rec.body()) continue;
        DestroyFixture(rec);
        rec.attached = want;
        if (!want) {
            b2BodyDef def;
            def.type = b2_staticBody;
            rec.ownBody = world_->CreateBody(&def);
        }
    }
}

void PhysicsSystem::DestroyFixture(ColliderRecord& rec) {
    if (rec.ownBody) {
        world_->DestroyBody(rec.ownBody);  // takes its fixture with it
        rec.ownBody = nullptr;
    } else if (rec.fixture && rec.attached) {
        // A body record holds its body for as long as it lives.
        // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage)
        rec.attached->body->DestroyFixture(rec.fixture);
        rec.attached->massDirty = true;
    }
    rec.fixture = nullptr;
}

void PhysicsSystem::SyncFixture(ColliderRecord& rec) {
    b2Body* body = rec.body();
    if (!body) return;
    OrientedBox box = rec.collider->worldBox();
    b2Vec2 origin = body->GetPosition();
    float bodyAngle = body->GetAngle();
    bool sensor = rec.collider->isTrigger;
    if (rec.fixture && sensor == rec.builtSensor && SameBox(box, rec.builtBox) &&
        origin == rec.builtBodyPosition && bodyAngle == rec.builtBodyAngle)
        return;
    glm::vec2 half = box.halfExtents / kUnits;
    bool refused = !SaneMeters(half) || !SaneMeters(box.center / kUnits) || !SaneMeters(box.axisX);
    if (refused && !rec.boxRefused)
        Log::Error("BoxCollider2D on " + ObjectName(*rec.collider) +
                   ": its world box is beyond what physics can take, so it touches nothing until it is back");
    rec.boxRefused = refused;
    if (refused || half.x < kMinHalfExtentMeters || half.y < kMinHalfExtentMeters) {
        // Scaled to nothing: no fixture until it has a size again.
        if (rec.fixture) {
            body->DestroyFixture(rec.fixture);
            rec.fixture = nullptr;
            if (rec.attached) rec.attached->massDirty = true;
        }
        return;
    }
    // The box in the body's frame.
    glm::vec2 d = box.center / kUnits - glm::vec2(origin.x, origin.y);
    float c = std::cos(bodyAngle), s = std::sin(bodyAngle);
    b2Vec2 center(c * d.x + s * d.y, -s * d.x + c * d.y);
    float angle = AngleDelta(bodyAngle, box.angleRadians());
    if (rec.fixture) {
        // Reshaped in place, so a piece that pulses or moves inside a trigger does not leave and
        // re-enter it.
        static_cast<b2PolygonShape*>(rec.fixture->GetShape())->SetAsBox(half.x, half.y, center, angle);
        if (rec.fixture->IsSensor() != sensor) rec.fixture->SetSensor(sensor);
        body->SetTransform(origin, bodyAngle);  // refreshes the broad-phase boxes
    } else {
        b2PolygonShape poly;
        poly.SetAsBox(half.x, half.y, center, angle);
        b2FixtureDef def;
        def.shape = &poly;
        def.density = 1.0f;
        def.friction = 0.4f;
        def.isSensor = sensor;
        def.userData.pointer = reinterpret_cast<uintptr_t>(rec.collider);
        rec.fixture = body->CreateFixture(&def);
    }
    rec.builtBox = box;
    rec.builtBodyPosition = origin;
    rec.builtBodyAngle = bodyAngle;
    rec.builtSensor = sensor;
    if (rec.attached) rec.attached->massDirty = true;
}

void PhysicsSystem::SyncToBox2D() {
    if (world_->IsLocked()) return;
    // A collider moved out from under its body's object goes back to finding its body.
    for (auto& c : colliders_)
        if (c->attached && !c->collider->transform().IsChildOf(&c->attached->rb->transform()) &&
            c->collider->gameObject() != c->attached->rb->gameObject())
            attachmentsDirty_ = true;
    if (attachmentsDirty_) ResolveAttachments();
    for (auto& rec : bodies_) {
        ApplySettings(*rec);
        const Transform& t = rec->rb->transform();
        glm::vec3 position = t.position();
        glm::quat rotation = t.rotation();
        if (position != rec->readPosition || rotation != rec->readRotation) {
            rec->readPosition = position;
            rec->readRotation = rotation;
            Pose now = PoseOf(position, rotation);
            bool valid = SanePose(now);
            if (!valid && rec->poseValid) ReportPose(*rec->rb);
            if (valid != rec->poseValid) {
                rec->poseValid = valid;
                ApplySettings(*rec);
            }
            if (valid) PushPose(rec->body, rec->synced, now);
        }
        Rigidbody2D& rb = *rec->rb;
        if (rb.pendingPosition_ || rb.pendingRotation_) {
            glm::vec2 p = rb.pendingPosition_ ? *rb.pendingPosition_ : rec->synced.positionMeters * kUnits;
            float a = rb.pendingRotation_ ? glm::radians(*rb.pendingRotation_) : rec->synced.angleRadians;
            rb.pendingPosition_.reset();
            rb.pendingRotation_.reset();
            Teleport(&rb, p, a);
        }
    }
    for (auto& rec : colliders_) SyncFixture(*rec);
    for (auto& rec : bodies_)
        if (rec->massDirty) ApplyMass(*rec);
}

void PhysicsSystem::WriteBack(BodyRecord& rec) {
    b2Body* body = rec.body;
    if (body->GetType() == b2_staticBody || !body->IsEnabled()) return;
    b2Vec2 p = body->GetPosition();
    b2Vec2 v = body->GetLinearVelocity();
    bool restored = false;
    // Box2D has no per-axis locks: a frozen axis is put back and its speed taken away.
    if (HasFlag(rec.constraints, RigidbodyConstraints2D::FreezePositionX)) {
        restored |= p.x != rec.preStep.positionMeters.x;
        p.x = rec.preStep.positionMeters.x;
        v.x = 0.0f;
    }
    if (HasFlag(rec.constraints, RigidbodyConstraints2D::FreezePositionY)) {
        restored |= p.y != rec.preStep.positionMeters.y;
        p.y = rec.preStep.positionMeters.y;
        v.y = 0.0f;
    }
    body->SetLinearVelocity(v);
    if (restored) body->SetTransform(p, body->GetAngle());
    Pose now{{p.x, p.y}, body->GetAngle()};
    if (now.positionMeters == rec.synced.positionMeters && now.angleRadians == rec.synced.angleRadians)
        return;
    rec.synced = now;
    Transform& t = rec.rb->transform();
    t.SetPosition({p.x * kUnits, p.y * kUnits, t.position().z});
    t.SetRotation(glm::angleAxis(now.angleRadians, glm::vec3(0.0f, 0.0f, 1.0f)));
    // What we wrote is no move by the game.
    rec.readPosition = t.position();
    rec.readRotation = t.rotation();
}

// ---- the step and the queries -----------------------------------------------------------------------

void PhysicsSystem::FixedStep(float dt) {
    SyncToBox2D();
    for (auto& rec : bodies_) rec->preStep = rec->synced;
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    for (auto& rec : bodies_) WriteBack(*rec);
    contacts_->Dispatch();
}

std::vector<Collider2D*> PhysicsSystem::OverlapPointAll(const glm::vec2& world) {
    SyncToBox2D();
    struct Query : b2QueryCallback {
        b2Vec2 point;
        std::vector<b2Fixture*> hits;
        bool ReportFixture(b2Fixture* f) override {
            if (f->TestPoint(point)) hits.push_back(f);
            return true;
        }
    } q;
    q.point = b2Vec2(world.x / kUnits, world.y / kUnits);
    b2AABB box;
    box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
    world_->QueryAABB(&q, box);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : q.hits) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (!c || !c->isActiveAndEnabled() || c->gameObject()->layer() == kIgnoreRaycastLayer) continue;
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(),
              [&](Collider2D* a, Collider2D* b) { return registrationOrder(a) < registrationOrder(b); });
    return out;
}

}  // namespace qe
