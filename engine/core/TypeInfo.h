// What the engine knows of a component type: its name, base, factory and field table, and the
// table of types by name. How a field reads its value from data is the data layer's business; the
// engine only stores the reader and hands it the value.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace qe {

class Component;
struct LoadContext;
struct CloneContext;

struct FieldBinding {
    std::string name;
    std::function<bool(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<void(const Component&, Component&, const CloneContext&)> copy;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> factory;  // empty for abstract classes
    std::vector<FieldBinding> fields;                     // this class's own fields
    std::type_index type = typeid(void);

    const FieldBinding* FindField(std::string_view field) const;
    bool IsA(const TypeInfo& other) const;
    // All fields, base classes first.
    std::vector<const FieldBinding*> AllFields() const;
};

class TypeRegistry {
  public:
    static TypeRegistry& Get();
    void Add(TypeInfo* info);
    const TypeInfo* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

  private:
    std::unordered_map<std::string, TypeInfo*> byName_;
};

}  // namespace qe
