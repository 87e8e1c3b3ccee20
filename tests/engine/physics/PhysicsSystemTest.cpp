// The 2D physics on the virtual clock: falling and landing, triggers, frozen bodies, rotation,
// resizing and point queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Layers.h"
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
QE_REGISTER_COMPONENT(ContactLog)
void ContactLog::Bind(TypeBuilder<ContactLog>&) {}

namespace {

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

TEST_F(PhysicsTest, DynamicBoxFallsUnderGravityAndLandsOnStaticBoxWithOneEnterEach) {
    GameObject* ground = Box("Ground", {0, 0}, {1000, 100});
    GameObject* box = Box("Box", {0, 600}, {100, 100});
    Body(box, RigidbodyType2D::Dynamic);

    RunFor(0.5);
    // Half a second of free fall at 981 units/s^2 is about 123 units (Box2D's stepping adds a little).
    EXPECT_NEAR(600.0f - Y(box), 0.5f * 981.0f * 0.25f, 6.0f);
    EXPECT_TRUE(Log(box).empty());

    RunFor(2.0);
    // Resting on the ground's top (y 50) with its half height (50) above it, give or take Box2D's skin.
    EXPECT_NEAR(Y(box), 100.0f, 2.0f);
    EXPECT_EQ(Log(box), (Events{"CollisionEnter:Ground"}));
    EXPECT_EQ(Log(ground), (Events{"CollisionEnter:Box"}));
    const Collision2D& hit = box->GetComponent<ContactLog>()->collisions.at(0);
    EXPECT_EQ(hit.otherCollider, box->GetComponent<Collider2D>());
    EXPECT_EQ(hit.rigidbody, nullptr);  // the ground is a bare collider
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);  // the ground pushes the box up
    EXPECT_GT(hit.relativeVelocity.y, 300.0f);           // seen from the box, the ground came up fast
    EXPECT_EQ(ground->transform().position(), glm::vec3(0.0f));
}

TEST_F(PhysicsTest, TriggerReportsEnterAndExitOnBothSidesOnce) {
    GameObject* frame = Box("Frame", {0, 0}, {200, 200}, true);
    GameObject* piece = Box("Piece", {-400, 0}, {100, 100});
    Body(piece, RigidbodyType2D::Dynamic, RigidbodyConstraints2D::FreezeAll);
    // Dragged across by code, as a finger moves a piece.
    for (float x = -400; x <= 400; x += 20) {
        piece->transform().SetPosition({x, 0, 0});
        Tick();
    }
    EXPECT_EQ(Log(frame), (Events{"TriggerEnter:Piece", "TriggerExit:Piece"}));
    EXPECT_EQ(Log(piece), (Events{"TriggerEnter:Frame", "TriggerExit:Frame"}));
    EXPECT_EQ(piece->transform().position().x, 400.0f);  // frozen: code moves it, physics does not
}

TEST_F(PhysicsTest, TriggerExitWhenTheOtherColliderIsSwitchedOffButNotWhenItIsDestroyed) {
    GameObject* frame = Box("Frame", {0, 0}, {200, 200}, true);
    GameObject* a = Box("A", {-50, 0}, {50, 50});
    GameObject* b = Box("B", {50, 0}, {50, 50});
    Body(a, RigidbodyType2D::Dynamic, RigidbodyConstraints2D::FreezeAll);
    Body(b, RigidbodyType2D::Dynamic, RigidbodyConstraints2D::FreezeAll);
    Tick();
    Events both = Log(frame);
    std::sort(both.begin(), both.end());
    ASSERT_EQ(both, (Events{"TriggerEnter:A", "TriggerEnter:B"}));
    Log(frame).clear();
    a->SetActive(false);  // the frame hears that A left; A, inactive, hears nothing
    Destroy(b);           // gone by the next step: nobody is told about a dead collider
    Tick(2);
    EXPECT_EQ(Log(frame), (Events{"TriggerExit:A"}));
    EXPECT_EQ(Log(a), (Events{"TriggerEnter:Frame"}));
    EXPECT_EQ(physics_->bodyCount(), 0u);
    EXPECT_EQ(physics_->colliderCount(), 1u);
    a->SetActive(true);  // back where it was: it enters again
    Tick();
    EXPECT_EQ(Log(frame), (Events{"TriggerExit:A", "TriggerEnter:A"}));
    EXPECT_EQ(Log(a), (Events{"TriggerEnter:Frame", "TriggerEnter:Frame"}));
}

TEST_F(PhysicsTest, FrozenBodyNeverMovesButTakesPartInContacts) {
    GameObject* ground = Box("Ground", {0, -300}, {1000, 100});
    GameObject* frozen = Box("Frozen", {0, -230}, {100, 100});  // overlaps the ground by 20
    Body(frozen, RigidbodyType2D::Dynamic, RigidbodyConstraints2D::FreezeAll);
    GameObject* faller = Box("Faller", {0, 200}, {100, 100});
    Body(faller, RigidbodyType2D::Dynamic);
    frozen->transform().SetEulerAngles({0, 0, 90});
    glm::vec3 start = frozen->transform().position();
    glm::quat turn = frozen->transform().rotation();

    RunFor(3.0);
    EXPECT_EQ(frozen->transform().position(), start);
    EXPECT_EQ(frozen->transform().rotation(), turn);
    EXPECT_EQ(Log(frozen), (Events{"CollisionEnter:Ground", "CollisionEnter:Faller"}));
    EXPECT_EQ(Log(ground), (Events{"CollisionEnter:Frozen"}));
    EXPECT_EQ(Log(faller), (Events{"CollisionEnter:Frozen"}));
    // The faller stopped on the frozen box like on a wall, well above the ground.
    EXPECT_GT(Y(faller), -150.0f);
    EXPECT_LT(glm::length(faller->GetComponent<Rigidbody2D>()->velocity()), 5.0f);
}

TEST_F(PhysicsTest, SingleAxisFreezeKeepsThatAxisOnly) {
    GameObject* box = Box("Box", {0, 0}, {100, 100});
    Rigidbody2D* rb = Body(box, RigidbodyType2D::Dynamic, RigidbodyConstraints2D::FreezePositionY);
    rb->SetVelocity({300, 0});
    RunFor(1.0);
    EXPECT_EQ(Y(box), 0.0f);  // gravity pulls, the freeze holds
    EXPECT_NEAR(box->transform().position().x, 300.0f, 5.0f);
}

TEST_F(PhysicsTest, MoveRotationTurnsTheBodyAtTheNextStepAndKeepsTheTurnCount) {
    GameObject* wheel = Box("Wheel", {0, 0}, {400, 400});
    Rigidbody2D* rb = Body(wheel, RigidbodyType2D::Kinematic, RigidbodyConstraints2D::FreezeAll);
    Tick();
    rb->MoveRotation(45.0f);
    EXPECT_FLOAT_EQ(rb->rotation(), 0.0f);  // not before the step
    Tick();
    EXPECT_NEAR(rb->rotation(), 45.0f, 1e-3f);
    EXPECT_NEAR(wheel->transform().eulerAngles().z, 45.0f, 1e-3f);
    rb->MoveRotation(375.0f);
    Tick(3);
    EXPECT_NEAR(rb->rotation(), 375.0f, 1e-3f);  // past a full turn, read as the body holds it
    EXPECT_NEAR(wheel->transform().eulerAngles().z, 15.0f, 1e-3f);
    // The collider turned with it: a point the unturned square covers, the turned one does not.
    glm::vec2 corner{195.0f, 195.0f};
    EXPECT_FALSE(wheel->GetComponent<Collider2D>()->OverlapPoint(corner));
    EXPECT_TRUE(physics_->OverlapPointAll(corner).empty());
}

TEST_F(PhysicsTest, ScaleChangesResizeTheBoxWithoutLeavingATrigger) {
    GameObject* frame = Box("Frame", {0, 0}, {400, 400}, true);
    GameObject* piece = Box("Piece", {0, 0}, {100, 100});
    Body(piece, RigidbodyType2D::Dynamic, RigidbodyConstraints2D::FreezeAll);
    Tick();
    EXPECT_TRUE(physics_->OverlapPointAll({90, 0}).size() == 1);  // only the frame there
    // A pulsing piece inside its frame stays inside it.
    for (int i = 0; i < 30; ++i) {
        float s = 1.0f + 0.5f * static_cast<float>(i % 10) / 10.0f;
        piece->transform().SetLocalScale({s, s, 1});
        Tick();
    }
    piece->transform().SetLocalScale({2, 2, 1});
    auto hits = physics_->OverlapPointAll({90, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1]->gameObject(), piece);
    EXPECT_EQ(Log(frame), (Events{"TriggerEnter:Piece"}));
    // Scaled to nothing, it has no shape; back to size, it has.
    piece->transform().SetLocalScale({0, 0, 1});
    EXPECT_EQ(physics_->OverlapPointAll({0, 0}).size(), 1u);
    piece->transform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(physics_->OverlapPointAll({0, 0}).size(), 2u);
}

TEST_F(PhysicsTest, PointQueryFindsEnabledCollidersOnActiveObjectsOutsideIgnoreRaycast) {
    GameObject* solid = Box("Solid", {0, 0}, {100, 100});
    Box("Trigger", {0, 0}, {100, 100}, true);
    GameObject* ignored = Box("Ignored", {0, 0}, {100, 100});
    ignored->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    Box("Inactive", {0, 0}, {100, 100})->SetActive(false);
    Box("Disabled", {0, 0}, {100, 100})->GetComponent<Collider2D>()->SetEnabled(false);
    Box("Elsewhere", {500, 0}, {100, 100});
    // A child collider rides on its parent's body.
    GameObject* parent = GameObject::Create("Parent");
    Body(parent, RigidbodyType2D::Kinematic);
    GameObject* child = Box("Child", {300, 0}, {100, 100});
    child->transform().SetParent(&parent->transform());

    std::vector<std::string> names;
    for (Collider2D* c : physics_->OverlapPointAll({10, -10})) names.push_back(c->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Solid", "Trigger"}));
    EXPECT_EQ(solid->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(child->GetComponent<Collider2D>()->attachedRigidbody(), parent->GetComponent<Rigidbody2D>());

    parent->GetComponent<Rigidbody2D>()->SetVelocity({-300, 0});
    RunFor(1.0);
    ASSERT_NEAR(child->transform().position().x, 0.0f, 1.0f);
    names.clear();
    for (Collider2D* c : physics_->OverlapPointAll({10, -10})) names.push_back(c->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Solid", "Trigger", "Child"}));
}

}  // namespace
}  // namespace qe::test
