// The generic singleton base: the first component of a class registers itself; a later copy removes
// its own object; the load type decides whether the object survives scene loads.
#pragma once

#include "engine/core/TypeInfo.h"
#include "game/base/Singleton.h"

class CGenericSingletonBase : public qe::Component {
    QE_COMPONENT(CGenericSingletonBase, qe::Component)
  public:
    enum class OnLoadType : int { DESTROY = 0, DO_NOT_DESTROY = 1 };
    OnLoadType p_OnLoadType = OnLoadType::DESTROY;

  protected:
    void SetOnLoadType();
};

template <class T>
class CGenericSingleton : public CGenericSingletonBase {
  public:
    static const qe::TypeInfo& StaticType() { return CGenericSingletonBase::StaticType(); }
    // The registered instance, or null; it never creates one.
    static T* Instance() { return RegisteredInstance<T>(); }

    void Awake() override { RegisterSingleton(); }
    void OnDestroy() override { ClearInstance<T>(static_cast<T*>(this)); }

  protected:
    // False when another live instance is registered: this object has been sent away.
    bool RegisterSingleton() {
        if (!RegisterFirstInstance(static_cast<T*>(this), false)) return false;
        SetOnLoadType();
        return true;
    }
};
