// A subsystem the engine calls at fixed points of every frame (input, physics, tweens, rendering...).
// The engine core knows only this interface; the app and tests choose which systems run.
#pragma once

namespace qe {

class Engine;
class GameObject;
class Component;

class System {
  public:
    virtual ~System() = default;
    virtual void OnAttach(Engine&) {}
    virtual void BeginFrame() {}      // before anything else: read input
    virtual void FixedStep(float) {}  // once per physics step, after FixedUpdate
    virtual void PointerEvents() {}   // after the physics steps
    virtual void Tweens(float) {}     // after Update and the routines
    virtual void Animate(float) {}    // animators and skeletons
    virtual void Render() {}          // after LateUpdate
    virtual void EndFrame() {}        // after end-of-frame routines and destruction
    virtual void OnComponentDestroyed(Component*) {}
    virtual void OnSceneUnloading() {}  // before a new scene replaces the old one
};

}  // namespace qe
