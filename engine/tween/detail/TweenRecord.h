// One pooled tween as the tween system keeps it, in three parts stored apart: the record a step
// reads, the custom setter it may call, and the extras read only when a tween starts, loops or ends.
// Game code never sees these; it holds a Tweener handle.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"

namespace qe {

// How a built-in tween reads and writes its value on the object it animates (its owner). Values of every
// kind travel as a vec4: floats in x, vec2/vec3 in the first components, colours as r, g, b, a.
struct TweenProperty {
    glm::vec4 (*read)(Object* owner) = nullptr;
    void (*write)(Object* owner, const glm::vec4& value) = nullptr;
    // Turns the captured start and the requested end into the end actually tweened to (rotations take
    // the short way round). Null: the end as requested.
    glm::vec4 (*resolveEnd)(const glm::vec4& start, const glm::vec4& end) = nullptr;
};

// A custom tween's setter, given by game code.
using TweenSetter = std::function<void(const glm::vec4&)>;

// What a step reads, in two cache lines.
struct alignas(64) TweenRecord {
    enum class State : uint8_t { Free, Alive, Dead };

    State state = State::Free;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool playing = true;
    bool started = false;  // the start value has been captured (the delay is over)
    bool unscaled = false;
    bool relative = false;
    bool snapping = false;
    bool fixedStart = false;   // the start value was given, never read from the property
    bool path = false;         // follows the extras' waypoints instead of going from start to end
    bool completing = false;   // its final callbacks are running: completing it again does nothing
    bool hasOnUpdate = false;  // saves reading the callback itself on every step
    int loops = 1;             // -1: endless
    int completedLoops = 0;
    float overshoot = kDefaultEaseOvershoot;
    float period = kDefaultEasePeriod;
    float delaySeconds = 0.0f;
    long createdFrame = 0;
    double durationSeconds = 0.0;
    double position = 0.0;  // seconds into the current loop

    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    Handle owner;   // what the built-in property writes to; null for custom getters and setters
    Handle target;  // what Kill(target) and IsTweening(target) match; the tween ends when it dies
    void (*write)(Object* owner, const glm::vec4& value) = nullptr;  // null: the custom setter
    double delayElapsed = 0.0;
};

// The rest. Its buffers are kept across reuse, so a recycled record starts a tween of the same shape
// without allocating.
struct TweenExtras {
    std::function<glm::vec4()> get;  // a custom tween's getter; empty when the start was given
    glm::vec4 (*read)(Object* owner) = nullptr;
    glm::vec4 (*resolveEnd)(const glm::vec4& start, const glm::vec4& end) = nullptr;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::vector<glm::vec4> pathOffsets;  // waypoints relative to the start value; the last is zero
    std::vector<float> pathEnds;         // where each waypoint is reached, as a fraction of the duration
};

}  // namespace qe
