// The 2D physics on the virtual clock: falling and landing, triggers, point queries, and a world pose
// beyond bounds at run time that keeps its body out of Box2D instead of tripping an assertion there.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DataNumbersFixture.h"
#include "PhysicsFixture.h"
#include "engine/core/Layers.h"

namespace qe::test {
namespace {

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

// Each of these reached Box2D and aborted the game on one of its assertions.
TEST_F(DataNumbersTest, PosesAndSettingsBeyondWhatPhysicsTakesNeverReachBox2D) {
    // Every level is within the load bounds; together they put the box 10^18 units out.
    LoadScene(R"([{"name": "Far", "transform": {"scale": 10000}, "children": [
                    {"name": "Farther", "transform": {"scale": 10000}, "children": [
                      {"name": "Body", "transform": {"position": [1000000, 0]},
                       "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "m_Size": [10, 10]}]}]}]},
                  {"name": "Ground", "transform": {"position": [0, -200]},
                   "components": [{"type": "BoxCollider2D", "m_Size": [2000, 100]}]},
                  {"name": "Ball", "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D",
                                                                                "m_Size": [50, 50]}]}])");
    EXPECT_EQ(log_.count(LogLevel::Error, "Rigidbody2D on 'Body': its world pose is not finite"), 1u)
        << log_.text();
    EXPECT_EQ(log_.count(LogLevel::Error, "BoxCollider2D on 'Body': its world box is beyond"), 1u)
        << log_.text();

    GameObject* ball = engine().Find("Ball");
    auto* rb = ball->GetComponent<Rigidbody2D>();
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"a position of 1e39",
         [&] {
             ball->transform().SetPosition({1e38f * 10.0f, 0, 0});
         }},
        {"an infinite angle",
         [&] {
             ball->transform().SetLocalEulerAngles({0, 0, inf});
         }},
        {"a parent scale of 1e20 times a child position of 1e20",
         [&] {
             GameObject* parent = GameObject::Create("Huge");
             parent->transform().SetLocalScale(glm::vec3(1e20f));
             ball->transform().SetParent(&parent->transform(), false);
             ball->transform().SetLocalPosition({1e20f, 0, 0});
         }},
        {"an infinite mass", [&] { rb->mass = inf; }},
        {"a gravity scale of 1e30", [&] { rb->gravityScale = 1e30f; }},
        {"a gravity scale that is not a number", [&] { rb->gravityScale = nan; }},
        {"a velocity that is not a number",
         [&] {
             rb->SetVelocity({nan, 0});
         }},
        {"a teleport to infinity",
         [&] {
             rb->SetPosition({inf, 0});
         }},
        {"a huge box",
         [&] {
             ball->GetComponent<BoxCollider2D>()->size = {1e30f, 1e30f};
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ball->transform().SetParent(nullptr, false);
        ball->transform().SetPosition({0, 0, 0});
        ball->transform().SetRotation(glm::quat(1, 0, 0, 0));
        rb->mass = 1.0f;
        rb->gravityScale = 1.0f;
        ball->GetComponent<BoxCollider2D>()->size = {50, 50};
        Tick(2);
        s.apply();
        Tick(5);
    }
    // Back within bounds, the ball is simulated again: it falls onto the ground.
    ball->transform().SetParent(nullptr, false);
    ball->transform().SetPosition({0, 0, 0});
    ball->transform().SetRotation(glm::quat(1, 0, 0, 0));
    rb->mass = 1.0f;
    rb->gravityScale = 1.0f;
    rb->SetVelocity({0, 0});
    ball->GetComponent<BoxCollider2D>()->size = {50, 50};
    RunFor(2.0);
    EXPECT_NEAR(ball->transform().position().y, -125.0f, 3.0f);
}

}  // namespace
}  // namespace qe::test
