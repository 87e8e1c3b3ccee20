// The table of component types and the base component's type information.
#include "engine/core/TypeInfo.h"

#include "engine/core/Component.h"
#include "engine/platform/Log.h"

namespace qe {

// Type information is a chain of base pointers, and every query on a type walks it from the type
// itself up to the root, which has no base. The registry is one process-wide table from name to
// the TypeInfo pointer handed to Add, which it stores without copying the type.
const TypeInfo& Component::StaticType() {
    static TypeInfo* info = [] {
        auto* t = new TypeInfo();
        t->name = "Component";
        t->type = typeid(Component);
        return t;
    }();
    return *info;
}

// The type's own fields come first, so a derived field hides a base field of the same name here,
// while AllFields lists both.
const FieldBinding* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldBinding& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Types match by address, not by name, and a type counts as being itself.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

std::vector<const FieldBinding*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldBinding*> out;
    // The chain runs from derived to base, so it is read backwards.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldBinding& f : (*it)->fields) out.push_back(&f);
    return out;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(TypeInfo* info) {
    if (byName_.count(info->name)) Log::Error("component type '" + info->name + "' is registered twice");
    byName_[info->name] = info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it != byName_.end() ? it->second : nullptr;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : byName_) out.push_back(n);
    return out;
}

}  // namespace qe
