// How each kind of field value is read from JSON and copied when an object tree is cloned.
// References are read as paths and fixed up once the tree exists; on cloning, references into the
// cloned tree are remapped to the copies and references outside it are kept.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace qe {

struct LoadContext;
struct CloneContext;
class GameObject;
class Component;

template <class T, class Enable = void>
struct Codec;  // a missing specialisation is a compile error naming the field type

// Helpers implemented in Codec.cpp (kept out of the header to keep compile times down).
namespace codec {
bool ReadBool(const nlohmann::json& j, bool& out);
bool ReadNumber(const nlohmann::json& j, double& out);
bool ReadColor(const nlohmann::json& j, Color& out);
bool ReadFloats(const nlohmann::json& j, float* out, int n);
// Reads a reference path: {"ref": "A/B"}; null reads as "no reference" and sets `path` empty.
bool ReadRefPath(const nlohmann::json& j, std::string& path, bool& isNull);
// Reads a resource path: "path" or {"<kind>": "path"}.
bool ReadResourcePath(const nlohmann::json& j, const char* kind, std::string& path);
// `assign` returns false when the object lacks the wanted component (named by `componentName`).
void DeferRef(LoadContext& ctx, std::string path, std::function<bool(GameObject*)> assign,
              std::string componentName);
Object* MapClone(const CloneContext& cc, Object* original);
void ReportMissingResource(LoadContext& ctx, const char* kind, const std::string& path);
bool ReadEnum(std::type_index type, const nlohmann::json& j, int& out);
// Reads a whole number that T can hold: 1e10 in an int field is refused, not wrapped or undefined.
bool ReadWholeNumber(const nlohmann::json& j, long double minimum, long double maximum, int64_t& out);
}  // namespace codec

// Bounds a number field (or each component of a vector field) must lie within, checked at load.
struct NumberRange {
    double minimum;
    double maximum;
};

namespace codec {
template <class T>
bool WithinRange(const T& value, const NumberRange& range) {
    if constexpr (std::is_arithmetic_v<T>) {
        return static_cast<double>(value) >= range.minimum && static_cast<double>(value) <= range.maximum;
    } else {
        for (int i = 0; i < T::length(); ++i)
            if (!(value[i] >= range.minimum && value[i] <= range.maximum)) return false;
        return true;
    }
}
}  // namespace codec

template <class T>
struct PlainCopy {
    static void Copy(const T& src, T& dst, const CloneContext&) { dst = src; }
};

template <>
struct Codec<bool> : PlainCopy<bool> {
    static bool Read(const nlohmann::json& j, bool& out, LoadContext&) { return codec::ReadBool(j, out); }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> : PlainCopy<T> {
    static bool Read(const nlohmann::json& j, T& out, LoadContext&) {
        if constexpr (std::is_integral_v<T>) {
            int64_t whole;
            if (!codec::ReadWholeNumber(
                    j, static_cast<long double>(std::numeric_limits<T>::min()),
                    static_cast<long double>(std::min<uint64_t>(std::numeric_limits<T>::max(),
                                                                std::numeric_limits<int64_t>::max())),
                    whole))
                return false;
            out = static_cast<T>(whole);
        } else {
            // A number beyond the type's range would be undefined to convert, or infinite.
            double d;
            if (!codec::ReadNumber(j, d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()))
                return false;
            out = static_cast<T>(d);
        }
        return true;
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCopy<T> {
    static bool Read(const nlohmann::json& j, T& out, LoadContext&) {
        int v;
        if (!codec::ReadEnum(typeid(T), j, v)) return false;
        out = static_cast<T>(v);
        return true;
    }
};

template <>
struct Codec<std::string> : PlainCopy<std::string> {
    static bool Read(const nlohmann::json& j, std::string& out, LoadContext&) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
};

template <>
struct Codec<Color> : PlainCopy<Color> {
    static bool Read(const nlohmann::json& j, Color& out, LoadContext&) { return codec::ReadColor(j, out); }
};

template <int N>
struct Codec<glm::vec<N, float, glm::defaultp>> : PlainCopy<glm::vec<N, float, glm::defaultp>> {
    static bool Read(const nlohmann::json& j, glm::vec<N, float, glm::defaultp>& out, LoadContext&) {
        return codec::ReadFloats(j, &out[0], N);
    }
};

// Rotations are written as Euler angles in degrees.
template <>
struct Codec<glm::quat> : PlainCopy<glm::quat> {
    static bool Read(const nlohmann::json& j, glm::quat& out, LoadContext& ctx);
};

template <class T>
struct Codec<Ref<T>> {
    static bool Read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
        std::string path;
        bool isNull = false;
        if (!codec::ReadRefPath(j, path, isNull)) return false;
        if (isNull) {
            out = nullptr;
            return true;
        }
        Ref<T>* target = &out;  // components never move, so the field's address is stable
        std::string componentName;
        if constexpr (!std::is_same_v<T, GameObject>) componentName = T::StaticType().name;
        codec::DeferRef(
            ctx, path,
            [target](GameObject* go) {
                if constexpr (std::is_same_v<T, GameObject>)
                    *target = go;
                else
                    *target = go ? go->template GetComponent<T>() : nullptr;
                return go == nullptr || target->get() != nullptr;
            },
            std::move(componentName));
        return true;
    }
    static void Copy(const Ref<T>& src, Ref<T>& dst, const CloneContext& cc) {
        dst = Ref<T>(static_cast<T*>(codec::MapClone(cc, src.get())));
    }
};

// Resources are shared, immutable data: a field holds the loaded resource; a clone shares it.
template <class T>
concept ResourceType = requires {
    T::kResourceKind;
};
template <class T>
std::shared_ptr<T> LoadResourceForField(const std::string& path);  // defined in Resources.h

template <ResourceType T>
struct Codec<std::shared_ptr<T>> : PlainCopy<std::shared_ptr<T>> {
    static bool Read(const nlohmann::json& j, std::shared_ptr<T>& out, LoadContext& ctx) {
        std::string path;
        if (!codec::ReadResourcePath(j, T::kResourceKind, path)) return false;
        out = path.empty() ? nullptr : LoadResourceForField<T>(path);
        if (!path.empty() && !out) codec::ReportMissingResource(ctx, T::kResourceKind, path);
        return true;
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static bool Read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) return false;
        out.clear();
        out.resize(j.size());  // sized once so deferred references keep valid element addresses
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) ok = Codec<T>::Read(j[i], out[i], ctx) && ok;
        return ok;
    }
    static void Copy(const std::vector<T>& src, std::vector<T>& dst, const CloneContext& cc) {
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) Codec<T>::Copy(src[i], dst[i], cc);
    }
};

}  // namespace qe
