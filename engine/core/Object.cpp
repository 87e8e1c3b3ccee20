// The global object table behind every Ref<T>.
#include "engine/core/Object.h"

namespace qe {

ObjectTable& ObjectTable::Global() {
    static ObjectTable table;
    return table;
}

Handle ObjectTable::Add(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    Slot& s = slots_[index];
    s.object = object;
    ++s.generation;
    return Handle{index, s.generation};
}

void ObjectTable::Remove(Handle handle) {
    if (Get(handle) == nullptr) return;
    Slot& s = slots_[handle.index];
    s.object = nullptr;
    ++s.generation;  // any handle still held now reads null
    free_.push_back(handle.index);
}

Object::Object() {
    handle_ = ObjectTable::Global().Add(this);
}
Object::~Object() {
    ObjectTable::Global().Remove(handle_);
}

}  // namespace qe
