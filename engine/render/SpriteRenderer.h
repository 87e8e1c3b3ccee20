// Draws a sprite at its object's transform, tinted, optionally mirrored.
#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace qe {

enum class SpriteDrawMode { Simple = 0 };

class SpriteRenderer : public Renderer {
    QE_COMPONENT(SpriteRenderer, Renderer)
  public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    SpriteDrawMode drawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }

    // The sprite's rectangle as drawn (size × lossy scale, rotated), as a world box; the position
    // alone when there is no sprite.
    Bounds bounds() const override;
    void Draw(RenderContext& context) override;

  private:
    // World corners bottom-left, bottom-right, top-right, top-left of the picture as drawn.
    void WorldCorners(glm::vec2 (&out)[4]) const;

    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
};

}  // namespace qe
