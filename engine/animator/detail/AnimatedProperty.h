// The properties a clip can animate, by the names clip files use for them.
#pragma once

#include <cstdint>
#include <string_view>

namespace qe {

enum class AnimatedProperty : uint8_t {
    Active,  // the object's own active flag; always stepped
    PositionX,
    PositionY,
    PositionZ,  // local position
    ScaleX,
    ScaleY,
    ScaleZ,     // local scale
    RotationZ,  // local rotation about z, degrees
    ColorR,
    ColorG,
    ColorB,
    ColorA,  // the colour of the object's first component that shows one
    Alpha,   // that component's alpha (its colour's a unless it binds an alpha of its own)
};

// False for a name clip files do not know.
bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out);
std::string_view AnimatedPropertyName(AnimatedProperty property);
inline bool IsColorChannel(AnimatedProperty p) {
    return p >= AnimatedProperty::ColorR && p <= AnimatedProperty::ColorA;
}

}  // namespace qe
