// One pooled tween as the tween system keeps it, in two parts stored apart: the record its control
// reads, and the extras read only when a tween starts, loops or ends. Its writer sits in a writer bank;
// while it simply runs, its time and values sit in a lane group instead. Game code never sees these;
// it holds a Tweener handle.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/detail/TweenWriterBank.h"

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

class TweenLaneGroup;

// The control state of a tween: read when it starts, changes, leaves a lane or steps one by one, never
// by the lanes themselves.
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
    bool laneStepped = false;  // this frame's time was taken in a lane before it left it
    uint32_t writerSlot = 0;
    uint32_t laneSlot = 0;
    int loops = 1;  // -1: endless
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
    double delayElapsed = 0.0;
    uint64_t sequence = 0;            // start order, which callbacks keep within a frame
    TweenWriterBank* bank = nullptr;  // holds the writer the values go to
    TweenLaneGroup* group = nullptr;  // running in this group's lane `laneSlot`; `position` is stale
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
