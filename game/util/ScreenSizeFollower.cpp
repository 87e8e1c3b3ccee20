// The subscription behind ScreenSizeFollower: bound to its owner, so it ends when the owner is destroyed.
#include "game/util/ScreenSizeFollower.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

void ScreenSizeFollower::Listen(qe::Component* owner, std::function<void()> adapt) {
    Stop();
    connection_ = qe::Engine::Current().screenSizeChanged.connect(owner, std::move(adapt));
}
