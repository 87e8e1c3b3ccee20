// Collects Box2D's contact begin and end notifications while the world steps (or while fixtures are
// removed) and tells the objects afterwards, when the world may be changed again.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"

namespace qe {

class ContactDispatcher : public b2ContactListener {
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    // A body frozen in every axis only ever meets free dynamic bodies in the solver; against
    // anything else that cannot give way the contact is reported but never resolved, so neither
    // side is pushed and the contact does not flicker.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // Raises the callbacks for everything recorded so far, in the order it happened. Contacts whose
    // collider is gone by now are dropped. What the callbacks cause waits for the next call.
    void Dispatch();
    void Clear() { pending_.clear(); }
    size_t pendingCount() const { return pending_.size(); }

  private:
    struct Pending {
        Ref<Collider2D> a, b;
        bool trigger = false;
        bool began = false;
        glm::vec2 velocityA{0.0f}, velocityB{0.0f};  // world units per second
        glm::vec2 normalAToB{0.0f};
        std::vector<glm::vec2> points;
    };
    void Record(b2Contact* contact, bool began);
    static void Tell(Collider2D* self, Collider2D* other, const Pending& p, bool selfIsA);

    std::vector<Pending> pending_;
};

}  // namespace qe
