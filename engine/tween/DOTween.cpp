// DOTween's statics forward to the current engine's tween system; without one they do nothing.
#include "engine/tween/DOTween.h"

#include "engine/tween/detail/TweenSystem.h"

namespace qe {

int DOTween::Kill(Object* target, bool complete) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->Kill(target, complete) : 0;
}

int DOTween::KillAll(bool complete) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->KillAll(complete) : 0;
}

bool DOTween::IsTweening(Object* target) {
    TweenSystem* s = TweenSystem::Current();
    return s && s->IsTweening(target);
}

}  // namespace qe
