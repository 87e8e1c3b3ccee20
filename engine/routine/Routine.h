// Routines: C++20 coroutines that wait on game time, frames, physics steps or conditions.
// A routine is lazy: it runs from its start only when a component or the scheduler starts it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace qe {

struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, SecondsRealtime, PhysicsStep, EndOfFrame, Until, Child };
    Kind kind = Kind::None;
    double target = 0.0;  // for the timed waits, the clock value at which the wait ends
    long frame = 0;       // the frame in which the wait began; timed waits end on a later frame
    std::function<bool()> predicate;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;  // set with Kind::Child: the nested routine to run
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    explicit operator bool() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it at once, nested; the awaiting routine goes on when it ends.
    bool await_ready() const noexcept { return !h_; }
    void await_suspend(Handle awaiting) {
        awaiting.promise().wait = RoutineWait{RoutineWait::Kind::Child, 0.0, 0, {}};
        awaiting.promise().child = release();
    }
    void await_resume() const noexcept {}

  private:
    Handle h_;
};

// Describes the current clock to the waits; provided by the engine.
struct RoutineClock {
    double time = 0.0;
    double unscaledTime = 0.0;
    long frame = 0;
    static RoutineClock Now();
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled game time; ends on the first frame at or after that time (never the same frame).
inline detail::WaitAwaiter Seconds(double seconds) {
    RoutineClock c = RoutineClock::Now();
    return {RoutineWait{RoutineWait::Kind::Seconds, c.time + seconds, c.frame, {}}};
}
inline detail::WaitAwaiter SecondsRealtime(double seconds) {
    RoutineClock c = RoutineClock::Now();
    return {RoutineWait{RoutineWait::Kind::SecondsRealtime, c.unscaledTime + seconds, c.frame, {}}};
}
inline detail::WaitAwaiter NextFrame() {
    return {RoutineWait{RoutineWait::Kind::NextFrame, 0.0, RoutineClock::Now().frame, {}}};
}
inline detail::WaitAwaiter PhysicsStep() {
    return {RoutineWait{RoutineWait::Kind::PhysicsStep, 0.0, 0, {}}};
}
inline detail::WaitAwaiter EndOfFrame() {
    return {RoutineWait{RoutineWait::Kind::EndOfFrame, 0.0, 0, {}}};
}
// Checked once per frame from the next frame on; ends on the first frame the predicate holds.
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {RoutineWait{RoutineWait::Kind::Until, 0.0, RoutineClock::Now().frame, std::move(predicate)}};
}

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace qe
