// Movement's frame step: drift, travel through the destinations, or chase.
#include "game/lesson/Movement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

// Moves its object a step per frame: drifting in a fixed direction, travelling to a point or
// through a queue of points, or chasing another object. An accepted SetDestination or SetTarget
// call stores the goal and callback and sets m_IsMoving; Update does the moving and checks for
// arrival, so the callback comes from a later Update and not from inside the request. Auto mode
// comes first in Update and leaves a stored trip waiting. A new request replaces the old callback
// without calling it.
QE_REGISTER_COMPONENT(Movement)

namespace {

const bool kEnumNames = [] {
    qe::RegisterEnumNames(typeid(Movement::MOVE_TYPE),
                          {{"NORMAL", 0}, {"LERP", 1}, {"SLERP", 2}, {"CHASE", 3}});
    qe::RegisterEnumNames(typeid(Movement::DIRECTION), {{"Up", 0}, {"RIGHT", 1}, {"LEFT", 2}, {"DOWN", 3}});
    return true;
}();

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    glm::vec3 d = to - from;
    float len = glm::length(d);
    // Landing exactly on the goal avoids overshoot: from 0 to 10 in steps of 3 gives 3, 6, 9, 10.
    // The zero test also covers a negative step, which would otherwise divide by zero.
    if (len <= maxStep || len == 0.0f) return to;
    return from + d / len * maxStep;
}

// Spherical interpolation of two position vectors: the direction turns at an even rate about the
// origin while the length changes linearly.
glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    float la = glm::length(a), lb = glm::length(b);
    // A vector of no length has no direction to turn, so this falls back to a straight line.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    glm::vec3 na = a / la, nb = b / lb;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    float dot = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    float angle = std::acos(dot);
    float length = la + (lb - la) * t;
    // Parallel vectors have a zero cross product and so no axis; just the length has to change.
    if (angle < 1e-6f) return na * length;
    glm::vec3 axis = glm::cross(na, nb);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: any perpendicular will do; turn through the one nearest z.
        axis = glm::cross(na, std::abs(na.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0));
    }
    axis = glm::normalize(axis);
    float turn = angle * t;
    // Rodrigues' rotation of na about the axis (perpendicular to na).
    glm::vec3 dir = na * std::cos(turn) + glm::cross(axis, na) * std::sin(turn);
    // Halfway from (2, 0, 0) to (0, 4, 0) the length is 3 and the turn 45 degrees, giving about
    // (2.12, 2.12, 0).
    return dir * length;
}

glm::vec3 DirectionVector(Movement::DIRECTION d) {
    switch (d) {
        case Movement::DIRECTION::Up:
            return {0, 1, 0};
        case Movement::DIRECTION::RIGHT:
            return {1, 0, 0};
        case Movement::DIRECTION::LEFT:
            return {-1, 0, 0};
        case Movement::DIRECTION::DOWN:
            return {0, -1, 0};
    }
    return glm::vec3(0.0f);  // a value outside the enumeration does not move
}

}  // namespace

void Movement::Bind(qe::TypeBuilder<Movement>& t) {
    (void)kEnumNames;
    t.Field("chaseDistance", &Movement::chaseDistance)
        .Field("moveDistance", &Movement::moveDistance)
        .Field("p_speed", &Movement::p_speed)
        .Field("p_moveDir", &Movement::p_moveDir)
        .Field("p_autoMode", &Movement::p_autoMode)
        .Field("debugMoveTime", &Movement::debugMoveTime);
}

void Movement::SetDestination(const glm::vec3& position, Callback callback) {
    // Points left from an earlier list are dropped, or the object would travel on to them after
    // this one.
    if (m_queueDes)
        m_queueDes->clear();
    else
        m_queueDes.emplace();
    m_IsMoving = true;
    m_moveType = MOVE_TYPE::NORMAL;
    m_callback = std::move(callback);
    m_destination = position;
}

void Movement::SetDestination(const glm::vec3& position, MOVE_TYPE type, Callback callback) {
    SetDestination(position, std::move(callback));
    // Set last, because the call above puts the mode back to NORMAL.
    m_moveType = type;
}

void Movement::SetDestination(qe::GameObject* destination, Callback callback) {
    if (!destination) {
        qe::Log::Debug("Movement on '" + name() + "': no destination object, nothing to travel to");
        return;
    }
    // The position is read once: if the object moves later, the trip still ends at the old place.
    // SetTarget is the one that follows.
    SetDestination(destination->transform().position(), std::move(callback));
}

void Movement::SetDestination(qe::GameObject* destination, MOVE_TYPE type, Callback callback) {
    if (!destination) {
        qe::Log::Debug("Movement on '" + name() + "': no destination object, nothing to travel to");
        return;
    }
    SetDestination(destination->transform().position(), type, std::move(callback));
}

bool Movement::StartList(const std::vector<qe::Ref<qe::GameObject>>& list, Callback callback) {
    std::deque<glm::vec3> points;
    for (const qe::Ref<qe::GameObject>& ref : list)
        if (qe::GameObject* go = ref.get()) points.push_back(go->transform().position());
    // Nothing to visit: the request is refused and whatever was going on goes on.
    if (points.empty()) {
        qe::Log::Debug("Movement on '" + name() + "': SetDestination with an empty list ignored");
        return false;
    }
    m_queueDes = std::move(points);
    m_IsMoving = true;
    m_destination = m_queueDes->front();
    m_queueDes->pop_front();
    m_callback = std::move(callback);
    return true;
}

void Movement::SetDestination(const std::vector<qe::Ref<qe::GameObject>>& ListDes, Callback callback) {
    StartList(ListDes, std::move(callback));
}

void Movement::SetDestination(const std::vector<qe::Ref<qe::GameObject>>& ListDes, MOVE_TYPE type,
                              Callback callback) {
    // A refused list leaves the mode alone, since a trip under way still uses it.
    if (StartList(ListDes, std::move(callback))) m_moveType = type;
}

void Movement::SetTarget(qe::GameObject* target, Callback callback) {
    targetFollow = target;
    m_IsMoving = true;
    m_callback = std::move(callback);
    m_moveType = MOVE_TYPE::CHASE;
}

void Movement::SetBound(float top_, float down_, float left_, float right_) {
    top = top_;
    down = down_;
    left = left_;
    right = right_;
    // Update checks the bounds in auto mode alone; trips and chases ignore them.
    useBound = true;
}

void Movement::Stop() {
    m_moveType = MOVE_TYPE::NORMAL;
    m_IsMoving = false;
}

void Movement::Update() {
    float dt = qe::Time::deltaTime();
    qe::Transform& t = transform();
    if (p_autoMode) {
        t.SetPosition(t.position() + DirectionVector(p_moveDir) * dt * p_speed);
        if (useBound) {
            glm::vec3 p = t.position();
            // Touching a bound counts as being out: with right at 500, an x of 500 turns the
            // object off.
            if (p.x >= right || p.x <= left || p.y >= top || p.y <= down) gameObject()->SetActive(false);
        }
        return;
    }
    if (!m_IsMoving) return;
    if (m_moveType == MOVE_TYPE::CHASE) {
        qe::GameObject* target = targetFollow.get();
        if (!target) {
            // The target is gone: there is nothing left to reach, so there is no arrival either.
            m_IsMoving = false;
            return;
        }
        glm::vec3 goal = target->transform().position();
        if (glm::distance(t.position(), goal) > chaseDistance) {
            t.SetPosition(MoveTowards(t.position(), goal, p_speed * dt));
        } else {
            // Cleared before the callback, which may start a new chase; clearing afterwards would
            // cancel it.
            m_IsMoving = false;
            if (Callback cb = m_callback) cb();
        }
        return;
    }
    // Distance is tested before stepping, so arrival shows in the Update after the last step.
    if (glm::distance(t.position(), m_destination) > moveDistance) {
        Move(dt);
        moveTime += dt;
        return;
    }
    if (!m_queueDes || m_queueDes->empty()) {
        Arrive();
        return;
    }
    // A point in mid-list uses this frame to switch goals without moving; the callback waits for
    // the last point.
    m_destination = m_queueDes->front();
    m_queueDes->pop_front();
}

void Movement::Arrive() {
    m_IsMoving = false;
    // A copy: the callback may well send the object somewhere else, replacing m_callback.
    if (Callback cb = m_callback) cb();
    if (debugMoveTime) {
        char text[64];
        std::snprintf(text, sizeof text, "Move Time: %.7g", static_cast<double>(moveTime));
        qe::Log::Debug(text);
        moveTime = 0.0f;
    }
}

void Movement::Move(float dt) {
    qe::Transform& t = transform();
    // Units for NORMAL, a fraction of the remaining way for LERP and SLERP. At speed 5 and a 0.02
    // second frame it is 0.1: NORMAL moves 0.1 units, while LERP takes a gap of 100 to 90, then
    // 81. Such a gap shrinks without closing, so moveDistance is what ends the trip.
    float step = p_speed * dt;
    switch (m_moveType) {
        case MOVE_TYPE::NORMAL:
            t.SetPosition(MoveTowards(t.position(), m_destination, step));
            break;
        case MOVE_TYPE::LERP: {
            glm::vec3 p = t.position();
            t.SetPosition(p + (m_destination - p) * std::clamp(step, 0.0f, 1.0f));
            break;
        }
        case MOVE_TYPE::SLERP:
            // The turn is about the world origin, so the curve depends on where the two points lie
            // relative to it.
            t.SetPosition(Slerp(t.position(), m_destination, std::clamp(step, 0.0f, 1.0f)));
            break;
        // Update handles a chase itself and returns before reaching Move.
        case MOVE_TYPE::CHASE:
            break;
    }
}
