// Contact notifications: recorded during the step, raised on both objects after it.
#include "engine/physics/detail/ContactDispatcher.h"

#include <exception>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/GuardedCall.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"

namespace qe {

namespace {

// Turns Box2D contact events into enter and exit callbacks on game objects, using the component
// pointers kept in Box2D user data. BeginContact and EndContact only copy what is needed into
// pending_, because the world is locked during a step and the b2Contact may be gone later.
// Dispatch then takes the whole list and has Tell report each entry twice, once from each side.
// PreSolve stands apart from this path: it decides whether the solver may act on a contact, not
// whether it is reported.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

glm::vec2 ToUnits(const b2Vec2& v) {
    return glm::vec2(v.x, v.y) * PhysicsSystem::kUnitsPerMeter;
}

// Frozen in every axis: the solver must leave it where the game put it.
bool IsFrozen(b2Body* body) {
    // The pointer can be null for a body with no Rigidbody2D behind it; such a body does not count
    // as frozen.
    auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
    return body->GetType() == b2_dynamicBody && rb && rb->isFrozenAll();
}

}  // namespace

void ContactDispatcher::PreSolve(b2Contact* contact, const b2Manifold*) {
    b2Body* a = contact->GetFixtureA()->GetBody();
    b2Body* b = contact->GetFixtureB()->GetBody();
    bool aFree = a->GetType() == b2_dynamicBody && !IsFrozen(a);
    bool bFree = b->GetType() == b2_dynamicBody && !IsFrozen(b);
    // Box2D drops this setting after the current step, so it has to be made again on every
    // PreSolve. A fully frozen dynamic body resting on a static one is disabled here; the same
    // body touched by a free dynamic one stays enabled.
    if (!aFree && !bFree) contact->SetEnabled(false);
}

void ContactDispatcher::BeginContact(b2Contact* contact) {
    Record(contact, true);
}
void ContactDispatcher::EndContact(b2Contact* contact) {
    Record(contact, false);
}

void ContactDispatcher::Record(b2Contact* contact, bool began) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Pending p;
    p.a = ColliderOf(fa);
    p.b = ColliderOf(fb);
    // One sensor is enough to make the pair a trigger contact.
    p.trigger = fa->IsSensor() || fb->IsSensor();
    p.began = began;
    // Taken now, since the solver can change both velocities before Dispatch runs.
    p.velocityA = ToUnits(fa->GetBody()->GetLinearVelocity());
    p.velocityB = ToUnits(fb->GetBody()->GetLinearVelocity());
    // Points and normal are gathered only for a collision that begins; on exit the contact list
    // stays empty. Only the first pointCount entries of the world manifold are meaningful.
    if (began && !p.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = contact->GetManifold()->pointCount;
        p.normalAToB = {wm.normal.x, wm.normal.y};
        for (int i = 0; i < n; ++i) p.points.push_back(ToUnits(wm.points[i]));
    }
    pending_.push_back(std::move(p));
}

void ContactDispatcher::Dispatch() {
    std::vector<Pending> batch;
    // Swapping first keeps the loop valid: a callback that removes a fixture can cause another
    // EndContact, which then appends to the emptied pending_ and not to the list being walked.
    batch.swap(pending_);
    for (const Pending& p : batch) {
        // Checked again before each side: the first side's callback may destroy either collider.
        if (!p.a || !p.b) continue;
        Tell(p.a.get(), p.b.get(), p, true);
        if (!p.a || !p.b) continue;
        Tell(p.b.get(), p.a.get(), p, false);
    }
}

void ContactDispatcher::Tell(Collider2D* self, Collider2D* other, const Pending& p, bool selfIsA) {
    // The collider's own object hears of it, and so does the object of the body it hangs on.
    std::vector<Ref<GameObject>> targets{Ref<GameObject>(self->gameObject())};
    Rigidbody2D* selfBody = self->attachedRigidbody();
    // When collider and body share one object it is listed once, so its components are not told
    // twice.
    if (selfBody && selfBody->gameObject() != self->gameObject())
        targets.emplace_back(selfBody->gameObject());

    Collision2D collision;
    if (!p.trigger) {
        collision.otherCollider = self;
        collision.collider = other;
        collision.otherRigidbody = selfBody;
        collision.rigidbody = other->attachedRigidbody();
        collision.gameObject = other->gameObject();
        // The other side's velocity as seen from self. If A moves at (300, 0) and B stands still,
        // A is told (-300, 0) and B is told (300, 0). The normal is flipped likewise, so it points
        // from the other collider towards self.
        collision.relativeVelocity = selfIsA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
        glm::vec2 normal = selfIsA ? -p.normalAToB : p.normalAToB;
        for (const glm::vec2& point : p.points) collision.contacts.push_back({point, normal});
    }
    Ref<Collider2D> otherRef(other);
    for (const Ref<GameObject>& target : targets) {
        GameObject* go = target.get();
        if (!go || !go->activeInHierarchy()) continue;
        std::vector<Ref<Component>> components;
        // A snapshot of references, because a callback may add or remove components while the loop
        // runs.
        for (auto& c : go->components()) components.emplace_back(c.get());
        for (const Ref<Component>& ref : components) {
            Component* c = ref.get();
            // Tested before every call, since an earlier callback may have disabled or destroyed
            // this component or destroyed the other collider.
            if (!c || !c->isActiveAndEnabled() || !otherRef) continue;
            if (p.trigger) {
                if (p.began)
                    detail::GuardedCall(c, "OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(other); });
                else
                    detail::GuardedCall(c, "OnTriggerExit2D", [&] { c->OnTriggerExit2D(other); });
            } else {
                if (p.began)
                    detail::GuardedCall(c, "OnCollisionEnter2D", [&] { c->OnCollisionEnter2D(collision); });
                else
                    detail::GuardedCall(c, "OnCollisionExit2D", [&] { c->OnCollisionExit2D(collision); });
            }
        }
    }
}

}  // namespace qe
