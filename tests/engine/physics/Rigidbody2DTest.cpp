// Bodies on the virtual clock: frozen ones that never move but still take part in contacts, a single
// frozen axis, and turning by MoveRotation.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace qe::test {
namespace {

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

}  // namespace
}  // namespace qe::test
