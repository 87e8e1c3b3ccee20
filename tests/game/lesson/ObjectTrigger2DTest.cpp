// A trigger zone hands entry and exit to its actions.
#include <gtest/gtest.h>

#include "MovementFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/lesson/ObjectTrigger2D.h"

namespace {

using movement_test::MovementTest;
using qe::GameObject;

// Moves a box through a trigger zone by setting its position and ticking once for each place, and
// records the calls of the zone's enter and exit actions, each of which is handed the other
// collider.
TEST_F(MovementTest, ObjectTrigger2DHandsEntryAndExitToItsActions) {
    engine().AddSystem(std::make_unique<qe::PhysicsSystem>());
    GameObject* zone = GameObject::Create("Zone");
    zone->AddComponent<qe::BoxCollider2D>()->isTrigger = true;
    auto* trigger = zone->AddComponent<ObjectTrigger2D>();
    std::vector<std::string> seen;
    trigger->TriggerEnter = [&](qe::Collider2D* other) {
        seen.push_back("enter " + other->gameObject()->name());
    };
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({500, 0, 0});
    ball->AddComponent<qe::BoxCollider2D>();
    // The test alone places the ball, so the body is frozen to keep the simulation from moving it
    // between ticks.
    ball->AddComponent<qe::Rigidbody2D>()->constraints = qe::RigidbodyConstraints2D::FreezeAll;
    Tick();
    ball->transform().SetPosition({0, 0, 0});
    Tick();
    ball->transform().SetPosition({500, 0, 0});
    Tick();  // no exit action set: nothing happens
    trigger->TriggerExit = [&](qe::Collider2D* other) {
        seen.push_back("exit " + other->gameObject()->name());
    };
    ball->transform().SetPosition({0, 0, 0});
    Tick();
    ball->transform().SetPosition({500, 0, 0});
    Tick();
    // Two visits give two entries but one exit, because the first departure came while TriggerExit
    // was still empty.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter Ball", "enter Ball", "exit Ball"}));
}

}  // namespace
