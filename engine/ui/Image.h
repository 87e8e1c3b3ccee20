// A picture in a canvas: a sprite (or flat colour) stretched over the element's rectangle, or
// nine-sliced so its corners keep their size while the middle stretches.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/detail/RenderContext.h"
#include "engine/ui/Graphic.h"

namespace qe {

enum class ImageType { Simple = 0, Sliced = 1 };

class Image : public Graphic {
    QE_COMPONENT(Image, Graphic)
  public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    // Simple images only: the sprite keeps its proportions, as large as fits, placed by the pivot.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // Sizes the element to the sprite's own size in canvas units.
    void SetNativeSize();
    // The sprite's slicing border in pixels (left, bottom, right, top); zero when the sprite data
    // gives none, and a sliced image with no border draws as a simple one.
    glm::vec4 spriteBorder() const;

    void Draw(CanvasDrawContext& context) override;

  private:
    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
};

namespace ui {
// The nine quads of a sliced picture over `rect`, appended to `vertices` and `indices`: `borderUnits`
// are the borders (left, bottom, right, top) in local units, `borderUv` the same borders as widths in
// texture coordinates, inside `uvRect` (u0, v0 top-left, u1, v1 bottom-right). Borders together
// wider or taller than the rectangle shrink in proportion; the corners' pictures are squeezed.
void SlicedMesh(const UIRect& rect, const glm::vec4& uvRect, glm::vec4 borderUnits, const glm::vec4& borderUv,
                const Color& color, std::vector<Vertex>& vertices, std::vector<int>& indices);
}  // namespace ui

}  // namespace qe
