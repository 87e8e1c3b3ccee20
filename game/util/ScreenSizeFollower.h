// Runs a component's screen adaptation again whenever the game screen changes size (a resized window,
// a full-screen toggle), for as long as the component lives.
#pragma once

#include <functional>

#include "engine/core/Event.h"

namespace qe {
class Component;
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
    void Stop() { connection_.disconnect(); }

  private:
    void Listen(qe::Component* owner, std::function<void()> adapt);

    qe::Connection connection_;
};
