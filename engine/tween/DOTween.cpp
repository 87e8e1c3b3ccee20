// DOTween's statics forward to the current engine's tween system; without one they do nothing.
#include "engine/tween/DOTween.h"

#include "engine/tween/TweenSystem.h"

namespace qe {

Tweener DOTween::StartCustom(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                             const glm::vec4& endValue, float durationSeconds) {
    TweenSystem* s = TweenSystem::ForStart();
    return s ? s->StartCustom(std::move(getter), std::move(setter), endValue, durationSeconds) : Tweener{};
}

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
