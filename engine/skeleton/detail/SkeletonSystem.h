// Advances every enabled skeleton component in the Animate phase of the frame (after tweens, before
// LateUpdate), in the order they were enabled, so game code reads posed bones in LateUpdate.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/detail/System.h"

namespace qe {

class Component;

class SkeletonSystem : public System {
  public:
    // The skeleton system of the current engine, or null when it runs none.
    static SkeletonSystem* Current();
    // Registers with the current engine's system; without one it says so once per engine, since
    // skeletons that silently never move are easy to miss.
    static void Join(Component* owner, std::function<void(float)> advance);
    static void Leave(Component* owner);

    // `advance` is called with the frame's scaled delta while `owner` is alive, active and enabled.
    // Registering an owner again replaces its callback.
    void Register(Component* owner, std::function<void(float)> advance);
    void Unregister(Component* owner);
    size_t registeredCount() const;

    void OnAttach(Engine& engine) override { engine_ = &engine; }
    void Animate(float deltaSeconds) override;
    void OnComponentDestroyed(Component* component) override { Unregister(component); }

  private:
    struct Entry {
        Ref<Component> owner;  // null once unregistered or destroyed; compacted after each pass
        std::function<void(float)> advance;
    };
    Engine* engine_ = nullptr;
    std::vector<Entry> entries_;
    bool animating_ = false;
};

}  // namespace qe
