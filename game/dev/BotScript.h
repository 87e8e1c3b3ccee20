// The players' scripts (autoplay, monkey) read as straight lines of steps: a script is a coroutine
// that waits for the next frame with `co_await BotScript::NextFrame{}` and runs sub-steps with
// `co_await Step(...)`; the player resumes it once per frame, before the engine's tick.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

class BotScript {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;            // the step that awaits this one, or none
        std::coroutine_handle<>* resumePoint = nullptr;  // where the runner resumes next frame
        std::exception_ptr failure;

        BotScript get_return_object() { return BotScript(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    // Suspends the whole script until the runner's next Resume().
    struct NextFrame {
        bool await_ready() const noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) noexcept {
            *h.promise().resumePoint = h;
        }
        void await_resume() const noexcept {}
    };

    BotScript() = default;
    BotScript(BotScript&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    BotScript& operator=(BotScript&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    BotScript(const BotScript&) = delete;
    BotScript& operator=(const BotScript&) = delete;
    ~BotScript() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a step runs it at once, inside the caller's frame, and comes back when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
        handle_.promise().continuation = caller;
        handle_.promise().resumePoint = caller.promise().resumePoint;
        return handle_;
    }
    void await_resume() {
        if (handle_.promise().failure) std::rethrow_exception(handle_.promise().failure);
    }

    // For the runner of a top-level script.
    void Start() {
        resumePoint_ = handle_;
        handle_.promise().resumePoint = &resumePoint_;
    }
    // Runs the script until it waits for the next frame or ends; false once it has ended.
    bool Resume() {
        if (!handle_ || handle_.done()) return false;
        std::coroutine_handle<> next = std::exchange(resumePoint_, {});
        if (next) next.resume();
        if (handle_.done() && handle_.promise().failure) std::rethrow_exception(handle_.promise().failure);
        return !handle_.done();
    }
    bool done() const { return !handle_ || handle_.done(); }

  private:
    explicit BotScript(Handle h) : handle_(h) {}
    Handle handle_;
    std::coroutine_handle<> resumePoint_;
};
