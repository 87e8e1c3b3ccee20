// Movement on the virtual clock: lists of destinations, travel types, chasing, pausing and auto mode.
#include <gtest/gtest.h>

#include "MovementFixture.h"

namespace {

using qe::GameObject;
using MT = Movement::MOVE_TYPE;
using Objects = std::vector<qe::Ref<GameObject>>;
using movement_test::MovementTest;

TEST_F(MovementTest, ListVisitsPositionsTakenAtTheCallInOrderAndCallsBackOnceAtTheLast) {
    GameObject* a = Marker({100, 0, 0});
    GameObject* b = Marker({100, 100, 0});
    GameObject* c = Marker({0, 100, 0});
    int calls = 0;
    move_->SetDestination(Objects{a, b, c}, [&] { ++calls; });
    c->transform().SetPosition({-500, -500, 0});  // moved after the call: not followed
    RunUntilCalledBack(calls);
    Tick(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(move_->IsMoving());
    EXPECT_LE(glm::distance(Pos(), glm::vec3(0, 100, 0)), 5.0f);
    // The path went by each point in turn: right along y = 0, then up at x = 100, then left.
    auto reached = [&](glm::vec3 p) {
        for (size_t i = 0; i < track_.size(); ++i)
            if (glm::distance(track_[i], p) <= 5.0f) return static_cast<int>(i);
        return -1;
    };
    int ia = reached({100, 0, 0}), ib = reached({100, 100, 0}), ic = reached({0, 100, 0});
    EXPECT_GE(ia, 0);
    EXPECT_LT(ia, ib);
    EXPECT_LT(ib, ic);
}

TEST_F(MovementTest, ListWithoutATypeKeepsTheTravelTypeOfTheLastTravel) {
    int calls = 0;
    move_->SetDestination(glm::vec3(300, 0, 0), MT::LERP, [&] { ++calls; });
    RunUntilCalledBack(calls);
    ASSERT_EQ(calls, 1);
    move_->SetDestination(Objects{Marker({300, 600, 0})}, [&] { ++calls; });
    EXPECT_EQ(move_->m_moveType, MT::LERP);
    Tick();
    // One LERP frame at 200 x 1/60 > 1 lands on the point at once; NORMAL would cover 3.3 units.
    EXPECT_EQ(Pos(), glm::vec3(300, 600, 0));
}

TEST_F(MovementTest, DestinationAlreadyWithinReachCallsBackNextFrameWithoutMoving) {
    go_->transform().SetPosition({10, 10, 0});
    int calls = 0;
    move_->SetDestination(glm::vec3(13, 14, 0), [&] { ++calls; });  // 5 units away: within reach
    EXPECT_EQ(calls, 0);
    Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Pos(), glm::vec3(10, 10, 0));
}

TEST_F(MovementTest, NormalTravelsAtSpeedAndLogsItsTimeWhenAsked) {
    move_->debugMoveTime = true;
    int calls = 0;
    move_->SetDestination(glm::vec3(200, 0, 0), [&] { ++calls; });
    Tick(30);
    EXPECT_NEAR(Pos().x, 100.0f, 1e-3f);  // 200 units/s for half a second
    int frames = RunUntilCalledBack(calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frames, 30);  // 29 frames bring it within 5 units, the 30th calls back
    EXPECT_TRUE(log_.contains("Move Time: 0.983333")) << log_.text();
    EXPECT_EQ(move_->moveTime, 0.0f);
}

TEST_F(MovementTest, EmptyListIsRefusedWithADebugLine) {
    int calls = 0;
    GameObject* gone = Marker({50, 0, 0});
    Objects list{gone};
    engine().DestroyImmediate(gone);
    for (const Objects& l : {Objects{}, list}) {
        move_->SetDestination(l, MT::SLERP, [&] { ++calls; });
        EXPECT_FALSE(move_->IsMoving());
        EXPECT_EQ(move_->m_moveType, MT::NORMAL);
    }
    Tick(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Pos(), glm::vec3(0.0f));
    EXPECT_EQ(log_.count(qe::LogLevel::Debug, "SetDestination with an empty list ignored"), 2u);
}

TEST_F(MovementTest, ChaseFollowsAMovingTargetAndStopsWithinChaseDistance) {
    GameObject* target = Marker({300, 0, 0});
    int calls = 0;
    move_->SetTarget(target, [&] { ++calls; });
    Tick(30);  // 100 units closer
    target->transform().SetPosition({300, 200, 0});
    RunUntilCalledBack(calls);
    EXPECT_EQ(calls, 1);
    EXPECT_LE(glm::distance(Pos(), glm::vec3(300, 200, 0)), 25.0f);
    EXPECT_GT(glm::distance(Pos(), glm::vec3(300, 200, 0)), 20.0f);  // it stops there, it does not close in
    // A target that vanishes ends the chase without an arrival.
    move_->SetTarget(target, [&] { ++calls; });
    target->transform().SetPosition({900, 0, 0});
    Tick();
    engine().DestroyImmediate(target);
    Tick(5);
    EXPECT_FALSE(move_->IsMoving());
    EXPECT_EQ(calls, 1);
}

TEST_F(MovementTest, PauseResumeKeepTheTravelAndStopResetsTheType) {
    int calls = 0;
    move_->SetDestination(glm::vec3(0, 100, 0), MT::SLERP, [&] { ++calls; });
    move_->Pause();
    Tick(5);
    EXPECT_EQ(Pos(), glm::vec3(0.0f));
    move_->Resume();
    EXPECT_EQ(move_->m_moveType, MT::SLERP);
    RunUntilCalledBack(calls);
    EXPECT_EQ(calls, 1);
    move_->Stop();
    EXPECT_EQ(move_->m_moveType, MT::NORMAL);
}

TEST_F(MovementTest, AutoModeSwitchesItselfOffOnTheFirstFrameItReachesTheRightBound) {
    move_->p_autoMode = true;
    move_->p_moveDir = Movement::DIRECTION::RIGHT;
    move_->p_speed = 600.0f;  // 10 units a frame
    move_->SetBound(100, -100, -200, 200);
    go_->transform().SetPosition({170, 0, 0});
    Tick(2);  // 180, 190: still on
    EXPECT_TRUE(go_->activeSelf());
    Tick();  // 200: at the bound
    EXPECT_NEAR(Pos().x, 200.0f, 1e-3f);
    EXPECT_FALSE(go_->activeSelf());
}

}  // namespace
