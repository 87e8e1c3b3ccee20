// The animate phase for animators.
#include "engine/animator/detail/AnimatorSystem.h"

#include <algorithm>

#include "engine/animator/Animator.h"
#include "engine/core/Engine.h"

namespace qe {

void AnimatorSystem::Animate(float scaledDeltaSeconds) {
    float unscaled = engine_ ? engine_->time().unscaledDeltaTime : scaledDeltaSeconds;
    stepping_ = animators_;
    for (const Ref<Animator>& ref : stepping_) {
        Animator* a = ref.get();
        // One deactivated or destroyed by an earlier animator's events this frame sits this one out.
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->unscaledTime() ? unscaled : scaledDeltaSeconds);
    }
    stepping_.clear();
}

void AnimatorSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.emplace_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), animator), animators_.end());
}

void AnimatorSystem::OnComponentDestroyed(Component* component) {
    if (auto* animator = dynamic_cast<Animator*>(component)) Remove(animator);
}

}  // namespace qe
