// The subscription behind ScreenSizeFollower, checked against its owner on every call.
#include "game/util/ScreenSizeFollower.h"

#include "engine/core/Engine.h"

void ScreenSizeFollower::Listen(qe::Component* owner, std::function<void()> adapt) {
    Stop();
    engine_ = &qe::Engine::Current();
    qe::Ref<qe::Component> self(owner);  // the notification may come while the owner is being torn down
    listener_ = engine_->screenSizeChanged.add([self, adapt = std::move(adapt)] {
        if (self.get()) adapt();
    });
}

void ScreenSizeFollower::Stop() {
    if (engine_) engine_->screenSizeChanged.remove(listener_);
    engine_ = nullptr;
}
