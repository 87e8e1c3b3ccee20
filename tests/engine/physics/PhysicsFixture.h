// Boxes on the virtual clock with the physics system: each with a collider and a log of the contact
// callbacks it received, and a body when asked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace qe::test {

// Records every contact callback as "<event>:<other object>".
class ContactLog : public Component {
    QE_COMPONENT(ContactLog, Component)
  public:
    std::vector<std::string> events;
    std::vector<Collision2D> collisions;
    void OnCollisionEnter2D(const Collision2D& c) override {
        events.push_back("CollisionEnter:" + c.gameObject->name());
        collisions.push_back(c);
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        events.push_back("CollisionExit:" + c.gameObject->name());
    }
    void OnTriggerEnter2D(Collider2D* other) override {
        events.push_back("TriggerEnter:" + other->gameObject()->name());
    }
    void OnTriggerExit2D(Collider2D* other) override {
        events.push_back("TriggerExit:" + other->gameObject()->name());
    }
};

using Events = std::vector<std::string>;

class PhysicsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        physics_ = engine().AddSystem(std::make_unique<PhysicsSystem>());
    }
    // A box of `size` units at `pos`, with a contact log; a body of `type` unless `bare`.
    GameObject* Box(const std::string& name, glm::vec2 pos, glm::vec2 size, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({pos, 0.0f});
        auto* col = go->AddComponent<BoxCollider2D>();
        col->size = size;
        col->isTrigger = trigger;
        go->AddComponent<ContactLog>();
        return go;
    }
    Rigidbody2D* Body(GameObject* go, RigidbodyType2D type,
                      RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->bodyType = type;
        rb->constraints = constraints;
        return rb;
    }
    static Events& Log(GameObject* go) { return go->GetComponent<ContactLog>()->events; }
    static float Y(GameObject* go) { return go->transform().position().y; }

    PhysicsSystem* physics_ = nullptr;
};

}  // namespace qe::test
