// The event method table, keyed by registered type and method name.
#include "engine/animator/AnimatorEvents.h"

#include <map>

#include "engine/assets/TypeRegistry.h"

namespace qe {

namespace {
// std::map nodes never move, so Find's pointers survive later registrations; the transparent
// comparator looks names up without building a string per event.
struct Key {
    std::type_index type;
    std::string name;
};
struct KeyLess {
    using is_transparent = void;
    bool operator()(const Key& a, const Key& b) const {
        return a.type != b.type ? a.type < b.type : a.name < b.name;
    }
    bool operator()(const Key& a, const std::pair<std::type_index, std::string_view>& b) const {
        return a.type != b.first ? a.type < b.first : std::string_view(a.name) < b.second;
    }
    bool operator()(const std::pair<std::type_index, std::string_view>& a, const Key& b) const {
        return a.first != b.type ? a.first < b.type : a.second < std::string_view(b.name);
    }
};
std::map<Key, AnimationEventHandler, KeyLess>& Table() {
    static std::map<Key, AnimationEventHandler, KeyLess> table;
    return table;
}
}  // namespace

void AnimatorEvents::Add(std::type_index type, std::string name, AnimationEventHandler handler) {
    Table().insert_or_assign(Key{type, std::move(name)}, std::move(handler));
}

const AnimationEventHandler* AnimatorEvents::Find(const Component& component, std::string_view name) {
    const auto& table = Table();
    if (table.empty()) return nullptr;
    for (const TypeInfo* t = &component.GetType(); t; t = t->base)
        if (auto it = table.find(std::make_pair(t->type, name)); it != table.end()) return &it->second;
    return nullptr;
}

}  // namespace qe
