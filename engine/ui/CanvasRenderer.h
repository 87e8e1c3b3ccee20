// The per-object colour and alpha a canvas applies on top of the object's graphics (not its
// children's): what button tints and fades change, leaving the graphic's own colour alone.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/ComponentType.h"

namespace qe {

class CanvasRenderer : public Component {
    QE_COMPONENT(CanvasRenderer, Component)
  public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

  private:
    // Runtime state, not data: a copy starts untinted, and whatever tints it sets it again.
    Color color_ = Color::white();
};

}  // namespace qe
