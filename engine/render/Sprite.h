// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale.
// Loaded from a .png with an optional sidecar <name>.sprite.json {"pivot", "pixelsPerUnit", "rect",
// "border"}.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace qe {

class Sprite {
  public:
    static constexpr const char* kResourceKind = "sprite";
    static std::vector<std::string> Extensions() { return {".png"}; }
    static std::shared_ptr<Sprite> LoadFile(const std::string& file, const std::string& name);

    // `rect` is {x, y, width, height} in texture pixels from the top-left corner; a zero size means
    // the whole texture. `pivot` is normalised with (0, 0) the bottom-left of the rectangle, y up
    // like the world. One world unit is one pixel of the reference screen, hence 1 pixel per unit.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, glm::vec4 rect = glm::vec4(0.0f),
                                          glm::vec2 pivot = glm::vec2(0.5f), float pixelsPerUnit = 1.0f,
                                          std::string name = {});

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const glm::vec4& rect() const { return rect_; }
    const glm::vec2& pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The nine-slice border in texture pixels: left, bottom, right, top (all 0: not sliced).
    const glm::vec4& border() const { return border_; }
    // Size in world units.
    glm::vec2 size() const { return glm::vec2(rect_.z, rect_.w) / pixelsPerUnit_; }
    // The rectangle in local world units around the pivot: min and max corners.
    glm::vec2 localMin() const { return -pivot_ * size(); }
    glm::vec2 localMax() const { return (glm::vec2(1.0f) - pivot_) * size(); }
    // Texture coordinates of the rectangle: (u0, v0) top-left, (u1, v1) bottom-right.
    glm::vec4 uvRect() const;

  private:
    Sprite() = default;
    std::string name_;
    std::shared_ptr<Texture> texture_;
    glm::vec4 rect_{0.0f};
    glm::vec2 pivot_{0.5f};
    float pixelsPerUnit_ = 1.0f;
    glm::vec4 border_{0.0f};
};

}  // namespace qe
