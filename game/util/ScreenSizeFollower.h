// Runs a component's screen adaptation again whenever the game screen changes size (a resized window,
// a full-screen toggle), for as long as the component lives.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

class ScreenSizeFollower {
  public:
    ScreenSizeFollower() = default;
    ScreenSizeFollower(const ScreenSizeFollower&) = delete;
    ScreenSizeFollower& operator=(const ScreenSizeFollower&) = delete;
    ~ScreenSizeFollower() { Stop(); }

    // Calls (owner->*adapt)() after every later change of the screen size. Following again replaces
    // the earlier call.
    template <class C>
    void Follow(C* owner, void (C::*adapt)()) {
        Stop();
        engine_ = &qe::Engine::Current();
        qe::Ref<C> self(owner);  // the notification may come while the owner is being torn down
        listener_ = engine_->screenSizeChanged.add([self, adapt] {
            if (C* c = self.get()) (c->*adapt)();
        });
    }
    void Stop() {
        if (engine_) engine_->screenSizeChanged.remove(listener_);
        engine_ = nullptr;
    }

  private:
    qe::Engine* engine_ = nullptr;
    qe::ListenerId listener_ = 0;
};
