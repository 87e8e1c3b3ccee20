// Value readers shared by all field codecs.
#include "engine/assets/Codec.h"

#include <cmath>
#include <limits>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace qe {

// Turns JSON values into field values for the codecs: numbers, vectors, colours, enums and paths.
// Each reader checks the JSON's shape and range and returns false for a form it does not accept,
// leaving the caller to refuse the field. A quaternion goes through ReadFloats as three Euler
// angles in degrees. Object references take two steps: ReadRefPath extracts the path, then
// DeferRef queues the lookup on the load context, to run once the tree's objects can be resolved.
bool Codec<glm::quat>::Read(const nlohmann::json& j, glm::quat& out, LoadContext&) {
    glm::vec3 euler;
    if (!codec::ReadFloats(j, &euler[0], 3)) return false;
    out = Transform::FromEulerDegrees(euler);
    return true;
}

namespace codec {

// Besides true and false, only the integers 0 and 1 are accepted; 2, 1.0 and "true" are refused.
bool ReadBool(const nlohmann::json& j, bool& out) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) {
        out = j.get<long long>() == 1;
        return true;
    }
    return false;
}

bool ReadNumber(const nlohmann::json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return std::isfinite(out);
}

namespace {
// A finite number that a float holds without becoming infinite.
bool ReadFloat(const nlohmann::json& j, float& out) {
    // The range is checked while the value is still a double, because 1e39 is finite there but has
    // no finite float to convert to.
    double d;
    if (!ReadNumber(j, d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}
}  // namespace

// An array must have exactly n elements, while an object needs the first n of x, y, z, w and may
// carry other keys. The name table limits n to 4 for objects. Elements are written as they are
// read, so a failure at the third leaves the first two already changed.
bool ReadFloats(const nlohmann::json& j, float* out, int n) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) return false;
        for (int i = 0; i < n; ++i)
            if (!ReadFloat(j[i], out[i])) return false;
        return true;
    }
    if (j.is_object()) {
        static const char* names[] = {"x", "y", "z", "w"};
        for (int i = 0; i < n; ++i)
            if (!j.contains(names[i]) || !ReadFloat(j[names[i]], out[i])) return false;
        return true;
    }
    return false;
}

// Signed, unsigned and floating JSON numbers are brought to one type, so a single comparison
// covers them all. For an int8_t field the codec passes -128 and 127: 200 is refused and 3.0 gives
// 3.
bool ReadWholeNumber(const nlohmann::json& j, long double minimum, long double maximum, int64_t& out) {
    long double value;
    if (j.is_number_unsigned())
        value = static_cast<long double>(j.get<uint64_t>());
    else if (j.is_number_integer())
        value = static_cast<long double>(j.get<int64_t>());
    else if (j.is_number_float() && std::isfinite(j.get<double>()) &&
             std::trunc(j.get<double>()) == j.get<double>())
        value = j.get<double>();  // 3.0 is a whole number; 2.5 is not
    else
        return false;
    // Every integer field is at most 64 bits wide, which a long double holds exactly here.
    if (value < minimum || value > maximum) return false;
    // The cast relies on the check above, so callers must keep both bounds within int64_t, as the
    // number codec does by capping its maximum for uint64_t fields.
    out = static_cast<int64_t>(value);
    return true;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool ReadColor(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
        // Alpha starts at 1, so a colour given without it is opaque.
        float c[4] = {1, 1, 1, 1};
        // i steps over the digit pairs after the '#', and k over the channels. "#FF8000" gives
        // 255/255, 128/255 and 0/255, or about 1, 0.5 and 0; the nine-character form fills c[3] as
        // well.
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return false;
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    // Array channels are taken as they stand, without scaling by 255 or clamping to 0..1.
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        if (!ReadFloats(j, c, static_cast<int>(j.size()))) return false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

bool ReadRefPath(const nlohmann::json& j, std::string& path, bool& isNull) {
    isNull = false;
    if (j.is_null()) {
        isNull = true;
        return true;
    }
    // The object must hold "ref" and nothing else, so one with extra keys is refused rather than
    // partly read.
    if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
        path = j["ref"].get<std::string>();
        return true;
    }
    return false;
}

// Null and an empty string both yield an empty path, which the resource codec treats as no
// resource. With kind "prefab", "a/b" and {"prefab": "a/b"} mean the same.
bool ReadResourcePath(const nlohmann::json& j, const char* kind, std::string& path) {
    if (j.is_null()) {
        path.clear();
        return true;
    }
    if (j.is_string()) {
        path = j.get<std::string>();
        return true;
    }
    if (j.is_object() && j.size() == 1 && j.contains(kind) && j[kind].is_string()) {
        path = j[kind].get<std::string>();
        return true;
    }
    return false;
}

void DeferRef(LoadContext& ctx, std::string path, std::function<bool(GameObject*)> assign,
              std::string componentName) {
    // Loading moves on to other objects and fields before the lookup runs, so the current position
    // is copied now for use in its errors.
    std::string objectPath = ctx.objectPath, field = ctx.field;
    // The queued function keeps this pointer, so the context must outlive the functions deferred
    // on it.
    LoadContext* c = &ctx;
    ctx.Defer([c, path = std::move(path), assign = std::move(assign), objectPath, field,
               componentName = std::move(componentName)] {
        GameObject* go = c->resolve ? c->resolve(path) : nullptr;
        std::string savedObject = std::exchange(c->objectPath, objectPath);
        std::string savedField = std::exchange(c->field, field);
        if (!go) c->Error("reference '" + path + "' names no object in this tree");
        // assign runs even when nothing was found, so that the target is set to null. The codec's
        // assign returns true for a null object, which keeps an unresolved path from being
        // reported a second time as a missing component.
        if (!assign(go)) c->Error("object '" + path + "' has no " + componentName);
        c->objectPath = savedObject;
        c->field = savedField;
    });
}

Object* MapClone(const CloneContext& cc, Object* original) {
    return cc.Map(original);
}

void ReportMissingResource(LoadContext& ctx, const char* kind, const std::string& path) {
    ctx.Error(std::string("no ") + kind + " resource at '" + path + "'");
}

// An integer becomes the enum's value after a check against int's range only, not against the
// registered names. A string must be a name that LookupEnumName finds for this type.
bool ReadEnum(std::type_index type, const nlohmann::json& j, int& out) {
    if (j.is_number_integer()) {
        int64_t whole;
        if (!ReadWholeNumber(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), whole))
            return false;
        out = static_cast<int>(whole);
        return true;
    }
    if (j.is_string()) return LookupEnumName(type, j.get<std::string>(), out);
    return false;
}

}  // namespace codec
}  // namespace qe
