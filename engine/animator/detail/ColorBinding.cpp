// The colour binding tables, looked up along a component's chain of registered types.
#include "engine/animator/detail/ColorBinding.h"

#include <unordered_map>

#include "engine/assets/TypeRegistry.h"

namespace qe {

namespace {
// Node-based maps: an entry never moves, so the pointers handed out stay valid while types register.
std::unordered_map<std::type_index, ColorAccess>& ColorTable() {
    static std::unordered_map<std::type_index, ColorAccess> table;
    return table;
}
std::unordered_map<std::type_index, AlphaAccess>& AlphaTable() {
    static std::unordered_map<std::type_index, AlphaAccess> table;
    return table;
}

template <class Access>
const Access* FindAlongTypes(const std::unordered_map<std::type_index, Access>& table, const Component& c) {
    if (table.empty()) return nullptr;
    for (const TypeInfo* t = &c.GetType(); t; t = t->base)
        if (auto it = table.find(t->type); it != table.end()) return &it->second;
    return nullptr;
}
}  // namespace

void ColorBinding::AddColor(std::type_index type, ColorAccess access) {
    ColorTable()[type] = std::move(access);
}
void ColorBinding::AddAlpha(std::type_index type, AlphaAccess access) {
    AlphaTable()[type] = std::move(access);
}

const ColorAccess* ColorBinding::FindColor(const Component& component) {
    return FindAlongTypes(ColorTable(), component);
}
const AlphaAccess* ColorBinding::FindAlpha(const Component& component) {
    return FindAlongTypes(AlphaTable(), component);
}

}  // namespace qe
