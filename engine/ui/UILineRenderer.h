// A line drawing in a canvas: a polyline through points given in canvas units from the bottom-left
// corner of the element's rectangle, of one thickness and colour, mitred at the joints.
#pragma once

#include <vector>

#include "engine/ui/Graphic.h"

namespace qe {

class UILineRenderer : public Graphic {
    QE_COMPONENT(UILineRenderer, Graphic)
  public:
    const std::vector<glm::vec2>& points() const { return points_; }
    void SetPoints(std::vector<glm::vec2> points) { points_ = std::move(points); }
    float lineThickness() const { return lineThickness_; }
    void SetLineThickness(float t) { lineThickness_ = t; }

    void Draw(CanvasDrawContext& context) override;
    // Hits within half the thickness of the line.
    bool Raycast(const glm::vec2& screen, const UINode& node) const override;

  private:
    std::vector<glm::vec2> points_;
    float lineThickness_ = 8.0f;
};

}  // namespace qe
