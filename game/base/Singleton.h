// Registration of the game's manager objects, one per class. Registrations live in the engine's
// run-long state, so a new run starts with none; a registration whose object was destroyed reads as
// none, because it is held through a weak handle.
#pragma once

#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"

template <class T>
struct SingletonSlot {
    qe::Ref<T> instance;
};

template <class T>
T* RegisteredInstance() {
    qe::Engine* e = qe::Engine::CurrentOrNull();
    return e ? e->State<SingletonSlot<T>>().instance.get() : nullptr;
}

template <class T>
void RegisterInstance(T* instance) {
    qe::Engine::Current().State<SingletonSlot<T>>().instance = instance;
}

template <class T>
void ClearInstance(T* instance) {
    qe::Engine* e = qe::Engine::CurrentOrNull();
    if (!e) return;
    auto& slot = e->State<SingletonSlot<T>>().instance;
    if (slot.get() == instance) slot.reset();
}

// The rule most managers follow: the first live instance registers; a later copy removes its whole
// object and reports false. A persistent instance's object survives scene loads.
template <class T>
bool RegisterFirstInstance(T* self, bool persistent) {
    T* current = RegisteredInstance<T>();
    if (current && current != self) {
        qe::Destroy(self->gameObject());
        return false;
    }
    if (persistent) qe::DontDestroyOnLoad(self->gameObject());
    RegisterInstance<T>(self);
    return true;
}

// Creates an object named `name` carrying a T (whose creation step registers it) and returns it.
template <class T>
T* CreateSingletonObject(const char* name) {
    qe::GameObject* go = qe::GameObject::Create(name);
    go->AddComponent<T>();
    return RegisteredInstance<T>();
}
