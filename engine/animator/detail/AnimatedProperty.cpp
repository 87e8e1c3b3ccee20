// Property names as written in clip files.
#include "engine/animator/detail/AnimatedProperty.h"

#include <array>
#include <utility>

namespace qe {

namespace {
// Translates between the property names written in clip files and the enum the engine works with.
// Both directions scan this one table, so a property added to the enum needs a row here, otherwise
// no file can name it and its name prints as "?".
constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 13> kNames{{
    {"active", AnimatedProperty::Active},
    {"position.x", AnimatedProperty::PositionX},
    {"position.y", AnimatedProperty::PositionY},
    {"position.z", AnimatedProperty::PositionZ},
    {"scale.x", AnimatedProperty::ScaleX},
    {"scale.y", AnimatedProperty::ScaleY},
    {"scale.z", AnimatedProperty::ScaleZ},
    {"rotation.z", AnimatedProperty::RotationZ},
    {"color.r", AnimatedProperty::ColorR},
    {"color.g", AnimatedProperty::ColorG},
    {"color.b", AnimatedProperty::ColorB},
    {"color.a", AnimatedProperty::ColorA},
    {"alpha", AnimatedProperty::Alpha},
}};
}  // namespace

bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out) {
    for (const auto& [text, property] : kNames)
        if (text == name) {
            out = property;
            return true;
        }
    // `out` keeps its former value on this path, so a caller may read it only after true.
    return false;
}

std::string_view AnimatedPropertyName(AnimatedProperty property) {
    for (const auto& [text, p] : kNames)
        if (p == property) return text;
    return "?";
}

}  // namespace qe
