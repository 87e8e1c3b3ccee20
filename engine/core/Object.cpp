// The global object table behind every Ref<T>.
#include "engine/core/Object.h"

namespace qe {

ObjectTable& ObjectTable::Global() {
    static ObjectTable table;
    return table;
}

Handle ObjectTable::Add(Object* object) {
    uint32_t index = pool_.Allocate();
    pool_[index] = object;
    return Handle{index, pool_.Generation(index)};
}

void ObjectTable::Remove(Handle handle) {
    if (Get(handle) == nullptr) return;
    pool_[handle.index] = nullptr;
    pool_.Free(handle.index);  // any handle still held now reads null
}

Object::Object() {
    handle_ = ObjectTable::Global().Add(this);
}
Object::~Object() {
    ObjectTable::Global().Remove(handle_);
}

}  // namespace qe
