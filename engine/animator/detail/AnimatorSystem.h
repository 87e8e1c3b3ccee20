// Steps every running Animator once a frame in the animate phase, in the order they became active,
// by scaled time or, for unscaled animators, by real time.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/detail/System.h"

namespace qe {

class Animator;

class AnimatorSystem : public System {
  public:
    void OnAttach(Engine& engine) override { engine_ = &engine; }
    void Animate(float scaledDeltaSeconds) override;
    void OnComponentDestroyed(Component* component) override;

    // Animators join while active and enabled (their OnEnable / OnDisable call these).
    void Add(Animator* animator);
    void Remove(Animator* animator);
    size_t runningCount() const { return animators_.size(); }

  private:
    Engine* engine_ = nullptr;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> stepping_;  // this frame's list: joining and leaving take effect next frame
};

}  // namespace qe
