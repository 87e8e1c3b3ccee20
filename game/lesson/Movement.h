// Moves its object every frame: drifting in a fixed direction (auto mode, switched off past optional
// bounds) or travelling to a destination, through a queue of destinations, or after a moving target,
// calling back on arrival.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/ComponentType.h"

class Movement : public qe::Component {
    QE_COMPONENT(Movement, qe::Component)
  public:
    enum class MOVE_TYPE : int32_t { NORMAL = 0, LERP = 1, SLERP = 2, CHASE = 3 };
    enum class DIRECTION : int32_t { Up = 0, RIGHT = 1, LEFT = 2, DOWN = 3 };
    using Callback = std::function<void()>;

    static constexpr float defaultSpeed = 200.0f;
    static constexpr float defaultChaseDistance = 25.0f;
    static constexpr float defaultMoveDistance = 5.0f;

    Callback m_callback;  // called when a destination or target is reached
    float chaseDistance = defaultChaseDistance;
    float moveDistance = defaultMoveDistance;
    float p_speed = defaultSpeed;  // units per second; for LERP and SLERP the fraction per second
    DIRECTION p_moveDir = DIRECTION::RIGHT;
    bool p_autoMode = false;
    bool debugMoveTime = false;
    float moveTime = 0.0f;  // seconds travelled toward the current destinations
    qe::Ref<qe::GameObject> targetFollow;
    glm::vec3 m_destination{0.0f};
    std::optional<std::deque<glm::vec3>> m_queueDes;  // created by the first SetDestination
    MOVE_TYPE m_moveType = MOVE_TYPE::NORMAL;
    bool useBound = false;
    float top = 0.0f, down = 0.0f, left = 0.0f, right = 0.0f;

    bool IsMoving() const { return m_IsMoving; }

    void SetDestination(const glm::vec3& position, Callback callback);
    void SetDestination(const glm::vec3& position, MOVE_TYPE type, Callback callback);
    // The object's position as it is now; a destination that moves later is not followed.
    void SetDestination(qe::GameObject* destination, Callback callback);
    void SetDestination(qe::GameObject* destination, MOVE_TYPE type, Callback callback);
    // Visits the objects' positions as they are now, in list order, calling back once at the last.
    // Keeps the current travel type.
    void SetDestination(const std::vector<qe::Ref<qe::GameObject>>& ListDes, Callback callback);
    void SetDestination(const std::vector<qe::Ref<qe::GameObject>>& ListDes, MOVE_TYPE type,
                        Callback callback);
    void SetTarget(qe::GameObject* target, Callback callback);
    void SetBound(float top, float down, float left, float right);
    void Stop();
    void Pause() { m_IsMoving = false; }
    void Resume() { m_IsMoving = true; }

    void Update() override;

  private:
    bool StartList(const std::vector<qe::Ref<qe::GameObject>>& list, Callback callback);
    void Move(float dt);
    void Arrive();

    bool m_IsMoving = false;
};
