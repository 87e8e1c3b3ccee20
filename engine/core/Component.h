// Base class of all behaviour attached to a game object, with the lifecycle the engine calls.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace qe {

class GameObject;
class Transform;
class Routine;
struct RoutineHandle;
struct TypeInfo;
class Collider2D;
struct Collision2D;

class Component : public Object {
  public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    // Behaviours run only while enabled and on an object active in the hierarchy.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual const TypeInfo& GetType() const = 0;
    static const TypeInfo& StaticType();

    // Lifecycle, called by the engine. Awake runs once on the first activation in the hierarchy;
    // OnEnable / OnDisable on every change; Start once before the first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics notifications (raised by the physics system when there is one).
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    // Routines owned by this component: they stop when its object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    RoutineHandle StartCoroutine(std::string_view name, Routine routine);
    void StopCoroutine(std::string_view name);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyCalled_ = false;
    bool startQueued_ = false;
    size_t behaviourSlot_ = static_cast<size_t>(-1);  // index in the engine's update list
};

}  // namespace qe
