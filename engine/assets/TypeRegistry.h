// Writing a component's binding table: each class declares its serialised fields once, in a small
// table that serves both loading from data and cloning (so a field is named in exactly one place).
// The table itself (TypeInfo, TypeRegistry) is the engine's, in engine/core/TypeInfo.h.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace qe {

class GameObject;
class Object;

// Where a value being read comes from, for error lines that name file, object path and field.
struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string field;
    // Resolves a reference path inside the tree being built; null when nothing is there.
    std::function<GameObject*(const std::string& path)> resolve;
    // Reference fix-ups run once the whole tree exists.
    std::vector<std::function<void()>> fixups;
    int errors = 0;
    void Error(const std::string& message);
    void Defer(std::function<void()> fixup) { fixups.push_back(std::move(fixup)); }
};

// Maps objects of the original tree to their copies while cloning.
struct CloneContext {
    std::unordered_map<uint32_t, Object*> copies;  // by handle index of the original
    Object* Map(Object* original) const;
};

// Optional names for enumeration values read from data ("DO_NOT_DESTROY" as well as 1).
void RegisterEnumNames(std::type_index type, std::vector<std::pair<std::string, int>> names);
bool LookupEnumName(std::type_index type, const std::string& name, int& value);

}  // namespace qe

#include "engine/assets/Codec.h"
#include "engine/assets/Resources.h"

namespace qe {

template <class Self>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    template <class F, class Owner>
    TypeBuilder& Field(const char* name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, Self>);
        info_.fields.push_back(FieldBinding{
            name,
            [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                return Codec<F>::Read(j, static_cast<Self&>(c).*member, ctx);
            },
            [member](const Component& s, Component& d, const CloneContext& cc) {
                Codec<F>::Copy(static_cast<const Self&>(s).*member, static_cast<Self&>(d).*member, cc);
            }});
        return *this;
    }
    // A number or vector field whose value (each component) must also lie within `range`.
    template <class F, class Owner>
    TypeBuilder& Field(const char* name, F Owner::*member, NumberRange range) {
        Field(name, member);
        info_.fields.back().read = [member, range](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            F value{};
            if (!Codec<F>::Read(j, value, ctx) || !codec::WithinRange(value, range)) return false;
            static_cast<Self&>(c).*member = value;
            return true;
        };
        return *this;
    }

  private:
    TypeInfo& info_;
};

namespace detail {
template <class Self>
TypeInfo* MakeType(const char* name, const TypeInfo& (*base)()) {
    auto* info = new TypeInfo();  // lives for the program, like the class itself
    info->name = name;
    info->base = base ? &base() : nullptr;
    info->type = typeid(Self);
    if constexpr (!std::is_abstract_v<Self>)
        info->factory = [] { return std::unique_ptr<Component>(new Self()); };
    TypeBuilder<Self> b(*info);
    Self::Bind(b);
    TypeRegistry::Get().Add(info);
    return info;
}
}  // namespace detail

}  // namespace qe

#define QE_CONCAT_INNER(a, b) a##b
#define QE_CONCAT(a, b) QE_CONCAT_INNER(a, b)

// In the component's .cpp: defines its type information under `Name` and registers it at start-up.
#define QE_REGISTER_COMPONENT_NAMED(Self, Name)                                                     \
    const ::qe::TypeInfo& Self::StaticType() {                                                      \
        static ::qe::TypeInfo* info = ::qe::detail::MakeType<Self>(Name, &Self::Super::StaticType); \
        return *info;                                                                               \
    }                                                                                               \
    namespace {                                                                                     \
    [[maybe_unused]] const bool QE_CONCAT(qe_registered_, __LINE__) = (Self::StaticType(), true);   \
    }
#define QE_REGISTER_COMPONENT(Self) QE_REGISTER_COMPONENT_NAMED(Self, #Self)
