// Base of everything a Ref<T> can point at: game objects and components.
// Each object owns a slot in one global table; a slot freed bumps its generation, so stale handles read
// null.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/detail/HandlePool.h"

namespace qe {

struct Handle {
    uint32_t index = 0;  // 0 is never used: a default handle is null
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object;

class ObjectTable {
  public:
    static ObjectTable& Global();
    ObjectTable() { pool_.Allocate(); }  // index 0 stays taken: a default handle is null
    Handle Add(Object* object);
    void Remove(Handle handle);
    Object* Get(Handle handle) const {
        return pool_.Valid(handle.index, handle.generation) ? pool_[handle.index] : nullptr;
    }
    size_t LiveCount() const { return pool_.Count() - 1; }

  private:
    HandlePool<Object*> pool_;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    // True once Destroy was called; the object itself goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

  protected:
    friend class Engine;
    Handle handle_;
    bool destroyPending_ = false;
};

// A weak handle: reads as null once its target is destroyed, never dangles.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
    template <class U>
    Ref(const Ref<U>& other) requires std::is_convertible_v<U*, T*> : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return static_cast<T*>(ObjectTable::Global().Get(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    Handle handle() const { return handle_; }
    void reset() { handle_ = {}; }

  private:
    Handle handle_;
};

// Converts a handle to a derived type when the object is one; null otherwise.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace qe
