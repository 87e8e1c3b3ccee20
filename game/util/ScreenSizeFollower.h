// Runs a component's screen adaptation again whenever the game screen changes size (a resized window,
// a full-screen toggle), for as long as the component lives.
#pragma once

#include <cstdint>
#include <functional>

namespace qe {
class Component;
class Engine;
}  // namespace qe

class ScreenSizeFollower {
  public:
    ScreenSizeFollower() = default;
    ScreenSizeFollower(const ScreenSizeFollower&) = delete;
    ScreenSizeFollower& operator=(const ScreenSizeFollower&) = delete;
    ~ScreenSizeFollower() { Stop(); }

    // Calls (owner->*adapt)() after every later change of the screen size, while the owner lives.
    // Following again replaces the earlier call.
    template <class C>
    void Follow(C* owner, void (C::*adapt)()) {
        Listen(owner, [owner, adapt] { (owner->*adapt)(); });
    }
    void Stop();

  private:
    void Listen(qe::Component* owner, std::function<void()> adapt);

    qe::Engine* engine_ = nullptr;
    std::uint64_t listener_ = 0;
};
